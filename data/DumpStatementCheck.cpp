/*
 * Decides for one statement of a dump whether it is sent to the server, skipped or refused. Reader
 * cuts the bytes into tokens and builds a copy without comments; checkTokens then matches the
 * tokens with the few statement forms that are let through, and check sets the text to send. Token
 * positions count in the statement as it was given, not in the copy. The tables created, the
 * foreign-key targets and the dump's database name are kept from one statement to the next, so the
 * statements are to be checked in file order. getRows works on the tokens of the last check.
 */
#include "DumpStatementCheck.h"

#include <cstring>

namespace
{
    using Token = DumpStatementCheck::Token;
    using Kind = Token::Kind;

    // The server's classes of bytes under utf8mb4: every byte of a multi-byte
    // letter counts as a letter, so a name runs on through it.
    bool isBlank (unsigned char c)
    {
        return c == ' ' || (c >= '\t' && c <= '\r');
    }

    bool isDigit (unsigned char c)
    {
        return c >= '0' && c <= '9';
    }

    bool isHexDigit (unsigned char c)
    {
        return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    bool isNameByte (unsigned char c)
    {
        return isDigit (c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
    }

    // Takes well-formed UTF-8 only. The lead byte gives the number of bytes to follow, and low and
    // high bound the first of these. For E2 82 AC, more is 2, 82 lies in 80 to BF, AC has the top
    // bits of a following byte, and p moves on by 3. C0, C1 and F5 upwards start nothing and fail.
    bool isUtf8Bytes (std::string_view s)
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
                // The mask holds the top bit of each of the eight bytes, so the byte order of the
                // machine does not matter. One bit set sends the loop to the byte-wise part, which
                // comes back here after each character.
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
                // The narrowed ranges keep out longer spellings of a shorter character (after E0
                // and F0), the surrogates (after ED) and values above U+10FFFF (after F4).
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
            // The length is tested first, so that a sequence cut off at the end of the text fails
            // before a byte behind it is read.
            if (end - p <= more || p[1] < low || p[1] > high)
                return false;
            for (int k = 2; k <= more; ++k)
                if ((p[k] & 0xC0) != 0x80)
                    return false;
            p += more + 1;
        }
        return true;
    }

    // Only the first argument is folded, and only its ASCII letters: the second must be given in
    // capitals, or a letter in it can never match.
    bool equalsIgnoringCase (std::string_view a, const char* b)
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

    bool startsIgnoringCase (std::string_view a, const char* b)
    {
        const auto length = std::strlen (b);
        return a.size() >= length && equalsIgnoringCase (a.substr (0, length), b);
    }

    /** Splits a statement into the tokens the server reads, and gives the text
        with every comment replaced by one blank. False when a string, a name or
        a comment is left open, or the text holds what the server reads in a way
        of its own (an exponent without digits, a malformed hex or
        bit literal, a version comment inside another). */
    class Reader
    {
    public:
        Reader (std::string_view s, unsigned long version, std::vector<Token>& out, std::string& normalised)
            : s (s), n (s.size()), serverVersion (version), tokens (out), text (normalised)
        {
        }

