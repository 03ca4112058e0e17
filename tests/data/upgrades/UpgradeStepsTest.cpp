/*
 * Runs the schema steps from version 28 to 41, one at a time, on a real test database and checks
 * what each does to stored rows, columns and keys. A test builds the tables as the starting
 * version had them, adds rows with foreign-key checks off, calls the step, then reads the result
 * back by SQL, including the version recorded in settings. Some tests have a step refused and
 * check that the old state stayed; later ones compare the result with a database built at the next
 * version and run the step twice. SettingsStore::current() is shared between tests, so what one
 * leaves there can reach another.
 */
#include "UpgradeFixture.h"

#include "data/settings/SettingsStore.h"
#include "data/upgrades/UpgradeStep.h"
#include "data/upgrades/UpgradeSteps.h"

#include "data/upgrades/UpgradeSettingKeys.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using UpgradeFixture::execUnchecked;
using UpgradeFixture::field;
using UpgradeFixture::version;

namespace
{
    using Rows = std::vector<std::vector<std::string>>;

    /** The rows of a query, NULL written as "NULL". */
    Rows rowsOf (TestDatabase& db, const std::string& sql)
    {
        // Values come back as text, so numbers are compared in the form the server prints them. A
        // stored text "NULL" would look the same as a real NULL.
        Rows result;
        for (const auto& r : db.rows (sql))
        {
            std::vector<std::string> row;
            for (const auto& v : r)
                row.push_back (v ? *v : "NULL");
            result.push_back (row);
        }
        return result;
    }

    // Gives the column names in table order with a blank between them, so one comparison covers
    // added, dropped and moved columns.
    std::string columnsOf (TestDatabase& db, const std::string& table)
    {
        std::string names;
        for (const auto& r :
             db.rows ("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                      "AND TABLE_NAME='"
                      + table + "' ORDER BY ORDINAL_POSITION"))
            names += (names.empty() ? "" : " ") + *r[0];
        return names;
    }

    /** The foreign keys of a table: name -> referenced table and update rule. */
    std::map<std::string, std::string> foreignKeysOf (TestDatabase& db, const std::string& table)
    {
        // Only the update rule is kept; a changed delete rule would not show. A test that asks by
        // [] for an absent key gets an empty text, and its comparison fails.
        std::map<std::string, std::string> keys;
        for (const auto& r : db.rows ("SELECT CONSTRAINT_NAME,REFERENCED_TABLE_NAME,UPDATE_RULE FROM "
                                      "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA=DATABASE() "
                                      "AND TABLE_NAME='"
                                      + table + "'"))
            keys[*r[0]] = *r[1] + " " + *r[2];
        return keys;
    }
} // namespace

//==============================================================================
TEST (UpgradeSteps, from28MovesTheAccountsOutOfThePartners)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 28, {"drzava", "stranka", "racun", "parcela"});
    // Each partner is one case: 2 has its IBAN again in the list of all, 3 only the list with a
    // trailing "*", 4 the same IBAN as 2, 5 no account, and 6 blanks around both IBAN and SWIFT
    // code.
    execUnchecked (db, {
                           "INSERT INTO stranka(id,ime,drzava,IBAN,allIBAN,swift) VALUES"
                           "(2,'A',185,'SI11A','SI11A*SI22B','LJBASI2X'),"
                           "(3,'B',185,'','SI33C*',''),"
                           "(4,'C',185,'SI11A',NULL,'LJBASI2X'),"
                           "(5,'D',185,NULL,NULL,NULL),"
                           "(6,'E',185,' SI44D ',NULL,' ABCDSI2X')",
                           "INSERT INTO parcela(id,ime,vinogradnik,active) VALUES(1,'Breg',2,1)",
                       });

    ASSERT_TRUE (update_from_28_to_29());

    // The ids of the new banks are not fixed, so the query asks only whether a row is bank 1 and
    // sorts that one first. LJBASI2X stands at two partners but makes one bank.
    EXPECT_EQ (rowsOf (db, "SELECT id=1,stranka,swift,active FROM banka ORDER BY id>1,swift"),
               (Rows{{"1", "1", "12345678", "0"}, {"0", "1", "ABCDSI2X", "1"}, {"0", "1", "LJBASI2X", "1"}}));

    // Accounts by partner: a repeated text once, an empty piece after a trailing
    // "*" kept, an empty SWIFT code at bank 1.
    EXPECT_EQ (rowsOf (db, "SELECT i.stranka,i.iban,b.swift FROM iban AS i JOIN banka AS b ON b.id=i.banka "
                           "WHERE i.id>1 ORDER BY i.stranka,i.iban"),
               (Rows{{"2", "SI11A", "LJBASI2X"},
                     {"2", "SI22B", "LJBASI2X"},
                     {"3", "", "12345678"},
                     {"3", "SI33C", "12345678"},
                     {"4", "SI11A", "LJBASI2X"},
                     {"6", "SI44D", "ABCDSI2X"}}));

    // Each partner points at its own row of its single IBAN (partner 4 shares
    // the text with partner 2 and still gets its own), account 1 without one.
    EXPECT_EQ (rowsOf (db, "SELECT s.id,COALESCE(i.stranka,'-'),COALESCE(i.iban,'-') FROM stranka AS s "
                           "LEFT JOIN iban AS i ON i.id=s.iban AND s.iban>1 WHERE s.id>1 ORDER BY s.id"),
               (Rows{{"2", "2", "SI11A"}, {"3", "-", "-"}, {"4", "4", "SI11A"}, {"5", "-", "-"}, {"6", "6", "SI44D"}}));
    // The join above shows "-" for account 1 as well as for NULL; this reads the raw column to
    // prove that it is 1.
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(iban ORDER BY id) FROM stranka WHERE id IN (3,5)"), "1,1");

    // The three old columns IBAN, allIBAN and swift are gone, and a single iban column, the id of
    // an account, stands before kmgmid.
    EXPECT_EQ (columnsOf (db, "stranka"), "id ime dolgoime ulica hisnast hisnastdod naselje postnast postaime drzava "
                                          "telefon telefon2 mobi faks email web rokplacila popust davcna tipdavka "
                                          "tipstranke maticna iban kmgmid gln active");
    EXPECT_EQ (foreignKeysOf (db, "stranka")["stranka_ibfk_2"], "iban CASCADE");
    // The plots refer to the partners, so their key must still name the table stranka after the
    // step has changed it.
    EXPECT_EQ (foreignKeysOf (db, "parcela")["parcela_ibfk_1"], "stranka CASCADE");
    // A column the step has no business with keeps its value.
    EXPECT_EQ (field (db, "SELECT ime FROM stranka WHERE id=6"), "E");

    // The new statement table begins with one row at account 1, with fixed dates and not the time
    // of the run.
    EXPECT_EQ (rowsOf (db, "SELECT id,oznaka,datum,datumuvoza,iban FROM bizpisek"),
               (Rows{{"1", "", "2016-01-01 12:00:00", "2016-01-01 12:00:00", "1"}}));
    EXPECT_EQ (columnsOf (db, "transakcija"), "id bizpisek racun oznaka dobro breme");
    EXPECT_EQ (version (db), "29");
}

