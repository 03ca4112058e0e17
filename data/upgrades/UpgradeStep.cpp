/*
 * Gives the upgrade and maintenance steps their common ground: a connection, a stored number
 * checked at both ends, and helpers that send statements, read rows and rebuild tables. A step is
 * built, does its work through these helpers and ends with finish() or finishWithSettings(), which
 * move the number on by one. The stopped flag ties it together: once a statement is refused or a
 * check fails, the later calls do nothing and finish() reports the failure, so a step need not
 * test each result. The run's connection is kept per thread, while the reason for a stop and the
 * question about shortening a setting are shared between threads under their own locks.
 */
#include "UpgradeStep.h"

#include "data/session/BoundSession.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "data/session/StorableText.h"

#include <mysqld_error.h>

#include <mutex>
#include <set>

namespace
{
    juce::String catalogueText (const juce::String& text)
    {
        return UpgradeStep::quoted (text);
    }

    bool sameName (const juce::String& a, const juce::String& b)
    {
        return a.equalsIgnoreCase (b);
    }

    // The rules information_schema reports for a foreign key without an action.
    bool isNoAction (const juce::String& rule)
    {
        // The server treats both words alike for InnoDB, and which of them is reported varies, so
        // a comparison with one alone would rebuild keys that are already right.
        return rule == "RESTRICT" || rule == "NO ACTION";
    }
} // namespace

namespace
{
    // Seen only by steps built on the thread that called runOn(), so a step on another thread
    // opens its own connection.
    thread_local SQLtoXml* runConnection = nullptr;
} // namespace

// Affects the steps built afterwards, since a step copies the pointer when it is constructed. The
// caller keeps ownership and must pass null before the object goes away.
void UpgradeStep::runOn (SQLtoXml* connection)
{
    runConnection = connection;
}

// Uses the run's connection when there is one, otherwise opens its own and binds a session to it.
// A failure here leaves the step stopped rather than throwing, so its later calls send nothing and
// finish() returns false.
UpgradeStep::UpgradeStep (const char* stepTag, Kind stepKind, int from)
    : tag (stepTag), kind (stepKind), fromNumber (from), data (runConnection)
{
    if (kind == Kind::schema)
        MostrelLog::writeFormatted (tag, "Updating database from v.%d to v.%d", fromNumber, fromNumber + 1);
    else
        MostrelLog::writeFormatted (tag, "Manteinance of database from v.%d to v.%d", fromNumber, fromNumber + 1);

    if (data == nullptr)
    {
        ownData = std::make_unique<SQLtoXml>();
        data = ownData.get();
        session = std::make_unique<BoundSession> (*data, tag);
        if (!session->isIntact())
        {
            stop ("ERROR: no connection to the database");
            return;
        }
    }
    else if (!data->isConnected())
    {
        stop ("ERROR: the connection holding the database's lock is lost");
        return;
    }

    // A narrowed column must stop the step where a stored value does not fit,
    // not cut the value; the steps join texts with "||". On the run's
    // connection an earlier step may have switched the key checks off.
    send ("SET SESSION sql_mode='PIPES_AS_CONCAT,STRICT_TRANS_TABLES', SESSION FOREIGN_KEY_CHECKS=1");

    // A step runs only on the database at its own start number: one called
    // after another workstation moved the number on would do its work twice.
    checkStoredNumber();
}

const char* UpgradeStep::numberRow() const noexcept
{
    return kind == Kind::schema ? "dbversion" : "dbmanteinance";
}

// Serves both the SELECT and the condition of the UPDATE in finish(). For a level stored as NULL,
// a plain val_i=0 would match no row, whereas the COALESCE form matches. A version has no such
// default, so a NULL version stops the step.
juce::String UpgradeStep::numberValue() const
{
    return kind == Kind::schema ? "val_i" : "COALESCE(val_i,0)";
}

// Called plainly when the step starts and with a locking suffix when it finishes. A missing row
// stops the step just as a different number does, and the log then shows "?" in its place.
bool UpgradeStep::checkStoredNumber (const char* suffix)
{
    // A level never stored (NULL) is level 0.
    const auto stored = firstValue ("SELECT " + numberValue() + " FROM settings WHERE ime='"
                                    + juce::String (numberRow()) + "'" + suffix);
    if (stopped)
        return false;
    if (stored && stored->trim() == juce::String (fromNumber))
        return true;
    return stop ("ERROR: the database is at v." + (stored ? stored->trim() : juce::String ("?")) + ", not v."
                 + juce::String (fromNumber) + "; the step changes nothing");
}

