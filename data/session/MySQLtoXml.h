#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct st_mysql;
struct st_mysql_res;

/**
    The data object: one connection to the MariaDB server, the current query
    result held as a result tree, and the SQL that writes edited rows back.

    The result tree is a "MYSQL_DATA" element whose first child "COLUMNS" holds
    one "COLUMN" per result column (attributes columnId, name, org_name, table,
    org_table, type, width) and whose second child "DATA" holds one "ITEM" per
    row, with one attribute per column label. SQL NULL reads as an empty value.

    The connection opens with the first statement, reading dbhost, dbport,
    dbname, dbuser and dbpassword from the program-wide settings store each
    time. A statement the server refuses closes it, so the next statement starts
    on a fresh connection. Nothing here throws: every operation reports through
    its result, isOk() and getLastError() (a translated text). The password is
    handed to the client library only and never written to the log.

    Sessions: work that keeps state on the connection (a USE, SET
    FOREIGN_KEY_CHECKS, SET sql_mode, a transaction, LOCK TABLES) binds it,
    through a BoundSession or a locked section (SQLtoXml::lock). While bound,
    nothing reconnects: a lost connection or a refused statement breaks the
    session, that statement fails and so does every later one until the
    session ends. Only an object with no session reconnects by itself.

    Column facts: besides the attributes above, a "COLUMN" carries nullable="1"
    when the column accepts NULL and date="1" for date and time columns; both
    are left out when false.

    Rows: beside the tree the object keeps an index of its "ITEM" elements, so
    getRow (i) and getNumRows() cost nothing. Add and remove rows through
    appendRow, insertRow, removeRow and removeRows; code that changes the
    children of "DATA" itself (sorting them, say) calls reindexRows() afterwards.
    The save functions re-index first, so rows appended to "DATA" directly are
    found and counted all the same.

    An object is used by one thread at a time (SQLtoXml::sqlQuery hands it to a
    worker thread while the caller waits).
*/
class MySQLtoXml
{
public:
    /** No connection, no result. */
    MySQLtoXml();

    /** Adopts a "MYSQL_DATA" tree (for example one from sqlFetch) as the current result. */
    explicit MySQLtoXml (std::unique_ptr<juce::XmlElement> tree);

    /** Closes the connection and deletes the current result. */
    virtual ~MySQLtoXml();

    //==============================================================================
    /** Initialises the client library; the application calls it once at start-up
        before any data object connects (calling it again does nothing). */
    static void libraryInit();

    /** Ends the client library; the application calls it once at shutdown, after
        every data object is gone. */
    static void libraryEnd();

    /** The text made safe for use between single or double quotes in SQL:
        backslash, backspace, tab, line feed, carriage return, code 26 and both
        quote characters get a backslash escape. */
    static juce::String escapeString (const juce::String& text);

    /** The text made safe between single or double quotes as part of a LIKE
        pattern that matches the text itself: "%", "_" and the backslash lose
        their meaning in the pattern, then the text is escaped as escapeString
        does. For a search of what the user typed: "LIKE '%" + escapeLike (t) + "%'". */
    static juce::String escapeLike (const juce::String& text);

    /** An SQL expression giving the value of another as a LIKE pattern that
        matches that value itself, as escapeLike does for a text: for a pattern
        taken from a stored text. */
    static juce::String getSqlLikeLiteral (const juce::String& expression);

    /** Whether a failure number (getLastErrorCode()) says that the server closed
        the connection or could not be reached any more. */
    static bool isConnectionLostError (int errorNumber) noexcept;

    /** "DATE_FORMAT(" + expression + ",'" + format + "')"; the format is a constant. */
    static juce::String getSqlDateFormat (const juce::String& expression, const juce::String& format);

    //==============================================================================
    /** Opens a new connection with the current settings, without selecting a
        database when asked (the restore needs that). Only for an object with no
        open connection. False after a failure, with the reason in getLastError(). */
    bool connect (bool withoutDatabase = false);

    /** Opens the connection of a database restore, as connect (true) but with
        the character set utf8mb4 from the handshake on and nothing of the
        program's own session set, one statement per call (never several), and
        no files of this machine sent on the server's request. */
    bool connectForRestore();

    /** Writes the log line of a wish to disconnect and nothing else. */
    void disconnect();

    /** Closes the open connection, if any. */
    void disconnectAll();

    /** Makes sure a usable connection is open: pings an open one (and drops it
        when the ping fails), then connects when none is open. */
    bool checkconnection();