TEST (UpgradeSteps, from29CleansTheAccountsAndWidensTheTransactions)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 29, {"drzava", "stranka", "iban", "banka", "bizpisek", "transakcija", "racun"});
    // Account 2 has small letters, blanks and a dash; account 3 has two letters outside ASCII,
    // written as their UTF-8 bytes.
    execUnchecked (
        db, {
                "INSERT INTO iban(id,stranka,banka,iban,active) VALUES(2,1,1,' si12 3456-7890 1234 567 ',1),"
                "(3,1,1,'SI56 \xc4\x8c\xc5\xbd 1910',1)",
                "INSERT INTO transakcija(id,bizpisek,racun,oznaka,dobro,breme) VALUES(5,1,7,'pla\xc4\x8dilo',10.5,0)",
            });

    ASSERT_TRUE (update_from_29_to_30());

    // Only ASCII letters and digits remain, in capitals: " si12 3456-7890 1234 567 " becomes
    // SI12345678901234567, and account 3 loses its two other letters to become SI561910.
    EXPECT_EQ (rowsOf (db, "SELECT id,iban FROM iban ORDER BY id"),
               (Rows{{"1", ""}, {"2", "SI12345678901234567"}, {"3", "SI561910"}}));
    // The step from 28 gives bank 1 the code 12345678; after this step the code is empty.
    EXPECT_EQ (field (db, "SELECT swift FROM banka WHERE id=1"), "");
    EXPECT_EQ (columnsOf (db, "transakcija"), "id bizpisek racun oznaka datum sklic dobro breme iban active");
    // The old transaction keeps its id and amounts. The new columns get no date, an empty
    // reference, account 1 and active 1.
    EXPECT_EQ (rowsOf (db, "SELECT id,bizpisek,racun,oznaka,datum,sklic,dobro,breme,iban,active FROM transakcija"),
               (Rows{{"5", "1", "7", "pla\xc4\x8dilo", "NULL", "", "10.5", "0", "1", "1"}}));
    // The whole map is compared, so a key left over under another name fails the test too.
    EXPECT_EQ (foreignKeysOf (db, "transakcija"),
               (std::map<std::string, std::string>{{"transakcija_ibfk_1", "iban CASCADE"},
                                                   {"transakcija_ibfk_2", "bizpisek CASCADE"},
                                                   {"transakcija_ibfk_3", "racun CASCADE"}}));
    EXPECT_EQ (version (db), "30");
}

