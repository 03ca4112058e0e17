/*
 * Holds one iconv descriptor from construction to destruction and sends each conversion through
 * convert. The other two methods build on its zero-terminated result, and a failure travels up as
 * null, false or an empty string.
 */
#include "IconvConverter.h"
#include "data/system/MostrelLog.h"

#include <cstring>

IconvConverter::IconvConverter (const char* target, const char* source) : descriptor (iconv_open (target, source))
{
    if (descriptor == (iconv_t) -1)
        MostrelLog::write ("IconvConverter::IconvConverter",
                           juce::String ("ERROR: unknown character set ") + target + " or " + source);
}

IconvConverter::~IconvConverter()
{
    if (isValid())
        iconv_close (descriptor);
}

std::unique_ptr<char[]> IconvConverter::convert (const char* text)
{
    if (!isValid() || text == nullptr)
        return nullptr;

    const size_t n = std::strlen (text);
    // Allows four output bytes for each input byte, plus room for the terminator: "abc" gets 15.
    const size_t capacity = 4 * n + 3;
    auto out = std::make_unique<char[]> (capacity);

    // Puts the reused descriptor back into its initial state, which an earlier failed conversion
    // may have left.
    iconv (descriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*> (text);
    // The + 1 converts the terminating zero along with the text, so the output ends itself.
    size_t inLeft = n + 1;
    char* outPtr = out.get();
    size_t outLeft = capacity;

    if (iconv (descriptor, &in, &inLeft, &outPtr, &outLeft) == (size_t) -1 || inLeft != 0)
        return nullptr;

    return out;
}

bool IconvConverter::convertToBytes (const juce::String& text, juce::MemoryBlock& result)
{
    auto converted = convert (text.toRawUTF8());
    if (converted == nullptr)
        return false;
    result.replaceAll (converted.get(), std::strlen (converted.get()));
    return true;
}

juce::String IconvConverter::convertString (const juce::String& text)
{
    juce::MemoryBlock bytes;
    if (!convertToBytes (text, bytes))
        return {};

    // Each byte becomes one character of the same code, so the bytes survive.
    juce::String result;
    result.preallocateBytes (bytes.getSize() * 2);
    // The unsigned char cast keeps byte 0xE8 as character 232 instead of a negative value.
    for (size_t i = 0; i < bytes.getSize(); ++i)
        result += (juce::juce_wchar) (unsigned char) bytes[i];
    return result;
}