        // Each branch moves i forward, by a blank, a token or a whole comment, so the loop ends.
        // Blanks give no token. What is not a blank, comment, text, name, variable, number or word
        // becomes a symbol of one byte, so ":=" arrives as two tokens.
        bool read()
        {
            tokens.clear();
            text.clear();
            bool inVersionComment = false;

            while (i < n)
            {
                const auto c = at (i);
                if (isBlank (c))
                {
                    ++i;
                }
                else if (c == '#'
                         || (c == '-' && at (i + 1) == '-' && (i + 2 >= n || at (i + 2) <= ' ' || at (i + 2) == 0x7F)))
                {
                    // "--" is a comment only before a blank or a control byte.
                    const auto end = s.find ('\n', i);
                    // The newline is left for the next round, which reads it as a blank. A comment
                    // in the last line has none and runs to the end.
                    blankOut (end == std::string_view::npos ? n : end);
                }
                else if (c == '/' && at (i + 1) == '*')
                {
                    const bool mariadb = at (i + 2) == 'M' && at (i + 3) == '!';
                    if (at (i + 2) == '!' || mariadb)
                    {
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
                                continue;
                            }
                        }
                        if (inVersionComment)
                            return false;
                        inVersionComment = true;
                        blankOut (code);
                    }
                    else
                    {
                        const auto end = s.find ("*/", i + 2);
                        if (end == std::string_view::npos)
                            return false;
                        blankOut (end + 2);
                    }
                }
                else if (c == '*' && inVersionComment && at (i + 1) == '/')
                {
                    inVersionComment = false;
                    blankOut (i + 2);
                }
                else if (c == '\'' || c == '"')
                {
                    if (!quotedToken (Kind::text, i, (char) c))
                        return false;
                }
                else if (c == '`')
                {
                    if (!quotedToken (Kind::quoted, i, '`'))
                        return false;
                }
                else if (c == '@')
                {
                    variable();
                }
                else if (isDigit (c) || (c == '.' && isDigit (at (i + 1))))
                {
                    if (!number())
                        return false;
                }
                else if (isNameByte (c))
                {
                    if (!word())
                        return false;
                }
                else
                {
                    add (Kind::symbol, i + 1);
                }
            }
            // A version comment must be closed within the statement it was opened in.
            if (inVersionComment)
                return false;
            // The copy is built in pieces, each up to a comment; this adds what stands behind the
            // last one. Without a comment the copy stays empty, and the caller uses the original
            // bytes.
            if (changed)
                text.append (s.substr (copied));
            return true;
        }

        bool hasChanged() const noexcept { return changed; }

    private:
        // Gives 0 past the end, so look-aheads need no bounds test. A 0 cannot be a byte of the
        // statement, as check() refuses a statement holding one before it is read.
        unsigned char at (size_t k) const { return k < n ? (unsigned char) s[k] : 0; }

        // The end is one past the last byte: "INSERT" at 0 gives start 0, length 6, and reading
        // goes on at 6. The length is worked out before i moves.
        void add (Kind kind, size_t end)
        {
            tokens.push_back ({kind, i, end - i});
            i = end;
        }

        // The bytes from here to end go as one blank.
        void blankOut (size_t end)
        {
            text.append (s.substr (copied, i - copied));
            text += ' ';
            copied = end;
            changed = true;
            i = end;
        }

        // With fewer than five digits there is no version: the marker alone is blanked, and the
        // digits are read as part of the code.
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

        // The dots are part of the token, so "@@SESSION.sql_mode" is one variable and not a name
        // qualified by another. An "@" without a name behind it, as before a quoted one, becomes a
        // symbol, which no statement form here takes.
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
                // At least one digit must follow the prefix, and no name byte may follow the
                // digits: "0x" and "0x1g" are words.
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
            // Two dots in a row do not make a fraction: the number ends before the first.
            if (next == '.' && at (k + 1) != '.')
                return real (k + 1);
            add (Kind::number, k);
            return true;
        }

        // Gets the position behind the point. The digits there may be missing, as in "1.", but an
        // "e" without digits fails the whole statement.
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
        // i is the next byte to read and copied the first one not yet in the copy; copied never
        // passes i. Only blankOut moves copied.
        size_t n, i = 0, copied = 0;
        unsigned long serverVersion;
        std::vector<Token>& tokens;
        std::string& text;
        bool changed = false;
    };

    bool isUtf8Name (std::string_view name)
    {
        return equalsIgnoringCase (name, "UTF8") || equalsIgnoringCase (name, "UTF8MB3")
               || equalsIgnoringCase (name, "UTF8MB4");
    }

    // The underscore belongs to each prefix: "utf8mb4_general_ci" matches by the third one only,
    // and a bare "utf8mb4", which names a character set, matches none.
    bool isUtf8Collation (std::string_view name)
    {
        return startsIgnoringCase (name, "UTF8_") || startsIgnoringCase (name, "UTF8MB3_")
               || startsIgnoringCase (name, "UTF8MB4_");
    }

    // The session settings a dump's SET lines make that the restore sends on:
    // no global setting, password or role is among them.
    bool isSentSetting (std::string_view name)
    {
        for (auto* known : {"TIME_ZONE", "FOREIGN_KEY_CHECKS", "UNIQUE_CHECKS", "SQL_NOTES", "NOTE_VERBOSITY",
                            "AUTOCOMMIT", "SQL_QUOTE_SHOW_CREATE", "CHECK_CONSTRAINT_CHECKS"})
            if (equalsIgnoringCase (name, known))
                return true;
        return false;
    }

    // The settings of how the connection reads the file's bytes: the restore's own.
    bool isCharacterSetSetting (std::string_view name)
    {
        for (auto* known :
             {"CHARACTER_SET_CLIENT", "CHARACTER_SET_CONNECTION", "CHARACTER_SET_RESULTS", "COLLATION_CONNECTION"})
            if (equalsIgnoringCase (name, known))
                return true;
        return false;
    }
} // namespace

DumpStatementCheck::DumpStatementCheck (unsigned long version) : serverVersion (version) {}

bool DumpStatementCheck::isUtf8 (std::string_view bytes)
{
    return isUtf8Bytes (bytes);
}

// Clears the text as well, so that a refused statement leaves nothing to send. It returns the
// verdict, and the checks can end with it in one step.
DumpStatementCheck::Verdict DumpStatementCheck::refuse (Refusal why)
{
    refusal = why;
    text = {};
    return Verdict::refuse;
}

// Takes "t_2024" and refuses "2024", which unquoted would be a number. Letters outside ASCII are
// refused too, so the 64 bytes allowed are also 64 characters, the longest name the server takes
// for a table.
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

int DumpStatementCheck::getLineOfKeyOutside() const
{
    for (auto& [target, at] : references)
        if (created.count (target) == 0)
            return at;
    return 0;
}

// What belongs to one statement is reset first, so a refusal part way leaves nothing of the
// statement before it. The created tables, the key targets, the dump's database and the lock state
// are not reset here, as they hold for the whole file.
DumpStatementCheck::Verdict DumpStatementCheck::check (std::string_view s, int lineOfStatement)
{
    statement = s;
    line = lineOfStatement;
    refusal = Refusal::none;
    settingSkipped = false;
    startOffset = 0;
    text = {};

    // A zero byte ends a name or a comment for the server where nothing else
    // does; no dump writes one (its NUL values are written as \0).
    if (!isUtf8Bytes (s) || std::memchr (s.data(), 0, s.size()) != nullptr)
        return refuse (Refusal::notADumpStatement);
    // The tokens point into s even when the copy is what gets sent, so they must always be read
    // against s.
    Reader reader (s, serverVersion, tokens, normalised);
    if (!reader.read())
        return refuse (Refusal::notADumpStatement);

    // One statement: its own ";" ends it, and no second one follows.
    const auto isSemicolon = [&] (const Token& t) { return t.kind == Kind::symbol && s[t.start] == ';'; };
    // At most one is taken off: of ";;" the first stays and is refused below. With it gone, the
    // last token is the statement's own, and its end is where the text sent ends.
    if (!tokens.empty() && isSemicolon (tokens.back()))
        tokens.pop_back();
    // A ";" within a text or a quoted name is part of that token and does not count.
    for (auto& t : tokens)
        if (isSemicolon (t))
            return refuse (Refusal::notADumpStatement);

    // Nothing but comments: nothing reaches the server.
    if (tokens.empty())
        return Verdict::skip;
    startOffset = tokens.front().start;

    // The text sent: from the first token to the end of the last, without the ";".
    const std::string_view source = reader.hasChanged() ? std::string_view (normalised) : s;
    const auto verdict = checkTokens();
    if (verdict == Verdict::send)
    {
        if (reader.hasChanged())
        {
            // Comments only ever shorten the text, so the end is found again by
            // trimming what follows the last token: blanks, and the ";".
            auto end = source.size();
            while (end > 0 && (isBlank ((unsigned char) source[end - 1]) || source[end - 1] == ';'))
                --end;
            text = source.substr (0, end);
        }
        else
        {
            const auto& last = tokens.back();
            text = s.substr (0, last.start + last.length);
        }
    }
    return verdict;
}

