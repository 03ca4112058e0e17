#pragma once

#include "data/settings/SettingKey.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BoundSession;
class SQLtoXml;

/**
    The frame that every schema upgrade step and every data maintenance step
    runs in: its opening and closing log lines, its own data object and
    connection, its statements, and the row that records the number it reaches.

    A step runs only on a database whose stored number is the step's start:
    it reads the number when it begins and again, holding the row, in the
    transaction that writes its own; otherwise it stops and changes nothing.

    Every statement is checked. The first one the server refuses stops the step:
    nothing more is sent (later calls return false or null at once), the number
    row is not written and finish() returns false. A step therefore either
    reaches its number or leaves it where it was.

    Row changes go into one transaction (beginRowChanges) that finish() commits
    together with the number row, so a refused statement among them leaves
    every row as it was: the connection closes and the server rolls back. Table
    changes cannot be rolled back on this server, so a step makes them first,
    each in one statement that keeps the table's rows, and written so that the
    step can run again after a stop.

    The step's connection is a bound session (BoundSession) in strict mode: a
    lost connection stops the step like a refused statement (nothing
    reconnects under its transaction and settings), and a stored value that
    does not fit a changed column stops it instead of being cut, with a log
    line naming the table and column. Inside a run the step runs on the
    connection that holds the database's maintenance lock (runOn), so that
    the lock is only let go once the server has finished the step's last
    statement, even when the workstation died under it; a step that stops
    there ends that connection, and with it the run's lock, as the server
    rolls back what the step had not committed.

    Created, used and destroyed on one thread (the run's worker thread).
*/
class UpgradeStep
{
public:
    enum class Kind
    {
        schema,     ///< writes settings row "dbversion"
        maintenance ///< writes settings row "dbmanteinance"
    };

    /** Logs the opening line under the step's tag; the data object connects on
        the first statement. */
    UpgradeStep (const char* tag, Kind kind, int fromNumber);

    /** Releases the data object, which closes the connection (and so rolls back
        changes not committed). */
    ~UpgradeStep();

    //==============================================================================
    /** Sends a statement, logged. False when the server refuses it or the step
        has already stopped. */
    bool send (const juce::String& sql);

    /** Runs a query and returns its result tree (owned by the caller); null when
        the query fails or the step has stopped, which stops the step. */
    std::unique_ptr<juce::XmlElement> fetch (const juce::String& sql);

    /** The rows of a result tree (empty for a null tree); valid while the tree lives. */
    static std::vector<juce::XmlElement*> rowsOf (const juce::XmlElement* tree);

    /** The first field of the first row; nullopt when there is no row. A failed
        query stops the step and gives nullopt too. */
    std::optional<juce::String> firstValue (const juce::String& sql);

    /** The key the last INSERT generated; a value that is no key (0 or -1) stops
        the step and is returned as -1, so it is never taken for a row. */
    int insertedId();

    /** The text escaped and put between single quotes. */
    static juce::String quoted (const juce::String& text);

    /** An identifier taken from the server's catalogue, in backquotes. */
    static juce::String identifier (const juce::String& name);

    /** The statement that switches the server's foreign-key checks off for the
        rest of the step's session. */
    static constexpr const char* noForeignKeyChecks = "SET FOREIGN_KEY_CHECKS=0";

    //==============================================================================
    /** Opens the transaction that the row changes go into. */
    bool beginRowChanges();

    /** Writes the number this step reaches, commits and logs the closing line.
        False, with the number left as it was, when any statement failed. */
    bool finish();

    /** A setting a step keeps in the settings store, with its value. */
    struct Setting
    {
        SettingKey key;
        juce::var value;
    };

    /** finish(), with settings the step keeps in the settings store written
        to its file first: the number is committed only once they are on the
        disk, so a program that ends right after the step never finds the
        step done and its settings lost. When the file cannot be written, or
        the commit fails, the settings get their earlier values back (and the
        file with them) and the step reports false. */
    bool finishWithSettings (const std::vector<Setting>& settings);

    /** Stops the step with a log line of its own; returns false. */
    bool stop (const juce::String& logText);