    bool isConnected() const noexcept { return connection != nullptr; }

    /** Whether a session is bound to the connection (see BoundSession and
        SQLtoXml::lock); false again once it has ended. */
    bool isSessionBound() const noexcept { return sessionState != SessionState::none; }

    /** The server's id of the open connection (as KILL takes it), or 0. */
    unsigned long getConnectionId() const noexcept;

    //==============================================================================
    /** Sends a statement that returns no rows. True when the server accepted it;
        a refused statement closes the connection. While the connection speaks
        the program's three-byte utf8, a statement that holds a character the
        database cannot store (see StorableText) is refused without being sent,
        with getLastError() naming the character, and so is a batch of sqlBatch
        holding one; inside a locked section that ends the section as a refusal
        of the server does. (A session switched to utf8mb4, as the restore's,
        sends it.) */
    bool sqlQueryNA (const juce::String& sql, bool logIt = true);

    /** Sends the statements in one round trip. The server carries them out in
        order and stops at the first it refuses, which is then handled as a
        refused sqlQueryNA statement (the connection is closed); rows a
        statement returns are dropped. afterEach, when given, is called with
        the index of each statement as soon as the server has carried it out.
        Returns the number carried out, all of them when every one was
        accepted; nothing is sent when one of the texts holds more than one
        statement. The batch is logged as one line. */
    int sqlBatch (const juce::StringArray& statements, const std::function<void (int)>& afterEach = nullptr);

    /** Whether the text is at most one statement as the server splits a text:
        a semicolon outside quotes and backticks (one inside a comment counts
        too) may only be followed by blanks and further semicolons. The
        one-statement functions above refuse any other text, since the
        connection also takes the batches of sqlBatch. */
    static bool holdsOneStatement (const juce::String& sql);

    /** Runs a query and returns its result tree, which belongs to the caller; the
        current result is not touched. Null on failure; a refused query keeps the
        connection open. */
    std::unique_ptr<juce::XmlElement> sqlFetch (const juce::String& sql);

    /** Runs a query as sqlFetch does (the same log lines, the same handling
        of a refusal) and hands back the fields of its first row as texts in
        the order of the columns, SQL NULL as empty, without building a tree:
        for the lookups of a posting, which read one row. The fields are left
        empty when no row came back. False when the query failed; the current
        result is not touched. */
    bool sqlFetchFirstRow (const juce::String& sql, juce::StringArray& fields);

    /** Runs a query and makes its tree the current result (the previous one is
        deleted). Returns the "MYSQL_DATA" element, owned by this object, or null
        with no current result left. Sets isOk(). */
    juce::XmlElement* sqlQuery (const juce::String& sql);

    /** Takes a "MYSQL_DATA" tree over as the current result without copying it,
        deleting the previous one; null clears the current result. */
    void attachData (std::unique_ptr<juce::XmlElement> tree);

    /** Hands the current result over to the caller; the object is left without one. */
    std::unique_ptr<juce::XmlElement> releaseData();

    /** Makes a deep copy of the tree the current result and returns its row count;
        null keeps the current result and returns 0. The caller keeps its tree. */
    int copyData (const juce::XmlElement* tree);

    /** The current result's "MYSQL_DATA", "COLUMNS" and "DATA" elements (owned
        by this object; null without a current result). */
    juce::XmlElement* getRoot() const noexcept { return root.get(); }
    juce::XmlElement* getColumns() const noexcept { return columns; }
    juce::XmlElement* getData() const noexcept { return data; }

    /** The number of "ITEM" rows of the current result (0 without one). */
    virtual int getNumRows() const;

    //==============================================================================
    /** Row i of the current result, counted from 0, or null when out of range. */
    juce::XmlElement* getRow (int index) const noexcept;

    /** Every row of the current result, in order. */
    const std::vector<juce::XmlElement*>& getRows() const noexcept { return rowIndex; }

    /** The position of a row, or -1 when it is not a row of the current result. */
    int indexOfRow (const juce::XmlElement* row) const noexcept;

    /** A new empty "ITEM" (not yet part of the result). */
    static std::unique_ptr<juce::XmlElement> createRow();

    /** Adds a row after the last one and returns it; the object owns it. Null
        (and the row deleted) without a current result. */
    juce::XmlElement* appendRow (std::unique_ptr<juce::XmlElement> row);

