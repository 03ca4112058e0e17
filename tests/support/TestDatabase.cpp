/*
 * Gives each test its own database on the server described by the file that MOSTREL_TEST_DB_INFO
 * names. The constructor creates the database, opens a client connection to it, points the current
 * settings store at it and then, if asked, has the program's schema code fill it; the destructor
 * closes the connection and drops the database. Creating and dropping go through short-lived
 * connections that throw on error, while exec() and rows() use the object's own connection and
 * report errors as test failures. The settings store must be in place before an object is made.
 */
#include "TestDatabase.h"
#include "data/settings/DataSettingKeys.h"

#include <iostream>
#include "data/schema/DatabaseSchema.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <mysql.h>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace
{
    TestDatabase::Server readServer()
    {
        const char* infoPath = std::getenv ("MOSTREL_TEST_DB_INFO");
        if (infoPath == nullptr)
            throw std::runtime_error ("MOSTREL_TEST_DB_INFO is not set: run database tests through ctest");

        std::ifstream in (infoPath);
        if (!in)
            throw std::runtime_error (std::string ("cannot read ") + infoPath
                                      + ": the private test server is not running");

        TestDatabase::Server s;
        std::string line;
        while (std::getline (in, line))
        {
            const auto eq = line.find ('=');
            if (eq == std::string::npos)
                continue;
            // Split at the first equals sign, so a value may hold more of them: password=a=b gives
            // the value a=b. Lines without one, and keys not listed below, are passed over.
            const auto key = line.substr (0, eq), value = line.substr (eq + 1);
            if (key == "host")
                s.host = value;
            else if (key == "port")
                s.port = (unsigned int) std::stoul (value);
            else if (key == "user")
                s.user = value;
            else if (key == "password")
                s.password = value;
            else if (key == "socket")
                s.socket = value;
        }
        return s;
    }

    struct CloseConnection
    {
        void operator() (MYSQL* m) const { mysql_close (m); }
    };

    // Closed however the statements on it end: a statement that throws must not
    // leave its connection open (the sanitizer build counts it as a leak).
    using Connection = std::unique_ptr<MYSQL, CloseConnection>;

    // An empty database name selects none, which creating and dropping a database need. The
    // character set has to be chosen between mysql_init and mysql_real_connect to apply to the
    // connection.
    Connection connect (const std::string& database)
    {
        const auto& s = TestDatabase::server();
        Connection m (mysql_init (nullptr));
        mysql_options (m.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (mysql_real_connect (m.get(), s.host.c_str(), s.user.c_str(), s.password.c_str(),
                                database.empty() ? nullptr : database.c_str(), s.port, nullptr, 0)
            == nullptr)
            throw std::runtime_error ("test server connection failed: " + std::string (mysql_error (m.get())));
        return m;
    }

    // Leaves any result set unread: after a query the caller must fetch it before the next
    // statement on this connection.
    void run (const Connection& m, const std::string& sql)
    {
        if (mysql_query (m.get(), sql.c_str()) != 0)
            throw std::runtime_error ("test server statement failed: " + std::string (mysql_error (m.get())) + " in "
                                      + sql);
    }
} // namespace

const TestDatabase::Server& TestDatabase::server()
{
    // Read once, at the first call. If reading throws, the static stays unset and the next call
    // tries again.
    static const Server s = readServer();
    return s;
}

bool TestDatabase::serverFoldsNames()
{
    static const bool folds = []
    {
        const auto m = connect ({});
        run (m, "SELECT @@lower_case_table_names");
        MYSQL_RES* r = mysql_store_result (m.get());
        MYSQL_ROW row = r != nullptr ? mysql_fetch_row (r) : nullptr;
        // The row points into the result, so the answer is worked out before the result is freed.
        // Any value but 0 counts as folding.
        const bool result = row != nullptr && row[0] != nullptr && std::string (row[0]) != "0";
        if (r != nullptr)
            mysql_free_result (r);
        return result;
    }();
    return folds;
}

std::string TestDatabase::storedName (std::string name)
{
    if (serverFoldsNames())
        for (auto& c : name)
            c = (char) std::tolower ((unsigned char) c);
    return name;
}

std::string TestDatabase::createDatabase (const std::string& prefix)
{
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, the counter the databases
    // within one of them: prefix t in process 4711 gives t_4711_1, then t_4711_2.
    std::string name = prefix + "_" + std::to_string (::getpid()) + "_" + std::to_string (++counter);
    // Where the server folds names, every test's database is configured with a
    // capital, as a workstation's may be, and the server keeps it in lower case.
    if (serverFoldsNames() && !name.empty())
        name[0] = (char) std::toupper ((unsigned char) name[0]);
    const auto m = connect ({});
    // Process ids come round again, so a database left by an earlier run may still have this name.
    run (m, "DROP DATABASE IF EXISTS `" + name + "`");
    run (m, "CREATE DATABASE `" + name + "` DEFAULT CHARACTER SET utf8");
    return name;
}

void TestDatabase::dropDatabase (const std::string& name)
{
    run (connect ({}), "DROP DATABASE IF EXISTS `" + name + "`");
}

TestDatabase::TestDatabase (Contents contents)
{
    name = createDatabase ("t");
    // The raw member takes over ownership from the smart pointer; the destructor closes it.
    connection = connect (name).release();
    // Must come before the schema is created, because the data layer finds its database through
    // these settings.
    pointSettingsHere();
    if (contents == Contents::schema)
    {
        SQLtoXml creator;
        if (!DatabaseSchema::createIn (creator))
            throw std::runtime_error ("the new-database schema could not be created in " + name + ": "
                                      + creator.getLastError().toStdString());
    }
}

TestDatabase::~TestDatabase()
{
    if (connection != nullptr)
        mysql_close (connection);
    try
    {
        // Uses a connection of its own, the object's being closed already. It may throw, and an
        // exception leaving a destructor would end the program, hence the catch.
        dropDatabase (name);
    }
    catch (const std::exception& e)
    {
        // A database left behind costs nothing on the private server, but say why.
        std::cerr << "the test database " << name << " was not dropped: " << e.what() << "\n";
    }
}

void TestDatabase::pointSettingsHere() const
{
    auto& settings = SettingsStore::current();
    const auto& s = server();
    settings.setValue (DataSettingKeys::dbhost, juce::String (s.host));
    settings.setValue (DataSettingKeys::dbport, juce::String ((int) s.port));
    settings.setValue (DataSettingKeys::dbname, juce::String (name));
    settings.setValue (DataSettingKeys::dbuser, juce::String (s.user));
    settings.setValue (DataSettingKeys::dbpassword, juce::String (s.password));
}

bool TestDatabase::exec (const std::string& sql, bool mayFail)
{
    if (mysql_query (connection, sql.c_str()) != 0)
    {
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller still gets
        // false and goes on.
        if (!mayFail)
            ADD_FAILURE() << "statement failed: " << mysql_error (connection) << "\n  " << sql;
        return false;
    }
    // A result left unread would make the next statement on this connection fail as out of sync.
    if (MYSQL_RES* r = mysql_store_result (connection))
        mysql_free_result (r);
    return true;
}

std::vector<std::vector<std::optional<std::string>>> TestDatabase::rows (const std::string& sql)
{
    std::vector<std::vector<std::optional<std::string>>> result;
    if (mysql_query (connection, sql.c_str()) != 0)
    {
        ADD_FAILURE() << "query failed: " << mysql_error (connection) << "\n  " << sql;
        return result;
    }
    MYSQL_RES* r = mysql_store_result (connection);
    // A statement that yields no result set, such as an UPDATE, gives an empty list and no
    // failure.
    if (r == nullptr)
        return result;
    const unsigned int n = mysql_num_fields (r);
    while (MYSQL_ROW row = mysql_fetch_row (r))
    {
        // The lengths belong to the row just fetched and must be asked for again with each one.
        // They keep values with zero bytes whole, and a null pointer tells NULL from an empty
        // string.
        const unsigned long* lengths = mysql_fetch_lengths (r);
        std::vector<std::optional<std::string>> values;
        for (unsigned int i = 0; i < n; ++i)
            values.push_back (row[i] == nullptr ? std::nullopt
                                                : std::optional<std::string> (std::string (row[i], lengths[i])));
        result.push_back (std::move (values));
    }
    mysql_free_result (r);
    return result;
}

bool TestDatabase::takesWriteLocks (const std::vector<std::string>& tables)
{
    std::string statement = "LOCK TABLES ";
    // For klet and posoda this builds LOCK TABLES klet WRITE, posoda WRITE.
    for (size_t i = 0; i < tables.size(); ++i)
        statement += (i > 0 ? ", " : "") + tables[i] + " WRITE";

    // Without the short timeouts a lock held elsewhere would block the test for the server's usual
    // wait. They are set back below, as the connection goes on being used.
    exec ("SET SESSION lock_wait_timeout=1, innodb_lock_wait_timeout=1");
    const bool locked = exec (statement, true);
    // The error text has to be read before the next statement replaces it.
    if (!locked)
        std::cerr << "no lock within a second: " << mysql_error (connection) << "\n";
    exec ("UNLOCK TABLES");
    exec ("SET SESSION lock_wait_timeout=DEFAULT, innodb_lock_wait_timeout=DEFAULT");
    return locked;
}

std::string TestDatabase::value (const std::string& sql)
{
    auto r = rows (sql);
    // No row, a NULL and a failed query all come back as an empty string; use rows() to tell them
    // apart.
    if (r.empty() || r[0].empty() || !r[0][0])
        return {};
    return *r[0][0];
}

std::string TestDatabase::text (const std::string& sql)
{
    std::string joined;
    for (auto& row : rows (sql))
    {
        if (!joined.empty())
            joined += " ";
        // Two rows (1, NULL) and (2, a) become "1:NULL 2:a".
        for (size_t i = 0; i < row.size(); ++i)
            joined += (i > 0 ? ":" : "") + row[i].value_or ("NULL");
    }
    return joined;
}

int TestDatabase::count (const std::string& table)
{
    // After a failed query value() is empty and std::stoi throws.
    return std::stoi (value ("SELECT COUNT(*) FROM " + table));
}

void TestDatabase::refuse (const std::string& table, const std::string& event)
{
    // The trigger fires per row, so a statement that touches no row still succeeds. Its name comes
    // from table and event, as in refuse_klet_INSERT, so a second call for the same pair fails. It
    // stays until dropped, at the latest with the database.
    exec ("CREATE TRIGGER refuse_" + table + "_" + event + " BEFORE " + event + " ON " + table
          + " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'");
}

bool TestDatabase::waitForLockWaiter (int timeoutMs)
{
    const auto query = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB='" + name
                       + "' AND STATE LIKE 'Waiting for table%'";
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        // Looked at before the clock, so even a timeout of 0 checks once.
        if (value (query) != "0")
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        // Pauses between looks so that the wait does not flood the server with queries.
        juce::Thread::sleep (10);
    }
}
