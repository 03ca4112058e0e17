#pragma once

#include "data/schema/DatabaseSchema.h"
#include "data/session/MySQLtoXml.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"

#include "BenchServer.h"

#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <string>

/**
    Where a database benchmark runs: a settings store of its own (a bench never
    touches the user's settings) that points the program at the test server of
    MOSTREL_TEST_DB_INFO and at a database made anew for the bench, the
    program's schema in it unless asked otherwise, and a bare client
    connection to the same database for the reference side. What cannot be
    set up ends the program with status 2 after a line on stderr. The
    destructor drops the database and removes the settings.

    Made after the JUCE initialiser, which the settings store needs. Header
    only: each benchmark is one program.
*/
class BenchDatabase
{
public:
    explicit BenchDatabase (const char* databaseName, bool withSchema = true) : name (databaseName)
    {
        auto info = readBenchServerInfo();
        if (info.empty())
            stop ("set MOSTREL_TEST_DB_INFO to the server.info of a test server (see the top of the bench's file)");

        settingsFolder = juce::File::createTempFile ("bench-settings");
        settingsFolder.createDirectory();
        SettingsStore::install (std::make_unique<SettingsStore> (settingsFolder.getChildFile ("Mostrel.settings")));
        auto& settings = SettingsStore::current();
        settings.setValue (DataSettingKeys::dbhost, juce::String (info["host"]));
        settings.setValue (DataSettingKeys::dbport, juce::String (info["port"]));
        settings.setValue (DataSettingKeys::dbuser, juce::String (info["user"]));
        settings.setValue (DataSettingKeys::dbpassword, juce::String (info["password"]));
        settings.setValue (DataSettingKeys::dbname, juce::String (name));

        MySQLtoXml::libraryInit();
        bare = mysql_init (nullptr);
        mysql_options (bare, MYSQL_SET_CHARSET_NAME, "utf8");
        if (mysql_real_connect (bare, info["host"].c_str(), info["user"].c_str(), info["password"].c_str(), nullptr,
                                (unsigned int) std::stoul (info["port"]), nullptr, 0)
            == nullptr)
            stop (std::string ("cannot connect: ") + mysql_error (bare));

        makeAnew (withSchema);
    }

    ~BenchDatabase()
    {
        // MOSTREL_BENCH_KEEP leaves the database behind, to look at its plans by hand.
        if (std::getenv ("MOSTREL_BENCH_KEEP") == nullptr
            && mysql_query (bare, ("DROP DATABASE IF EXISTS " + name).c_str()) != 0)
            std::fprintf (stderr, "%s\n", mysql_error (bare));
        mysql_close (bare);
        SettingsStore::install (nullptr);
        settingsFolder.deleteRecursively();
    }

    /** Drops the bench's database and makes it again, empty or with the schema. */
    void makeAnew (bool withSchema = true) const
    {
        run ("DROP DATABASE IF EXISTS " + name);
        run ("CREATE DATABASE " + name + " DEFAULT CHARACTER SET utf8");
        run ("USE " + name);
        if (!withSchema)
            return;
        SQLtoXml creator;
        if (!DatabaseSchema::createIn (creator))
            stop ("the schema could not be created: " + creator.getLastError().toStdString());
    }

    /** Runs a statement on the bare connection, its result read and dropped;
        a refused statement ends the program. */
    void run (const std::string& sql) const
    {
        if (mysql_query (bare, sql.c_str()) != 0)
            stop (std::string (mysql_error (bare)) + "\n  " + sql);
        if (MYSQL_RES* result = mysql_store_result (bare))
            mysql_free_result (result);
    }

    /** The bench's own temporary folder, where its settings live; removed
        with them. */
    const juce::File& getFolder() const noexcept { return settingsFolder; }

    MYSQL* bare = nullptr;

private:
    [[noreturn]] static void stop (const std::string& why)
    {
        std::fprintf (stderr, "%s\n", why.c_str());
        std::exit (2);
    }

    std::string name;
    juce::File settingsFolder;
};
