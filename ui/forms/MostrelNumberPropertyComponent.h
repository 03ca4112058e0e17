#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/**
    A form row for a number, bound to a Value: it takes digits with, for a
    decimal row, one decimal mark (the interface language's separator or a
    point, kept as the separator, so the form reads the number as typed), and
    a leading minus; an empty row is taken. A row given Limits also refuses
    a decimal past what its column keeps and a number outside its range;
    anything else that makes sense of a number is left to the form.
    Any other text is refused with a message naming the row, the text and
    why (TypedRows::refuse), and the row shows the value it had: the form
    never holds, and so never stores, a text the row refused. One row high.
    Message thread only.
*/
class MostrelNumberPropertyComponent : public juce::TextPropertyComponent
{
public:
    enum class Kind
    {
        whole,
        decimal
    };

    /** What a row's column keeps beside the kind: at most that many decimals
        (below 0: any), and, where given, the lowest and highest number that
        makes sense for it (a negative acidity, a pH of 1200). A required row
        (the quantity a form posts, the price of what it sells) refuses an
        emptied text, which the form would otherwise read as nought or as
        the value the row held. */
    struct Limits
    {
        int decimals = -1;
        std::optional<double> lowest, highest;
        bool required = false;
    };

    MostrelNumberPropertyComponent (const juce::Value& value, const juce::String& name, int maxNumChars, Kind kind,
                                    const Limits& limits);
    MostrelNumberPropertyComponent (const juce::Value& value, const juce::String& name, int maxNumChars, Kind kind);

    /** The text as the row stores it (trimmed, the decimal mark as the
        interface's separator), or a void var when it is not a number of the
        kind, has more decimals than maxDecimals (below 0: any) allows. */
    static juce::var accept (const juce::String& typed, Kind kind, int maxDecimals = -1);

    /** Why a row with these limits refuses a typed text ("" when it takes
        it): not a number (an empty text in a required row), too many
        decimals, or outside the range. */
    static juce::String refusal (const juce::String& typed, Kind kind, const Limits& limits);

    /** A Value for another row's number editor (a quantity beside its unit):
        it shows what value holds and writes into it only a text the limits
        take, refusing any other with the message this row gives, under the
        name of row. */
    static juce::Value numbersInto (const juce::Value& value, Kind kind, juce::Component* row, const Limits& limits);
    static juce::Value numbersInto (const juce::Value& value, Kind kind, juce::Component* row);
};