TEST (UpgradeSteps, from30GivesKitLotsAnArticleOfTheirOwn)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 30, {"hramba", "artikel", "pkosovnica", "kosovnica", "postavka", "racun"});
    execUnchecked (
        db, {
                "INSERT INTO artikel(id,ime,link,link2,cena,ddv,enota,tip,parent,datumkreiranja,active) VALUES"
                "(10,'Modra frankinja',4,0,8,7,32,2,1,'2019-05-01 10:00:00',1),(11,'Rebula',5,0,6,7,32,2,1,NULL,1)",
                "INSERT INTO kosovnica(id,glavna,active) VALUES(5,1,1)",
                // a kit lot, a lot of the placeholder kit 1 and a lot without a kit
                "INSERT INTO hramba(id,skladisce,artikel,kosovnica,stevilo) "
                "VALUES(20,1,10,5,3),(21,1,11,1,4),(22,1,11,0,5)",
                "INSERT INTO postavka(id,racun,tip,artikel,link,kolicina) VALUES(30,1,2,10,20,1),(31,1,2,11,21,1)",
            });

    ASSERT_TRUE (update_from_30_to_31());

    // The test's own articles end at id 11, so whatever lies above was added by the step.
    const auto added = rowsOf (db, "SELECT id,ime,link,link2,cena,ddv,enota,parent,tip,datumkreiranja,active "
                                   "FROM artikel WHERE id>11");
    // One kit lot must give one article. The assertion also protects front() below from an empty
    // list.
    ASSERT_EQ (added.size(), 1u);
    const auto& novo = added.front();
    // The id in front is skipped because it is not fixed. Price, tax, unit and creation time are
    // copied from article 10; link names lot 20 and tip becomes 3.
    EXPECT_EQ (std::vector<std::string> (novo.begin() + 1, novo.end()),
               (std::vector<std::string>{"Novo Modra frankinja", "20", "-1999", "8", "7", "32", "1", "3",
                                         "2019-05-01 10:00:00", "1"}));
    // The kit now lists the former article as its part, with a count of 1 and not the lot's stock
    // of 3.
    EXPECT_EQ (rowsOf (db, "SELECT kosovnica,artikel,stevilo FROM pkosovnica"), (Rows{{"5", "10", "1"}}));
    // Only the kit lot changes to the new article, whose id is novo[0]; the lots without a real
    // kit keep article 11.
    EXPECT_EQ (rowsOf (db, "SELECT id,artikel FROM hramba ORDER BY id"),
               (Rows{{"20", novo[0]}, {"21", "11"}, {"22", "11"}}));
    EXPECT_EQ (rowsOf (db, "SELECT id,artikel FROM postavka ORDER BY id"), (Rows{{"30", novo[0]}, {"31", "11"}}));
    EXPECT_EQ (version (db), "31");
}

TEST (UpgradeSteps, from31AddsQualityAndCountryAndRemembersTheGenericVarieties)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 31, {"tipizacija", "glavna", "sorta", "kvaliteta", "parcela", "stranka", "drzava"});
    // The white variety is already there but switched off, and no red one is inserted. Plot 2 is
    // inactive, to show that filling in the country does not bring it back.
    execUnchecked (
        db, {
                "INSERT INTO tipizacija(id,glavna,sorta,letnik,posoda) VALUES(2,5,4,2019,3)",
                "INSERT INTO sorta(id,sorta,okrajsano,barva,tip,active) VALUES(7,'Belo','B',123,1,0)",
                "INSERT INTO parcela(id,ime,vinogradnik,gerkpid,active) VALUES(1,'Breg',1,'G1',1),(2,'Stara',1,NULL,0)",
            });

    ASSERT_TRUE (update_from_31_to_32());

    // Both the table's own first row and the stored one get quality 2, and the rest of their
    // columns stays.
    EXPECT_EQ (rowsOf (db, "SELECT id,glavna,sorta,letnik,posoda,kvaliteta,active FROM tipizacija ORDER BY id"),
               (Rows{{"1", "0", "1", "0", "0", "2", "1"}, {"2", "5", "4", "2019", "3", "2", "1"}}));
    EXPECT_EQ (foreignKeysOf (db, "tipizacija")["tipizacija_ibfk_3"], "kvaliteta CASCADE");

    // Every plot is in the home country; a deleted plot stays deleted.
    EXPECT_EQ (rowsOf (db, "SELECT id,ime,vinogradnik,gerkpid,drzava,active FROM parcela ORDER BY id"),
               (Rows{{"1", "Breg", "1", "G1", "185", "1"}, {"2", "Stara", "1", "NULL", "185", "0"}}));

    // The existing white variety is switched on as it is; the red one is added.
    EXPECT_EQ (rowsOf (db, "SELECT sorta,okrajsano,barva,tip,active FROM sorta WHERE id=7"),
               (Rows{{"Belo", "B", "123", "1", "1"}}));
    // The literal is split after \x8d because the next letter, e, is a hexadecimal digit and would
    // be read as part of the escape.
    const auto redId = field (db, "SELECT id FROM sorta WHERE sorta='Rde\xc4\x8d"
                                  "e'");
    EXPECT_EQ (rowsOf (db, "SELECT okrajsano,barva,tip,active FROM sorta WHERE id=" + redId),
               (Rows{{"RDE", "13369344", "0", "1"}}));

    auto& settings = SettingsStore::current();
    // The existing row is remembered under its own id, 7; no second white variety may take its
    // place.
    EXPECT_EQ (settings.getIntValue (UpgradeSettingKeys::beloBrezOznakeId), 7);
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::beloBrezOznakeSorta), "Belo");
    // The id of the added row is not fixed, so it is looked up above and compared as text.
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::rdeceBrezOznakeId), juce::String (redId));
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::rdeceBrezOznakeSorta), juce::String::fromUTF8 ("Rde\xc4\x8d"
                                                                                                     "e"));
    EXPECT_EQ (version (db), "32");
}