UpgradeStep::~UpgradeStep()
{
    // On the run's connection the server rolls back what a stopped step left
    // open only when the connection ends; the run ends with the step.
    if (stopped && ownData == nullptr && data != nullptr)
        data->disconnectAll();
    // The session was built on the data object, so it is ended here while that object still
    // exists.
    session.reset();
}

namespace
{
    std::mutex stopReasonLock;
    // Text for the user, kept outside the step because the step is gone by the time the caller
    // asks. The latest reason replaces an earlier one.
    juce::String stopReason;

    /** The table an ALTER TABLE statement changes, or empty for another statement. */
    juce::String alteredTable (const juce::String& sql)
    {
        const auto text = sql.trimStart();
        if (!text.startsWithIgnoreCase ("ALTER TABLE"))
            return {};
        // Skips the 11 characters of ALTER TABLE. The name then runs to the closing backtick, or
        // to the first space when it is not quoted, so "ALTER TABLE `a` ADD ..." gives a.
        const auto rest = text.substring (11).trimStart();
        if (rest.startsWithChar ('`'))
            return rest.substring (1).upToFirstOccurrenceOf ("`", false, false);
        return rest.upToFirstOccurrenceOf (" ", false, false);
    }

    /** The column that the server's text names: "Data too long for column 'x'
        at row 1", or "... for column `db`.`table`.`x` at row 1". */
    juce::String refusedColumn (const juce::String& serverText)
    {
        const auto rest = serverText.fromFirstOccurrenceOf ("column ", false, true);
        if (rest.startsWithChar ('\''))
            return rest.substring (1).upToFirstOccurrenceOf ("'", false, false);
        const auto name = rest.upToFirstOccurrenceOf (" ", false, false);
        // For `db`.`table`.`x` the part after the last dot is `x`, and without its backticks x.
        // Text that names no column gives an empty result.
        return name.fromLastOccurrenceOf (".", false, false).unquoted().removeCharacters ("`");
    }

    bool isValueThatDoesNotFit (int code)
    {
        return code == ER_DATA_TOO_LONG || code == WARN_DATA_TRUNCATED || code == ER_WARN_DATA_OUT_OF_RANGE
               || code == ER_TRUNCATED_WRONG_VALUE_FOR_FIELD || code == ER_TRUNCATED_WRONG_VALUE;
    }
} // namespace

// Hands the reason over once and clears it, so it is not shown again for a later run. The result
// is empty for stops that record none, such as a lost connection.
juce::String UpgradeStep::takeStopReason()
{
    std::lock_guard<std::mutex> guard (stopReasonLock);
    auto reason = stopReason;
    stopReason.clear();
    return reason;
}

// Must run straight after the refused statement, because it reads the error code and text that the
// data object keeps for its last one.
void UpgradeStep::explainRefusal (const juce::String& sql)
{
    // A table change that would have to cut or alter a stored value; a refused
    // row statement is told by the data object's own error line.
    const auto table = alteredTable (sql);
    if (table.isEmpty() || !isValueThatDoesNotFit (data->getLastErrorCode()))
        return;

    const auto column = refusedColumn (data->getLastError());
    log ("ERROR: a value stored in table " + table + ", column " + (column.isEmpty() ? juce::String ("?") : column)
         + " does not fit its new definition; the step stops and records nothing");

    std::lock_guard<std::mutex> guard (stopReasonLock);
    stopReason = TRANS ("UPGRADE_Error_ValueDoesNotFit") + " " + table + "." + column;
}

namespace
{
    std::mutex fitQuestionLock;
    UpgradeStep::FitQuestion fitQuestion;

    /** The text without the characters the database cannot store, at most
        maxChars characters long (0: any length). */
    juce::String shortenedToFit (const juce::String& text, int maxChars)
    {
        // Characters are dropped before the length is cut, so they use up no room. If x cannot be
        // stored and the limit is 3, "axbcd" becomes "abcd" and then "abc"; cutting first would
        // leave just "ab".
        juce::String kept;
        for (auto p = text.getCharPointer(); !p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            if (StorableText::firstUnstorable (juce::String::charToString (c)) == 0)
                kept += juce::String::charToString (c);
        }
        if (maxChars > 0 && kept.length() > maxChars)
            kept = kept.substring (0, maxChars);
        // The cut can fall right after a space: "ab cd" at 3 characters gives "ab " and, trimmed,
        // "ab".
        return kept.trimEnd();
    }
} // namespace

