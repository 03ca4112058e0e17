#include "DumpStatementCheckParts.h"

// Reading a statement's bytes into the tokens the server reads: blanks,
// comments and version comments, quoted texts and names, numbers, hex and bit
// literals, variables and symbols.

using namespace DumpStatementCheckParts;

bool DumpStatementCheckParts::isUtf8Bytes (std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*> (s.data());
    const auto* const end = p + s.size();
    while (p < end)
    {
        // Most of a dump is ASCII: eight bytes at a time while it is.
        while (end - p >= 8)
        {
            std::uint64_t eight;
            std::memcpy (&eight, p, 8);
            if ((eight & 0x8080808080808080ull) != 0)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80)
        {
            ++p;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c >= 0xE0 && c <= 0xEF)
        {
            more = 2;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            more = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        }
        else
            return false;
        if (end - p <= more || p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k <= more; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        p += more + 1;
    }
    return true;
}

bool DumpStatementCheck::isUtf8 (std::string_view bytes)
{
    return isUtf8Bytes (bytes);
}

namespace
{
    // readTokens() for one statement, from its first byte on.
    class Reader
    {
    public:
        Reader (std::string_view s, unsigned long version, std::vector<Token>& out, std::string& normalised)
            : s (s), n (s.size()), serverVersion (version), tokens (out), text (normalised)
        {
        }

        bool read()
        {
            tokens.clear();
            text.clear();
            while (i < n)
                if (!readNext())
                    return false;
            if (inVersionComment)
                return false;
            if (changed)
                text.append (s.substr (copied));
            return true;
        }

    private:
        // The blank, comment or token at i.
        bool readNext()
        {
            const auto c = at (i);
            if (isBlank (c))
            {
                ++i;
                return true;
            }
            if (c == '#' || (c == '-' && at (i + 1) == '-' && (i + 2 >= n || at (i + 2) <= ' ' || at (i + 2) == 0x7F)))
            {
                // "--" is a comment only before a blank or a control byte.
                const auto end = s.find ('\n', i);
                blankOut (end == std::string_view::npos ? n : end);
                return true;
            }
            if (c == '/' && at (i + 1) == '*')
                return comment();
            if (c == '*' && inVersionComment && at (i + 1) == '/')
            {
                inVersionComment = false;
                blankOut (i + 2);
                return true;
            }
            if (c == '\'' || c == '"')
                return quotedToken (Kind::text, i, (char) c);
            if (c == '`')
                return quotedToken (Kind::quoted, i, '`');
            if (c == '@')
            {
                variable();
                return true;
            }
            if (isDigit (c) || (c == '.' && isDigit (at (i + 1))))
                return number();
            if (isNameByte (c))
                return word();
            add (Kind::symbol, i + 1);
            return true;
        }

        // A comment from the "/*" at i: a plain one goes as a blank; the code
        // of a version comment is read when the server runs it.
        bool comment()
        {
            const bool mariadb = at (i + 2) == 'M' && at (i + 3) == '!';
            if (at (i + 2) != '!' && !mariadb)
            {
                const auto end = s.find ("*/", i + 2);
                if (end == std::string_view::npos)
                    return false;
                blankOut (end + 2);
                return true;
            }

            auto code = i + (mariadb ? 4 : 3);
            if (isVersion (code))
            {
                const auto digits = isDigit (at (code + 5)) ? 6 : 5;
                unsigned long version = 0;
                for (int k = 0; k < digits; ++k)
                    version = version * 10 + (unsigned long) (at (code + (size_t) k) - '0');
                code += (size_t) digits;

                // The server skips a comment for a later version, and takes
                // the range 50700 to 99999 of "/*!" for MySQL's own.
                if (!(version <= serverVersion && (version < 50700 || version > 99999 || mariadb)))
                {
                    const auto end = skippedCommentEnd (code);
                    if (end == std::string_view::npos)
                        return false;
                    blankOut (end);
                    return true;
                }
            }
            if (inVersionComment)
                return false;
            inVersionComment = true;
            blankOut (code);
            return true;
        }

        unsigned char at (size_t k) const { return k < n ? (unsigned char) s[k] : 0; }

        void add (Kind kind, size_t end)
        {
            tokens.push_back ({kind, i, end - i});
            i = end;
        }

        // The bytes from here to end go as one blank. Only a comment goes so,
        // which leaves the text empty for a statement without one.
        void blankOut (size_t end)
        {
            text.append (s.substr (copied, i - copied));
            text += ' ';
            copied = end;
            changed = true;
            i = end;
        }

        bool isVersion (size_t k) const
        {
            for (size_t d = 0; d < 5; ++d)
                if (!isDigit (at (k + d)))
                    return false;
            return true;
        }

        // A skipped version comment may hold one plain comment inside.
        size_t skippedCommentEnd (size_t k) const
        {
            while (k + 1 < n)
            {
                if (s[k] == '/' && s[k + 1] == '*')
                {
                    const auto inner = s.find ("*/", k + 2);
                    if (inner == std::string_view::npos)
                        return std::string_view::npos;
                    k = inner + 2;
                }
                else if (s[k] == '*' && s[k + 1] == '/')
                {
                    return k + 2;
                }
                else
                {
                    ++k;
                }
            }
            return std::string_view::npos;
        }

        // A backslash takes the next byte with it except in a `name`; a doubled
        // quote stands for one.
        bool quotedToken (Kind kind, size_t from, char quote)
        {
            for (size_t k = from + 1; k < n; ++k)
            {
                const char b = s[k];
                if (b == '\\' && quote != '`')
                {
                    ++k;
                }
                else if (b == quote)
                {
                    if (k + 1 < n && s[k + 1] == quote)
                    {
                        ++k;
                        continue;
                    }
                    add (kind, k + 1);
                    return true;
                }
            }
            return false;
        }

        void variable()
        {
            auto k = i + 1;
            if (at (k) == '@')
                ++k;
            const auto nameStart = k;
            while (k < n && (isNameByte (at (k)) || at (k) == '.'))
                ++k;
            if (k == nameStart)
                add (Kind::symbol, i + 1);
            else
                add (Kind::variable, k);
        }

        size_t digitsFrom (size_t k) const
        {
            while (k < n && isDigit (at (k)))
                ++k;
            return k;
        }

        size_t nameFrom (size_t k) const
        {
            while (k < n && isNameByte (at (k)))
                ++k;
            return k;
        }

        // An exponent at k ("e", a sign, digits); npos when it has no digits.
        size_t exponentFrom (size_t k) const
        {
            if (at (k) != 'e' && at (k) != 'E')
                return k;
            auto d = k + 1;
            if (at (d) == '+' || at (d) == '-')
                ++d;
            return isDigit (at (d)) ? digitsFrom (d) : std::string_view::npos;
        }

        // Digits followed by name bytes are a name ("12ab", "1e", "0x1g"),
        // except for an exponent with digits.
        bool number()
        {
            if (s[i] == '.')
                return real (i + 1);

            if (s[i] == '0' && (at (i + 1) == 'x' || at (i + 1) == 'b'))
            {
                const bool hex = at (i + 1) == 'x';
                auto k = i + 2;
                while (k < n && (hex ? isHexDigit (at (k)) : (at (k) == '0' || at (k) == '1')))
                    ++k;
                if (k - i >= 3 && !isNameByte (at (k)))
                {
                    add (hex ? Kind::hex : Kind::bits, k);
                    return true;
                }
                add (Kind::word, nameFrom (i));
                return true;
            }

            const auto k = digitsFrom (i);
            const auto next = at (k);
            if (k < n && isNameByte (next))
            {
                if ((next == 'e' || next == 'E')
                    && (isDigit (at (k + 1)) || ((at (k + 1) == '+' || at (k + 1) == '-') && isDigit (at (k + 2)))))
                    add (Kind::number, exponentFrom (k));
                else
                    add (Kind::word, nameFrom (i));
                return true;
            }
            if (next == '.' && at (k + 1) != '.')
                return real (k + 1);
            add (Kind::number, k);
            return true;
        }

        bool real (size_t fraction)
        {
            const auto end = exponentFrom (digitsFrom (fraction));
            if (end == std::string_view::npos)
                return false;
            add (Kind::number, end);
            return true;
        }

        // X'2E' and B'101' are one literal; anything but digits inside is an error.
        bool word()
        {
            const auto c = at (i);
            if ((c == 'x' || c == 'X' || c == 'b' || c == 'B') && at (i + 1) == '\'')
            {
                const bool hex = c == 'x' || c == 'X';
                auto k = i + 2;
                while (k < n && (hex ? isHexDigit (at (k)) : (at (k) == '0' || at (k) == '1')))
                    ++k;
                if (at (k) != '\'' || (hex && (k - i - 2) % 2 != 0))
                    return false;
                add (hex ? Kind::hex : Kind::bits, k + 1);
                return true;
            }
            add (Kind::word, nameFrom (i));
            return true;
        }

        std::string_view s;
        size_t n, i = 0, copied = 0;
        unsigned long serverVersion;
        std::vector<Token>& tokens;
        std::string& text;
        bool changed = false, inVersionComment = false;
    };
} // namespace

bool DumpStatementCheckParts::readTokens (std::string_view statement, unsigned long serverVersion,
                                          std::vector<Token>& tokens, std::string& normalised)
{
    return Reader (statement, serverVersion, tokens, normalised).read();
}