TEST (UpgradeSteps, from31RemembersNoIdOfAVarietyThatWasNotStored)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 31, {"tipizacija", "sorta", "parcela"});
    execUnchecked (db, {"INSERT INTO sorta(id,sorta,okrajsano,barva,tip,active) VALUES(7,'Belo','B',123,1,0)",
                        "INSERT INTO parcela(id,ime,vinogradnik,active) VALUES(1,'Breg',1,1)"});
    // The trigger has to come after the rows above, or it would refuse variety 7 too. It acts on
    // INSERT only: switching on the white variety is still allowed, and just the adding of the red
    // one fails.
    db.exec ("CREATE TRIGGER refuse_red BEFORE INSERT ON sorta FOR EACH ROW SIGNAL SQLSTATE '45000' "
             "SET MESSAGE_TEXT='refused by the test'");
    // The settings outlive a single test, so ids left by an earlier one are removed first;
    // otherwise the checks at the end would find them.
    SettingsStore::current().removeValue (UpgradeSettingKeys::beloBrezOznakeId);
    SettingsStore::current().removeValue (UpgradeSettingKeys::rdeceBrezOznakeId);

    EXPECT_FALSE (update_from_31_to_32());

    EXPECT_EQ (version (db), "31");
    // The white variety is off as before, although nothing refused that change by itself: a step
    // that fails leaves none of its row changes behind.
    EXPECT_EQ (field (db, "SELECT active FROM sorta WHERE id=7"), "0");
    EXPECT_EQ (field (db, "SELECT COUNT(*) FROM parcela WHERE drzava=185"), "0");
    // No id is remembered for either variety, not even for the white one that exists, because the
    // step as a whole did not succeed.
    EXPECT_FALSE (SettingsStore::current().containsKey (UpgradeSettingKeys::beloBrezOznakeId));
    EXPECT_FALSE (SettingsStore::current().containsKey (UpgradeSettingKeys::rdeceBrezOznakeId));
}

TEST (UpgradeSteps, from32WidensTheVesselLabelAndKeepsTheVesselsKeys)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 32, {"posoda", "klet", "ddv", "tipizacija", "prenosposode", "opravilo"});
    // Transfer 4 points at vessel 3, so the vessel table is changed while another table refers to
    // it.
    execUnchecked (db, {"INSERT INTO posoda(id,klet,volumen,oznaka,tipizacija,tip,active) VALUES(3,1,500,'S1',1,2,1)",
                        "INSERT INTO prenosposode(id,glavna,posoda,klet,smer) VALUES(4,1,3,1,0)"});

    ASSERT_TRUE (update_from_32_to_33());

    EXPECT_EQ (field (db, "SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                          "AND TABLE_NAME='posoda' AND COLUMN_NAME='oznaka'"),
               "varchar(128)");
    // A wider label must cost no data: the vessel has the same id, volume and label as before.
    EXPECT_EQ (rowsOf (db, "SELECT id,klet,volumen,oznaka,tipizacija FROM posoda"),
               (Rows{{"3", "1", "500", "S1", "1"}}));
    // The key of the transfers must still name the table posoda and keep its update rule.
    EXPECT_EQ (foreignKeysOf (db, "prenosposode")["prenosposode_ibfk_2"], "posoda CASCADE");
    // The step also adds the job with id 37, switched on.
    EXPECT_EQ (rowsOf (db, "SELECT ime,tabela,active FROM opravilo WHERE id=37"),
               (Rows{{"Prenos podatkov", "glavna", "1"}}));
    EXPECT_EQ (version (db), "33");
}

TEST (UpgradeSteps, from33LetsATransactionHaveNoInvoice)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 33, {"transakcija", "bizpisek", "iban", "racun"});
    // Transaction 1 carries invoice 0, the old way to say that there is none; transaction 2 names
    // a real number.
    execUnchecked (db, {"INSERT INTO transakcija(id,bizpisek,racun,oznaka,sklic,dobro,breme) VALUES"
                        "(1,1,0,'a','',1,0),(2,1,9,'b','SI00 1',0,2)"});

    ASSERT_TRUE (update_from_33_to_34());

    // 0 turns into NULL while 9 stays, so only the transaction without an invoice changes.
    EXPECT_EQ (rowsOf (db, "SELECT id,racun,oznaka,sklic FROM transakcija ORDER BY id"),
               (Rows{{"1", "NULL", "a", ""}, {"2", "9", "b", "SI00 1"}}));
    EXPECT_EQ (field (db, "SELECT IS_NULLABLE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                          "AND TABLE_NAME='transakcija' AND COLUMN_NAME='racun'"),
               "YES");
    EXPECT_EQ (version (db), "34");
}

