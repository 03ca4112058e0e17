#pragma once

#include "UpgradeFixture.h"

#include <set>

/**
    Databases of the oldest forms, for the steps from version 2 to version 28.

    From version 7 on a fixture is a new database taken back step by step, as
    UpgradeFixture does from 28 on (it starts from UpgradeFixture's version 28).
    Below version 7 no step joins the forms (none leads from 6 to 7), so the
    tables of versions 2 to 6 are written out as those programs left them.
*/
namespace EarlyUpgradeFixture
{
    /** The named tables (empty: all) as a database at that version (7 to 28)
        has them; table settings records the version. */
    void build (TestDatabase& db, int version, const std::vector<std::string>& tables = {});

    /** The named tables of a database at version 2 (`vinogradnik`, `stranka`,
        `parcela`, `nacinplacila`, `racun`, `blagajna`, `ddv`, `ddv_klavzule`,
        `posoda`, `klet`, `sorta`, `opravilo`, `glavna`, `vino`, `enota`,
        `settings`); the steps before 6 add only what the later ones need.
        Records the version given. */
    void buildOld (TestDatabase& db, int version, const std::vector<std::string>& tables);

    //==============================================================================
    using Rows = std::vector<std::vector<std::string>>;

    /** The rows of a query, NULL written as "NULL". */
    Rows rows (TestDatabase& db, const std::string& sql);

    /** The column names of a table in their order, joined by blanks. */
    std::string columns (TestDatabase& db, const std::string& table);

    /** The foreign keys of a table: name -> referenced table and update rule. */
    std::map<std::string, std::string> foreignKeys (TestDatabase& db, const std::string& table);

    /** The stored schema version. */
    std::string version (TestDatabase& db);

    /** Expects the columns of `columnTables` and the foreign keys of `keyTables`
        to be as a new database has them (apart from the named columns, written
        "table.column"), and points the settings back at `db`. */
    void expectLikeANewDatabase (TestDatabase& db, const std::vector<std::string>& columnTables,
                                 const std::vector<std::string>& keyTables,
                                 const std::set<std::string>& otherColumns = {});

    //==============================================================================
    /** Points the settings `resourcespath` and `folder_nw` at a folder of its
        own for its lifetime, holding a file update17.dat with these lines (no
        file for std::nullopt). */
    class StatementFile
    {
    public:
        explicit StatementFile (const std::optional<std::string>& contents);
        ~StatementFile();

    private:
        juce::TemporaryFile folder;
        juce::String oldPath, oldSeparator;
    };
} // namespace EarlyUpgradeFixture