namespace
{
    /** The tokens of one statement, read by position. */
    struct Tokens
    {
        std::string_view statement;
        // Held by reference, so this is a view for as long as the token list stays unchanged. The
        // tests named "is..." check the position themselves and may look past the end; textOf,
        // kindOf, bareAt and nameAt do not, and their callers must.
        const std::vector<Token>& all;

        size_t size() const { return all.size(); }
        std::string_view textOf (size_t i) const { return statement.substr (all[i].start, all[i].length); }
        Kind kindOf (size_t i) const { return all[i].kind; }

        // Only an unquoted word is a keyword: `KEY` in backticks is a name and never matches.
        bool is (size_t i, const char* keyword) const
        {
            return i < all.size() && all[i].kind == Kind::word && equalsIgnoringCase (textOf (i), keyword);
        }

        bool isSymbol (size_t i, char c) const
        {
            return i < all.size() && all[i].kind == Kind::symbol && statement[all[i].start] == c;
        }

        // A keyword is a word as well and passes as a name, so a grammar has to test for its
        // keywords before it asks for a name.
        bool isName (size_t i) const
        {
            return i < all.size() && (all[i].kind == Kind::word || all[i].kind == Kind::quoted);
        }

        // The only names a dump's statements may hold (see isPlainName).
        bool isPlainName (size_t i) const { return isName (i) && DumpStatementCheck::isPlainName (bareAt (i)); }

        // Number tokens may also be "1.5" or "1e3"; lengths, counts and option values are held to
        // digits.
        bool isUnsigned (size_t i) const
        {
            if (i >= all.size() || all[i].kind != Kind::number)
                return false;
            for (const char c : textOf (i))
                if (!isDigit ((unsigned char) c))
                    return false;
            return true;
        }

        // The inside of a `name`, a 'text' or a plain word.
        std::string_view bareAt (size_t i) const
        {
            const auto t = textOf (i);
            return all[i].kind == Kind::word ? t : t.substr (1, t.size() - 2);
        }

        juce::String nameAt (size_t i) const
        {
            const auto t = bareAt (i);
            return juce::String::fromUTF8 (t.data(), (int) t.size());
        }

        // A name followed by a dot names what holds it: another database (or a
        // table's column, which no dump statement writes either).
        bool qualifiesAName() const
        {
            for (size_t i = 1; i < all.size(); ++i)
                if (isSymbol (i, '.')
                    && (all[i - 1].kind == Kind::word || all[i - 1].kind == Kind::quoted
                        || all[i - 1].kind == Kind::text))
                    return true;
            return false;
        }

        /** The end of the literal value at i (a number with its signs, adjacent
            texts, a hex or bit literal, NULL, TRUE, FALSE), or 0 when there is none. */
        size_t literalEnd (size_t i) const
        {
            auto k = i;
            while (isSymbol (k, '-') || isSymbol (k, '+'))
                ++k;
            if (k >= all.size())
                return 0;
            const auto kind = all[k].kind;
            if (kind == Kind::number || kind == Kind::hex || kind == Kind::bits)
                return k + 1;
            if (k != i)
                return 0;
            if (kind == Kind::text)
            {
                while (k < all.size() && all[k].kind == Kind::text)
                    ++k;
                return k;
            }
            if (is (k, "NULL") || is (k, "TRUE") || is (k, "FALSE"))
                return k + 1;
            return 0;
        }
    };
} // namespace

// Gives the position of VALUES, or 0 when the statement does not start this way. For INSERT INTO
// `t` (`a`,`b`) VALUES, i goes from 3, the bracket, to 4 and 6, the names, finds the closing
// bracket at 7 and returns 8. Each step of the loop takes a name and the sign behind it.
size_t DumpStatementCheck::valuesAt() const
{
    // INSERT INTO name [(names)] VALUES
    const Tokens t{statement, tokens};
    size_t i = 1;
    if (!t.is (0, "INSERT") || !t.is (i, "INTO") || !t.isPlainName (i + 1))
        return 0;
    i += 2;

    if (t.isSymbol (i, '('))
    {
        for (++i;; i += 2)
        {
            if (!t.isPlainName (i))
                return 0;
            if (t.isSymbol (i + 1, ')'))
                break;
            if (!t.isSymbol (i + 1, ','))
                return 0;
        }
        i += 2;
    }
    return t.is (i, "VALUES") ? i : 0;
}

// Any expression ends it, since literalEnd finds none, and so does a clause behind the rows such
// as ON DUPLICATE KEY UPDATE. An empty row "()" passes here; getRows turns it down.
bool DumpStatementCheck::isInsertOfLiterals() const
{
    const Tokens t{statement, tokens};
    auto i = valuesAt();
    if (i == 0)
        return false;

    // Rows of literals, one after another, and nothing after the last.
    for (++i;; ++i)
    {
        if (!t.isSymbol (i, '('))
            return false;
        ++i;
        if (!t.isSymbol (i, ')'))
            for (;; ++i)
            {
                const auto end = t.literalEnd (i);
                if (end == 0)
                    return false;
                i = end;
                if (t.isSymbol (i, ')'))
                    break;
                if (!t.isSymbol (i, ','))
                    return false;
            }
        ++i;
        if (i == t.size())
            return true;
        // After a comma the loop asks for another bracket, so a comma at the very end fails.
        if (!t.isSymbol (i, ','))
            return false;
    }
}

