/*
 * Checks the database upgrade steps from version 14 to 28 against small databases, and that
 * settings written by three steps are in the settings file as soon as the step is done. A test
 * opens an empty TestDatabase, builds the tables it names at the starting version, adds rows that
 * hit the step's different cases, calls the step and reads back rows, columns and the version
 * number. The steps take no database argument, so the database must be open and built before a
 * step is called. Where a test calls several steps, each one works on what the step before it
 * left, which is why their results are asserted and not just expected.
 */
#include "EarlyUpgradeFixture.h"
#include "data/upgrades/UpgradeSettingKeys.h"

#include "data/settings/SettingsStore.h"
#include "data/upgrades/EarlySchemaSteps.h"
#include "data/upgrades/UpgradeSteps.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using EarlyUpgradeFixture::columns;
using EarlyUpgradeFixture::foreignKeys;
using EarlyUpgradeFixture::Rows;
using EarlyUpgradeFixture::rows;
using EarlyUpgradeFixture::version;
using UpgradeFixture::execUnchecked;
using UpgradeFixture::field;

//==============================================================================
TEST (EarlySchemaSteps, from14AddsClosingsAndTheCorrectionClauseText)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (db, 14, {"ddv_klavzule", "zakljucek", "opravilo"});

    ASSERT_TRUE (update_from_14_to_15());

    EXPECT_EQ (field (db, "SELECT besedilo FROM ddv_klavzule WHERE id=4"),
               "DDV smo popravili dne _____________________");
    EXPECT_EQ (rows (db, "SELECT ime,tabela,active FROM opravilo WHERE id=33"),
               (Rows{{"Terjatev/Obveznost", "racun", "1"}}));
    // Only the tables of this list are compared, so a table the step starts to touch must be added
    // here and to the build list above.
    EarlyUpgradeFixture::expectLikeANewDatabase (db, {"zakljucek"}, {"zakljucek"});
    EXPECT_EQ (version (db), "15");
}

