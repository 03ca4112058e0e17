#pragma once

#include "SkupniZneski.h"

#include <memory>
#include <vector>

/**
    The item lines of an e-invoice, one `PostavkeRacuna` per invoice line in
    the order of the line ids, and the document's totals.

    A line's amounts follow the money rule of the documents: its value is the
    rounded q × p, its net the rounded line net after both discounts, its
    discount the difference and its VAT the rounded VAT of the exact net. The
    net, VAT and total of the document are the ones its VAT method gives, so
    the e-invoice carries the figures of the printed invoice and of the fiscal
    message.

    Reads the database on the calling thread; throws
    myexceptions::GlavaException when the invoice has no line.
*/
class Postavke
{
public:
    /** Reads the lines of the invoice; predplacilo is what was prepaid. */
    Postavke (int racun, double predplacilo);

    /** The line elements in document order, handed to the document. */
    std::vector<std::unique_ptr<juce::XmlElement>> releaseElements() { return std::move (elements); }

    /** The document's totals for the summaries. */
    const SkupniZneski& getZneski() const noexcept { return zneski; }

private:
    std::vector<std::unique_ptr<juce::XmlElement>> elements;
    SkupniZneski zneski;
};
