#pragma once

#include <juce_core/juce_core.h>

/**
    The one rule for texts on their way into the database: its text columns
    are `utf8`, three bytes a character, so a character beyond U+FFFF (an
    emoji, say) has no place there. The server would store it as "?" and
    report success; such a text is refused where it is typed or read instead,
    with a sentence that names the field and the character, before anything
    is stored. Every other character is stored as it stands, and a text is
    stored whole or refused, never cut to its column's width.

    Any thread.
*/
class StorableText
{
public:
    /** The first character of the text that the database cannot store, or 0
        when it can store every one. */
    static juce::juce_wchar firstUnstorable (const juce::String& text) noexcept;

    /** Whether the database can store every character of the text. */
    static bool isStorable (const juce::String& text) noexcept { return firstUnstorable (text) == 0; }

    /** The translated sentence that refuses the character in the field named
        by its caption: "Name: the database cannot store the character ... (U+...)";
        without a caption the sentence starts at the refusal. */
    static juce::String refusal (const juce::String& field, juce::juce_wchar character);

    /** ok when the database can store the text; otherwise a failure carrying
        refusal (field, the first such character). */
    static juce::Result check (const juce::String& field, const juce::String& text);

    /** check (field, text), and a failure too when the text has more than
        maxChars characters (the width of its column; 0 sets no width): the
        server of a strict session refuses such a text, and a form refuses it
        first, naming the field, rather than cutting it. */
    static juce::Result check (const juce::String& field, const juce::String& text, int maxChars);

    /** The translated sentence that refuses a text of `length` characters in
        the field, where maxChars fit. */
    static juce::String tooLong (const juce::String& field, int length, int maxChars);
};
