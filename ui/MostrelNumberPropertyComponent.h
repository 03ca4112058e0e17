#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A form row for a number, bound to a Value: it takes digits with, for a
    decimal row, one decimal mark (the interface language's separator or a
    point, kept as the separator, so the form reads the number as typed), and
    a leading minus; an empty row is taken. Which numbers make sense (a range,
    whole pieces) is left to the form, which says so on its own.
    Any other text is refused with a message naming the row, and the row shows
    the value it had: the form never holds, and so never stores, a text that is
    not a number. One row high. Message thread only.
*/
class MostrelNumberPropertyComponent : public juce::TextPropertyComponent
{
public:
    enum class Kind
    {
        whole,
        decimal
    };

    MostrelNumberPropertyComponent (const juce::Value& value, const juce::String& name, int maxNumChars, Kind kind);

    /** The text as the row stores it (trimmed, the decimal mark as the
        interface's separator), or a void var when it is not a number of the kind. */
    static juce::var accept (const juce::String& typed, Kind kind);

    /** A Value for another row's number editor (a quantity beside its unit):
        it shows what value holds and writes into it only a text accept()
        takes, refusing any other with the message this row gives, under the
        name of row. */
    static juce::Value numbersInto (const juce::Value& value, Kind kind, juce::Component* row);
};