TEST (UpgradeSteps, from34GivesMovementsIdsOfTheirOwnAndKeepsTheReminders)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 34,
                           {"opomin", "opominpostavke", "racun", "pretok", "glavna", "posoda", "vino", "opravilo"});
    // At this version a movement's id is the id of its journal row, so the two movements of
    // journal 50 share id 50. The step has to tell them apart.
    execUnchecked (db, {
                           "INSERT INTO glavna(id,opravilo,datum) VALUES(50,6,'2020-01-01'),(60,6,'2020-01-02')",
                           "INSERT INTO opomin(id,glavna,oznaka,stroski,datum,rok,opomba1,opomba2) VALUES"
                           "(4,50,'O-1',2.5,'2020-03-01 00:00:00','2020-03-15 00:00:00','prvi','drugi')",
                           "INSERT INTO racun(id,oznaka) VALUES(8,'R-8')",
                           "INSERT INTO pretok(id,posoda,vino,smer,volumen,active) "
                           "VALUES(50,3,8,2,100,1),(50,4,8,1,100,1),(60,3,9,1,20.5,0)",
                       });

    ASSERT_TRUE (update_from_34_to_35());

    // The reminder keeps its id and texts, and the new interest column starts at 0.
    EXPECT_EQ (rowsOf (db, "SELECT id,glavna,oznaka,stroski,obresti,datum,rok,opomba1,opomba2 FROM opomin"),
               (Rows{{"4", "50", "O-1", "2.5", "0", "2020-03-01 00:00:00", "2020-03-15 00:00:00", "prvi", "drugi"}}));
    // The reminder lines still name the reminder table, so a new line is taken.
    EXPECT_EQ (foreignKeysOf (db, "opominpostavke")["opominpostavke_ibfk_1"], "opomin CASCADE");
    EXPECT_TRUE (db.exec ("INSERT INTO opominpostavke(opomin,racun,znesek) VALUES(4,8,10)"));

    // The old id moves to glavna, and the movements get new ids 1, 2 and 3. The inactive one stays
    // inactive, and 20.5 keeps its fraction.
    EXPECT_EQ (rowsOf (db, "SELECT id,glavna,posoda,vino,smer,volumen,active FROM pretok ORDER BY id"),
               (Rows{{"1", "50", "3", "8", "2", "100", "1"},
                     {"2", "50", "4", "8", "1", "100", "1"},
                     {"3", "60", "3", "9", "1", "20.5", "0"}}));
    // A changed journal id is passed on to its movements, while one of a vessel or wine in use is
    // refused.
    EXPECT_EQ (foreignKeysOf (db, "pretok"), (std::map<std::string, std::string>{{"pretok_ibfk_1", "glavna CASCADE"},
                                                                                 {"pretok_ibfk_2", "posoda RESTRICT"},
                                                                                 {"pretok_ibfk_3", "vino RESTRICT"}}));
    // Four jobs are switched off here. Job 20 is switched on again by the next step, as the test
    // of the step from 35 checks.
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(id,':',active ORDER BY id) FROM opravilo WHERE id IN (17,19,20,24)"),
               "17:0,19:0,20:0,24:0");
    EXPECT_EQ (version (db), "35");
}

// In strict mode a column that a step narrows cannot cut a stored value: the
// step stops, records nothing and says where; once the value fits it runs.
TEST (UpgradeSteps, aNarrowedColumnStopsTheStepWhereAStoredValueDoesNotFit)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 34,
                           {"opomin", "opominpostavke", "racun", "pretok", "glavna", "posoda", "vino", "opravilo"});
    // The column is first made wide enough for 300 characters, more than the new definition takes.
    execUnchecked (db, {
                           "ALTER TABLE opomin MODIFY oznaka TEXT", // as an older installation widened it
                           "INSERT INTO opomin(id,glavna,oznaka) VALUES(4,1,REPEAT('x',300))",
                       });
    LogCapture log;
    // Takes away a reason that an earlier test may have left, so the one read below comes from
    // this step.
    UpgradeStep::takeStopReason();

    EXPECT_FALSE (update_from_34_to_35());
    EXPECT_EQ (version (db), "34");
    // Still 300 characters: the value was neither cut nor lost when the step stopped.
    EXPECT_EQ (field (db, "SELECT LENGTH(oznaka) FROM opomin WHERE id=4"), "300");
    EXPECT_TRUE (log.contains ("a value stored in table opomin, column oznaka does not fit its new definition"));
    // The reason for the user ends with table and column, so they can find the value that has to
    // be shortened.
    EXPECT_TRUE (UpgradeStep::takeStopReason().endsWith ("opomin.oznaka"));

    // 256 characters is the tested length that fits; it must come through whole, as the length
    // read at the end proves.
    db.exec ("UPDATE opomin SET oznaka=REPEAT('x',256) WHERE id=4");
    EXPECT_TRUE (update_from_34_to_35());
    EXPECT_EQ (version (db), "35");
    EXPECT_EQ (field (db, "SELECT LENGTH(oznaka) FROM opomin WHERE id=4"), "256");
    // A step that succeeds leaves no reason, and the earlier one was already taken by the call
    // above.
    EXPECT_TRUE (UpgradeStep::takeStopReason().isEmpty());
}

TEST (UpgradeSteps, from35AddsRepacking)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 35, {"glavna", "artikel", "skladisce", "opravilo"});

    ASSERT_TRUE (update_from_35_to_36());

    EXPECT_EQ (columnsOf (db, "prepakiranje"), "id glavna artprej artpo sklprej sklpo stprej stpo");
    // Only the number of keys is checked here, not the tables they name.
    EXPECT_EQ (foreignKeysOf (db, "prepakiranje").size(), 5u);
    // The step from 34 switched this job off; now that repacking has its table, the job is on
    // again.
    EXPECT_EQ (field (db, "SELECT active FROM opravilo WHERE id=20"), "1");
    EXPECT_EQ (version (db), "36");
}