namespace
{
    /** A CREATE TABLE as a dump writes one for this schema: plain names, the
        column types, attributes, keys and table options of a list, defaults that
        are literals (or the current time). Anything else, however harmless it
        may be, fails: a table's data elsewhere on the server's disk (DATA or
        INDEX DIRECTORY), another server's table (CONNECTION), other tables
        (UNION), partitions, engines of their own, expressions. */
    class TableGrammar
    {
    public:
        explicit TableGrammar (const Tokens& tokens) : t (tokens) {}

        // The helpers below move i only over what they accept, and nothing is ever read back:
        // after a false, i may stand in the middle of a clause, and the whole statement is given
        // up. Reading starts behind CREATE TABLE, which checkTokens has matched.
        bool read()
        {
            i = 2;
            if (word ("IF") && !(word ("NOT") && word ("EXISTS")))
                return false;
            if (!name (&table) || !symbol ('('))
                return false;
            do
                if (!definition())
                    return false;
            while (symbol (','));
            if (!symbol (')'))
                return false;
            // Runs until the tokens are used up, so nothing can follow unread: a SELECT behind the
            // brackets is no option and fails. The comma between options may be there or not.
            while (i < t.size())
            {
                symbol (',');
                if (!tableOption())
                    return false;
            }
            return true;
        }

        // Both are meant to be read only after read() gave true; a failed one may have filled them
        // in part.
        std::string table;
        std::vector<std::string> references;

    private:
        bool word (const char* w)
        {
            if (!t.is (i, w))
                return false;
            ++i;
            return true;
        }

        bool anyWord (std::initializer_list<const char*> words)
        {
            for (auto* w : words)
                if (word (w))
                    return true;
            return false;
        }

        bool symbol (char c)
        {
            if (!t.isSymbol (i, c))
                return false;
            ++i;
            return true;
        }

        // The name goes out without its backticks, the form in which the created tables and the
        // key targets are compared.
        bool name (std::string* out = nullptr)
        {
            if (!t.isPlainName (i))
                return false;
            if (out != nullptr)
                *out = std::string (t.bareAt (i));
            ++i;
            return true;
        }

        bool number()
        {
            if (!t.isUnsigned (i))
                return false;
            ++i;
            return true;
        }

        bool text()
        {
            if (i >= t.size() || t.kindOf (i) != Kind::text)
                return false;
            while (i < t.size() && t.kindOf (i) == Kind::text)
                ++i;
            return true;
        }

        bool names()
        {
            if (!symbol ('('))
                return false;
            do
                if (!name())
                    return false;
            while (symbol (','));
            return symbol (')');
        }

        // The key words come first and column() last, because an unquoted KEY would pass as a
        // column's name. A column that is really called `key` is quoted, matches no keyword and
        // reaches column().
        bool definition()
        {
            if (word ("CONSTRAINT"))
            {
                // The constraint's name may be missing; the three tests keep the keyword that
                // follows from being taken for it.
                if (!t.is (i, "PRIMARY") && !t.is (i, "UNIQUE") && !t.is (i, "FOREIGN") && !name())
                    return false;
                if (word ("PRIMARY"))
                    return word ("KEY") && index();
                if (word ("UNIQUE"))
                    return uniqueKey();
                return word ("FOREIGN") && foreignKey(); // a CHECK holds an expression
            }
            if (word ("PRIMARY"))
                return word ("KEY") && index();
            if (word ("UNIQUE"))
                return uniqueKey();
            if (word ("FOREIGN"))
                return foreignKey();
            if (anyWord ({"KEY", "INDEX"}))
                return (t.isSymbol (i, '(') || t.is (i, "USING") || name()) && index();
            if (anyWord ({"FULLTEXT", "SPATIAL"}))
            {
                anyWord ({"KEY", "INDEX"});
                return (t.isSymbol (i, '(') || name()) && index();
            }
            return column();
        }

        bool uniqueKey()
        {
            anyWord ({"KEY", "INDEX"});
            return (t.isSymbol (i, '(') || t.is (i, "USING") || name()) && index();
        }

        // USING may stand before the columns or behind them. The loop ends with true at the first
        // word that is no index option; whether it may stand there is for read() to say, which
        // wants a comma or the closing bracket next.
        bool index()
        {
            if (word ("USING") && !anyWord ({"BTREE", "HASH"}))
                return false;
            if (!keyParts())
                return false;
            for (;;)
            {
                if (word ("USING"))
                {
                    if (!anyWord ({"BTREE", "HASH"}))
                        return false;
                }
                else if (word ("COMMENT"))
                {
                    if (!text())
                        return false;
                }
                else if (word ("KEY_BLOCK_SIZE"))
                {
                    symbol ('=');
                    if (!number())
                        return false;
                }
                else if (word ("NOT"))
                {
                    if (!word ("IGNORED"))
                        return false;
                }
                else if (!anyWord ({"INVISIBLE", "VISIBLE", "IGNORED"}))
                {
                    return true;
                }
            }
        }

        bool keyParts()
        {
            if (!symbol ('('))
                return false;
            do
            {
                if (!name())
                    return false;
                // A bracket behind a column holds the length of a prefix, as in `name`(10), and
                // must hold a number. A key over an expression fails already at name(), as it
                // starts with a bracket.
                if (symbol ('(') && !(number() && symbol (')')))
                    return false;
                anyWord ({"ASC", "DESC"});
            } while (symbol (','));
            return symbol (')');
        }