    /** Adds a row before row index (at the end when out of range) and returns it. */
    juce::XmlElement* insertRow (int index, std::unique_ptr<juce::XmlElement> row);

    /** Takes a row out of the result and deletes it; false when it is not a row here. */
    bool removeRow (juce::XmlElement* row);

    /** Takes every row the predicate picks out of the result and deletes it, in
        one pass over the rows; returns how many went. */
    int removeRows (const std::function<bool (const juce::XmlElement&)>& shouldRemove);

    /** Rebuilds the row index and count from the children of "DATA". */
    void reindexRows();

    //==============================================================================
    /** The first field of the first row as text (NULL reads as empty), empty
        without a row; isOk() is true exactly when a row was found. */
    juce::String sqlQueryOneValue (const juce::String& sql, bool logIt);
    juce::String sqlQueryOneString (const juce::String& sql) { return sqlQueryOneValue (sql, true); }
    juce::String sqlQueryOneStringSilent (const juce::String& sql) { return sqlQueryOneValue (sql, false); }

    /** The first value read as a decimal integer, 0 without a row. */
    int sqlQueryOneInt (const juce::String& sql);

    /** The first value read as a decimal number (point separator), 0 without a row. */
    double sqlQueryOneDouble (const juce::String& sql);

    /** The key the last INSERT on this object's connection generated; 0 on a
        fresh connection, -1 when no connection can be opened. */
    int lastInsertedID();

    //==============================================================================
    /** Flags a row as new (not when it is flagged modified: that is refused and logged). */
    static void setInserted (juce::XmlElement* row);

    /** Flags a row as changed (not when it is flagged inserted: its values go out
        with its INSERT). Clears a "deleted" flag. */
    static void setModified (juce::XmlElement* row);

    /** Flagged inserted and not flagged deleted. */
    static bool isInserted (const juce::XmlElement* row);

    /** Whether a typed value may be stored in the column of that label: integer
        columns take a sign and digits, decimal columns also one "." or ",", bit
        columns 0 or 1, other columns anything non-empty. */
    bool checkCompliance (const juce::String& label, const juce::String& value) const;

    /** Writes every row flagged inserted (and not deleted) with one INSERT each
        into the table of the key column, reads each new key back into the row's
        keyName attribute and clears the flags. Returns the number written, -3
        without a target table, -1 when a statement was refused or a numeric
        value is no number (the rows from there on keep their flag). With
        addToCount the row count is brought up to rows appended to "DATA"
        directly. Sets isOk(). */
    int saveInserted (const juce::String& keyName, bool addToCount);

    /** Writes every row flagged modified (and not deleted) with one UPDATE each,
        keyed on the given key columns. Results as saveInserted. */
    int saveModified (const juce::StringArray& keyNames);

    /** The statements the saves would send now, one after another; nothing is
        sent and no flag changes. Empty without a target table or when a row could
        not be written. */
    juce::String getSaveInsertedSQL (const juce::String& keyName) const;
    juce::String getSaveModifiedSQL (const juce::StringArray& keyNames) const;
    juce::String getSaveModifiedSQL (const juce::String& keyName) const;

    //==============================================================================
    /** Outcome of the last operation that reports through it (set false when
        such an operation starts, true when it succeeds). */
    bool ok = false;

    /** The translated text of the last failure; later successes keep it. */
    juce::String lastError;

    bool isOk() const noexcept { return ok; }
    const juce::String& getLastError() const noexcept { return lastError; }

    /** The number of the last failure as the server or the client library gave
        it (1044 access denied to a database, 2013 connection lost...); 0 before
        any. Kept, like getLastError(), by later successes. */
    int getLastErrorCode() const noexcept { return lastErrorCode; }

protected:
    /** A table or column name as it goes into generated SQL: as it stands when it
        is a plain name, else between backticks, so a name never changes what the
        statement does. */
    static juce::String sqlName (const juce::String& name);

    /** The state of a bound session. While one is open nothing reconnects; a
        lost connection (or, since a refused statement closes the connection,
        a refused statement) breaks it, and every later statement is refused
        until it is closed. A locked section (see SQLtoXml::lock) is a session
        that is also one transaction: there any failure breaks it, the server
        rolls it back and the rows saved during it get their flags back. */
    enum class SessionState
    {
        none,
        open,
        broken
    };

    SessionState getSessionState() const noexcept { return sessionState; }

    /** Whether the session open or broken now is a locked section. */
    bool isLockedSection() const noexcept { return sessionState != SessionState::none && sessionLocked; }

