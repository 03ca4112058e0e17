#pragma once

#include "SkupniZneski.h"

#include <memory>
#include <vector>

/**
    The tax summaries of an e-invoice, one `PovzetekDavkovRacuna` per VAT
    percentage the document's lines carry, exempt and reverse-charge rates at
    0 % among them (in one), each with its net and VAT as the document's VAT method
    gives them, so the summaries add up to the document's net and VAT (a
    credit note's negative). A document without lines gets one summary at
    rate "0.00" over its net. More percentages than an e-invoice holds
    (ERacunPodatki::maxVatRates) throw myexceptions::ERacunException naming
    them; nothing else throws.
*/
class Povzetek
{
public:
    /** From the document's totals and their shares per rate. */
    explicit Povzetek (const SkupniZneski& zneski);

    /** The summaries in document order, handed to the document. */
    std::vector<std::unique_ptr<juce::XmlElement>> releaseElements() { return std::move (elements); }

private:
    std::vector<std::unique_ptr<juce::XmlElement>> elements;
};