        // The key's own name is optional. The target is noted, not looked up, as its table may
        // come later in the file; getLineOfKeyOutside does the comparing.
        bool foreignKey()
        {
            if (!word ("KEY") || (!t.isSymbol (i, '(') && !name()) || !names() || !word ("REFERENCES"))
                return false;
            std::string target;
            if (!name (&target) || !names())
                return false;
            references.push_back (target);
            if (word ("MATCH") && !anyWord ({"FULL", "PARTIAL", "SIMPLE"}))
                return false;
            while (word ("ON"))
            {
                if (!anyWord ({"DELETE", "UPDATE"}))
                    return false;
                // Each pair of words must be complete: SET without NULL or DEFAULT matches neither
                // this nor NO ACTION, and the table is refused.
                if (anyWord ({"RESTRICT", "CASCADE"}) || (word ("SET") && anyWord ({"NULL", "DEFAULT"}))
                    || (word ("NO") && word ("ACTION")))
                    continue;
                return false;
            }
            return true;
        }

        bool column()
        {
            if (!name() || !columnType())
                return false;
            // Attributes may come in any order. In "`id` int(11) NOT NULL AUTO_INCREMENT," the
            // loop takes NOT NULL, then AUTO_INCREMENT, and stops at the comma. A word it does not
            // know, such as GENERATED or CHECK, is neither a comma nor a bracket, and fails the
            // column.
            for (;;)
            {
                if (anyWord ({"UNSIGNED", "SIGNED", "ZEROFILL", "AUTO_INCREMENT", "NULL", "INVISIBLE", "KEY"}))
                    continue;
                if (word ("NOT"))
                {
                    if (!word ("NULL"))
                        return false;
                }
                else if (word ("CHARACTER"))
                {
                    if (!word ("SET") || !name())
                        return false;
                }
                else if (anyWord ({"CHARSET", "COLLATE"}))
                {
                    if (!name())
                        return false;
                }
                else if (word ("DEFAULT"))
                {
                    // A default in brackets is an expression; it is neither a literal nor the
                    // current time, and is refused.
                    if (const auto end = t.literalEnd (i))
                        i = end;
                    else if (!currentTime())
                        return false;
                }
                else if (word ("ON"))
                {
                    if (!word ("UPDATE") || !currentTime())
                        return false;
                }
                else if (word ("PRIMARY"))
                {
                    if (!word ("KEY"))
                        return false;
                }
                else if (word ("UNIQUE"))
                {
                    word ("KEY");
                }
                else if (word ("COMMENT"))
                {
                    if (!text())
                        return false;
                }
                else
                {
                    return t.isSymbol (i, ',') || t.isSymbol (i, ')');
                }
            }
        }

        bool currentTime()
        {
            if (!anyWord ({"CURRENT_TIMESTAMP", "NOW", "LOCALTIMESTAMP", "LOCALTIME"}))
                return false;
            if (symbol ('('))
            {
                // The digits may be missing: both CURRENT_TIMESTAMP() and CURRENT_TIMESTAMP(6)
                // pass, and so does the word without brackets.
                number();
                return symbol (')');
            }
            return true;
        }

        bool columnType()
        {
            if (anyWord ({"ENUM", "SET"}))
            {
                if (!symbol ('('))
                    return false;
                do
                {
                    // One token for each value: adjacent texts, which text() would join, are not
                    // taken here.
                    if (i >= t.size() || t.kindOf (i) != Kind::text)
                        return false;
                    ++i;
                } while (symbol (','));
                return symbol (')');
            }
            if (anyWord ({"BOOL", "BOOLEAN", "TINYTEXT", "MEDIUMTEXT", "LONGTEXT", "TINYBLOB", "MEDIUMBLOB", "LONGBLOB",
                          "DATE"}))
                return true;
            if (word ("DOUBLE"))
                word ("PRECISION");
            else if (!anyWord ({"TINYINT",   "SMALLINT", "MEDIUMINT", "INT",  "INTEGER",  "BIGINT",    "DECIMAL",
                                "NUMERIC",   "FLOAT",    "REAL",      "BIT",  "CHAR",     "VARCHAR",   "BINARY",
                                "VARBINARY", "TEXT",     "BLOB",      "TIME", "DATETIME", "TIMESTAMP", "YEAR"}))
                return false;
            // One number or two, as in varchar(40) and decimal(10,2). A second is asked for only
            // after a comma. Whether the type takes two, and how large they may be, is left to the
            // server.
            if (symbol ('('))
                return number() && (!symbol (',') || number()) && symbol (')');
            return true;
        }

        // The "=" is optional throughout, since the result of symbol() is not looked at. ENGINE is
        // held to three engines by name, which keeps out those that reach other tables or servers.
        bool tableOption()
        {
            word ("DEFAULT");
            if (word ("ENGINE"))
            {
                symbol ('=');
                return anyWord ({"INNODB", "MYISAM", "ARIA"});
            }
            if (word ("CHARACTER"))
            {
                if (!word ("SET"))
                    return false;
                symbol ('=');
                return name();
            }
            if (anyWord ({"CHARSET", "COLLATE"}))
            {
                symbol ('=');
                return name();
            }
            if (word ("COMMENT"))
            {
                symbol ('=');
                return text();
            }
            if (word ("ROW_FORMAT"))
            {
                symbol ('=');
                return anyWord ({"DEFAULT", "DYNAMIC", "FIXED", "COMPRESSED", "REDUNDANT", "COMPACT", "PAGE"});
            }
            if (anyWord ({"AUTO_INCREMENT", "KEY_BLOCK_SIZE", "AVG_ROW_LENGTH", "MAX_ROWS", "MIN_ROWS", "CHECKSUM",
                          "TABLE_CHECKSUM", "DELAY_KEY_WRITE", "PAGE_CHECKSUM", "TRANSACTIONAL", "PACK_KEYS",
                          "STATS_PERSISTENT", "STATS_AUTO_RECALC", "STATS_SAMPLE_PAGES"}))
            {
                symbol ('=');
                return number() || word ("DEFAULT");
            }
            return false;
        }

