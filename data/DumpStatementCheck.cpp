#include "DumpStatementCheck.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace
{
    struct Token
    {
        enum class Type
        {
            word,   // a keyword or a plain name
            quoted, // a `name`
            text,   // a 'string' or "string"
            number,
            variable, // @name, @@name, @@session.name
            symbol
        };

        Type type;
        std::string text; // a word in upper case, a name as written, a string's raw inside

        bool isName() const { return type == Type::word || type == Type::quoted || type == Type::text; }
        bool is (const char* keyword) const { return type == Type::word && text == keyword; }
        bool isSymbol (char c) const { return type == Type::symbol && text.size() == 1 && text[0] == c; }
    };

    bool isWordByte (unsigned char c)
    {
        return std::isalnum (c) != 0 || c == '_' || c == '$' || c >= 0x80;
    }

    std::string upper (std::string s)
    {
        for (auto& c : s)
            c = (char) std::toupper ((unsigned char) c);
        return s;
    }

    // The statement as the server's parser sees its tokens; nullopt when a
    // string, a name or a comment is left open.
    std::optional<std::vector<Token>> tokensOf (const std::string& s)
    {
        std::vector<Token> tokens;
        bool inVersionComment = false;
        size_t i = 0;
        const auto n = s.size();

        const auto closing = [&] (char quote, std::string& inside) -> bool
        {
            for (++i; i < n; ++i)
            {
                const char c = s[i];
                if (c == '\\' && quote != '`' && i + 1 < n)
                {
                    inside += s.substr (i, 2);
                    ++i;
                }
                else if (c == quote && i + 1 < n && s[i + 1] == quote)
                {
                    inside += c;
                    ++i;
                }
                else if (c == quote)
                {
                    ++i;
                    return true;
                }
                else
                {
                    inside += c;
                }
            }
            return false;
        };

        while (i < n)
        {
            const auto c = (unsigned char) s[i];
            if (std::isspace (c) != 0)
            {
                ++i;
            }
            else if (c == '#' || (c == '-' && s.compare (i, 2, "--") == 0 && (i + 2 >= n || s[i + 2] <= ' ')))
            {
                const auto end = s.find ('\n', i);
                i = end == std::string::npos ? n : end + 1;
            }
            else if (c == '/' && s.compare (i, 2, "/*") == 0)
            {
                const bool version = s.compare (i, 3, "/*!") == 0 || s.compare (i, 4, "/*M!") == 0;
                if (version)
                {
                    if (inVersionComment)
                        return std::nullopt;
                    i += s[i + 2] == '!' ? 3 : 4;
                    while (i < n && std::isdigit ((unsigned char) s[i]) != 0)
                        ++i;
                    inVersionComment = true;
                    continue;
                }
                const auto end = s.find ("*/", i + 2);
                if (end == std::string::npos)
                    return std::nullopt;
                i = end + 2;
            }
            else if (c == '*' && inVersionComment && s.compare (i, 2, "*/") == 0)
            {
                inVersionComment = false;
                i += 2;
            }
            else if (c == '\'' || c == '"' || c == '`')
            {
                std::string inside;
                if (!closing ((char) c, inside))
                    return std::nullopt;
                tokens.push_back ({c == '`' ? Token::Type::quoted : Token::Type::text, inside});
            }
            else if (c == '@')
            {
                const auto start = i;
                while (i < n && s[i] == '@')
                    ++i;
                while (i < n && (isWordByte ((unsigned char) s[i]) || s[i] == '.'))
                    ++i;
                tokens.push_back ({Token::Type::variable, upper (s.substr (start, i - start))});
            }
            else if (std::isdigit (c) != 0)
            {
                const auto start = i;
                while (i < n && (isWordByte ((unsigned char) s[i]) || s[i] == '.'))
                    ++i;
                tokens.push_back ({Token::Type::number, s.substr (start, i - start)});
            }
            else if (isWordByte (c))
            {
                const auto start = i;
                while (i < n && isWordByte ((unsigned char) s[i]))
                    ++i;
                tokens.push_back ({Token::Type::word, upper (s.substr (start, i - start))});
            }
            else
            {
                tokens.push_back ({Token::Type::symbol, std::string (1, (char) c)});
                ++i;
            }
        }
        if (inVersionComment)
            return std::nullopt;
        return tokens;
    }

    // A name followed by a dot names what holds it: another database (or a
    // table's column, which no dump statement writes either).
    bool qualifiesAName (const std::vector<Token>& tokens)
    {
        for (size_t i = 1; i < tokens.size(); ++i)
            if (tokens[i].isSymbol ('.') && tokens[i - 1].isName())
                return true;
        return false;
    }

    // The session settings a dump's SET lines make; a global setting, a
    // password or a role is not among them, nor the SQL mode, which the
    // restore sets itself and which would change how quotes are read.
    bool isDumpSetting (const std::string& name)
    {
        static const char* const names[] = {"NAMES",
                                            "TIME_ZONE",
                                            "FOREIGN_KEY_CHECKS",
                                            "UNIQUE_CHECKS",
                                            "SQL_NOTES",
                                            "CHARACTER_SET_CLIENT",
                                            "CHARACTER_SET_RESULTS",
                                            "COLLATION_CONNECTION",
                                            "CHARACTER_SET_CONNECTION",
                                            "AUTOCOMMIT",
                                            "SQL_QUOTE_SHOW_CREATE",
                                            "CHECK_CONSTRAINT_CHECKS"};
        for (auto* known : names)
            if (name == known)
                return true;
        return false;
    }

    bool isDumpSet (const std::vector<Token>& tokens, size_t end)
    {
        size_t i = 1;
        while (i < end)
        {
            if (tokens[i].is ("SESSION") || tokens[i].is ("LOCAL"))
                ++i;
            if (i >= end)
                return false;

            const auto& target = tokens[i];
            if (target.type == Token::Type::variable)
            {
                auto name = target.text;
                if (name.rfind ("@@", 0) == 0)
                {
                    name = name.substr (2);
                    for (auto* scope : {"SESSION.", "LOCAL."})
                        if (name.rfind (scope, 0) == 0)
                            name = name.substr (std::char_traits<char>::length (scope));
                    if (!isDumpSetting (name))
                        return false;
                }
                else if (name.find ('.') != std::string::npos)
                {
                    return false;
                }
            }
            else if (target.is ("CHARACTER") && i + 1 < end && tokens[i + 1].is ("SET"))
            {
                ++i;
            }
            else if (target.type != Token::Type::word || !isDumpSetting (target.text))
            {
                return false;
            }

            // The value runs to the next comma outside brackets.
            int depth = 0;
            for (++i; i < end; ++i)
            {
                if (tokens[i].isSymbol ('('))
                    ++depth;
                else if (tokens[i].isSymbol (')'))
                    --depth;
                else if (depth == 0 && tokens[i].isSymbol (','))
                    break;
            }
            ++i;
        }
        return true;
    }

    bool isDumpInsert (const std::vector<Token>& tokens, size_t end)
    {
        size_t i = 1;
        while (i < end
               && (tokens[i].is ("IGNORE") || tokens[i].is ("LOW_PRIORITY") || tokens[i].is ("DELAYED")
                   || tokens[i].is ("HIGH_PRIORITY")))
            ++i;
        if (i + 2 >= end || !tokens[i].is ("INTO")
            || !(tokens[i + 1].type == Token::Type::quoted || tokens[i + 1].type == Token::Type::word))
            return false;
        i += 2;
        if (tokens[i].isSymbol ('('))
        {
            while (i < end && !tokens[i].isSymbol (')'))
                ++i;
            ++i;
        }
        return i < end && (tokens[i].is ("VALUES") || tokens[i].is ("VALUE"));
    }
} // namespace

