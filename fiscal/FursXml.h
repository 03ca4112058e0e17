#pragma once

#include <juce_core/juce_core.h>

/**
    The element helpers that the fiscal messages share: writing a text element
    into a request, and reading the requests and replies again.
*/
class FursXml
{
public:
    /** Appends an element called name, holding the text, to parent and returns it. */
    static juce::XmlElement& addText (juce::XmlElement& parent, const char* name, const juce::String& text);

    /** The first child of parent that is an element and not text; null when none is. */
    static const juce::XmlElement* firstElementChild (const juce::XmlElement& parent);

    /** The text of an element is the text of its first child node; empty when
        that node is no text. */
    static juce::String textOf (const juce::XmlElement& element);
};
