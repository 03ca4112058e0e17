#include "DumpStatementCheckParts.h"

// The names a restore takes: plain ones, written bare or in backticks, never
// qualified by what holds them.

using namespace DumpStatementCheckParts;

bool DumpStatementCheck::isPlainName (std::string_view name)
{
    // What the server takes as a name however it is written, that needs no
    // quoting inside backticks and cannot end them.
    if (name.empty() || name.size() > 64)
        return false;
    bool digitsOnly = true;
    for (const char c : name)
    {
        if (!isNameByte ((unsigned char) c) || (unsigned char) c >= 0x80)
            return false;
        digitsOnly = digitsOnly && isDigit ((unsigned char) c);
    }
    return !digitsOnly;
}

bool Tokens::isPlainName (size_t i) const
{
    return isName (i) && DumpStatementCheck::isPlainName (bareAt (i));
}

juce::String Tokens::nameAt (size_t i) const
{
    const auto t = bareAt (i);
    return juce::String::fromUTF8 (t.data(), (int) t.size());
}

bool Tokens::qualifiesAName() const
{
    for (size_t i = 1; i < all.size(); ++i)
        if (isSymbol (i, '.')
            && (all[i - 1].kind == Kind::word || all[i - 1].kind == Kind::quoted || all[i - 1].kind == Kind::text))
            return true;
    return false;
}
