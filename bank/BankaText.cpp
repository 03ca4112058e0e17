#include "BankaText.h"

juce::String BankaText::forColumn (const juce::String& text, int maxChars)
{
    juce::String out;
    out.preallocateBytes (text.getNumBytesAsUTF8());
    int count = 0;
    for (auto c : text)
    {
        if (count++ >= maxChars)
            break;
        out += (c > 0xffff ? (juce::juce_wchar) 0xfffd : c);
    }
    return out;
}
