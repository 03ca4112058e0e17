#pragma once

// What the sources of DumpStatementCheck share: the server's classes of bytes,
// its keywords' case, and the tokens of one statement read by position. Not for
// other callers; they see DumpStatementCheck.h.

#include "DumpStatementCheck.h"

#include <cstring>

namespace DumpStatementCheckParts
{
    using Token = DumpStatementCheck::Token;
    using Kind = Token::Kind;

    // The server's classes of bytes under utf8mb4: every byte of a multi-byte
    // letter counts as a letter, so a name runs on through it.
    inline bool isBlank (unsigned char c)
    {
        return c == ' ' || (c >= '\t' && c <= '\r');
    }

    inline bool isDigit (unsigned char c)
    {
        return c >= '0' && c <= '9';
    }

    inline bool isHexDigit (unsigned char c)
    {
        return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    inline bool isNameByte (unsigned char c)
    {
        return isDigit (c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
    }

    /** Whether a equals the upper-case ASCII word b, as the server compares a keyword. */
    inline bool equalsIgnoringCase (std::string_view a, const char* b)
    {
        const auto length = std::strlen (b);
        if (a.size() != length)
            return false;
        for (size_t i = 0; i < length; ++i)
        {
            auto c = (unsigned char) a[i];
            if (c >= 'a' && c <= 'z')
                c = (unsigned char) (c - 'a' + 'A');
            if (c != (unsigned char) b[i])
                return false;
        }
        return true;
    }

    inline bool startsIgnoringCase (std::string_view a, const char* b)
    {
        const auto length = std::strlen (b);
        return a.size() >= length && equalsIgnoringCase (a.substr (0, length), b);
    }

    /** Splits a statement into the tokens the server reads (DumpStatementCheckTokens.cpp).
        normalised gets the text with every comment replaced by one blank, and
        is left empty when the statement holds no comment. False when a string,
        a name or a comment is left open, or the text holds what the server
        reads in a way of its own (an exponent without digits, a malformed hex
        or bit literal, a version comment inside another). */
    bool readTokens (std::string_view statement, unsigned long serverVersion, std::vector<Token>& tokens,
                     std::string& normalised);

    /** Whether the bytes are UTF-8 as the server takes it for utf8mb4 (DumpStatementCheckTokens.cpp). */
    bool isUtf8Bytes (std::string_view bytes);

    /** The tokens of one statement, read by position. Its names are read in
        DumpStatementCheckNames.cpp, its literals in DumpStatementCheckLiterals.cpp. */
    struct Tokens
    {
        std::string_view statement;
        const std::vector<Token>& all;

        size_t size() const { return all.size(); }
        std::string_view textOf (size_t i) const { return statement.substr (all[i].start, all[i].length); }
        Kind kindOf (size_t i) const { return all[i].kind; }

        bool is (size_t i, const char* keyword) const
        {
            return i < all.size() && all[i].kind == Kind::word && equalsIgnoringCase (textOf (i), keyword);
        }

        bool isSymbol (size_t i, char c) const
        {
            return i < all.size() && all[i].kind == Kind::symbol && statement[all[i].start] == c;
        }

        bool isName (size_t i) const
        {
            return i < all.size() && (all[i].kind == Kind::word || all[i].kind == Kind::quoted);
        }

        // The inside of a `name`, a 'text' or a plain word.
        std::string_view bareAt (size_t i) const
        {
            const auto t = textOf (i);
            return all[i].kind == Kind::word ? t : t.substr (1, t.size() - 2);
        }

        /** The only names a dump's statements may hold (see DumpStatementCheck::isPlainName). */
        bool isPlainName (size_t i) const;

        /** The name at i as the server reads it, for comparing. */
        juce::String nameAt (size_t i) const;

        /** Whether a name is followed by a dot, naming what holds it: another
            database (or a table's column, which no dump statement writes either). */
        bool qualifiesAName() const;

        /** Whether the token at i is a number of digits only. */
        bool isUnsigned (size_t i) const;

        /** The end of the literal value at i (a number with its signs, adjacent
            texts, a hex or bit literal, NULL, TRUE, FALSE), or 0 when there is none. */
        size_t literalEnd (size_t i) const;
    };
} // namespace DumpStatementCheckParts
