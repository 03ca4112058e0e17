/*
 * Appends child elements in call order; the parent owns each one, so returned references live only
 * as long as it does.
 */
#include "EslogElements.h"

#include "EracunBesedilo.h"

void EslogElements::add (juce::XmlElement& parent, const juce::String& name, const juce::String& text)
{
    parent.addChildElement (EracunBesedilo::textElement (name, text).release());
}

juce::XmlElement& EslogElements::addEmpty (juce::XmlElement& parent, const juce::String& name)
{
    return *parent.createNewChildElement (name);
}
