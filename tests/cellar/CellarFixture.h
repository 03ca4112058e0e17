#pragma once

#include "cellar/Glavna.h"
#include "cellar/CellarSettingKeys.h"
#include "cellar/ItemTransfer.h"
#include "cellar/WineTransfer.h"
#include "data/session/LockedSection.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestCellar.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

/**
    A fresh database with one cellar, warehouses 1 to 3 and helpers that add
    vessels, wines, journal rows, articles and stored lots through the test's
    own connection, and read the stock tables back as short texts.
*/
class CellarTest : public ::testing::Test
{
protected:
    CellarTest()
    {
        // No user chosen, as on a new installation.
        SettingsStore::current().removeValue (PartnerSettingKeys::uporabnikId);
        SettingsStore::current().removeValue (CellarSettingKeys::uporabnik);
        TestCellar (db, "Klet").id (1).insert();
        db.exec ("INSERT INTO skladisce (id, ime) VALUES (1, 'Glavno'), (2, 'Trgovina'), (3, 'Zunanje')");
    }

    /** The lock lists of a cellar posting that also moves articles, exactly as
        the movements and the journal give them. */
    static TableLocks postingLocks()
    {
        TableLocks tables;
        WineTransfer::addLockTables (tables);
        ItemTransfer::addLockTables (tables);
        Glavna::addLockTables (tables);
        return tables;
    }

    /** Runs a step as a posting does, inside a locked section built from those
        lists, and returns its result; the section must end well. */
    template <typename Step> static bool locked (SQLtoXml& data, Step&& step)
    {
        LockedSection section (data, postingLocks());
        EXPECT_TRUE (section.isLocked());
        const bool result = step();
        EXPECT_TRUE (section.commit()) << "a step left its locked section broken";
        return result;
    }

    int lastId() { return std::stoi (db.value ("SELECT LAST_INSERT_ID()")); }

    int addVessel (const std::string& label)
    {
        return TestCellar::Vessel (db, label).klet (1).volumen (1000).tipizacija (1).insert();
    }

    int addWine() { return TestCellar::Wine (db).parcela (1).sorta (1).letnik (2024).insert(); }

    int addJournal (const std::string& datum)
    {
        return TestRow (db, "glavna")
            .set ("opravilo", 1)
            .set ("datum", datum)
            .sql ("dt", "NOW()")
            .set ("opomba", "test")
            .insert();
    }

    void setStock (int posoda, int vino, const std::string& volumen)
    {
        db.exec ("DELETE FROM zaloga WHERE posoda=" + std::to_string (posoda) + " AND vino=" + std::to_string (vino));
        TestCellar::stock (db, posoda, vino, volumen);
    }

    /** The vessel's volume of the wine as the server writes it, "none" without a row. */
    std::string stock (int posoda, int vino)
    {
        auto r = db.rows ("SELECT volumen FROM zaloga WHERE posoda=" + std::to_string (posoda)
                          + " AND vino=" + std::to_string (vino));
        return r.empty() ? "none" : r.size() > 1 ? "several" : r[0][0].value_or ("NULL");
    }

    int addArticle (int tip, int active)
    {
        return TestRow (db, "artikel").set ("ime", "Rebula").set ("tip", tip).set ("active", active).insert();
    }

    int addLot (int skladisce, int artikel, int stevilo, int kosovnica = 0, int x = 0, int y = 0, int active = 1)
    {
        return TestRow (db, "hramba")
            .set ("skladisce", skladisce)
            .set ("artikel", artikel)
            .set ("kosovnica", kosovnica)
            .set ("stevilo", stevilo)
            .set ("pozx", x)
            .set ("pozy", y)
            .set ("active", active)
            .insert();
    }

    /** The rows of a query, fields joined by ":" and rows by " ". */
    std::string text (const std::string& sql) { return db.text (sql); }

    /** Every row of the tables, to compare a database before and after. */
    std::string snapshot (std::initializer_list<const char*> tables)
    {
        std::string all;
        for (auto* table : tables)
            all += std::string (table) + "[" + text (std::string ("SELECT * FROM ") + table + " ORDER BY id") + "] ";
        return all;
    }

    std::string stockTables()
    {
        return snapshot ({"glavna", "host", "zaloga", "pretok", "hramba", "prenos", "artikel"});
    }

    /** Makes the server refuse a statement on the table (when the condition on
        NEW holds), as a fault of the server itself. */
    void refuse (const std::string& table, const std::string& event, const std::string& condition = "1")
    {
        db.exec ("CREATE TRIGGER refuse_" + table + " BEFORE " + event + " ON " + table + " FOR EACH ROW BEGIN IF "
                 + condition + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'; END IF; END");
    }

    void allow (const std::string& table) { db.exec ("DROP TRIGGER IF EXISTS refuse_" + table); }

    TestDatabase db;
};