TEST (UpgradeSteps, from36MakesJournalAuthorsIntoPartnersAndKeepsJournalIds)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (
        db, 36,
        {"glavna", "stranka", "drzava", "opravilo", "racun", "tipizacija", "opomin", "pretok", "kosovnica", "iban"});
    // Partners 3 and 4 share a name, Horvat is no partner but wrote two journal rows, and row 13
    // has no author. Invoice 1 gives journal 10 two other dates, and invoice 2 gives journal 15 a
    // date of receipt.
    execUnchecked (
        db, {
                "INSERT INTO stranka(id,ime,drzava,active) "
                "VALUES(2,'Novak',185,1),(3,'Kova\xc4\x8d',185,1),(4,'Kova\xc4\x8d',185,1)",
                "INSERT INTO glavna(id,opravilo,datum,opomba,mostrel) VALUES"
                "(10,14,'2021-03-01 08:00:00','racun','Novak'),"
                "(11,1,'2021-03-02 08:00:00',NULL,'Kova\xc4\x8d'),"
                "(12,1,'2021-03-03 08:00:00','nova','Horvat'),"
                "(13,1,'2021-03-04 08:00:00',NULL,NULL),"
                "(14,21,'2021-05-05 08:00:00',NULL,'Horvat'),"
                "(15,32,'2021-05-06 08:00:00',NULL,'Novak')",
                "INSERT INTO racun(id,glavna,datum,datumopravila,datumprejeto) VALUES"
                "(1,10,'2021-02-28 00:00:00','2021-02-27 00:00:00',NULL),(2,15,NULL,NULL,'2021-06-01 00:00:00')",
                "INSERT INTO tipizacija(id,glavna,sorta,letnik,posoda,kvaliteta,active) VALUES(2,10,1,2020,1,2,1)",
                "INSERT INTO opomin(id,glavna,oznaka) VALUES(3,11,'O')",
                "INSERT INTO pretok(id,glavna,posoda,vino,smer,volumen) VALUES(7,12,1,1,1,5)",
            });

    ASSERT_TRUE (update_from_36_to_37());

    // A name no partner bears becomes one inactive partner; a shared name takes
    // the lowest id; no author keeps partner 1 and makes no nameless partner.
    EXPECT_EQ (rowsOf (db, "SELECT ime,dolgoime,drzava,tipdavka,tipstranke,active FROM stranka WHERE id>4"),
               (Rows{{"Horvat", "Horvat", "185", "0", "1", "0"}}));
    // The new partner's id is not fixed, so it is looked up by name and used in the rows expected
    // below.
    const auto horvat = field (db, "SELECT id FROM stranka WHERE ime='Horvat'");
    // The former date moves to dt, and datum takes the invoice's date where there is one: journal
    // 10 gets datumopravila, 27 February, ahead of datum, 28 February; journal 15 gets
    // datumprejeto, 1 June. The other rows have the same time in both columns.
    EXPECT_EQ (rowsOf (db, "SELECT id,opravilo,datum,dt,opomba,stranka,host FROM glavna WHERE id>=10 ORDER BY id"),
               (Rows{{"10", "14", "2021-02-27 00:00:00", "2021-03-01 08:00:00", "racun", "2", "1"},
                     {"11", "1", "2021-03-02 08:00:00", "2021-03-02 08:00:00", "NULL", "3", "1"},
                     {"12", "1", "2021-03-03 08:00:00", "2021-03-03 08:00:00", "nova", horvat, "1"},
                     {"13", "1", "2021-03-04 08:00:00", "2021-03-04 08:00:00", "NULL", "1", "1"},
                     {"14", "21", "2021-05-05 08:00:00", "2021-05-05 08:00:00", "NULL", horvat, "1"},
                     {"15", "32", "2021-06-01 00:00:00", "2021-05-06 08:00:00", "NULL", "2", "1"}}));
    // The author's text column mostrel is gone; the partner and the host take its place.
    EXPECT_EQ (columnsOf (db, "glavna"), "id opravilo datum dt opomba stranka host");
    // The old rows do not say on which computer they were made, so they all point at this one
    // inactive host.
    EXPECT_EQ (rowsOf (db, "SELECT id,hostname,address,hash,active FROM host"),
               (Rows{{"1", "neznan", "0.0.0.0", "", "0"}}));

    // Rows that pointed at journal rows still do, under keys without an action.
    EXPECT_EQ (field (db, "SELECT glavna FROM tipizacija WHERE id=2"), "10");
    EXPECT_EQ (field (db, "SELECT glavna FROM opomin WHERE id=3"), "11");
    EXPECT_EQ (field (db, "SELECT glavna FROM pretok WHERE id=7"), "12");
    // The four tables are read one by one, and the table's name is added to the message because
    // the expected text is the same for each.
    for (const auto& [table, key] : std::map<std::string, std::string>{{"tipizacija", "tipizacija_ibfk_1"},
                                                                       {"opomin", "opomin_ibfk_1"},
                                                                       {"pretok", "pretok_ibfk_1"},
                                                                       {"kosovnica", "kosovnica_ibfk_1"}})
        EXPECT_EQ (foreignKeysOf (db, table)[key], "glavna RESTRICT") << table;
    EXPECT_EQ (foreignKeysOf (db, "glavna"), (std::map<std::string, std::string>{{"glavna_ibfk_1", "opravilo CASCADE"},
                                                                                 {"glavna_ibfk_2", "stranka CASCADE"},
                                                                                 {"glavna_ibfk_3", "host CASCADE"}}));
    EXPECT_EQ (version (db), "37");
}

