#pragma once

#include "SkupniZneski.h"

#include <memory>
#include <vector>

/**
    The seven amount summaries of an e-invoice (`PovzetekZneskovRacuna`), one
    per amount kind in the order 9, 53, 79, 86, 113, 125, 176; the amount due
    carries the payment reference. Does not throw.
*/
class Zneski
{
public:
    explicit Zneski (SkupniZneski zneski);

    /** The summaries in document order, handed to the document. */
    std::vector<std::unique_ptr<juce::XmlElement>> releaseElements() { return std::move (elements); }

private:
    std::vector<std::unique_ptr<juce::XmlElement>> elements;
};