        const Tokens& t;
        size_t i = 0;
    };
} // namespace

bool DumpStatementCheck::isCreateTableOfKnownShape()
{
    const Tokens t{statement, tokens};
    TableGrammar grammar (t);
    if (!grammar.read())
        return false;
    // Noted only once the whole statement was read, so a refused CREATE TABLE adds neither its
    // name nor its keys. The targets get the line of the statement, which is what a message can
    // point to.
    created.insert (grammar.table);
    for (auto& target : grammar.references)
        references.push_back ({target, line});
    return true;
}

// One skipped setting holds back the whole statement, the others in it included. SET
// @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' is skipped for its second part, so
// the server never gets @OLD_SQL_MODE. The later SQL_MODE=@OLD_SQL_MODE is a saved value and
// skipped as well, so the variable is not missed.
DumpStatementCheck::Verdict DumpStatementCheck::checkSet()
{
    const Tokens t{statement, tokens};
    const auto end = t.size();
    bool skipped = false;

    // A value a dump's SET lines give: a literal, a variable, or a word such as ON or DEFAULT.
    const auto plainValueEnd = [&] (size_t i) -> size_t
    {
        if (const auto literal = t.literalEnd (i))
            return literal;
        if (i < end && (t.kindOf (i) == Kind::variable || t.kindOf (i) == Kind::word))
            return i + 1;
        return 0;
    };

    for (size_t i = 1; i < end;)
    {
        // GLOBAL is not stepped over: it is then read as the setting's name, which is on no list,
        // and refused. "@@GLOBAL." ends the same way, as only the two session scopes are cut off
        // below.
        if (t.is (i, "SESSION") || t.is (i, "LOCAL"))
            ++i;
        if (i >= end)
            return refuse (Refusal::notADumpStatement);

        if (t.is (i, "NAMES"))
        {
            ++i;
            if (t.is (i, "DEFAULT"))
                ++i;
            else if (i < end && (t.kindOf (i) == Kind::word || t.kindOf (i) == Kind::text) && isUtf8Name (t.bareAt (i)))
            {
                ++i;
                if (t.is (i, "COLLATE"))
                {
                    if (i + 1 >= end || !isUtf8Collation (t.bareAt (i + 1)))
                        return refuse (Refusal::characterSet);
                    i += 2;
                }
            }
            else
                return refuse (Refusal::characterSet);
            skipped = true;
        }
        else if (t.is (i, "CHARSET") || (t.is (i, "CHARACTER") && t.is (i + 1, "SET")))
        {
            i += t.is (i, "CHARSET") ? 1 : 2;
            // Either a UTF-8 name or DEFAULT will do, as neither reaches the server.
            if (!t.is (i, "DEFAULT")
                && !(i < end && (t.kindOf (i) == Kind::word || t.kindOf (i) == Kind::text)
                     && isUtf8Name (t.bareAt (i))))
                return refuse (Refusal::characterSet);
            ++i;
            skipped = true;
        }
        else
        {
            // What is set, and whether its value may go to the server.
            enum class Setting
            {
                sent,
                characterSet,
                collation,
                sqlMode
            } setting;
            std::string_view name;
            bool userVariable = false;
            if (i < end && t.kindOf (i) == Kind::variable)
            {
                name = t.textOf (i);
                if (name.substr (0, 2) == "@@")
                {
                    name = name.substr (2);
                    for (auto* scope : {"SESSION.", "LOCAL."})
                        if (startsIgnoringCase (name, scope))
                            name = name.substr (std::strlen (scope));
                }
                else
                {
                    userVariable = true;
                    if (name.find ('.') != std::string_view::npos)
                        return refuse (Refusal::notADumpStatement);
                }
            }
            else if (i < end && t.kindOf (i) == Kind::word)
            {
                name = t.textOf (i);
            }
            else
            {
                return refuse (Refusal::notADumpStatement);
            }

            // The order matters for COLLATION_CONNECTION: it is among the character-set settings
            // too, but its value is a collation and needs the other comparison. A setting on no
            // list is refused, not skipped.
            if (userVariable || isSentSetting (name))
                setting = Setting::sent;
            else if (equalsIgnoringCase (name, "COLLATION_CONNECTION"))
                setting = Setting::collation;
            else if (isCharacterSetSetting (name))
                setting = Setting::characterSet;
            else if (equalsIgnoringCase (name, "SQL_MODE"))
                setting = Setting::sqlMode;
            else
                return refuse (Refusal::notADumpStatement);

            ++i;
            // Both ways of assigning are taken, "=" and ":=", the second being two symbols.
            if (!t.isSymbol (i, '=') && !(t.isSymbol (i, ':') && t.isSymbol (i + 1, '=')))
                return refuse (Refusal::notADumpStatement);
            i += t.isSymbol (i, '=') ? 1 : 2;

            const auto valueEnd = plainValueEnd (i);
            if (valueEnd == 0)
                return refuse (Refusal::notADumpStatement);
            // A variable gives back what an earlier statement put aside, so its value cannot be
            // known here. It counts as harmless only because the setting is then skipped.
            const bool savedValue = t.kindOf (i) == Kind::variable || t.is (i, "DEFAULT");
            // Only a value of a single token is compared. Two adjacent texts or a signed number
            // leave it empty, which matches no name, so they are refused.
            const auto value = valueEnd == i + 1 && (t.kindOf (i) == Kind::word || t.kindOf (i) == Kind::text)
                                   ? t.bareAt (i)
                                   : std::string_view();

            // What the restore reads the file with is never changed by the file:
            // a UTF-8 set or a value saved earlier is skipped, any other refused.
            switch (setting)
            {
                case Setting::sent:
                    break;
                case Setting::characterSet:
                    if (!savedValue && !isUtf8Name (value))
                        return refuse (Refusal::characterSet);
                    skipped = true;
                    break;
                case Setting::collation:
                    if (!savedValue && !isUtf8Collation (value))
                        return refuse (Refusal::characterSet);
                    skipped = true;
                    break;
                case Setting::sqlMode:
                    // Any other mode is refused, not passed over, since the rows might have been
                    // written to be read under it.
                    if (!savedValue && !equalsIgnoringCase (value, "NO_AUTO_VALUE_ON_ZERO"))
                        return refuse (Refusal::notADumpStatement);
                    skipped = true;
                    break;
            }
            i = valueEnd;
        }

        if (i == end)
            break;
        if (!t.isSymbol (i, ','))
            return refuse (Refusal::notADumpStatement);
        ++i;
    }
    settingSkipped = skipped;
    return skipped ? Verdict::skip : Verdict::send;
}