TEST (EarlySchemaSteps, from15NormalisesDatesLabelsInvoicesAndClassifiesVarieties)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (
        db, 15,
        {"glavna", "racun", "artikel", "fubprem", "fumessage", "serija", "posoda", "sorta", "drzava", "blagajna"});
    // The rows are chosen in pairs of hit and miss: invoice 2 names premises 0, article 6 links to
    // vessel 99, which is not inserted, and article 7 links to a real vessel but has tip 2 instead
    // of 4.
    execUnchecked (db,
                   {
                       // An older program kept journal dates as texts with colons in the date.
                       "ALTER TABLE glavna MODIFY datum varchar(32)",
                       "INSERT INTO glavna(id,opravilo,datum) VALUES(11,1,'2015:03:01 12:30:05'),"
                       "(12,1,'2015-03-02 10:00:00'),(13,1,'2015:03:04'),(14,1,NULL)",
                       "INSERT INTO fubprem(id,oznakapp) VALUES(2,'PP1')",
                       "INSERT INTO blagajna(id,oznaka) VALUES(3,'B1')",
                       "INSERT INTO racun(id,fubprem,blagajna,zaporedna,datum) VALUES(1,2,3,7,'2016-05-06 07:08:09'),"
                       "(2,0,3,8,NULL)",
                       "INSERT INTO posoda(id,oznaka,tipizacija) VALUES(10,'A',3)",
                       "INSERT INTO artikel(id,ime,tip,link) VALUES(5,'a',4,10),(6,'b',4,99),(7,'c',2,10)",
                       "INSERT INTO sorta(id,sorta,barva) VALUES(10,'r',13369344),(11,'w',16777011),(12,'b',255),"
                       "(13,'c',65535),(14,'d',65536),(15,'e',-16777216)",
                       "UPDATE drzava SET eu=0,ime='x' WHERE id IN (185,92,133,53)",
                   });

    ASSERT_TRUE (update_from_15_to_16());

    // Colons are replaced in the date part only, so 12:30:05 keeps its own. A date without a time
    // stays without one, a date already written with dashes is unchanged and a null stays null.
    EXPECT_EQ (rows (db, "SELECT COALESCE(datum,'NULL') FROM glavna WHERE id>10 ORDER BY id"),
               (Rows{{"2015-03-01 12:30:05"}, {"2015-03-02 10:00:00"}, {"2015-03-04"}, {"NULL"}}));
    EXPECT_EQ (field (db, "SELECT datum FROM racun WHERE id=1"), "2016-05-06 07:08:09");

    // The label joins oznakapp of the premises, oznaka of the blagajna and zaporedna: PP1, B1 and
    // 7 give PP1-B1-7. Invoice 2 has no premises row to take a part from and so gets no label.
    EXPECT_EQ (rows (db, "SELECT id,oznaka FROM racun ORDER BY id"), (Rows{{"1", "PP1-B1-7"}, {"2", "NULL"}}));
    EXPECT_NE (columns (db, "racun").find ("blagajna oznaka dobavnica"), std::string::npos);
    // Article 5 follows its link to vessel 10 and takes over that vessel's tipizacija, 3. The
    // missing vessel 99 and the article of tip 2 both give 0.
    EXPECT_EQ (rows (db, "SELECT id,link2 FROM artikel WHERE id IN (5,6,7) ORDER BY id"),
               (Rows{{"5", "3"}, {"6", "0"}, {"7", "0"}}));
    // Searching backwards from position 0 can only match at the start, so this demands that link2
    // stands directly after link as the fourth column.
    EXPECT_EQ (columns (db, "artikel").rfind ("id ime link link2 ", 0), 0u);
    // The expected tip follows the low 16 bits of barva: 13369344, 65536 and -16777216 are
    // multiples of 65536 and get 0, while 16777011, 255 and 65535 leave a remainder and get 1.
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(tip ORDER BY id) FROM sorta WHERE id>=10"), "0,1,1,1,0,0");
    EXPECT_EQ (columns (db, "sorta"), "id sorta okrajsano barva tip active");
    // All four rows were set to eu=0 and name x beforehand, so what differs now was written by the
    // step: 92 and 185 get only the flag, 53 and 133 only the name. The first name is split into
    // two literals because a hex escape takes in every hex digit after it, and the E would
    // otherwise become part of \x8c.
    EXPECT_EQ (rows (db, "SELECT id,eu,ime FROM drzava WHERE id IN (53,92,133,185) ORDER BY id"),
               (Rows{{"53", "0",
                      "\xc4\x8c"
                      "E\xc5\xa0KA"},
                     {"92", "1", "x"},
                     {"133", "0", "MAKEDONIJA"},
                     {"185", "1", "x"}}));
    EXPECT_EQ (version (db), "16");
}

