#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The rule of StorableText where the user types: a form's text row and a
    table's cell take a text only when the database can store every character
    of it and the text fits its column; otherwise the text is refused with a box that names the row or the
    column and the character, and what was there stays. Message thread only.
*/
class TypedTextCheck
{
public:
    /** True when the database can store the typed text, and it has no more
        than maxChars characters (0: any number). Otherwise reports the
        refusal of the field (not waiting for the box, since it comes while an
        editor is closing) over the component, and returns false. */
    static bool accept (const juce::String& field, const juce::String& typed, juce::Component* shownOver,
                        int maxChars = 0);

    /** A Value for a row's editor: it shows what value holds and writes into
        it only a text that accept() takes, reporting a refusal under the row's
        name, after which the editor shows the value it had. */
    static juce::Value storableInto (const juce::Value& value, juce::Component* row, int maxChars = 0);
};