DumpStatementCheck::Verdict DumpStatementCheck::check (const juce::String& statement)
{
    const auto parsed = tokensOf (statement.toStdString());
    if (!parsed || parsed->empty())
        return Verdict::refuse;
    const auto& tokens = *parsed;

    // One statement: its own ";" ends it, and no second one follows.
    auto end = tokens.size();
    if (tokens.back().isSymbol (';'))
        --end;
    for (size_t i = 0; i < end; ++i)
        if (tokens[i].isSymbol (';'))
            return Verdict::refuse;
    if (end == 0 || qualifiesAName (tokens))
        return Verdict::refuse;

    const auto at = [&] (size_t i, const char* keyword) { return i < end && tokens[i].is (keyword); };

    // The dump's own database, which the restore replaces by its scratch one.
    if ((at (0, "CREATE") && at (1, "DATABASE")) || at (0, "USE"))
    {
        size_t i = at (0, "USE") ? 1 : 2;
        if (at (i, "IF") && at (i + 1, "NOT") && at (i + 2, "EXISTS"))
            i += 3;
        if (i >= end || !(tokens[i].type == Token::Type::quoted || tokens[i].type == Token::Type::word))
            return Verdict::refuse;
        const auto name = juce::String::fromUTF8 (tokens[i].text.c_str());
        if (at (0, "USE") && i + 1 != end)
            return Verdict::refuse;
        if (dumpDatabase.isEmpty())
            dumpDatabase = name;
        return name == dumpDatabase ? Verdict::skip : Verdict::refuse;
    }

    const bool allowed =
        (at (0, "CREATE") && at (1, "TABLE")) || (at (0, "DROP") && at (1, "TABLE"))
        || ((at (0, "LOCK") || at (0, "UNLOCK")) && (at (1, "TABLES") || at (1, "TABLE")))
        || (at (0, "ALTER") && at (1, "TABLE") && end == 5 && (at (3, "DISABLE") || at (3, "ENABLE")) && at (4, "KEYS"))
        || ((at (0, "INSERT") || at (0, "REPLACE")) && isDumpInsert (tokens, end))
        || (at (0, "SET") && isDumpSet (tokens, end));
    return allowed ? Verdict::send : Verdict::refuse;
}