TEST (EarlySchemaSteps, from16RunsOnlyPostOfficeRowsOfTheStatementFile)
{
    // Covers the forms a line may have: with and without a closing semicolon, with leading spaces,
    // and blank, all with CRLF endings. The first row names no country, yet 185 is expected for
    // it.
    const std::string good = "INSERT INTO posta(stevilka,ime) VALUES('1000','Ljubljana');\r\n"
                             "\r\n"
                             "  INSERT INTO posta(stevilka,ime,drzava) VALUES('8000','Novo mesto',185)\r\n";
    // The third line repeats id 1 and is refused by the server. The two good rows before it must
    // then be gone as well, and the fourth line must not be tried.
    const std::string failsOnThird = "INSERT INTO posta(id,stevilka,ime) VALUES(1,'1000','a')\n"
                                     "INSERT INTO posta(id,stevilka,ime) VALUES(2,'2000','b')\n"
                                     "INSERT INTO posta(id,stevilka,ime) VALUES(1,'3000','c')\n"
                                     "INSERT INTO posta(id,stevilka,ime) VALUES(4,'4000','d')\n";
    const std::string foreign = "INSERT INTO posta(stevilka,ime) VALUES('1000','a')\n"
                                "DELETE FROM drzava\n";

    struct Case
    {
        const char* name;
        // No value stands for a missing file, which fails the step. This differs from an empty
        // string, a file without statements, with which the step succeeds and the version goes up.
        std::optional<std::string> file;
        bool done;
        std::string offices;
    };
    const Case cases[] = {
        {"good", good, true, "1000 Ljubljana 185,8000 Novo mesto 185"},
        {"fails on the third line", failsOnThird, false, ""},
        {"another statement", foreign, false, ""},
        {"no file", std::nullopt, false, ""},
        {"empty file", std::string(), true, ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        EarlyUpgradeFixture::build (db, 16, {"posta", "drzava"});
        // Counted before the step, so that a DELETE from the statement file that got through would
        // show as a difference afterwards.
        const auto countries = field (db, "SELECT COUNT(*) FROM drzava");
        EarlyUpgradeFixture::StatementFile file (c.file);

        // Starts after the fixture has built the tables, so the counts below cover the step's own
        // log lines.
        LogCapture log;
        EXPECT_EQ (update_from_16_to_17(), c.done);

        // GROUP_CONCAT over no rows gives null, which COALESCE turns into the empty text that the
        // failing cases expect.
        EXPECT_EQ (field (db, "SELECT COALESCE(GROUP_CONCAT(CONCAT_WS(' ',stevilka,ime,drzava) ORDER BY stevilka),'') "
                              "FROM posta"),
                   c.offices);
        EXPECT_EQ (field (db, "SELECT COUNT(*) FROM drzava"), countries);
        EXPECT_EQ (version (db), c.done ? "17" : "16");
        EarlyUpgradeFixture::expectLikeANewDatabase (db, {"posta"}, {"posta"});

        // Comparing an optional without a value to a string gives false, so the case with no file
        // passes by these three checks without being dereferenced.
        if (c.file == good)
        {
            EXPECT_TRUE (log.getLines().joinIntoString ("\n").contains ("<update_from_16_to_17> readed:\n"));
        }
        if (c.file == failsOnThird)
        {
            EXPECT_EQ (log.count ("ERROR: something went wrong"), 1);
            EXPECT_FALSE (log.contains ("'4000'"));
        }
        if (c.file == foreign)
        {
            // An empty table alone would not show whether the DELETE was sent and then undone; the
            // log shows that it never went to the server.
            EXPECT_FALSE (log.contains ("<MySQLtoXml::sqlQueryNA> DELETE"));
        }
    }
}

TEST (EarlySchemaSteps, from17To21AddColumnsTheVatRateOfNonRegisteredCompaniesAndKeepTheClosings)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (db, 17, {"analiza", "stranka", "parcela", "ddv", "fubprem", "zakljucek"});
    execUnchecked (db, {"INSERT INTO fubprem(id,oznakapp) VALUES(2,'PP1')",
                        "INSERT INTO zakljucek(id,tip,znesek) VALUES(5,1,12.5)"});

    ASSERT_TRUE (update_from_17_to_18());
    // The search text holds neighbouring columns, so it checks their order as well as their
    // presence.
    EXPECT_TRUE (columns (db, "analiza").find ("active odlocba datumodlocba") != std::string::npos);
    EXPECT_EQ (columns (db, "parcela"), "id ime vinogradnik gerkpid active");
    EXPECT_NE (columns (db, "stranka").find ("kmgmid"), std::string::npos);

    ASSERT_TRUE (update_from_18_to_19());
    EXPECT_EQ (rows (db, "SELECT stopnja,tip,active FROM ddv WHERE opis='Ni DDV zavezanec'"),
               (Rows{{"0.00", "6", "1"}}));

    ASSERT_TRUE (update_from_19_to_20());
    // The row was inserted without a value for active, so the 1 shows that existing premises count
    // as active after the step.
    EXPECT_EQ (field (db, "SELECT active FROM fubprem WHERE id=2"), "1");
    EXPECT_NE (columns (db, "stranka").find ("kmgmid gln"), std::string::npos);

    ASSERT_TRUE (update_from_20_to_21());
    // The row was put in at version 17 and must come through all four steps with its id and
    // amount.
    EXPECT_EQ (rows (db, "SELECT id,znesek FROM zakljucek"), (Rows{{"5", "12.5"}}));
    EarlyUpgradeFixture::expectLikeANewDatabase (db, {"analiza", "fubprem", "zakljucek"}, {"zakljucek"});
    EXPECT_EQ (version (db), "21");
}

