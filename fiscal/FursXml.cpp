/*
 * Adds and reads elements in JUCE's XML tree, where text is a child node of its own.
 */
#include "FursXml.h"

juce::XmlElement& FursXml::addText (juce::XmlElement& parent, const char* name, const juce::String& text)
{
    // The parent owns the new element, so the returned reference lasts only as long as it does.
    auto* element = parent.createNewChildElement (name);
    element->addTextElement (text);
    return *element;
}

const juce::XmlElement* FursXml::firstElementChild (const juce::XmlElement& parent)
{
    for (auto* child : parent.getChildIterator())
        if (!child->isTextElement())
            return child;
    return nullptr;
}

juce::String FursXml::textOf (const juce::XmlElement& element)
{
    auto* first = element.getFirstChildElement();
    return first != nullptr && first->isTextElement() ? first->getText() : juce::String();
}
