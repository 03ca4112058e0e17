#pragma once

#include "SkupniZneski.h"
#include "partners/DDVVrstica.h"

#include <array>
#include <memory>
#include <vector>

/**
    The tax summaries of an e-invoice, one `PovzetekDavkovRacuna` per VAT row
    of the document that carries VAT, written as the invoice editor made the
    rows. A document without VAT gets one summary at rate "0.00" over its whole
    net. Does not throw.
*/
class Povzetek
{
public:
    /** From the document's three VAT rows and its totals. */
    Povzetek (const std::array<DDVVrstica, 3>& finalVat, SkupniZneski zneski);

    /** The summaries in document order, handed to the document. */
    std::vector<std::unique_ptr<juce::XmlElement>> releaseElements() { return std::move (elements); }

private:
    std::vector<std::unique_ptr<juce::XmlElement>> elements;
};