void UpgradeStep::setFitQuestion (FitQuestion question)
{
    std::lock_guard<std::mutex> guard (fitQuestionLock);
    fitQuestion = std::move (question);
}

juce::String UpgradeStep::settingCaption (const SettingKey& key)
{
    const auto translationKey = "UPGRADE_Setting_" + key.getText();
    const auto caption = juce::translate (translationKey);
    // JUCE returns the key itself when it has no translation, and the setting's plain name is then
    // used instead.
    return caption == translationKey ? key.getText() : caption;
}

// Returns the text to store: unchanged when it fits, or shortened when the installed question is
// answered with yes. With no question installed, or with a no, the step stops and the result is
// empty, so the caller must test it before use.
std::optional<juce::String> UpgradeStep::fittingSetting (const SettingKey& setting, const juce::String& text,
                                                         int maxChars)
{
    if (stopped)
        return std::nullopt;
    const auto& key = setting.getText();
    if (StorableText::check (key, text, maxChars).wasOk())
        return text;

    const auto caption = settingCaption (setting);
    const auto shortened = shortenedToFit (text, maxChars);
    FitQuestion ask;
    {
        // The question is copied under the lock and called after its release. It may wait for the
        // user, and holding the lock that long would block setFitQuestion().
        std::lock_guard<std::mutex> guard (fitQuestionLock);
        ask = fitQuestion;
    }
    if (ask != nullptr && ask (caption, text, shortened))
    {
        log ("the setting " + key + " does not fit the database, it is stored shortened as the user agreed");
        return shortened;
    }

    {
        std::lock_guard<std::mutex> guard (stopReasonLock);
        stopReason = TRANS ("UPGRADE_Error_SettingDoesNotFit") + " " + caption + " (" + key + ", "
                     + SettingsStore::current().getFile().getFullPathName() + ")\n"
                     + StorableText::check (caption, text, maxChars).getErrorMessage();
    }
    stop ("ERROR: the setting " + key
          + (StorableText::isStorable (text) ? " is longer than its column holds"
                                             : " holds a character the database cannot store")
          + "; the step stops and records nothing");
    return std::nullopt;
}

bool UpgradeStep::acceptText (const juce::String& field, const juce::String& text)
{
    return acceptText (field, text, 0);
}

// Checks a text before it is sent, so the user is told which field does not fit. Unlike
// fittingSetting() it offers no shortening: a text that does not fit stops the step.
bool UpgradeStep::acceptText (const juce::String& field, const juce::String& text, int maxChars)
{
    if (stopped)
        return false;

    const auto storable = StorableText::check (field, text, maxChars);
    if (storable.wasOk())
        return true;

    {
        std::lock_guard<std::mutex> guard (stopReasonLock);
        stopReason = storable.getErrorMessage();
    }
    return stop ("ERROR: " + field
                 + (StorableText::isStorable (text) ? " is longer than its column holds"
                                                    : " holds a character the database cannot store")
                 + "; the step stops and records nothing");
}

void UpgradeStep::log (const juce::String& text) const
{
    MostrelLog::write (tag, text);
}

//==============================================================================
bool UpgradeStep::send (const juce::String& sql)
{
    if (stopped)
        return false;

    // After the first refusal no further statement goes out, not even the COMMIT in finish(), so
    // later changes cannot build on one that is missing.
    if (data->sqlQueryNA (sql, true))
        return true;

    explainRefusal (sql);
    stopped = true;
    return false;
}

std::unique_ptr<juce::XmlElement> UpgradeStep::fetch (const juce::String& sql)
{
    if (stopped)
        return {};

    auto tree = data->sqlFetch (sql);
    // A result without a DATA element is a failed query and stops the step. An empty DATA element
    // is a valid answer with no rows and does not.
    if (tree == nullptr || tree->getChildByName ("DATA") == nullptr)
    {
        stopped = true;
        return {};
    }
    return tree;
}

// The pointers belong to the tree, so the caller must keep the tree alive while it uses them. A
// null tree gives an empty list.
std::vector<juce::XmlElement*> UpgradeStep::rowsOf (const juce::XmlElement* tree)
{
    std::vector<juce::XmlElement*> rows;
    if (tree != nullptr)
        if (auto* dataElement = tree->getChildByName ("DATA"))
            for (auto* row : dataElement->getChildIterator())
                rows.push_back (row);
    return rows;
}

