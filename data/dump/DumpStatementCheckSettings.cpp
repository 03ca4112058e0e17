#include "DumpStatementCheckParts.h"

// The SET statements of a dump's header: the session settings sent on, and the
// character set and SQL mode, which the restore makes itself and the file may
// never change.

using namespace DumpStatementCheckParts;

namespace
{
    using Refusal = DumpStatementCheck::Refusal;

    bool isUtf8Name (std::string_view name)
    {
        return equalsIgnoringCase (name, "UTF8") || equalsIgnoringCase (name, "UTF8MB3")
               || equalsIgnoringCase (name, "UTF8MB4");
    }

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

    /** One item of a SET, read: where it ends, or why it is refused; and whether
        it sets what the restore sets itself, so that the statement is skipped. */
    struct SetItem
    {
        size_t end = 0;
        Refusal refusal = Refusal::none;
        bool restoresOwn = false;
    };

    SetItem refused (Refusal why)
    {
        return {0, why, false};
    }

    // A UTF-8 character set, named by a word or a text.
    bool isUtf8At (const Tokens& t, size_t i)
    {
        return i < t.size() && (t.kindOf (i) == Kind::word || t.kindOf (i) == Kind::text) && isUtf8Name (t.bareAt (i));
    }

    // After NAMES: DEFAULT, or a UTF-8 set with a UTF-8 collation if any.
    SetItem namesAt (const Tokens& t, size_t i)
    {
        if (t.is (i, "DEFAULT"))
            return {i + 1, Refusal::none, true};
        if (!isUtf8At (t, i))
            return refused (Refusal::characterSet);
        ++i;
        if (t.is (i, "COLLATE"))
        {
            if (i + 1 >= t.size() || !isUtf8Collation (t.bareAt (i + 1)))
                return refused (Refusal::characterSet);
            i += 2;
        }
        return {i, Refusal::none, true};
    }

    // After CHARSET or CHARACTER SET: DEFAULT or a UTF-8 set.
    SetItem characterSetAt (const Tokens& t, size_t i)
    {
        if (!t.is (i, "DEFAULT") && !isUtf8At (t, i))
            return refused (Refusal::characterSet);
        return {i + 1, Refusal::none, true};
    }

    // What a variable of a SET stands for.
    enum class SessionSetting
    {
        sent,
        characterSet,
        collation,
        sqlMode,
        unknown
    };

    SessionSetting settingNamed (std::string_view name)
    {
        if (isSentSetting (name))
            return SessionSetting::sent;
        if (equalsIgnoringCase (name, "COLLATION_CONNECTION"))
            return SessionSetting::collation;
        if (isCharacterSetSetting (name))
            return SessionSetting::characterSet;
        if (equalsIgnoringCase (name, "SQL_MODE"))
            return SessionSetting::sqlMode;
        return SessionSetting::unknown;
    }

    // A session variable by its name, with or without "@@" and its scope; a
    // user's @variable (the dump keeps a setting in one to give it back later)
    // goes as it is.
    SessionSetting settingAt (const Tokens& t, size_t i)
    {
        if (i < t.size() && t.kindOf (i) == Kind::word)
            return settingNamed (t.textOf (i));
        if (i >= t.size() || t.kindOf (i) != Kind::variable)
            return SessionSetting::unknown;

        auto name = t.textOf (i);
        if (name.substr (0, 2) != "@@")
            return name.find ('.') == std::string_view::npos ? SessionSetting::sent : SessionSetting::unknown;
        name = name.substr (2);
        for (auto* scope : {"SESSION.", "LOCAL."})
            if (startsIgnoringCase (name, scope))
                name = name.substr (std::strlen (scope));
        return settingNamed (name);
    }

    // A value a dump's SET lines give: a literal, a variable, or a word such as ON or DEFAULT.
    size_t plainValueEnd (const Tokens& t, size_t i)
    {
        if (const auto literal = t.literalEnd (i))
            return literal;
        if (i < t.size() && (t.kindOf (i) == Kind::variable || t.kindOf (i) == Kind::word))
            return i + 1;
        return 0;
    }

    // What the restore reads the file with is never changed by the file: only
    // UTF-8 (or a value saved earlier, which the caller lets pass) is skipped.
    Refusal refusalOfValue (SessionSetting setting, std::string_view value)
    {
        switch (setting)
        {
            case SessionSetting::characterSet:
                return isUtf8Name (value) ? Refusal::none : Refusal::characterSet;
            case SessionSetting::collation:
                return isUtf8Collation (value) ? Refusal::none : Refusal::characterSet;
            case SessionSetting::sqlMode:
                return equalsIgnoringCase (value, "NO_AUTO_VALUE_ON_ZERO") ? Refusal::none : Refusal::notADumpStatement;
            case SessionSetting::sent:
            case SessionSetting::unknown:
                break;
        }
        return Refusal::none;
    }

    // name = value, or name := value.
    SetItem assignmentAt (const Tokens& t, size_t i)
    {
        const auto setting = settingAt (t, i);
        if (setting == SessionSetting::unknown)
            return refused (Refusal::notADumpStatement);
        ++i;
        if (!t.isSymbol (i, '=') && !(t.isSymbol (i, ':') && t.isSymbol (i + 1, '=')))
            return refused (Refusal::notADumpStatement);
        i += t.isSymbol (i, '=') ? 1 : 2;

        const auto valueEnd = plainValueEnd (t, i);
        if (valueEnd == 0)
            return refused (Refusal::notADumpStatement);
        if (setting == SessionSetting::sent)
            return {valueEnd, Refusal::none, false};

        const bool savedValue = t.kindOf (i) == Kind::variable || t.is (i, "DEFAULT");
        const auto value = valueEnd == i + 1 && (t.kindOf (i) == Kind::word || t.kindOf (i) == Kind::text)
                               ? t.bareAt (i)
                               : std::string_view();
        if (const auto why = savedValue ? Refusal::none : refusalOfValue (setting, value); why != Refusal::none)
            return refused (why);
        return {valueEnd, Refusal::none, true};
    }

    SetItem setItemAt (const Tokens& t, size_t i)
    {
        if (t.is (i, "SESSION") || t.is (i, "LOCAL"))
            ++i;
        if (i >= t.size())
            return refused (Refusal::notADumpStatement);
        if (t.is (i, "NAMES"))
            return namesAt (t, i + 1);
        if (t.is (i, "CHARSET"))
            return characterSetAt (t, i + 1);
        if (t.is (i, "CHARACTER") && t.is (i + 1, "SET"))
            return characterSetAt (t, i + 2);
        return assignmentAt (t, i);
    }
} // namespace

DumpStatementCheck::Verdict DumpStatementCheck::checkSet()
{
    const Tokens t{statement, tokens};
    const auto end = t.size();
    bool skipped = false;
    for (size_t i = 1; i < end;)
    {
        const auto item = setItemAt (t, i);
        if (item.refusal != Refusal::none)
            return refuse (item.refusal);
        skipped = skipped || item.restoresOwn;
        i = item.end;
        if (i == end)
            break;
        if (!t.isSymbol (i, ','))
            return refuse (Refusal::notADumpStatement);
        ++i;
    }
    settingSkipped = skipped;
    return skipped ? Verdict::skip : Verdict::send;
}