TEST (EarlySchemaSteps, from21To25SetCountriesMethodsAndOrderNumbers)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (db, 21, {"drzava", "racun", "nacinplacila"});
    execUnchecked (
        db, {
                "UPDATE drzava SET eu=0,ime='x' WHERE id IN (185,92,133,53,215,74)",
                "INSERT INTO racun(id,tip,dobavnica,narocilnica) VALUES(1,0,'D1',''),(2,10,'N2',''),(3,12,NULL,'')",
            });

    ASSERT_TRUE (update_from_21_to_22());
    // As all six names were x and all flags 0, the x left at 92 and 185 shows that the step sets
    // their flag without touching their name.
    EXPECT_EQ (rows (db, "SELECT id,eu,ime FROM drzava WHERE id IN (53,74,92,133,185,215) ORDER BY id"),
               (Rows{{"53", "0",
                      "\xc4\x8c"
                      "E\xc5\xa0KA"},
                     {"74", "0", "VELIKA BRITANIJA"},
                     {"92", "1", "x"},
                     {"133", "0", "MAKEDONIJA"},
                     {"185", "1", "x"},
                     {"215", "0", "ZDA"}}));

    ASSERT_TRUE (update_from_22_to_23());
    // Inserted after the step and without metoda, to tell the default for new rows (1) from the
    // value given to the three older rows (0).
    db.exec ("INSERT INTO racun(id,tip) VALUES(4,0)");
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(metoda ORDER BY id) FROM racun"), "0,0,0,1");
    EXPECT_NE (columns (db, "racun").find ("sklic metoda kopija"), std::string::npos);

    ASSERT_TRUE (update_from_23_to_24());
    EXPECT_EQ (field (db, "SELECT furs FROM nacinplacila WHERE id=1"), "1");

    ASSERT_TRUE (update_from_24_to_25());
    // Invoice 2, of tip 10, has its N2 moved from dobavnica to narocilnica. Invoice 1, of tip 0,
    // stays as it was, and invoice 3, of tip 12, had nothing to move and ends with null in both.
    // Row 4 is left out, as it only served the check of metoda.
    EXPECT_EQ (rows (db, "SELECT id,COALESCE(dobavnica,'NULL'),narocilnica FROM racun WHERE id<4 ORDER BY id"),
               (Rows{{"1", "D1", ""}, {"2", "NULL", "N2"}, {"3", "NULL", "NULL"}}));
    EXPECT_EQ (version (db), "25");
}

TEST (EarlySchemaSteps, from25TypesTheVesselsThatHoldAVarietyAndPointThemAtTheirTyping)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (db, 25,
                                {"opravilo", "opomin", "opominpostavke", "tipizacija", "posoda", "prenosposode",
                                 "artikel", "pretok", "zaloga", "vino", "sorta", "klet", "ddv"});
    // At this version tipizacija in posoda still holds the id of a variety: 5, 6, 1 and 7 for the
    // four vessels. The step replaces it with the id of a row in the table tipizacija.
    execUnchecked (db, {
                           "INSERT INTO posoda(id,oznaka,tipizacija) VALUES(1,'A',5),(2,'B',6),(3,'C',1),(4,'D',7)",
                           // Until version 35 a movement's id is its journal row.
                           "INSERT INTO pretok(id,posoda,vino,smer,volumen) VALUES(100,1,1,1,50),(120,1,3,1,10),"
                           "(130,1,1,2,5),(140,2,1,1,20),(150,3,1,1,20)",
                           "INSERT INTO vino(id,parcela,sorta,letnik) VALUES(1,1,5,2018),(2,1,5,2016),(3,1,5,2017)",
                           "INSERT INTO zaloga(id,posoda,vino,volumen) VALUES(1,1,1,45),(2,1,2,0),(3,1,3,10)",
                           "INSERT INTO artikel(id,ime,tip,link) VALUES(5,'a',4,1),(6,'b',4,3),(7,'c',2,1)",
                       });

    LogCapture log;
    ASSERT_TRUE (update_from_25_to_26());

    // Vessel 1 takes journal row 120, its latest movement with smer 1; the later 130 has smer 2.
    // Its year 2017 comes from the stock of wine 3, as wine 2 of 2016 has volume 0 and the 2018 of
    // wine 1 is later. Vessel 2 has no stock, so its year is null although its movement names a
    // wine of 2018.
    EXPECT_EQ (rows (db, "SELECT id,glavna,sorta,letnik,posoda FROM tipizacija ORDER BY id"),
               (Rows{{"1", "0", "1", "0", "0"}, {"2", "120", "5", "2017", "1"}, {"3", "140", "6", "NULL", "2"}}));
    // Vessel 3 holds variety 1 and vessel 4 has no movement, so neither gets a typing and their
    // old numbers are cleared. Left in place, 1 and 7 would be read as ids of typings.
    EXPECT_EQ (rows (db, "SELECT id,COALESCE(tipizacija,'NULL') FROM posoda ORDER BY id"),
               (Rows{{"1", "2"}, {"2", "3"}, {"3", "NULL"}, {"4", "NULL"}}));
    // Article 5 gets typing 2 through vessel 1. Article 6 points at vessel 3, which has no typing,
    // and article 7 is not of tip 4, so both get 0.
    EXPECT_EQ (rows (db, "SELECT id,link2 FROM artikel WHERE id IN (5,6,7) ORDER BY id"),
               (Rows{{"5", "2"}, {"6", "0"}, {"7", "0"}}));
    EXPECT_EQ (foreignKeys (db, "posoda")["posoda_ibfk_3"], "tipizacija CASCADE");
    EXPECT_TRUE (log.contains ("po spreminjanju: CREATE TABLE `posoda`"));
    EXPECT_EQ (
        field (db, "SELECT GROUP_CONCAT(CONCAT(id,' ',ime,' ',tabela) ORDER BY id) FROM opravilo WHERE id IN (34,35)"),
        "34 Tipizacija tipizacija,35 Opomin opomin");
    EarlyUpgradeFixture::expectLikeANewDatabase (db, {"opominpostavke", "prenosposode"}, {"opominpostavke"});
    EXPECT_EQ (version (db), "26");
}