// An empty result has two meanings: the query failed, or it found no row. Callers that need to
// tell them apart look at stopped, as checkStoredNumber() does.
std::optional<juce::String> UpgradeStep::firstValue (const juce::String& sql)
{
    auto tree = fetch (sql);
    const auto rows = rowsOf (tree.get());
    if (rows.empty())
        return std::nullopt;

    // The first column of the result, whatever its label.
    if (auto* columns = tree->getChildByName ("COLUMNS"))
        if (auto* first = columns->getFirstChildElement())
            return rows.front()->getStringAttribute (first->getStringAttribute ("name"));

    return std::nullopt;
}

// Ask straight after the INSERT on the same connection, since a later INSERT would replace the id.
// Without a positive id the step stops, so that no row is written that refers to -1.
int UpgradeStep::insertedId()
{
    if (stopped)
        return -1;

    const int id = data->lastInsertedID();
    if (id > 0)
        return id;

    stop ("ERROR: the new row got no id");
    return -1;
}

juce::String UpgradeStep::quoted (const juce::String& text)
{
    return "'" + MySQLtoXml::escapeString (text) + "'";
}

juce::String UpgradeStep::identifier (const juce::String& name)
{
    // A backtick inside a name is doubled, as MySQL requires: a`b becomes `a``b`.
    return "`" + name.replace ("`", "``") + "`";
}

//==============================================================================
bool UpgradeStep::beginRowChanges()
{
    // Row changes made after this become lasting with the COMMIT in finish(). MySQL commits
    // implicitly before an ALTER TABLE, so reshape() belongs before this call; after it, the rows
    // changed so far could no longer be rolled back.
    return send ("START TRANSACTION");
}

bool UpgradeStep::finish()
{
    // Read again in the step's transaction, the row held until the commit.
    checkStoredNumber (" FOR UPDATE");
    // The number moves in the same transaction as the step's row changes, so they are committed
    // together or not at all. The condition on the old number keeps the update from overwriting
    // any other: a step from 12 writes 13 only over 12.
    send ("UPDATE settings SET val_i=" + juce::String (fromNumber + 1) + " WHERE ime='" + numberRow() + "' AND "
          + numberValue() + "=" + juce::String (fromNumber));
    send ("COMMIT");

    if (stopped)
    {
        if (kind == Kind::schema)
            MostrelLog::writeFormatted (tag, "ERROR: update stopped, the database stays at v.%d", fromNumber);
        else
            MostrelLog::writeFormatted (tag, "ERROR: manteinance stopped, the database stays at v.%d", fromNumber);
        return false;
    }

    log (kind == Kind::schema ? "Update finished" : "Manteinance finished");
    return true;
}

// Stores settings that must change together with the database number. The file cannot take part in
// the database transaction, so the old values are remembered first and put back when either the
// file or the database refuses.
bool UpgradeStep::finishWithSettings (const std::vector<Setting>& settings)
{
    if (stopped)
        return finish();

    auto& store = SettingsStore::current();
    struct Earlier
    {
        SettingKey key;
        juce::String value;
        // Tells a key that was absent from one that held a value. An absent key is removed again
        // on the way back, so that what getValue() returned for it is not written as if the user
        // had set it.
        bool present;
    };
    std::vector<Earlier> earlier;
    for (const auto& s : settings)
    {
        earlier.push_back ({s.key, store.getValue (s.key), store.containsKey (s.key)});
        store.setValue (s.key, s.value);
    }
    const auto putBack = [&]
    {
        for (const auto& e : earlier)
        {
            if (e.present)
                store.setValue (e.key, e.value);
            else
                store.removeValue (e.key);
        }
        store.saveIfNeeded();
    };

    // The file is written before the number moves on. In the other order a failed write would
    // leave the database at the new number, and the step that supplies these settings would not
    // run again.
    if (!store.saveIfNeeded())
    {
        stop ("ERROR: the settings file could not be written (" + store.getLastSaveError()
              + "); the step stops and records nothing");
        putBack();
        // The step is already stopped here, so finish() sends nothing; it logs that the database
        // stays at its number and returns false.
        return finish();
    }
    if (finish())
        return true;
    putBack();
    return false;
}

