#pragma once

#include <juce_core/juce_core.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

/**
    Decides, statement by statement, what of a dump file a restore may send to
    its scratch database, and gives the text to send. What passes is a closed
    list of the shapes a dump writes: the session SETs of its header, DROP
    TABLE [IF EXISTS] name, CREATE TABLE name with the column types, attributes,
    keys and table options of a list, LOCK TABLES name WRITE, UNLOCK TABLES,
    ALTER TABLE name DISABLE|ENABLE KEYS, INSERT INTO name VALUES of literals, and the CREATE DATABASE and USE of the
   one database it was written from (skipped). Every name is a plain one (isPlainName). Anything else is refused, so
   that where this reading of a statement differs from the server's the file can only be refused, never reach beyond the
   scratch database.

    The statement is split into tokens as the server splits it on the
    restore's connection: character set utf8mb4 (whose multi-byte letters
    never hold an ASCII byte, so no letter can swallow a backslash or a quote)
    and the SQL mode the restore sets. Neither may change: a SET of the
    character set or the SQL mode is never sent, skipped when it names what
    the restore uses anyway (UTF-8, a saved value of the dump's own) and
    refused otherwise. The code in a version comment counts when the server
    would run it (by the server's version given), and the text sent has every
    comment taken out, so what the server runs is the code read here.

    One check per file: it remembers the database that the file's first
    CREATE DATABASE or USE names, whether the file's LOCK TABLES is in force,
    and the tables the file creates and its foreign keys refer to.
    Used on one thread.
*/
class DumpStatementCheck
{
public:
    enum class Verdict
    {
        send,  ///< a statement of the dump's data, for the scratch database
        skip,  ///< the dump's own CREATE DATABASE, USE or a setting the restore makes itself
        refuse ///< not a statement a dump holds
    };

    enum class Refusal
    {
        none,
        notADumpStatement, ///< a statement or a value a dump does not hold
        characterSet,      ///< a character set other than UTF-8 for the connection
        ignoresErrors      ///< an INSERT IGNORE, which stores a value a column cannot hold changed
    };

    /** For a server of the given version (major × 10000 + minor × 100 + patch,
        as the client library reports it), which decides what the server runs of
        a version comment. */
    explicit DumpStatementCheck (unsigned long serverVersion = 100500);

    /** Compares the file's database names without regard to case, as a
        server that folds names (lower_case_table_names) does. */
    void setNamesFold (bool fold) noexcept { namesFold = fold; }

    /** The verdict on one whole statement, ending in its ";", which begins at
        the line given (of the file, for getLineOfKeyOutside()). */
    Verdict check (std::string_view statement, int line = 0);

    /** After a verdict of send: the statement as it goes to the server, its
        comments each replaced by a blank and its ";" left off. It points into
        the statement checked or into this object, valid until the next check. */
    std::string_view getText() const noexcept { return text; }

    /** The rows of an INSERT of literals, decoded as the server decodes its
        literals, to be sent as the parameters of one prepared statement: the
        server then reads no row as SQL at all. */
    struct Rows
    {
        std::string statement;     ///< the INSERT with a "?" for each value of a row
        size_t columns = 0;        ///< values in each row
        size_t count = 0;          ///< rows
        std::string bytes;         ///< the text of every value, one after another
        std::vector<size_t> ends;  ///< per value, row by row: where its text ends in bytes
        std::vector<char> nulls;   ///< per value, row by row: whether it is NULL
        std::vector<char> numeric; ///< per column: whether its values are numbers, sent as decimals
    };

    /** After a verdict of send for an INSERT: its rows as parameters, when
        every row has as many values and each is a text, a plain number (as
        dumps write them) or NULL, and no column holds both texts and numbers.
        A number goes as a decimal value, not as a text, so that every column
        stores it as it stores the number's literal. Another literal keeps the
        statement as text, which the server then reads itself. False, with
        rows unchanged in meaning, otherwise. */
    bool getRows (Rows& rows) const;

    /** After a verdict of skip: whether it was a SET of what the restore
        sets itself (the character set, the SQL mode), rather than the dump's
        own CREATE DATABASE or USE or a statement of comments only. */
    bool skippedASetting() const noexcept { return settingSkipped; }

    /** After a refusal: of which kind. */
    Refusal getRefusal() const noexcept { return refusal; }

    /** Where the statement's first word begins, in bytes from its start (0
        when it holds none): the line a message names. */
    size_t getStartOffset() const noexcept { return startOffset; }

    /** Whether the statements checked so far leave tables locked (a LOCK
        TABLES without its UNLOCK TABLES): a file that ends so was cut short. */
    bool holdsTableLock() const noexcept { return locked; }

    /** After the whole file: the line of the first CREATE TABLE whose foreign
        key refers to a table that no CREATE TABLE of the file made (0 when
        there is none). Such a key would point outside the restored tables. */
    int getLineOfKeyOutside() const;

    /** The tables the CREATE TABLE statements checked so far make. */
    const std::set<std::string>& getCreatedTables() const noexcept { return created; }

    /** A name of letters, digits, "_" and "$" (ASCII), not digits only, of at
        most 64 bytes: the only table, column and database names a restore
        takes, from the file and from the server's catalogue. */
    static bool isPlainName (std::string_view name);

    /** Whether the bytes are UTF-8 as the server takes it for utf8mb4: no
        overlong forms, no surrogates, nothing past U+10FFFF. */
    static bool isUtf8 (std::string_view bytes);

    /** The database the file was written from, once a statement named it. */
    const juce::String& getDumpDatabase() const noexcept { return dumpDatabase; }

    /** One token of a statement, its bytes at [start, start + length). */
    struct Token
    {
        enum class Kind : unsigned char
        {
            word,     // a keyword or a plain name
            quoted,   // a `name`
            text,     // a 'string' or "string"
            number,   // 12, 1.5, 1e-7, .5
            hex,      // 0x2E, X'2E'
            bits,     // 0b101, B'101'
            variable, // @name, @@name, @@session.name
            symbol
        };

        Kind kind;
        size_t start, length;
    };

private:
    Verdict refuse (Refusal why);
    Verdict checkTokens();
    Verdict checkSet();
    bool isInsertOfLiterals() const;
    size_t valuesAt() const;
    bool isCreateTableOfKnownShape();

    unsigned long serverVersion;
    std::string_view statement, text;
    std::string normalised;
    std::vector<Token> tokens;
    size_t startOffset = 0;
    Refusal refusal = Refusal::none;
    bool locked = false, settingSkipped = false, namesFold = false;
    juce::String dumpDatabase;
    int line = 0;
    std::set<std::string> created;
    std::vector<std::pair<std::string, int>> references;
};
