/*
 * Makes a text row bound to the caller's value and passes its ownership on.
 */
#include "DocumentFormRows.h"

#include "ui/forms/MostrelTextPropertyComponent.h"

std::unique_ptr<juce::PropertyComponent> DocumentFormRows::textRow (juce::Value& value, const juce::String& caption)
{
    return std::make_unique<MostrelTextPropertyComponent> (value, caption, textLength, false);
}