TEST (EarlySchemaSteps, from26PointsMovementsAndLinesAtStoredLots)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (
        db, 26, {"stranka", "kosovnica", "pkosovnica", "hramba", "opravilo", "prenos", "postavka", "ddv"});
    execUnchecked (
        db, {
                "INSERT INTO stranka(id,ime,drzava,tipdavka,davcna) VALUES(2,'a',185,7,''),(3,'b',185,7,'SI1'),"
                "(4,'c',185,1,''),(5,'d',185,1,'SI2'),(6,'e',185,0,'SI3'),(7,'f',185,2,NULL)",
                "INSERT INTO hramba(id,skladisce,artikel,stevilo,active) VALUES(10,1,5,4,1)",
                "INSERT INTO prenos(id,glavna,skladisce,artikel,smer,kolicina) VALUES(1,1,1,5,1,3),(2,1,2,5,1,2),"
                "(3,1,2,5,2,1)",
                "INSERT INTO postavka(id,racun,tip,artikel,skladisce,kolicina) VALUES(1,1,2,5,0,1),(2,1,3,6,2,1),"
                "(3,1,1,7,4,1),(4,1,5,8,NULL,1)",
            });

    ASSERT_TRUE (update_from_26_to_27());

    // For tipdavka 7 and 1 the tax number decides: with one the result is 1, with an empty one 0.
    // The values 0 and 2 stay, whether a number is there (partner 6) or not (partner 7).
    EXPECT_EQ (rows (db, "SELECT id,tipdavka FROM stranka WHERE id>1 ORDER BY id"),
               (Rows{{"2", "0"}, {"3", "1"}, {"4", "0"}, {"5", "1"}, {"6", "0"}, {"7", "2"}}));

    // The lot 1/5 is reused; 2/5 and 2/6 are new, empty and inactive.
    EXPECT_EQ (rows (db, "SELECT skladisce,artikel,stevilo,active,kosovnica FROM hramba ORDER BY id"),
               (Rows{{"1", "5", "4", "1", "0"}, {"2", "5", "0", "0", "0"}, {"2", "6", "0", "0", "0"}}));
    // The database assigns the ids of the new lots, so they are looked up by warehouse and article
    // instead of being written into the expected rows.
    const auto lot = [&] (const char* warehouse, const char* article) {
        return field (db,
                      std::string ("SELECT id FROM hramba WHERE skladisce=") + warehouse + " AND artikel=" + article);
    };
    // Movements 2 and 3 have opposite smer but the same warehouse and article, so they must share
    // one lot.
    EXPECT_EQ (rows (db, "SELECT id,hramba FROM prenos ORDER BY id"),
               (Rows{{"1", "10"}, {"2", lot ("2", "5")}, {"3", lot ("2", "5")}}));
    EXPECT_EQ (rows (db, "SELECT id,COALESCE(link,'NULL') FROM postavka ORDER BY id"),
               (Rows{{"1", "10"}, {"2", lot ("2", "6")}, {"3", "4"}, {"4", "NULL"}}));

    EXPECT_EQ (rows (db, "SELECT id,glavna,active FROM kosovnica"), (Rows{{"1", "1", "0"}}));
    EXPECT_EQ (field (db, "SELECT tabela FROM opravilo WHERE id=36"), "kosovnica");
    EarlyUpgradeFixture::expectLikeANewDatabase (db, {"prenos", "postavka", "kosovnica", "pkosovnica", "hramba"},
                                                 {"prenos", "postavka", "pkosovnica"});
    EXPECT_EQ (version (db), "27");

    ASSERT_TRUE (update_from_27_to_28());
    EXPECT_EQ (rows (db, "SELECT stopnja,tip,active FROM ddv WHERE opis='Oprostitve'"), (Rows{{"0.00", "7", "1"}}));
    EXPECT_EQ (version (db), "28");
}