TEST (UpgradeSteps, from36RefusedKeepsTheJournalAndCanRunAgain)
{
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 36, {"glavna", "stranka", "drzava", "opravilo", "racun"});
    // The journal row comes first and the type change second. A foreign key needs the same integer
    // type on both sides, so an int column cannot refer to a bigint id and the step is refused.
    execUnchecked (
        db, {
                "INSERT INTO glavna(id,opravilo,datum,opomba,mostrel) VALUES(10,14,'2021-03-01 08:00:00','x','Horvat')",
                // the journal's partner key cannot be made while the partner key is of another type
                "ALTER TABLE stranka MODIFY id bigint NOT NULL AUTO_INCREMENT",
            });
    // Taken after the type change, so the comparison is with the database exactly as the step
    // found it.
    const auto before = UpgradeFixture::snapshot (db);

    EXPECT_FALSE (update_from_36_to_37());

    EXPECT_EQ (version (db), "36");
    const auto after = UpgradeFixture::snapshot (db);
    // Goes through the cells of the old state only. A lost table, row or column makes at() throw
    // and fails the test, but something added would go unnoticed, hence the separate look for a
    // new partner below.
    for (const auto& [table, rows] : before)
        for (const auto& [id, row] : rows)
            for (const auto& [column, value] : row)
                EXPECT_EQ (after.at (table).at (id).at (column), value) << table << " " << id << " " << column;
    EXPECT_EQ (field (db, "SELECT COUNT(*) FROM stranka WHERE ime='Horvat'"), "0");

    // With the cause removed the same step must run to its end: nothing left by the first try may
    // stand in its way.
    execUnchecked (db, {"ALTER TABLE stranka MODIFY id int(11) NOT NULL AUTO_INCREMENT"});
    ASSERT_TRUE (update_from_36_to_37());
    EXPECT_EQ (field (db, "SELECT s.ime FROM glavna AS g JOIN stranka AS s ON s.id=g.stranka WHERE g.id=10"), "Horvat");
    EXPECT_EQ (version (db), "37");
}

TEST (UpgradeSteps, from37AddsTheKeysOfDocumentsAndBatchHistoriesOnceAndKeepsTheRows)
{
    const std::vector<std::string> tables{"racun", "postavka", "kalo", "starovino", "vinopravilo", "steklenicenje"};
    // The pattern for the comparison: the same tables built directly at the version the step leads
    // to.
    TestDatabase fresh (TestDatabase::Contents::empty);
    UpgradeFixture::build (fresh, 38, tables);
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 37, tables);
    execUnchecked (db, {"INSERT INTO racun(id,tip,leto,datum) VALUES(4,0,2024,'2024-05-02')"});
    // The keys must differ before the step; if they were equal already, the comparison after it
    // would prove nothing.
    for (const auto& table : tables)
        ASSERT_NE (UpgradeFixture::keyCatalogue (db, table), UpgradeFixture::keyCatalogue (fresh, table)) << table;

    ASSERT_TRUE (update_from_37_to_38());
    for (const auto& table : tables)
        EXPECT_EQ (UpgradeFixture::keyCatalogue (db, table), UpgradeFixture::keyCatalogue (fresh, table)) << table;
    EXPECT_EQ (version (db), "38");
    // The date was given without a time, so the column shows midnight.
    EXPECT_EQ (field (db, "SELECT CONCAT_WS(' ',tip,leto,datum) FROM racun WHERE id=4"), "0 2024 2024-05-02 00:00:00");

    // A step stopped after its keys were made runs again.
    execUnchecked (db, {"UPDATE settings SET val_i=37 WHERE ime='dbversion'"});
    // The version was set back to 37 while the keys are still there, so the step must accept keys
    // it has already made and record 38 again.
    ASSERT_TRUE (update_from_37_to_38());
    EXPECT_EQ (version (db), "38");
}

