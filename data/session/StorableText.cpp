/*
 * Tests text for characters above U+FFFF and for length, and words each refusal as a translated
 * sentence that check() returns in a failed Result.
 */
#include "StorableText.h"

juce::juce_wchar StorableText::firstUnstorable (const juce::String& text) noexcept
{
    // The loop yields whole code points, not bytes. 0 can mean "none found" because only values
    // above 0xffff are returned.
    for (auto c : text)
        if (c > 0xffff)
            return c;
    return 0;
}

juce::String StorableText::refusal (const juce::String& field, juce::juce_wchar character)
{
    auto sentence = field.isNotEmpty() ? field + ": " : juce::String();
    sentence << TRANS ("znak_ni_shranljiv") << " \"" << juce::String::charToString (character) << "\" (U+"
             << juce::String::toHexString ((int) character).toUpperCase() << ")";
    return sentence;
}

juce::Result StorableText::check (const juce::String& field, const juce::String& text)
{
    if (const auto c = firstUnstorable (text); c != 0)
        return juce::Result::fail (refusal (field, c));
    return juce::Result::ok();
}

juce::String StorableText::tooLong (const juce::String& field, int length, int maxChars)
{
    auto sentence = field.isNotEmpty() ? field + ": " : juce::String();
    sentence << TRANS ("besedilo_predolgo") << " " << length << " / " << maxChars;
    return sentence;
}

juce::Result StorableText::check (const juce::String& field, const juce::String& text, int maxChars)
{
    // The character test comes first, so text that fails both tests is refused for its character.
    if (const auto storable = check (field, text); storable.failed())
        return storable;
    // A limit of 0 or less switches the length test off. Characters are counted, not bytes: with a
    // limit of 3, "čšž" passes, and four letters are refused with "4 / 3".
    if (const int length = text.length(); maxChars > 0 && length > maxChars)
        return juce::Result::fail (tooLong (field, length, maxChars));
    return juce::Result::ok();
}