//==============================================================================
// The settings a step keeps in the settings store are in its file once the
// step has stored its number: a program that ends right after the step (before
// the store's delayed save) neither loses them nor runs the step again.
TEST (EarlySchemaSteps, theSettingsAStepWritesAreOnTheDiskWhenItsNumberIsStored)
{
    struct Case
    {
        const char* name;
        int from;
        std::vector<std::string> tables;
        std::function<bool()> step;
        std::vector<SettingKey> settings;
    } const cases[] = {
        {"7 to 8: the company's partner",
         7,
         {"stranka", "drzava", "opravilo", "hramba"},
         update_from_7_to_8,
         {UpgradeSettingKeys::bPodjetje}},
        {"10 to 11: the business register",
         10,
         {"racun", "nacinplacila", "stranka"},
         update_from_10_to_11,
         {UpgradeSettingKeys::ajpesUrl}},
        {"31 to 32: the varieties of unlabelled wine",
         31,
         {"tipizacija", "glavna", "sorta", "kvaliteta", "parcela", "stranka", "drzava"},
         update_from_31_to_32,
         {UpgradeSettingKeys::beloBrezOznakeId, UpgradeSettingKeys::beloBrezOznakeSorta,
          UpgradeSettingKeys::rdeceBrezOznakeId, UpgradeSettingKeys::rdeceBrezOznakeSorta}},
    };
    // Step 7 to 8 makes the company only from a company with a name.
    SettingsStore::current().setValue (UpgradeSettingKeys::bFirma, "Klet");
    // The cases share one settings store but each gets its own database.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestDatabase db (TestDatabase::Contents::empty);
        // The two fixtures divide the versions between them at 28, so a new case needs no choice
        // of its own.
        if (c.from >= 28)
            UpgradeFixture::build (db, c.from, c.tables);
        else
            EarlyUpgradeFixture::build (db, c.from, c.tables);
        auto& store = SettingsStore::current();
        for (const auto& key : c.settings)
            store.removeValue (key);
        // The removal has to reach the file before the step runs; otherwise a key left there by an
        // earlier run could pass for one the step saved.
        ASSERT_TRUE (store.saveIfNeeded());

        ASSERT_TRUE (c.step());
        ASSERT_EQ (version (db), std::to_string (c.from + 1));

        // A second store on the same file sees only what has been written out. Nothing may save
        // the first store between the step and this line, or the check would pass for a step that
        // leaves its settings to the delayed save.
        const SettingsStore onDisk (store.getFile());
        for (const auto& key : c.settings)
        {
            EXPECT_TRUE (onDisk.containsKey (key)) << key;
            EXPECT_EQ (onDisk.getValue (key), store.getValue (key)) << key;
        }
        // The current store outlives the case, so its keys are taken out again before the next
        // one.
        for (const auto& key : c.settings)
            store.removeValue (key);
    }
    SettingsStore::current().removeValue (UpgradeSettingKeys::bFirma);
}
