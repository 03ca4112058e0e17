/*
 * Decides whether a text is one plain insert into posta by accepting a small grammar and refusing
 * whatever falls outside it. isAllowed walks the statement from left to right with a Scanner,
 * whose reads share one position, so the order of the calls is the grammar itself. The first
 * required token that is not found ends the check with false. withoutTerminator is independent of
 * the scan and prepares the text for sending.
 */
#include "PostOfficeStatement.h"

#include <vector>

namespace
{
    const char* const columnNames[] = {"id", "stevilka", "ime", "drzava", "active"};

    /** Reads the statement token by token; every read either takes what it
        expects and moves on, or fails and leaves the position alone. */
    class Scanner
    {
    public:
        explicit Scanner (const juce::String& text)
        {
            // Copied into a vector so that the reads can go back and forth by index, one whole
            // character per element.
            for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
                chars.push_back (*p);
        }

        void skipBlanks()
        {
            while (pos < chars.size() && juce::CharacterFunctions::isWhitespace (chars[pos]))
                ++pos;
        }

        bool atEnd()
        {
            // Trailing blanks are consumed first, so they do not count as leftover text.
            skipBlanks();
            return pos == chars.size();
        }

        /** A word of letters, digits and underscores equal to `word` (any case),
            not followed by another such character. */
        bool keyword (const char* word)
        {
            skipBlanks();
            const auto start = pos;
            const auto read = readWord();
            if (read.isNotEmpty() && read.equalsIgnoreCase (word))
                return true;
            // Going back is what makes optional words possible: in "INSERT INTO posta" the try for
            // IGNORE reads INTO, rewinds, and the next call finds INTO again.
            pos = start;
            return false;
        }

        bool symbol (juce::juce_wchar c)
        {
            skipBlanks();
            if (pos < chars.size() && chars[pos] == c)
            {
                ++pos;
                return true;
            }
            return false;
        }

        /** A name, bare or in backquotes (without backquotes inside). */
        juce::String name()
        {
            // Blanks are skipped before start is taken, so a failed read returns to the backquote
            // itself. An empty result means failure, and it matches neither the table nor a
            // column. Blanks inside the backquotes are not skipped, so "` posta`" fails.
            skipBlanks();
            const auto start = pos;
            if (symbol ('`'))
            {
                const auto word = readWord();
                if (word.isNotEmpty() && pos < chars.size() && chars[pos] == '`')
                {
                    ++pos;
                    return word;
                }
                pos = start;
                return {};
            }
            return readWord();
        }

        /** A text in single quotes, a number or NULL. */
        bool value()
        {
            skipBlanks();
            if (pos >= chars.size())
                return false;

            if (chars[pos] == '\'')
                return quotedText();

            // A failed keyword restores the position, so number() starts at the same character.
            if (keyword ("NULL"))
                return true;

            return number();
        }

    private:
        static bool isWordChar (juce::juce_wchar c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        }

        juce::String readWord()
        {
            juce::String word;
            while (pos < chars.size() && isWordChar (chars[pos]))
                word << juce::String::charToString (chars[pos++]);
            return word;
        }

        bool quotedText()
        {
            // Both ways the server reads a quote inside a text: doubled, or
            // after a backslash (which escapes any character).
            const auto start = pos++;
            while (pos < chars.size())
            {
                const auto c = chars[pos++];
                if (c == '\\')
                {
                    // A backslash as the last character escapes nothing, so the text is
                    // unterminated and the read fails.
                    if (pos == chars.size())
                        break;
                    ++pos;
                }
                else if (c == '\'')
                {
                    // In 'O''Hara' the second quote is followed by a third character that is also
                    // a quote mark only at the doubled place, so the scan steps over the pair and
                    // goes on; the last quote has none after it and ends the text.
                    if (pos < chars.size() && chars[pos] == '\'')
                        ++pos;
                    else
                        return true;
                }
            }
            pos = start;
            return false;
        }

        bool number()
        {
            const auto start = pos;
            if (pos < chars.size() && (chars[pos] == '-' || chars[pos] == '+'))
                ++pos;

            // Digits on both sides of the point share one count, so "5." and ".5" pass while "-"
            // and "." fail with 0. A second point, as in "1.2.3", is refused below.
            int digits = 0;
            while (pos < chars.size() && chars[pos] >= '0' && chars[pos] <= '9')
                ++pos, ++digits;
            if (pos < chars.size() && chars[pos] == '.')
            {
                ++pos;
                while (pos < chars.size() && chars[pos] >= '0' && chars[pos] <= '9')
                    ++pos, ++digits;
            }

            // A number runs into no name: "1e5" or "12abc" are not plain values.
            if (digits == 0 || (pos < chars.size() && (isWordChar (chars[pos]) || chars[pos] == '.')))
            {
                pos = start;
                return false;
            }
            return true;
        }

        std::vector<juce::juce_wchar> chars;
        size_t pos = 0;
    };

    bool isColumn (const juce::String& name)
    {
        for (auto* column : columnNames)
            if (name.equalsIgnoreCase (column))
                return true;
        return false;
    }

    bool rowOfValues (Scanner& s)
    {
        if (!s.symbol ('('))
            return false;
        // At least one value is required, and each comma demands another: "()" and "(1,)" both
        // fail.
        do
        {
            if (!s.value())
                return false;
        } while (s.symbol (','));
        return s.symbol (')');
    }
} // namespace

bool PostOfficeStatement::isAllowed (const juce::String& statement)
{
    Scanner s (statement);

    if (!s.keyword ("INSERT"))
        return false;
    // The result is dropped because the word may be absent.
    s.keyword ("IGNORE");
    if (!s.keyword ("INTO") || !s.name().equalsIgnoreCase ("posta"))
        return false;

    // The column list may be left out, but once opened it needs at least one known column and a
    // closing bracket.
    if (s.symbol ('('))
    {
        do
        {
            if (!isColumn (s.name()))
                return false;
        } while (s.symbol (','));
        if (!s.symbol (')'))
            return false;
    }

    if (!s.keyword ("VALUES"))
        return false;
    do
    {
        if (!rowOfValues (s))
            return false;
    } while (s.symbol (','));

    // One closing semicolon is taken if present. Whatever follows it, be it a second semicolon, a
    // comment or another statement, makes atEnd() false.
    s.symbol (';');
    return s.atEnd();
}

juce::String PostOfficeStatement::withoutTerminator (const juce::String& statement)
{
    // Trimming first brings a semicolon followed by blanks to the end, where it can be dropped.
    // Only one is removed, as many as isAllowed accepts.
    auto text = statement.trim();
    if (text.endsWithChar (';'))
        text = text.dropLastCharacters (1).trimEnd();
    return text;
}