DumpStatementCheck::Verdict DumpStatementCheck::checkTokens()
{
    const Tokens t{statement, tokens};
    const auto end = t.size();
    // Tested once for all the forms below, before any of them can accept or record something: a
    // name in another database is refused wherever it stands.
    if (t.qualifiesAName())
        return refuse (Refusal::notADumpStatement);

    // The dump's own database, which the restore replaces by its scratch one.
    // Its name is only compared, never sent: any name the server allows.
    if ((t.is (0, "CREATE") && t.is (1, "DATABASE")) || t.is (0, "USE"))
    {
        size_t i = t.is (0, "USE") ? 1 : 2;
        if (t.is (i, "IF") && t.is (i + 1, "NOT") && t.is (i + 2, "EXISTS"))
            i += 3;
        if (!t.isName (i) || (t.is (0, "USE") && i + 1 != end))
            return refuse (Refusal::notADumpStatement);
        const auto name = t.nameAt (i);
        // The first name seen is the dump's. A second CREATE DATABASE or USE with the same name is
        // skipped too; another name, as in a dump of several databases, is refused. What follows
        // the name in CREATE DATABASE is not looked at, as none of it is sent.
        if (dumpDatabase.isEmpty())
            dumpDatabase = name;
        return name == dumpDatabase ? Verdict::skip : refuse (Refusal::notADumpStatement);
    }

    if (t.is (0, "SET"))
        return checkSet();

    // LOCK TABLES name WRITE[, name WRITE]...
    if (t.is (0, "LOCK") && t.is (1, "TABLES"))
    {
        // Each round takes three tokens: name, WRITE and comma. The lock is noted only after the
        // whole list was read, and READ locks are refused.
        for (size_t i = 2;; i += 3)
        {
            if (!t.isPlainName (i) || !t.is (i + 1, "WRITE"))
                return refuse (Refusal::notADumpStatement);
            if (i + 2 == end)
                break;
            if (!t.isSymbol (i + 2, ','))
                return refuse (Refusal::notADumpStatement);
        }
        locked = true;
        return Verdict::send;
    }
    if (t.is (0, "UNLOCK") && t.is (1, "TABLES") && end == 2)
    {
        locked = false;
        return Verdict::send;
    }

    // The strict session refuses a value a column cannot hold; IGNORE would
    // make that a warning and store the value cut, clipped or replaced.
    if (t.is (0, "INSERT") && t.is (1, "IGNORE"))
        return refuse (Refusal::ignoresErrors);

    // The name is token 4 in DROP TABLE IF EXISTS `t` and token 2 in DROP TABLE `t`. Below, it
    // must also be the last token, so one statement drops one table. For other statements the
    // value is worked out but not used.
    const size_t dropAt = t.is (2, "IF") && t.is (3, "EXISTS") ? 4 : 2;
    // isCreateTableOfKnownShape also records the table, so it must run only behind the two keyword
    // tests and once for each statement.
    const bool allowed = (t.is (0, "CREATE") && t.is (1, "TABLE") && isCreateTableOfKnownShape())
                         || (t.is (0, "DROP") && t.is (1, "TABLE") && t.isPlainName (dropAt) && end == dropAt + 1)
                         || (t.is (0, "ALTER") && t.is (1, "TABLE") && end == 5 && t.isPlainName (2)
                             && (t.is (3, "DISABLE") || t.is (3, "ENABLE")) && t.is (4, "KEYS"))
                         || isInsertOfLiterals();
    return allowed ? Verdict::send : refuse (Refusal::notADumpStatement);
}

namespace
{
    // A quoted text's value as the server takes it from its literal: the
    // backslash forms replaced (but "\%" and "\_" keep their backslash, as in
    // a LIKE pattern), a doubled quote as one.
    void appendUnescaped (std::string& out, std::string_view literal)
    {
        const char quote = literal.front();
        const auto inside = literal.substr (1, literal.size() - 2);
        for (size_t k = 0; k < inside.size(); ++k)
        {
            const char c = inside[k];
            if (c == '\\' && k + 1 < inside.size())
            {
                const char next = inside[++k];
                switch (next)
                {
                    case 'n':
                        out += '\n';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case '0':
                        out += '\0';
                        break;
                    case 'Z':
                        // Octal 32, which is character 26 (Control-Z).
                        out += '\032';
                        break;
                    case '_':
                    case '%':
                        out += '\\';
                        out += next;
                        break;
                    default:
                        out += next;
                        break;
                }
            }
            else
            {
                out += c;
                if (c == quote)
                    ++k; // the second of a doubled quote
            }
        }
    }
} // namespace