bool UpgradeStep::stop (const juce::String& logText)
{
    log (logText);
    stopped = true;
    return false;
}

//==============================================================================
juce::StringArray UpgradeStep::columnsOf (const juce::String& table)
{
    juce::StringArray names;
    auto tree = fetch ("SELECT COLUMN_NAME AS name FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                       "AND TABLE_NAME="
                       + catalogueText (table) + " ORDER BY ORDINAL_POSITION");
    for (auto* row : rowsOf (tree.get()))
        names.add (row->getStringAttribute ("name"));
    return names;
}

bool UpgradeStep::hasColumn (const juce::String& table, const juce::String& column)
{
    // The comparison ignores case, as MySQL does for column names. After a failed query the answer
    // is false too, with the step stopped.
    return columnsOf (table).contains (column, true);
}

// Brings a table to the given shape in up to two ALTER TABLE statements: the first removes foreign
// keys that differ, the second does everything else. The clauses are worked out from what
// information_schema reports, so columns, keys and indexes already in place are adapted or kept
// rather than added twice.
bool UpgradeStep::reshape (const juce::String& table, const TableShape& shape, OtherColumns others)
{
    const auto existing = columnsOf (table);
    if (stopped)
        return false;
    if (existing.isEmpty())
        return stop ("ERROR: table " + table + " not found");

    // Foreign keys: those the shape keeps exactly stay; every other one goes
    // first, in a statement of its own (the server refuses to drop and re-add a
    // name in one statement).
    struct ExistingKey
    {
        juce::String name, column, table, referencedColumn, updateRule, deleteRule;
        // The query returns one row for each column of a key. A key over two columns ends with 2
        // here and so never matches the single-column keys of a shape.
        int columnCount = 0;
    };
    std::vector<ExistingKey> existingKeys;
    {
        auto tree =
            fetch ("SELECT k.CONSTRAINT_NAME AS name,k.COLUMN_NAME AS col,k.REFERENCED_TABLE_NAME AS ref,"
                   "k.REFERENCED_COLUMN_NAME AS refcol,r.UPDATE_RULE AS upd,r.DELETE_RULE AS del "
                   "FROM information_schema.KEY_COLUMN_USAGE AS k "
                   "JOIN information_schema.REFERENTIAL_CONSTRAINTS AS r ON r.CONSTRAINT_SCHEMA=k.CONSTRAINT_SCHEMA "
                   "AND r.CONSTRAINT_NAME=k.CONSTRAINT_NAME AND r.TABLE_NAME=k.TABLE_NAME "
                   "WHERE k.TABLE_SCHEMA=DATABASE() AND k.TABLE_NAME="
                   + catalogueText (table) + " AND k.REFERENCED_TABLE_NAME IS NOT NULL");
        for (auto* row : rowsOf (tree.get()))
        {
            const auto name = row->getStringAttribute ("name");
            auto found = std::find_if (existingKeys.begin(), existingKeys.end(),
                                       [&] (const ExistingKey& k) { return k.name == name; });
            if (found == existingKeys.end())
            {
                existingKeys.push_back ({name, row->getStringAttribute ("col"), row->getStringAttribute ("ref"),
                                         row->getStringAttribute ("refcol"), row->getStringAttribute ("upd"),
                                         row->getStringAttribute ("del")});
                found = existingKeys.end() - 1;
            }
            ++found->columnCount;
        }
    }
    if (stopped)
        return false;

    auto matches = [] (const ExistingKey& k, const ForeignKey& f)
    {
        // A key is kept only if its name, column, target and rules all agree. Those added below
        // always refer to `id` and have no delete rule, so an existing key with ON DELETE CASCADE
        // is dropped and created anew.
        return k.columnCount == 1 && sameName (k.name, f.name) && sameName (k.column, f.column) && k.table == f.table
               && sameName (k.referencedColumn, "id") && isNoAction (k.deleteRule)
               && (f.cascadeOnUpdate ? k.updateRule == "CASCADE" : isNoAction (k.updateRule));
    };

    juce::StringArray dropKeys, keptKeys;
    for (const auto& k : existingKeys)
    {
        const bool kept = std::any_of (shape.foreignKeys.begin(), shape.foreignKeys.end(),
                                       [&] (const ForeignKey& f) { return matches (k, f); });
        (kept ? keptKeys : dropKeys).add (k.name);
    }

    if (!dropKeys.isEmpty())
    {
        juce::StringArray clauses;
        for (const auto& name : dropKeys)
            clauses.add ("DROP FOREIGN KEY " + identifier (name));
        if (!send ("ALTER TABLE " + identifier (table) + " " + clauses.joinIntoString (", ")))
            return false;
    }

    // Indexes that the dropped keys leave behind go too, so the table ends up
    // as the new definition would create it.
    juce::StringArray indexes;
    {
        // Read after the foreign keys are gone, because MySQL refuses to drop an index that a
        // foreign key still needs.
        auto tree = fetch ("SELECT DISTINCT INDEX_NAME AS name FROM information_schema.STATISTICS "
                           "WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME="
                           + catalogueText (table));
        for (auto* row : rowsOf (tree.get()))
            indexes.add (row->getStringAttribute ("name"));
    }
    if (stopped)
        return false;

    juce::StringArray clauses;
    std::set<juce::String> usedColumns;

    // MySQL names the index it creates for a foreign key after the constraint, so an index with a
    // dropped key's name is taken to be that one.
    for (const auto& name : dropKeys)
        if (indexes.contains (name, true) && !name.equalsIgnoreCase ("PRIMARY"))
            clauses.add ("DROP INDEX " + identifier (name));

    juce::String previous;
    for (const auto& column : shape.columns)
    {
        // Each column is placed after the one before it, so the table takes the order of the
        // shape: for a, b, c the clauses end with FIRST, AFTER `a` and AFTER `b`.
        const auto place = previous.isEmpty() ? juce::String (" FIRST") : " AFTER " + identifier (previous);
        // With a column b filled from a, a table holding both gets DROP COLUMN `b` and CHANGE
        // COLUMN `a` `b`. If a is not there, an existing b is changed in place and keeps its
        // contents, and if neither exists b is added.
        const int fromIndex = column.from.isEmpty() ? -1 : existing.indexOf (column.from, true);

        if (fromIndex >= 0)
        {
            // The contents of `from` become this column; an old column of the
            // same name is replaced.
            const int replaced = existing.indexOf (column.name, true);
            if (replaced >= 0)
            {
                clauses.add ("DROP COLUMN " + identifier (existing[replaced]));
                // The replaced column counts as used, otherwise the loop for the remaining columns
                // would drop it a second time in the same statement. Names are stored in lower
                // case to match the lookups, which ignore case.
                usedColumns.insert (existing[replaced].toLowerCase());
            }
            clauses.add ("CHANGE COLUMN " + identifier (existing[fromIndex]) + " " + identifier (column.name) + " "
                         + column.definition + place);
            usedColumns.insert (existing[fromIndex].toLowerCase());
        }
        else if (const int index = existing.indexOf (column.name, true); index >= 0)
        {
            clauses.add ("CHANGE COLUMN " + identifier (existing[index]) + " " + identifier (column.name) + " "
                         + column.definition + place);
            usedColumns.insert (existing[index].toLowerCase());
        }
        else
        {
            clauses.add ("ADD COLUMN " + identifier (column.name) + " " + column.definition + place);
        }
        previous = column.name;
    }

    // Columns the shape does not mention are lost with their contents under this choice; otherwise
    // they stay in the table.
    if (others == OtherColumns::drop)
        for (const auto& name : existing)
            if (usedColumns.count (name.toLowerCase()) == 0)
                clauses.add ("DROP COLUMN " + identifier (name));

    // An index that is dropped above together with its foreign key still appears in the list read
    // earlier, so the second condition adds it again when the shape asks for it.
    for (const auto& key : shape.keys)
        if (!indexes.contains (key.name, true) || dropKeys.contains (key.name, true))
            clauses.add ("ADD KEY " + identifier (key.name) + " (" + identifier (key.column) + ")");

    for (const auto& f : shape.foreignKeys)
        if (!keptKeys.contains (f.name, true))
            clauses.add ("ADD CONSTRAINT " + identifier (f.name) + " FOREIGN KEY (" + identifier (f.column)
                         + ") REFERENCES " + identifier (f.table) + " (`id`)"
                         + (f.cascadeOnUpdate ? " ON UPDATE CASCADE" : ""));

    // All of this goes in one statement, so a value that does not fit its new definition leaves
    // the columns and their contents as they were. Foreign keys dropped by the earlier statement
    // are not restored by that refusal.
    return send ("ALTER TABLE " + identifier (table) + " " + clauses.joinIntoString (", "));
}