    /** Binds the connection under a name used in log lines. False, with
        nothing changed, when a session is bound already. */
    bool openSession (const juce::String& purpose, bool locked);

    /** Ends the session, open or broken; the object may reconnect again. */
    void closeSession();

    /** Marks the open session failed (in a locked section the rows it stored
        get their flags back). */
    void breakSession();

    /** Removes rows written to the database; inside an open section they are kept
        aside so that a rollback can put them back. */
    void takeOutStoredRows (const std::vector<juce::XmlElement*>& rows);

    /** The open client connection, or null (for the dump and restore). */
    st_mysql* getConnection() const noexcept { return connection; }

    /** Stores the result set a statement sent through sqlQueryNA left on the
        connection; the caller frees it with mysql_free_result. */
    st_mysql_res* storeResult();

    /** Closes the connection after a failed statement (and breaks an open session). */
    void dropConnection();

    /** Where a save inside the locked section now open keeps the tables whose
        rows it stored, to be announced once the section commits; null outside
        a locked section (a save then announces at once). */
    juce::StringArray* listEditsOfSection() noexcept { return isLockedSection() ? &editedInSection : nullptr; }

    /** Tells the lists that show the table that rows of it were stored by a
        statement of this object (a save of a result tells them itself): at
        once, or inside a locked section once it commits. */
    void noteListEdit (const juce::String& table);

    /** The tables the locked section stored rows of, taken out of it. */
    juce::StringArray takeListEditsOfSection() { return std::exchange (editedInSection, {}); }

private:
    friend class BoundSession;

    static std::unique_ptr<juce::XmlElement> buildTree (st_mysql_res* result);

    /** A field value as the server sent it (bytes that are not UTF-8 text become U+FFFD). */
    static juce::String decodeValue (const char* text, size_t length);

    struct SaveTarget;
    struct JournalEntry;
    struct RemovedRow;

    bool openConnection (bool withoutDatabase, bool forRestore);
    bool sendStatement (const juce::String& sql, const char* tag, bool maskValues);

    /** The start of a fetch: logs and sends the query, and hands back its rows
        to be read as they arrive, or null after the failure is handled. */
    st_mysql_res* beginFetch (const juce::String& sql);

    /** The end of a fetch: whether every row came (a failure is handled as the
        start's are); frees the rows. */
    bool endFetch (st_mysql_res* result);
    bool refuseStackedStatements (const juce::String& sql, const char* tag);
    bool refuseUnstorableText (const juce::String& sql, const char* tag);
    void discardPendingResult();
    void failStatement (const char* tag, int errorKind, bool closeConnection, bool maskValues = false);
    void replaceRoot (std::unique_ptr<juce::XmlElement> newRoot);
    void relinkRows();
    void forgetJournalFor (const juce::XmlElement* row);
    bool refuseInBrokenSession (const char* tag);

    SaveTarget findSaveTarget (const juce::StringArray& keyNames) const;
    static juce::String buildRowStatement (const SaveTarget&, bool inserting, const juce::StringArray& keyNames,
                                           const juce::XmlElement& row, const char* tag);
    int saveFlagged (const juce::Identifier& flag, const juce::StringArray& keyNames, const char* tag);
    juce::String buildFlaggedSQL (const juce::Identifier& flag, const juce::StringArray& keyNames,
                                  const char* tag) const;

    st_mysql* connection = nullptr;
    bool resultPending = false;
    std::unique_ptr<juce::XmlElement> root;
    juce::XmlElement* columns = nullptr;
    juce::XmlElement* data = nullptr;
    std::vector<juce::XmlElement*> rowIndex;

    int lastErrorCode = 0;

    SessionState sessionState = SessionState::none;
    bool sessionLocked = false;
    juce::String sessionPurpose;
    std::vector<JournalEntry> journal;
    std::vector<RemovedRow> removedInSection;
    juce::StringArray editedInSection;

    JUCE_DECLARE_NON_COPYABLE (MySQLtoXml)
};

/** MySQLtoXml::escapeString for a text handed over by value, for screens that
    put text values between quotes in their SQL. */
juce::String escapeSQL (juce::String text);

/** "GROUP_CONCAT(" + expression + " SEPARATOR '" + separator + "')"; the
    separator is a constant of the caller. */
juce::String getSqlGroupConcat (const juce::String& expression, const juce::String& separator);
