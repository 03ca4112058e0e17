#pragma once

#include <juce_core/juce_core.h>
#include <optional>
#include <string>
#include <vector>

struct st_mysql;

/**
    A fresh database on the test run's private MariaDB server, dropped at the
    end. Making one also points the program-wide settings (`dbhost`, `dbport`,
    `dbname`, `dbuser`, `dbpassword`) at it, so the data layer connects there.

    It talks to the server through its own plain client connection, so tests
    can check what our data layer wrote without trusting it.
*/
class TestDatabase
{
public:
    /** Connection facts of the private server (from MOSTREL_TEST_DB_INFO). */
    struct Server
    {
        std::string host, user, password, socket;
        unsigned int port = 0;
    };

    enum class Contents
    {
        empty,
        schema
    };

    explicit TestDatabase (Contents contents = Contents::schema);
    ~TestDatabase();

    const std::string& getName() const noexcept { return name; }

    /** Runs a statement on the test's own connection; fails the test on error
        unless allowed to fail, then returns false. */
    bool exec (const std::string& sql, bool mayFail = false);

    /** The rows of a query; NULL fields come back as std::nullopt. */
    std::vector<std::vector<std::optional<std::string>>> rows (const std::string& sql);

    /** The first field of the first row, or an empty string. */
    std::string value (const std::string& sql);

    /** The rows of a query as one short text: fields joined by ":" (NULL as
        "NULL"), rows by " ". */
    std::string text (const std::string& sql);

    /** The number of rows of a table. */
    int count (const std::string& table);

    /** Makes the server refuse every statement of the event (INSERT, UPDATE or
        DELETE) on the table, as a fault of the server itself would. */
    void refuse (const std::string& table, const std::string& event);

    /** Whether this connection, another than the program's, takes WRITE locks
        on the tables (and gives them back) within a lock wait of one second:
        false while the program holds any of them. */
    bool takesWriteLocks (const std::vector<std::string>& tables);

    /** Waits until a session of this database waits for a table lock, as another
        workstation's statement does behind locks the test holds; false when none
        did within the time. Sessions of other tests' databases do not count. */
    bool waitForLockWaiter (int timeoutMs = 30000);

    /** Writes the settings that make the data layer connect to this database. */
    void pointSettingsHere() const;

    /** Another fresh database on the same server (for copies and restores),
        named after the prefix. */
    static std::string createDatabase (const std::string& prefix);
    static void dropDatabase (const std::string& name);

    static const Server& server();

    /** Whether the server folds database and table names to lower case
        (lower_case_table_names). There the names of the test databases begin
        with a capital. */
    static bool serverFoldsNames();

    /** A database name as the server keeps and compares it: in lower case
        where it folds names. */
    static std::string storedName (std::string name);

private:
    std::string name;
    st_mysql* connection = nullptr;
};
