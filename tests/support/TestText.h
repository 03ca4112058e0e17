#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A test's literal with letters beyond ASCII ("Davčna", "Šmarje"), which the
    sources hold in UTF-8, as a JUCE string. */
inline juce::String u8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

/** A text every way in of the user's texts is tried with: typed into a form
    row or a table cell, read from a statement file, a setting written into the
    database. */
struct AwkwardText
{
    const char* what;
    juce::String text;
    bool storable; ///< stored as it stands; otherwise refused with a message naming its character
};

/** The wine glass of the first text: beyond U+FFFF, so no `utf8` column holds it. */
inline juce::String awkwardCharacter()
{
    return u8 ("\xf0\x9f\x8d\xb7");
}

/** How a refusal names that character. */
inline const char* awkwardCodePoint = "U+1F377";

inline std::vector<AwkwardText> awkwardTexts()
{
    return {{"an emoji",
             "Vino " + awkwardCharacter()
                 + u8 (" rde\xc4\x8d"
                       "e"),
             false},
            {"quotes", "O'Brien \"Klet\"", true},
            {"a backslash", "C:\\vino\\", true},
            {"a percent sign", "50% popust", true},
            {"an underscore", "vino_bio", true}};
}
