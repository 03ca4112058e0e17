#pragma once

#include <juce_core/juce_core.h>
#include <iconv.h>
#include <memory>

/**
    Converts byte texts between character sets through iconv, e.g. ("CP1250",
    "UTF-8") for the receipt printer and the text export. A text holding a
    character the target set lacks fails as a whole; nothing is dropped
    silently. One converter is used by one thread at a time.
*/
class IconvConverter
{
public:
    IconvConverter (const char* targetCharset, const char* sourceCharset);
    ~IconvConverter();

    IconvConverter (const IconvConverter&) = delete;
    IconvConverter& operator= (const IconvConverter&) = delete;

    /** False when iconv does not know one of the names; every conversion then fails. */
    bool isValid() const noexcept { return descriptor != (iconv_t) -1; }

    /** The converted zero-terminated text, or null when the conversion fails.
        The caller owns the buffer. */
    std::unique_ptr<char[]> convert (const char* text);

    /** The converted bytes held in a String as they are (one char per byte, so
        CP1250 output is raw bytes); empty when the conversion fails. */
    juce::String convertString (const juce::String& text);

    /** The converted bytes; false when the conversion fails. */
    bool convertToBytes (const juce::String& text, juce::MemoryBlock& out);

private:
    iconv_t descriptor;
};
