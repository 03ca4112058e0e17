#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    The length limits of the text rows of the document forms, and their one-line
    text row.
*/
class DocumentFormRows
{
public:
    /** The most characters of a one-line text row, and of the payment notes. */
    static constexpr int textLength = 200, paymentNotesLength = 1000;

    /** A new one-line text row of textLength characters bound to value; the
        caller hands it to its panel. */
    static std::unique_ptr<juce::PropertyComponent> textRow (juce::Value& value, const juce::String& caption);
};
