#pragma once

#include <juce_core/juce_core.h>

/**
    How the parts of the e-invoice grow their elements: a child with one text
    (made by EracunBesedilo::textElement) and an empty child that gets children
    of its own.
*/
class EslogElements
{
public:
    /** Appends an element called name, holding the text, to parent. */
    static void add (juce::XmlElement& parent, const juce::String& name, const juce::String& text);

    /** Appends an empty element called name to parent and returns it. */
    static juce::XmlElement& addEmpty (juce::XmlElement& parent, const juce::String& name);
};
