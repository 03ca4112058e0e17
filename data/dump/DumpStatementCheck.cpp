#include "DumpStatementCheckParts.h"

// The statements a restore takes, each as a whole: what it is, whether it is
// one statement, and the text that goes to the server. The grammar of their
// parts is beside this file: the tokens (DumpStatementCheckTokens.cpp), the
// names (DumpStatementCheckNames.cpp), the literals and rows of an INSERT
// (DumpStatementCheckLiterals.cpp), the SET lines (DumpStatementCheckSettings.cpp)
// and the CREATE TABLE (DumpStatementCheckTable.cpp).

using namespace DumpStatementCheckParts;

DumpStatementCheck::DumpStatementCheck (unsigned long version) : serverVersion (version) {}

DumpStatementCheck::Verdict DumpStatementCheck::refuse (Refusal why)
{
    refusal = why;
    text = {};
    return Verdict::refuse;
}

int DumpStatementCheck::getLineOfKeyOutside() const
{
    for (auto& [target, at] : references)
        if (created.count (target) == 0)
            return at;
    return 0;
}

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
    if (!readTokens (s, serverVersion, tokens, normalised))
        return refuse (Refusal::notADumpStatement);

    // One statement: its own ";" ends it, and no second one follows.
    const auto isSemicolon = [&] (const Token& t) { return t.kind == Kind::symbol && s[t.start] == ';'; };
    if (!tokens.empty() && isSemicolon (tokens.back()))
        tokens.pop_back();
    for (auto& t : tokens)
        if (isSemicolon (t))
            return refuse (Refusal::notADumpStatement);

    // Nothing but comments: nothing reaches the server.
    if (tokens.empty())
        return Verdict::skip;
    startOffset = tokens.front().start;

    // The text sent: from the first token to the end of the last, without the ";".
    const bool hadComments = !normalised.empty();
    const std::string_view source = hadComments ? std::string_view (normalised) : s;
    const auto verdict = checkTokens();
    if (verdict == Verdict::send)
    {
        if (hadComments)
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
    // CREATE DATABASE [IF NOT EXISTS] name, or USE name: where the name is, or 0.
    size_t databaseNameAt (const Tokens& t)
    {
        size_t i = t.is (0, "USE") ? 1 : 2;
        if (t.is (i, "IF") && t.is (i + 1, "NOT") && t.is (i + 2, "EXISTS"))
            i += 3;
        if (!t.isName (i) || (t.is (0, "USE") && i + 1 != t.size()))
            return 0;
        return i;
    }

    // LOCK TABLES name WRITE[, name WRITE]...
    bool isLockOfTables (const Tokens& t)
    {
        for (size_t i = 2;; i += 3)
        {
            if (!t.isPlainName (i) || !t.is (i + 1, "WRITE"))
                return false;
            if (i + 2 == t.size())
                return true;
            if (!t.isSymbol (i + 2, ','))
                return false;
        }
    }

    // DROP TABLE [IF EXISTS] name, and ALTER TABLE name DISABLE|ENABLE KEYS.
    bool isDropOrKeysOfTable (const Tokens& t)
    {
        const auto end = t.size();
        const size_t dropAt = t.is (2, "IF") && t.is (3, "EXISTS") ? 4 : 2;
        return (t.is (0, "DROP") && t.is (1, "TABLE") && t.isPlainName (dropAt) && end == dropAt + 1)
               || (t.is (0, "ALTER") && t.is (1, "TABLE") && end == 5 && t.isPlainName (2)
                   && (t.is (3, "DISABLE") || t.is (3, "ENABLE")) && t.is (4, "KEYS"));
    }
} // namespace

DumpStatementCheck::Verdict DumpStatementCheck::checkTokens()
{
    const Tokens t{statement, tokens};
    if (t.qualifiesAName())
        return refuse (Refusal::notADumpStatement);

    // The dump's own database, which the restore replaces by its scratch one.
    // Its name is only compared, never sent: any name the server allows.
    if ((t.is (0, "CREATE") && t.is (1, "DATABASE")) || t.is (0, "USE"))
    {
        const auto at = databaseNameAt (t);
        if (at == 0)
            return refuse (Refusal::notADumpStatement);
        const auto name = t.nameAt (at);
        if (dumpDatabase.isEmpty())
            dumpDatabase = name;
        const bool same = namesFold ? name.equalsIgnoreCase (dumpDatabase) : name == dumpDatabase;
        return same ? Verdict::skip : refuse (Refusal::notADumpStatement);
    }

    if (t.is (0, "SET"))
        return checkSet();

    if (t.is (0, "LOCK") && t.is (1, "TABLES"))
    {
        if (!isLockOfTables (t))
            return refuse (Refusal::notADumpStatement);
        locked = true;
        return Verdict::send;
    }
    if (t.is (0, "UNLOCK") && t.is (1, "TABLES") && t.size() == 2)
    {
        locked = false;
        return Verdict::send;
    }

    // The strict session refuses a value a column cannot hold; IGNORE would
    // make that a warning and store the value cut, clipped or replaced.
    if (t.is (0, "INSERT") && t.is (1, "IGNORE"))
        return refuse (Refusal::ignoresErrors);

    const bool allowed = (t.is (0, "CREATE") && t.is (1, "TABLE") && isCreateTableOfKnownShape())
                         || isDropOrKeysOfTable (t) || isInsertOfLiterals();
    return allowed ? Verdict::send : refuse (Refusal::notADumpStatement);
}