    /** For a text the step brings into the database from outside it (a
        setting, say): true when the database can store it. Otherwise stops
        the step, with the stop reason naming the field and the character
        (see StorableText), and returns false; false at once in a step that
        has stopped. */
    bool acceptText (const juce::String& field, const juce::String& text);

    /** acceptText, and a stop too, with the reason naming the field, when the
        text has more than maxChars characters (the column it goes into; 0
        sets no width): the strict session would refuse the row, and that
        refusal closes the step's connection, so the user would read only of
        a lost connection. */
    bool acceptText (const juce::String& field, const juce::String& text, int maxChars);

    /** Asks the user whether a setting that does not fit the database may be
        stored shortened: the setting's caption, its text and the shortened
        one. True to store the shortened one. Called on the step's thread. */
    using FitQuestion =
        std::function<bool (const juce::String& caption, const juce::String& stored, const juce::String& shortened)>;

    /** Installs the question that fittingSetting asks (an empty one: none is
        asked and such a setting stops the step). The upgrade's window installs
        it for its run. Any thread. */
    static void setFitQuestion (FitQuestion question);

    /** A text the step brings into the database from the setting `key`: the
        text itself when the database can store it in maxChars characters (0
        sets no width). Otherwise the text without the characters the
        database cannot store, cut to maxChars, once the user has agreed to it
        (setFitQuestion); without that the step stops, with the stop reason
        naming the setting by its caption and the settings file it is kept in,
        and nullopt is returned. nullopt at once in a step that has stopped. */
    std::optional<juce::String> fittingSetting (const SettingKey& key, const juce::String& text, int maxChars);

    /** The translated caption of a setting that steps bring into the
        database ("the company's phone" for b_telefon); the key itself when it
        has none. */
    static juce::String settingCaption (const SettingKey& key);

    bool hasStopped() const noexcept { return stopped; }

    /** Makes the steps made on the calling thread from now on run on the
        given data object's connection (the one holding the run's lock),
        bound to other work already; null: each step connects for itself. */
    static void runOn (SQLtoXml* connection);

    /** Writes a line under the step's tag. */
    void log (const juce::String& text) const;

    /** Why the last step that stopped on a stored value stopped (a translated
        sentence naming the table and column), empty when none did; reading it
        clears it. Any thread. */
    static juce::String takeStopReason();

    //==============================================================================
    /** One column of a table's new definition, as the server's own DDL writes it.
        `from` names an existing column whose contents become this column (an
        existing column with this column's name is then dropped). */
    struct Column
    {
        juce::String name, definition, from;
    };

    /** A foreign key on one column, referencing `table`(`id`). */
    struct ForeignKey
    {
        juce::String name, column, table;
        bool cascadeOnUpdate;
    };

    /** A plain index on one column. */
    struct Key
    {
        juce::String name, column;
    };

    struct TableShape
    {
        std::vector<Column> columns;
        std::vector<Key> keys;
        std::vector<ForeignKey> foreignKeys;
    };

    enum class OtherColumns
    {
        drop,
        keep
    };

    /** Gives an existing table the columns (types, order), indexes and foreign
        keys of a new definition in place, keeping its rows: columns that exist
        are modified, missing ones added, and with OtherColumns::drop the columns
        not in the shape go. Foreign keys other than the shape's are dropped and
        the shape's are added. Done with the server's ALTER TABLE, which keeps the
        foreign keys of other tables that point at this one; repeating it changes
        nothing. */
    bool reshape (const juce::String& table, const TableShape& shape, OtherColumns others);

    /** Whether the table exists and has that column (names compared as the
        server does, without regard to case). */
    bool hasColumn (const juce::String& table, const juce::String& column);

private:
    const char* numberRow() const noexcept;
    juce::String numberValue() const;
    bool checkStoredNumber (const char* suffix = "");
    juce::StringArray columnsOf (const juce::String& table);

    void explainRefusal (const juce::String& sql);

    const char* tag;
    Kind kind;
    int fromNumber;
    std::unique_ptr<SQLtoXml> ownData;     // when the step connects for itself
    SQLtoXml* data = nullptr;              // the connection the step runs on
    std::unique_ptr<BoundSession> session; // on ownData, ends before it goes
    bool stopped = false;

    JUCE_DECLARE_NON_COPYABLE (UpgradeStep)
};
