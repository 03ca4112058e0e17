#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/**
    The free-text block of an e-invoice: `PoljubnoBesedilo` with its kind, a
    label in `Tekst1` and the text in lines of 70 characters, `Tekst2` to
    `Tekst5`. Characters are Unicode code points, so a line of letters with
    accents is as long as one without; what follows character 280 is dropped.
*/
class EracunBesedilo
{
public:
    static constexpr int lineLength = 70;

    /** A block with the text cut into lines; `Tekst2` is always there. */
    static std::unique_ptr<juce::XmlElement> create (const juce::String& vrsta, const juce::String& oznaka,
                                                     const juce::String& text);

    /** A block with the whole text in `Tekst2` (the invoicing clerk). */
    static std::unique_ptr<juce::XmlElement> createWhole (const juce::String& vrsta, const juce::String& oznaka,
                                                          const juce::String& text);

    /** A new element holding one text child. */
    static std::unique_ptr<juce::XmlElement> textElement (const juce::String& name, const juce::String& text);
};
