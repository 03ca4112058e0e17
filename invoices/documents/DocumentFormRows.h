#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    What the document forms share while they build the rows of their panels:
    the length limits of their text rows, and keep, which adds a row to the
    section being built and hands the row back, so that the form can point at
    it once the panel owns it. Message thread only.
*/
class DocumentFormRows
{
public:
    /** The most characters of a one-line text row, and of the payment notes. */
    static constexpr int textLength = 200, paymentNotesLength = 1000;

    /** Adds field to section (which the panel's addProperties hands over) and returns it. */
    template <typename Field> static Field* keep (juce::Array<juce::PropertyComponent*>& section, Field* field)
    {
        section.add (field);
        return field;
    }

    template <typename Field>
    static Field* keep (juce::Array<juce::PropertyComponent*>& section, std::unique_ptr<Field> field)
    {
        return keep (section, field.release());
    }
};