TEST (UpgradeSteps, from38AddsTheStatementPeriodTheBanksReferenceAndTheLookupKeysAndKeepsTheRows)
{
    const std::vector<std::string> tables{"bizpisek", "transakcija", "iban", "banka", "stranka"};
    TestDatabase fresh (TestDatabase::Contents::empty);
    UpgradeFixture::build (fresh, 39, tables);
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 38, tables);
    execUnchecked (db, {"INSERT INTO bizpisek(id,oznaka,datum,iban) VALUES(4,'2024/915','2024-05-31',1)",
                        "INSERT INTO transakcija(id,bizpisek,oznaka,sklic,dobro) VALUES(7,4,'Placilo','SI00 1-1',50)"});
    ASSERT_NE (UpgradeFixture::columnCatalogue (db), UpgradeFixture::columnCatalogue (fresh));
    // The table transakcija is not asked to differ in its keys beforehand, but its keys are
    // compared after the step like the others.
    for (const char* table : {"bizpisek", "iban", "banka", "stranka"})
        ASSERT_NE (UpgradeFixture::keyCatalogue (db, table), UpgradeFixture::keyCatalogue (fresh, table)) << table;

    ASSERT_TRUE (update_from_38_to_39());
    // The catalogue includes each column's position, so the new columns must stand where a new
    // database has them and not merely exist.
    EXPECT_EQ (UpgradeFixture::columnCatalogue (db), UpgradeFixture::columnCatalogue (fresh));
    for (const auto& table : tables)
        EXPECT_EQ (UpgradeFixture::keyCatalogue (db, table), UpgradeFixture::keyCatalogue (fresh, table)) << table;
    EXPECT_EQ (version (db), "39");
    // CONCAT_WS leaves NULL values out, so IFNULL writes a "-" to make the empty start of the
    // period visible. A statement stored earlier gets no invented date.
    EXPECT_EQ (field (db, "SELECT CONCAT_WS(' ',oznaka,datum,IFNULL(oddatum,'-')) FROM bizpisek WHERE id=4"),
               "2024/915 2024-05-31 00:00:00 -");
    EXPECT_EQ (field (db, "SELECT CONCAT_WS(' ',sklic,dobro,IFNULL(refbanke,'-')) FROM transakcija WHERE id=7"),
               "SI00 1-1 50 -");

    // A step stopped after its columns were made runs again.
    execUnchecked (db, {"UPDATE settings SET val_i=38 WHERE ime='dbversion'"});
    // The columns and keys exist by now and only the recorded version is old; the step must pass
    // over them and finish.
    ASSERT_TRUE (update_from_38_to_39());
    EXPECT_EQ (version (db), "39");
}

TEST (UpgradeSteps, from39DropsTheMovementsSecondKeyOnTheirIdAndKeepsTheRows)
{
    TestDatabase fresh (TestDatabase::Contents::empty);
    UpgradeFixture::build (fresh, 40, {"pretok"});
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 39, {"pretok"});
    execUnchecked (db, {"INSERT INTO pretok(id,glavna,posoda,vino,smer,volumen) VALUES(5,1,1,1,2,12.5)"});
    // The catalogue lists keys by name with their columns, so the second key on the id shows here
    // as a difference that the step has to remove.
    ASSERT_NE (UpgradeFixture::keyCatalogue (db, "pretok"), UpgradeFixture::keyCatalogue (fresh, "pretok"));

    ASSERT_TRUE (update_from_39_to_40());
    EXPECT_EQ (UpgradeFixture::keyCatalogue (db, "pretok"), UpgradeFixture::keyCatalogue (fresh, "pretok"));
    // The movement is read by its id, which must still find it with direction and volume
    // unchanged.
    EXPECT_EQ (field (db, "SELECT CONCAT_WS(' ',glavna,smer,volumen) FROM pretok WHERE id=5"), "1 2 12.5");
    EXPECT_EQ (version (db), "40");

    // A step stopped after the key went runs again.
    execUnchecked (db, {"UPDATE settings SET val_i=39 WHERE ime='dbversion'"});
    // This time the key to drop is already gone, and that must not count as a failure.
    ASSERT_TRUE (update_from_39_to_40());
    EXPECT_EQ (version (db), "40");
}

TEST (UpgradeSteps, from40AddsTheEntriesPageAndRefusedPaymentAndKeepsTheRows)
{
    const std::vector<std::string> tables{"bizpisek", "transakcija"};
    TestDatabase fresh (TestDatabase::Contents::empty);
    UpgradeFixture::build (fresh, 41, tables);
    TestDatabase db (TestDatabase::Contents::empty);
    UpgradeFixture::build (db, 40, tables);
    // The transaction has a bank reference, a column that the step from 38 adds, so the test also
    // shows that this step leaves it alone.
    execUnchecked (db, {"INSERT INTO bizpisek(id,oznaka,datum,iban) VALUES(4,'2024/915','2024-05-31',1)",
                        "INSERT INTO transakcija(id,bizpisek,oznaka,sklic,dobro,refbanke) "
                        "VALUES(7,4,'Placilo','SI00 1-1',50,'B-1')"});
    ASSERT_NE (UpgradeFixture::columnCatalogue (db), UpgradeFixture::columnCatalogue (fresh));

    ASSERT_TRUE (update_from_40_to_41());
    // Type, default and position of the new columns must match a database that is created at
    // version 41.
    EXPECT_EQ (UpgradeFixture::columnCatalogue (db), UpgradeFixture::columnCatalogue (fresh));
    EXPECT_EQ (version (db), "41");
    // Rows stored before have no page and no refusal.
    EXPECT_EQ (field (db, "SELECT CONCAT_WS(' ',sklic,dobro,refbanke,IFNULL(stran,'-'),IFNULL(zavrnjeno,'-')) FROM "
                          "transakcija WHERE id=7"),
               "SI00 1-1 50 B-1 - -");

    // A step stopped after its columns were made runs again.
    execUnchecked (db, {"UPDATE settings SET val_i=40 WHERE ime='dbversion'"});
    // The step is repeated with both columns in place: adding them again would be refused by the
    // server, so it has to notice that they exist.
    ASSERT_TRUE (update_from_40_to_41());
    EXPECT_EQ (version (db), "41");
}