namespace
{
    // A number as dumps write one: "0", or digits without a leading zero, with
    // at most one "-" before and a fraction after; nothing that a column could
    // read otherwise as a text than as a number's value (an exponent, a "+",
    // "007", ".5"), and short enough to be exact as a decimal.
    bool isPlainNumber (std::string_view digits)
    {
        const auto point = digits.find ('.');
        const auto whole = digits.substr (0, point);
        if (whole.empty() || whole.size() > 30 || (whole.size() > 1 && whole[0] == '0'))
            return false;
        for (const char c : whole)
            if (!isDigit ((unsigned char) c))
                return false;
        if (point == std::string_view::npos)
            return true;
        const auto fraction = digits.substr (point + 1);
        if (fraction.empty() || fraction.size() > 30)
            return false;
        for (const char c : fraction)
            if (!isDigit ((unsigned char) c))
                return false;
        return true;
    }
} // namespace

// Turns a checked INSERT into a statement with placeholders and the values for them. False means
// that the rows cannot be taken over this way, not that the statement is wrong: it can still go as
// text. The rows may then be filled in part and must not be used.
bool DumpStatementCheck::getRows (Rows& rows) const
{
    const Tokens t{statement, tokens};
    const auto values = valuesAt();
    if (values == 0)
        return false;

    rows.statement.clear();
    for (size_t i = 0; i <= values; ++i)
    {
        if (i > 0)
            rows.statement += ' ';
        rows.statement.append (t.textOf (i));
    }
    // For (1,'ab'),(2,NULL) the result is: bytes "1ab2", ends 1, 3, 4, 4, nulls 0, 0, 0, 1,
    // numeric 1, 0, with 2 columns and a count of 2. Ends and nulls have an entry for each value,
    // row after row; numeric has one for each column.
    rows.columns = rows.count = 0;
    rows.bytes.clear();
    rows.ends.clear();
    rows.nulls.clear();
    rows.numeric.clear();

    // Per column: 0 nothing but NULL so far, 1 texts, 2 numbers. A column of
    // both keeps the statement as text.
    std::vector<char> kinds;
    // The first value that is not NULL settles the column's kind, and a later one of the other
    // kind gives false. NULL does not come through here and fits both.
    const auto kindOfColumn = [&] (size_t column, char kind)
    {
        if (kinds.size() <= column)
            kinds.resize (column + 1, 0);
        if (kinds[column] != 0 && kinds[column] != kind)
            return false;
        kinds[column] = kind;
        return true;
    };

    // The rows were read whole by isInsertOfLiterals(): here each value is
    // taken as it stands, and only a text, a plain number and NULL are taken.
    size_t inRow = 0;
    for (auto i = values + 1; i < t.size(); ++i)
    {
        if (t.isSymbol (i, '('))
        {
            inRow = 0;
            continue;
        }
        if (t.isSymbol (i, ','))
            continue;
        if (t.isSymbol (i, ')'))
        {
            // The first row sets the width, and each later one must match it, as they share one
            // set of placeholders. An empty row has nothing to bind and ends the attempt.
            if (rows.count == 0)
                rows.columns = inRow;
            if (inRow == 0 || inRow != rows.columns)
                return false;
            ++rows.count;
            continue;
        }

        // Cannot be 0 for an INSERT that check() let through, and the lines below use end - 1
        // without testing it.
        const auto end = t.literalEnd (i);
        if (t.is (i, "NULL"))
        {
            rows.nulls.push_back (1);
        }
        else if (t.kindOf (i) == Kind::text)
        {
            if (!kindOfColumn (inRow, 1))
                return false;
            // Adjacent texts are one value, so 'ab' 'cd' goes in as abcd with a single end.
            for (auto k = i; k < end; ++k)
                appendUnescaped (rows.bytes, t.textOf (k));
            rows.nulls.push_back (0);
        }
        else if (t.kindOf (end - 1) == Kind::number && (end == i + 1 || (end == i + 2 && t.isSymbol (i, '-')))
                 && isPlainNumber (t.textOf (end - 1)) && kindOfColumn (inRow, 2))
        {
            // Zero has no sign, as the server's negation of a zero gives a plain zero.
            const auto digits = t.textOf (end - 1);
            // So "-0.00" becomes "0.00", while "-0.5" keeps its sign for the 5. Two signs make end
            // i + 3, which the condition above does not take.
            if (end == i + 2 && digits.find_first_not_of ("0.") != std::string_view::npos)
                rows.bytes += '-';
            rows.bytes.append (digits);
            rows.nulls.push_back (0);
        }
        else
        {
            return false; // another number, a hex or bit literal, TRUE or FALSE: the server reads them
        }
        // NULL gets an end as well, the same as the one before it, which keeps the value at row r
        // and column c at r * columns + c in both lists.
        rows.ends.push_back (rows.bytes.size());
        ++inRow;
        // The loop's own ++i then lands on the sign behind the value.
        i = end - 1;
    }

    // Columns at the end of the rows that held nothing but NULL have no kind yet; they are filled
    // in here and count as not numeric.
    kinds.resize (rows.columns, 0);
    for (const char kind : kinds)
        rows.numeric.push_back (kind == 2 ? 1 : 0);

    // One row of placeholders whatever the number of rows: three columns give " (?,?,?)" behind
    // VALUES.
    rows.statement += " (";
    for (size_t c = 0; c < rows.columns; ++c)
        rows.statement += c == 0 ? "?" : ",?";
    rows.statement += ')';
    return rows.count > 0;
}
