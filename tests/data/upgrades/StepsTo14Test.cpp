/*
 * Runs the early schema steps between versions 2 and 14 on a test database and compares what they
 * leave behind. A test builds the tables as they stood at the starting version, adds rows chosen
 * for their edge cases, calls the step and reads rows, columns, foreign keys and the version back
 * as text. The steps take no arguments and also read SettingsStore::current(), which the tests
 * share. A setting therefore has to be in place before the call and be removed or overwritten
 * afterwards, or it reaches the next test. Steps that fail must leave the old version number, so
 * that they can run again.
 */
#include "EarlyUpgradeFixture.h"

#include "data/settings/SettingsStore.h"
#include "data/upgrades/EarlySchemaSteps.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "data/upgrades/UpgradeStep.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>
#include <regex>

using EarlyUpgradeFixture::columns;
using EarlyUpgradeFixture::foreignKeys;
using EarlyUpgradeFixture::Rows;
using EarlyUpgradeFixture::rows;
using EarlyUpgradeFixture::version;
using UpgradeFixture::execUnchecked;
using UpgradeFixture::field;

namespace
{
    // Expected texts go through the same translation lookup as the program's own. With no mappings
    // installed JUCE returns the key itself, so the comparison does not depend on a language.
    std::string translated (const char* key)
    {
        return juce::translate (key).toStdString();
    }

    // The search is limited to the current database, because information_schema lists the tables
    // of all schemas the user may see. The name is put into the SQL unescaped, so pass plain table
    // names.
    bool hasTable (TestDatabase& db, const std::string& table)
    {
        return field (db,
                      "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='"
                          + table + "'")
               == "1";
    }
} // namespace

//==============================================================================
TEST (EarlySchemaSteps, from2MakesGrowersPartnersAndPointsThePlotsAtThem)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::buildOld (db, 2, {"vinogradnik", "stranka", "parcela", "nacinplacila"});
    // Partner 1 is taken, so the growers cannot keep their ids. The rows also cover an empty first
    // name, a missing phone, a plot without a grower and two spellings of the active flag.
    execUnchecked (db,
                   {
                       "INSERT INTO stranka(id,ime,drzava) VALUES(1,'neznan',185)",
                       // Grower 1 becomes partner 2 and grower 6 partner 3: a plot
                       // must not follow grower 1 through the id 6 on its way.
                       "INSERT INTO vinogradnik(id,ime,priimek,naslov,telefon,active) VALUES"
                       "(1,'Janez','Novak','Breg 1','041 111',' Yes'),(6,'','Kos','Dol 2',NULL,'0')",
                       "INSERT INTO parcela(id,ime,vinogradnik) VALUES(10,'Breg',1),(11,'Dol',6),(12,'Gmajna',NULL)",
                       "INSERT INTO nacinplacila(id,oznaka) VALUES(1,'Cek'),(2,'Gotovina'),(3,'Kartica'),(5,'TRR')",
                   });

    LogCapture log;
    ASSERT_TRUE (update_from_2_to_3());

    // The name is first name, space, surname, so the empty first name of grower 6 leaves " Kos"
    // with its leading space. The flag ' Yes' becomes 1 and '0' stays 0, and the NULL phone
    // becomes an empty text.
    EXPECT_EQ (rows (db,
                     "SELECT id,ime,naslov,posta,drzava,telefon,telefon2,mobi,faks,rokplacila,popust,davcna,tipdavka,"
                     "tipstranke,active FROM stranka WHERE id>1 ORDER BY id"),
               (Rows{{"2", "Janez Novak", "Breg 1", "", "185", "041 111", "", "", "", "0", "0", "", "7", "2", "1"},
                     {"3", " Kos", "Dol 2", "", "185", "", "", "", "", "0", "0", "", "7", "2", "0"}}));
    // Plot 10 goes from grower 1 to partner 2 and plot 11 from grower 6 to partner 3. A plot
    // without a grower stays NULL.
    EXPECT_EQ (rows (db, "SELECT id,vinogradnik FROM parcela ORDER BY id"),
               (Rows{{"10", "2"}, {"11", "3"}, {"12", "NULL"}}));
    // The column keeps its name vinogradnik, but its key must now point at stranka, since the old
    // table is gone.
    EXPECT_EQ (foreignKeys (db, "parcela"),
               (std::map<std::string, std::string>{{"parcela_ibfk_1", "stranka CASCADE"}}));
    EXPECT_FALSE (hasTable (db, "vinogradnik"));

    EXPECT_EQ (columns (db, "nacinplacila"), "id oznaka furs active");
    // Methods 2 and 3 get the flag, 1 and 5 do not. Id 4 is left out of the rows, and the step
    // must not add it.
    EXPECT_EQ (rows (db, "SELECT id,furs FROM nacinplacila ORDER BY id"),
               (Rows{{"1", "0"}, {"2", "1"}, {"3", "1"}, {"5", "0"}}));

    EXPECT_TRUE (log.contains ("Updating database from v.2 to v.3"));
    // The table's definition is logged both before and after the change, so the log shows what the
    // step started from.
    EXPECT_TRUE (log.contains ("pred spreminjanjem: CREATE TABLE `parcela`"));
    EXPECT_TRUE (log.contains ("po spreminjanju: CREATE TABLE `parcela`"));
    EXPECT_EQ (version (db), "3");
}

TEST (EarlySchemaSteps, aRefusedStatementUndoesTheStepWhichThenRunsAgain)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::buildOld (db, 2, {"vinogradnik", "stranka", "parcela", "nacinplacila"});
    execUnchecked (
        db, {
                "INSERT INTO vinogradnik(id,ime,priimek,active) VALUES(1,'Janez','Novak','1'),(2,'Ana','Kos','1')",
                "INSERT INTO parcela(id,ime,vinogradnik) VALUES(10,'Breg',1),(11,'Dol',2)",
            });
    // The trigger lets Janez Novak through and refuses Ana Kos, so the step can fail with one
    // partner already written. It matches the joined name, which the step itself puts together.
    db.exec ("CREATE TRIGGER refuse_partner BEFORE INSERT ON stranka FOR EACH ROW "
             "IF NEW.ime='Ana Kos' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'; END IF");

    LogCapture log;
    EXPECT_FALSE (update_from_2_to_3());
    EXPECT_TRUE (log.contains ("napaka pri posodabljanju baze"));
    EXPECT_FALSE (log.contains ("Update finished"));

    // The partner count of 0 shows that the first insert was undone too, and the plots still hold
    // the grower ids 1 and 2. In MySQL a change of table structure commits what came before it, so
    // a step that must be undone whole cannot make such a change between these writes.
    EXPECT_EQ (version (db), "2");
    EXPECT_EQ (field (db, "SELECT COUNT(*) FROM stranka"), "0");
    EXPECT_EQ (field (db, "SELECT COUNT(*) FROM vinogradnik"), "2");
    EXPECT_EQ (rows (db, "SELECT id,vinogradnik FROM parcela ORDER BY id"), (Rows{{"10", "1"}, {"11", "2"}}));

    // The second run uses the same database. Anything left over from the failed run would show up
    // as a third partner or a wrongly linked plot.
    db.exec ("DROP TRIGGER refuse_partner");
    ASSERT_TRUE (update_from_2_to_3());
    // Plots are compared by the partner's name and not by id, because InnoDB does not give back
    // auto-increment values after a rollback and the new ids may have gaps.
    EXPECT_EQ (rows (db, "SELECT p.id,s.ime FROM parcela AS p JOIN stranka AS s ON s.id=p.vinogradnik ORDER BY p.id"),
               (Rows{{"10", "Janez Novak"}, {"11", "Ana Kos"}}));
    EXPECT_EQ (field (db, "SELECT COUNT(*) FROM stranka"), "2");
    EXPECT_EQ (version (db), "3");
}

TEST (EarlySchemaSteps, from3GivesInvoicesReferencesAndRenumbersClausesAndRates)
{
    struct Case
    {
        // Selects the form of the reference through the sklicMode setting.
        int mode;
        std::string first, second; // regular expressions
    };
    // Mode 1 joins SI00, the year and the number without padding: 2018 and 15 give SI00201815,
    // 2019 and 3 give SI0020193. Mode 10 puts the mark of the register between two X, so B1 and 15
    // end in XB1X15, while an invoice without a register ends in XX3. An unknown mode does not
    // stop the step: the message itself is stored as the reference.
    const Case cases[] = {
        {1, "SI00201815", "SI0020193"},
        {10, "RF[0-9]{2}XB1X15", "RF[0-9]{2}XX3"},
        {7, "Ne obstaja tak tip sklica!", "Ne obstaja tak tip sklica!"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        // Each mode gets a freshly built database, since the step can run from version 3 once.
        TestDatabase db (TestDatabase::Contents::empty);
        EarlyUpgradeFixture::buildOld (db, 3, {"racun", "blagajna", "ddv", "ddv_klavzule"});
        execUnchecked (
            db, {
                    "INSERT INTO blagajna(id,oznaka) VALUES(4,'B1')",
                    "INSERT INTO racun(id,leto,zaporedna,tip,blagajna) VALUES(1,2018,15,0,4),(2,2019,3,0,NULL)",
                    "INSERT INTO ddv_klavzule(id,besedilo,active) VALUES(1,'prva',1),(2,'druga',1),(3,'tretja',0)",
                    // Rate 2 is not a standard one; the lines that name it keep it.
                    "INSERT INTO ddv(id,opis,stopnja,pavsal,active) VALUES(2,'stara',8.5,0,1),(4,'pavsal',4,1,1),"
                    "(7,'splosna',20,0,1)",
                });
        // The step reads the mode while it runs, so it has to be stored before the call. It is
        // removed right after so that other tests do not inherit it.
        SettingsStore::current().setValue (UpgradeSettingKeys::sklicMode, c.mode);

        LogCapture log;
        ASSERT_TRUE (update_from_3_to_4());
        SettingsStore::current().removeValue (UpgradeSettingKeys::sklicMode);

        const auto invoices = rows (db, "SELECT sklic,fubprem FROM racun ORDER BY id");
        ASSERT_EQ (invoices.size(), 2u);
        // regex_match has to cover the whole text, so extra characters before or after the
        // reference fail as well. The pattern leaves the two digits after RF open.
        EXPECT_TRUE (std::regex_match (invoices[0][0], std::regex (c.first))) << invoices[0][0];
        EXPECT_TRUE (std::regex_match (invoices[1][0], std::regex (c.second))) << invoices[1][0];
        // The two flags are joined as text, so "11" means that both invoices have 1.
        EXPECT_EQ (invoices[0][1] + invoices[1][1], "11");
        // Finding the four names as one run checks their order and that no other column stands
        // between them.
        EXPECT_TRUE (columns (db, "racun").find ("opombaplacila fubprem sklic kopija") != std::string::npos);

        // The old clauses move up by three, 1 to 4, 2 to 5 and 3 to 6, and keep their active flag.
        // The step puts its own texts at 1 and 2, and id 3 stays free.
        EXPECT_EQ (rows (db, "SELECT id,besedilo,active FROM ddv_klavzule ORDER BY id"),
                   (Rows{{"1", translated ("ddv_klavzula1"), "1"},
                         {"2", translated ("ddv_klavzula2"), "1"},
                         {"4", "prva", "1"},
                         {"5", "druga", "1"},
                         {"6", "tretja", "0"}}));

        EXPECT_EQ (columns (db, "ddv"), "id opis stopnja tip active");
        // The seeded rate 4 had pavsal set and comes out with tip 3 and its 4 percent unchanged.
        // Rate 7 is raised from 20 to 22, and rate 2 keeps 8.5 with tip 0. The other rows are
        // added by the step, and there is no id 8.
        EXPECT_EQ (rows (db, "SELECT id,stopnja,tip,active FROM ddv ORDER BY id"), (Rows{{"1", "20.00", "1", "0"},
                                                                                         {"2", "8.50", "0", "0"},
                                                                                         {"3", "9.50", "2", "1"},
                                                                                         {"4", "4.00", "3", "1"},
                                                                                         {"5", "0.00", "5", "1"},
                                                                                         {"6", "0.00", "4", "1"},
                                                                                         {"7", "22.00", "1", "1"},
                                                                                         {"9", "8.50", "2", "0"},
                                                                                         {"10", "0.00", "5", "0"}}));
        // Rate 7 takes the standard description along with its new percentage, while rate 2 keeps
        // its own.
        EXPECT_EQ (rows (db, "SELECT opis FROM ddv WHERE id IN (2,7) ORDER BY id"),
                   (Rows{{"stara"}, {translated ("DDV_splosna")}}));
        EXPECT_TRUE (log.contains ("pred spreminjanjem: CREATE TABLE `ddv`"));
        EXPECT_EQ (version (db), "4");
    }
}

TEST (EarlySchemaSteps, from4GivesVesselsATypingAndKeepsTheKeysThatPointAtThem)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::buildOld (db, 4, {"posoda", "klet", "ddv", "sorta"});
    // The table zaloga exists here for its foreign key: stock row 1 points at vessel 2, so a
    // rebuild of posoda has to leave that reference working. Vessel 2 has NULL in several columns,
    // to show that NULL is not turned into 0 or an empty text.
    execUnchecked (db,
                   {
                       "CREATE TABLE zaloga (id int(11) NOT NULL PRIMARY KEY, posoda int(11), CONSTRAINT zaloga_ibfk_1 "
                       "FOREIGN KEY (posoda) REFERENCES posoda (id) ON UPDATE CASCADE) ENGINE=InnoDB",
                       "INSERT INTO posoda(id,klet,volumen,pozx,pozy,pozz,oznaka,cena,ddv,tip,active) VALUES"
                       "(1,1,500,1.5,2,0,'A1',3.5,7,2,1),(2,NULL,NULL,0,0,1,NULL,0,NULL,5,0)",
                       "INSERT INTO zaloga(id,posoda) VALUES(1,2)",
                   });
    // The list leaves out tipizacija, which the step adds, so that the same query runs before and
    // after and the results can be compared directly.
    const auto kept = "SELECT id,klet,volumen,pozx,pozy,pozz,oznaka,cena,ddv,tip,active FROM posoda ORDER BY id";
    const auto before = rows (db, kept);

    ASSERT_TRUE (update_from_4_to_5());

    EXPECT_EQ (columns (db, "posoda"), "id klet volumen pozx pozy pozz oznaka tipizacija cena ddv tip active");
    EXPECT_EQ (rows (db, kept), before);
    // GROUP_CONCAT skips NULL, so two values in the result prove that both old vessels received 1.
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(tipizacija) FROM posoda"), "1,1");
    EXPECT_EQ (foreignKeys (db, "posoda"), (std::map<std::string, std::string>{{"posoda_ibfk_1", "klet CASCADE"},
                                                                               {"posoda_ibfk_2", "ddv CASCADE"},
                                                                               {"posoda_ibfk_3", "sorta CASCADE"}}));
    // A key that was lost gives an empty text here and fails the comparison. A key that still
    // named some temporary copy of the table would fail too.
    EXPECT_EQ (foreignKeys (db, "zaloga")["zaloga_ibfk_1"], "posoda CASCADE");
    EXPECT_EQ (version (db), "5");
}

TEST (EarlySchemaSteps, from5CreatesTheTreatmentTablesAsANewDatabaseHasThem)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::buildOld (db, 5, {"opravilo", "racun"});
    std::vector<std::string> operations;
    // The 27 operations start with the same name, active and without a table, so each table name
    // and each 0 checked below was set by the step.
    for (int id = 1; id <= 27; ++id)
        operations.push_back ("INSERT INTO opravilo(id,ime,active) VALUES(" + std::to_string (id) + ",'op',1)");
    execUnchecked (db, operations);

    ASSERT_TRUE (update_from_5_to_6());

    // None of these is among the tables asked of buildOld, so the step has to create them itself.
    const std::vector<std::string> created = {"trgatev",    "analiza",   "sredstvo",      "sladkanje",
                                              "ciscenje",   "kvasovke",  "encimi",        "zascita",
                                              "filtracija", "korekcija", "stabilizacija", "maceracija"};
    EarlyUpgradeFixture::expectLikeANewDatabase (db, created, created, {"analiza.odlocba", "analiza.datumodlocba"});

    // COALESCE shows a missing table name as '-'. Operations 15 and 22 have none and are switched
    // off, though they were inserted as active. Row 28 is new.
    EXPECT_EQ (rows (db,
                     "SELECT id,COALESCE(tabela,'-'),active FROM opravilo WHERE id IN (1,6,14,15,16,21,22,23,27,28) "
                     "ORDER BY id"),
               (Rows{{"1", "trgatev", "1"},
                     {"6", "pretok", "1"},
                     {"14", "racun", "1"},
                     {"15", "-", "0"},
                     {"16", "analiza", "1"},
                     {"21", "pracun", "1"},
                     {"22", "-", "0"},
                     {"23", "razknjizenje", "1"},
                     {"27", "starezaloge", "1"},
                     {"28", "maceracija", "1"}}));
    EXPECT_EQ (field (db, "SELECT ime FROM opravilo WHERE id=28"), "Maceracija");
    // Reads the type and the character set in one text. CONCAT gives NULL if either part is NULL,
    // so a column without a character set would fail.
    EXPECT_EQ (field (db, "SELECT CONCAT(DATA_TYPE,' ',CHARACTER_SET_NAME) FROM information_schema.COLUMNS WHERE "
                          "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='racun' AND COLUMN_NAME='AcctSvcrRef'"),
               "text utf8mb3");
    EXPECT_EQ (version (db), "6");
}

//==============================================================================
TEST (EarlySchemaSteps, from7MakesTheCompanyAPartnerFromItsSettings)
{
    // Settings to store before the step and the partner row expected from them. An empty company
    // means that no partner may be made.
    struct Case
    {
        std::vector<std::pair<SettingKey, std::string>> settings;
        Rows company;
    };
    // The apostrophe in the name must survive being written through SQL. The one account number
    // fills both IBAN and allIBAN, and columns with no setting behind them, such as telefon2 and
    // hisnastdod, come out empty.
    const Case cases[] = {
        {{{UpgradeSettingKeys::bFirma, "Vina d'Oro"},
          {UpgradeSettingKeys::bUlica, "Breg"},
          {UpgradeSettingKeys::bHisna, "5"},
          {UpgradeSettingKeys::bKraj, "Dol"},
          {UpgradeSettingKeys::bPostna, "8000"},
          {UpgradeSettingKeys::bPosta, "Novo mesto"},
          {UpgradeSettingKeys::bDrzava, "185"},
          {UpgradeSettingKeys::bEmail, "a@b.si"},
          {UpgradeSettingKeys::bWeb, "vino.si"},
          {UpgradeSettingKeys::bTelefon, "07 1"},
          {UpgradeSettingKeys::bFax, "07 2"},
          {UpgradeSettingKeys::bMobi, "041"},
          {UpgradeSettingKeys::bDavcna, "SI123"},
          {UpgradeSettingKeys::bMaticna, "55"},
          {UpgradeSettingKeys::bIban, "SI56 1910"},
          {UpgradeSettingKeys::bBanka, "LJBASI2X"}},
         {{"Vina d'Oro", "Breg",    "5",    "",          "Dol",       "8000",     "Novo mesto", "185",
           "a@b.si",     "vino.si", "07 1", "",          "07 2",      "041",      "0",          "0",
           "SI123",      "1",       "55",   "SI56 1910", "SI56 1910", "LJBASI2X", "1"}}},
        // No name: no partner, and start-up names the missing company.
        {{{UpgradeSettingKeys::bUlica, "Breg"}}, {}},
        {{}, {}},
    };
    // These are cleared before each case, because the settings outlive the database. Otherwise the
    // second case, which has no company name, would still find the name from the first. The last
    // case sets nothing, so none of them is left behind at the end.
    const SettingKey keys[] = {UpgradeSettingKeys::bFirma,   UpgradeSettingKeys::bUlica,   UpgradeSettingKeys::bHisna,
                               UpgradeSettingKeys::bKraj,    UpgradeSettingKeys::bPostna,  UpgradeSettingKeys::bPosta,
                               UpgradeSettingKeys::bDrzava,  UpgradeSettingKeys::bEmail,   UpgradeSettingKeys::bWeb,
                               UpgradeSettingKeys::bTelefon, UpgradeSettingKeys::bFax,     UpgradeSettingKeys::bMobi,
                               UpgradeSettingKeys::bDavcna,  UpgradeSettingKeys::bMaticna, UpgradeSettingKeys::bIban,
                               UpgradeSettingKeys::bBanka};

    for (const auto& c : cases)
    {
        TestDatabase db (TestDatabase::Contents::empty);
        EarlyUpgradeFixture::build (db, 7,
                                    {"stranka", "drzava", "opravilo", "hramba", "razknjizenje", "razknjizenjevino"});
        auto& settings = SettingsStore::current();
        for (const auto& key : keys)
            settings.removeValue (key);
        for (const auto& [key, value] : c.settings)
            settings.setValue (key, juce::String (value));

        // With no company id stored, a 0 read after the step means that the step has stored none.
        settings.removeValue (UpgradeSettingKeys::bPodjetje);
        // The built tables may already hold partners, so the test compares with this count and not
        // with zero.
        const auto partners = field (db, "SELECT COUNT(*) FROM stranka");

        ASSERT_TRUE (update_from_7_to_8());

        const auto id = settings.getIntValue (UpgradeSettingKeys::bPodjetje);
        // Without a name the step still succeeds and raises the version, but it adds no partner
        // and stores no id. With a name, the stored id must be that of the newest partner.
        if (c.company.empty())
        {
            EXPECT_EQ (id, 0);
            EXPECT_EQ (field (db, "SELECT COUNT(*) FROM stranka"), partners);
        }
        else
            EXPECT_EQ (field (db, "SELECT MAX(id) FROM stranka"), std::to_string (id));
        // This serves both outcomes: with id 0 the query finds no row, which equals the empty
        // company of the case.
        EXPECT_EQ (
            rows (db, "SELECT ime,ulica,hisnast,hisnastdod,naselje,postnast,postaime,drzava,email,web,telefon,"
                      "telefon2,faks,mobi,rokplacila,popust,davcna,tipdavka,maticna,IBAN,allIBAN,swift,tipstranke "
                      "FROM stranka WHERE id="
                          + std::to_string (id)),
            c.company);
        EarlyUpgradeFixture::expectLikeANewDatabase (db, {"razknjizenje", "razknjizenjevino"},
                                                     {"razknjizenje", "razknjizenjevino"});
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // e of "enje" would become part of the byte.
        EXPECT_EQ (field (db, "SELECT ime FROM opravilo WHERE id=31"), "Razknji\xc5\xbe"
                                                                       "enje vina");
        EXPECT_EQ (version (db), "8");
    }
}

TEST (EarlySchemaSteps, from7StoresTheCompanysSettingsAsWrittenOrStopsNamingTheSettingAndItsCharacter)
{
    for (const auto& t : awkwardTexts())
    {
        SCOPED_TRACE (t.what);
        TestDatabase db (TestDatabase::Contents::empty);
        EarlyUpgradeFixture::build (db, 7,
                                    {"stranka", "drzava", "opravilo", "hramba", "razknjizenje", "razknjizenjevino"});
        auto& settings = SettingsStore::current();
        settings.setValue (UpgradeSettingKeys::bFirma, "Vinska klet");
        settings.setValue (UpgradeSettingKeys::bPosta, t.text);
        // No partner 55 is inserted here. The number is a marker: a step that stops must leave it,
        // and a step that succeeds replaces it with the id of the new partner.
        settings.setValue (UpgradeSettingKeys::bPodjetje, 55);
        // The result is dropped on purpose. This clears a reason left by an earlier step, so that
        // the one read below comes from this run.
        UpgradeStep::takeStopReason();
        const auto partners = field (db, "SELECT COUNT(*) FROM stranka");

        const bool done = update_from_7_to_8();
        // A text that the column can hold has to come back unchanged, read through the id that the
        // step has just stored.
        if (t.storable)
        {
            EXPECT_TRUE (done);
            EXPECT_EQ (u8 (field (db, "SELECT postaime FROM stranka WHERE id="
                                          + settings.getValue (UpgradeSettingKeys::bPodjetje).toStdString())
                               .c_str()),
                       t.text);
            continue;
        }

        EXPECT_FALSE (done);
        const auto reason = UpgradeStep::takeStopReason();
        // The message must let the user find the cause: it has the key of the setting, the
        // character itself and its code point.
        EXPECT_TRUE (reason.contains ("(b_posta, ") && reason.contains (awkwardCharacter())
                     && reason.contains (awkwardCodePoint))
            << reason;
        // The stored id, the number of partners and the version are all as before, so the step can
        // be repeated once the setting is corrected.
        EXPECT_EQ (settings.getIntValue (UpgradeSettingKeys::bPodjetje), 55);
        EXPECT_EQ (field (db, "SELECT COUNT(*) FROM stranka"), partners);
        EXPECT_EQ (version (db), "7");
    }
    // The removal stands after the loop because storable texts leave the loop body early through
    // continue.
    for (const auto& key : {UpgradeSettingKeys::bFirma, UpgradeSettingKeys::bPosta, UpgradeSettingKeys::bPodjetje})
        SettingsStore::current().removeValue (key);
}

TEST (EarlySchemaSteps, from7StoresACompanyNameThatFitsWholeAndStopsNamingTheSettingOfOneThatDoesNot)
{
    // With 0 the name fills the column exactly, with 1 it is one character too long.
    for (const int over : {0, 1})
    {
        SCOPED_TRACE (over);
        TestDatabase db (TestDatabase::Contents::empty);
        EarlyUpgradeFixture::build (db, 7, {"stranka", "drzava", "opravilo", "hramba"});
        // The width is read from the table itself, so the test stays at the limit if the column is
        // changed.
        const int width =
            std::stoi (field (db, "SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                                  "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='stranka' AND COLUMN_NAME='ime'"));
        ASSERT_GT (width, 0);
        // For a width of 50 this makes 49 letters of two bytes each and an x: 50 characters but 99
        // bytes, which must fit because the column's width counts characters. The x at the end
        // would be the first to go if the name were cut.
        const auto name = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc5\xbe"), width - 1 + over) + "x";
        auto& settings = SettingsStore::current();
        settings.setValue (UpgradeSettingKeys::bFirma, name);
        settings.setValue (UpgradeSettingKeys::bPodjetje, 55);
        UpgradeStep::takeStopReason();
        const auto partners = field (db, "SELECT COUNT(*) FROM stranka");

        const bool done = update_from_7_to_8();
        if (over == 0)
        {
            ASSERT_TRUE (done);
            const auto stored = field (db, "SELECT ime FROM stranka WHERE id="
                                               + settings.getValue (UpgradeSettingKeys::bPodjetje).toStdString());
            EXPECT_EQ (juce::String::fromUTF8 (stored.c_str()), name);
            continue;
        }
        EXPECT_FALSE (done);
        const auto reason = UpgradeStep::takeStopReason();
        // The message gives the actual and the allowed length, for a width of 50 the text "51 /
        // 50".
        EXPECT_TRUE (reason.contains ("(b_firma, ")
                     && reason.contains (juce::String (width + 1) + " / " + juce::String (width)))
            << reason;
        EXPECT_EQ (settings.getIntValue (UpgradeSettingKeys::bPodjetje), 55);
        EXPECT_EQ (field (db, "SELECT COUNT(*) FROM stranka"), partners);
        EXPECT_EQ (version (db), "7");
    }
    for (const auto& key : {UpgradeSettingKeys::bFirma, UpgradeSettingKeys::bPodjetje})
        SettingsStore::current().removeValue (key);
}

// A company setting that does not fit the database (a phone longer than its
// column, an emoji in the name) is offered shortened, with its caption and
// both texts; agreed, the step goes through with the shortened text; declined,
// it stops naming the setting's caption and the file it is kept in.
TEST (EarlySchemaSteps, from7OffersToStoreASettingThatDoesNotFitShortened)
{
    // The captions are compared with their English texts, so the English mappings must be
    // installed before the step asks. JUCE takes ownership of the object, and the call with
    // nullptr at the end deletes it.
    juce::LocalisedStrings::setCurrentMappings (
        new juce::LocalisedStrings (juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("english.txt"), false));
    // The emoji takes four bytes in UTF-8, more than the three that utf8mb3 can store for one
    // character.
    const auto emoji = juce::String::fromUTF8 ("Vinska klet \xf0\x9f\x8d\x87 Novak");
    struct Case
    {
        const char* name;
        SettingKey key;
        // The phone of 30 characters is cut to its first 20. From the name just the emoji is
        // dropped, so the spaces on both sides of it remain and stand together.
        juce::String text, shortened;
        const char* caption;
        // Column of stranka in which the shortened text is looked up. It goes into the SELECT as
        // it is.
        const char* column;
    } const cases[] = {
        {"a phone of 30 characters", UpgradeSettingKeys::bTelefon, "+386 1 234 5678 int. 9012 3456",
         "+386 1 234 5678 int.", "Company phone", "telefon"},
        {"an emoji in the company name", UpgradeSettingKeys::bFirma, emoji, "Vinska klet  Novak", "Company name",
         "ime"},
    };
    for (const auto& c : cases)
        for (const bool agree : {true, false})
        {
            SCOPED_TRACE (juce::String (c.name) + (agree ? ", agreed" : ", declined"));
            TestDatabase db (TestDatabase::Contents::empty);
            EarlyUpgradeFixture::build (db, 7, {"stranka", "drzava", "opravilo", "hramba"});
            auto& settings = SettingsStore::current();
            settings.removeValue (UpgradeSettingKeys::bTelefon);
            // The step makes no partner without a company name, so the phone case needs one. In
            // the emoji case the next line replaces it.
            settings.setValue (UpgradeSettingKeys::bFirma, "Klet");
            settings.setValue (c.key, c.text);
            // The key is removed, not set to a marker, so that a declined step can be checked for
            // having written nothing at all.
            settings.removeValue (UpgradeSettingKeys::bPodjetje);
            UpgradeStep::takeStopReason();
            juce::StringArray asked;
            // The handler refers to local variables of this pass, so it has to be taken out again
            // before they go. That is done directly after the step, ahead of the assertions that
            // can leave the test early.
            UpgradeStep::setFitQuestion (
                [&] (const juce::String& caption, const juce::String& stored, const juce::String& shortened)
                {
                    asked.addArray ({caption, stored, shortened});
                    return agree;
                });

            const bool done = update_from_7_to_8();
            UpgradeStep::setFitQuestion ({});

            // Exactly three entries means that the question was asked once, for the one setting
            // that does not fit.
            EXPECT_EQ (asked, juce::StringArray (c.caption, c.text, c.shortened)) << asked.joinIntoString ("|");
            // Agreement lets the step finish, and the row holds the same text that the question
            // showed as shortened.
            if (agree)
            {
                ASSERT_TRUE (done);
                EXPECT_EQ (version (db), "8");
                EXPECT_EQ (juce::String::fromUTF8 (
                               field (db, std::string ("SELECT ") + c.column + " FROM stranka WHERE id="
                                              + settings.getValue (UpgradeSettingKeys::bPodjetje).toStdString())
                                   .c_str()),
                           c.shortened);
                continue;
            }
            EXPECT_FALSE (done);
            EXPECT_EQ (version (db), "7");
            const auto reason = UpgradeStep::takeStopReason();
            // The user who declines has to correct the setting by hand, so the message gives the
            // caption and the full path of the settings file.
            EXPECT_TRUE (reason.contains (c.caption) && reason.contains (settings.getFile().getFullPathName()))
                << reason;
            EXPECT_FALSE (settings.containsKey (UpgradeSettingKeys::bPodjetje));
        }
    for (const auto& key : {UpgradeSettingKeys::bFirma, UpgradeSettingKeys::bTelefon, UpgradeSettingKeys::bPodjetje})
        SettingsStore::current().removeValue (key);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (EarlySchemaSteps, from7RemembersNoIdOfARefusedCompanyRow)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (db, 7, {"stranka", "drzava", "opravilo", "hramba"});
    // Here the trigger refuses every partner, so the failure comes from the database and not from
    // a check of the settings.
    db.exec ("CREATE TRIGGER refuse_partner BEFORE INSERT ON stranka FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'");
    SettingsStore::current().setValue (UpgradeSettingKeys::bPodjetje, 55);
    SettingsStore::current().setValue (UpgradeSettingKeys::bFirma, "Klet");

    EXPECT_FALSE (update_from_7_to_8());

    // The id may be stored only when the row exists. Had the step saved it too early, 55 would be
    // gone although no company was added.
    EXPECT_EQ (SettingsStore::current().getIntValue (UpgradeSettingKeys::bPodjetje), 55);
    // Operation 31 belongs to the same step and must not remain from a run that failed.
    EXPECT_EQ (field (db, "SELECT COUNT(*) FROM opravilo WHERE id=31"), "0");
    EXPECT_EQ (version (db), "7");
    SettingsStore::current().removeValue (UpgradeSettingKeys::bPodjetje);
    SettingsStore::current().removeValue (UpgradeSettingKeys::bFirma);
}

// A company partner that the settings name and the database holds stays the
// company: the step makes no second one from this workstation's settings.
TEST (EarlySchemaSteps, from7KeepsTheCompanyTheDatabaseHolds)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (db, 7, {"stranka", "drzava", "opravilo", "hramba", "razknjizenje", "razknjizenjevino"});
    // Unlike the marker 55 in the tests above, the id 5 stored in the settings belongs to a
    // partner that exists.
    db.exec ("INSERT INTO stranka(id,ime,drzava) VALUES(5,'Klet Novak',185)");
    auto& settings = SettingsStore::current();
    settings.setValue (UpgradeSettingKeys::bPodjetje, 5);
    // A different name from the one in the database: if the step built a company from the
    // settings, this name would appear in the list below.
    settings.setValue (UpgradeSettingKeys::bFirma, "Druga klet");

    ASSERT_TRUE (update_from_7_to_8());

    EXPECT_EQ (settings.getIntValue (UpgradeSettingKeys::bPodjetje), 5);
    // The list holds the names of all partners above id 1, so it shows both that the company kept
    // its name and that no second one was added.
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(ime ORDER BY id) FROM stranka WHERE id>1"), "Klet Novak");
    EXPECT_EQ (version (db), "8");
    settings.removeValue (UpgradeSettingKeys::bPodjetje);
    settings.removeValue (UpgradeSettingKeys::bFirma);
}

TEST (EarlySchemaSteps, from8And9AddTypesAndLinesTakeTheirArticlesType)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (db, 8, {"tip", "postavka", "artikel", "ddv"});
    execUnchecked (db, {
                           "INSERT INTO artikel(id,ime,tip) VALUES(5,'Steklenica',2),(6,'Storitev',5)",
                           "INSERT INTO postavka(id,racun,artikel) VALUES(1,1,5),(2,1,6),(3,1,99)",
                       });

    ASSERT_TRUE (update_from_8_to_9());
    // The range reaches one id further on each side than the new types, so an extra row would
    // show. Type 107 must still be absent, as it comes with the next step.
    EXPECT_EQ (field (db, "SELECT GROUP_CONCAT(id ORDER BY id) FROM tip WHERE id BETWEEN 100 AND 107"),
               "101,102,103,104,105,106");
    EXPECT_EQ (field (db, "SELECT ime FROM tip WHERE id=103"), "Potro\xc5\xa1ni material za dejavnost");
    EXPECT_EQ (version (db), "9");

    // Runs on what the previous step has left, as it would in an upgrade over several versions.
    ASSERT_TRUE (update_from_9_to_10());
    EXPECT_EQ (rows (db, "SELECT id,ime FROM tip WHERE id IN (6,107) ORDER BY id"),
               (Rows{{"6", "Prosto"}, {"107", "Oprema"}}));
    // rfind with position 0 can match only at the start, so this checks that the column list
    // begins with these names and that tip stands between racun and artikel.
    EXPECT_EQ (columns (db, "postavka").rfind ("id racun tip artikel", 0), 0u);
    EXPECT_EQ (rows (db, "SELECT id,tip FROM postavka ORDER BY id"), (Rows{{"1", "2"}, {"2", "5"}, {"3", "NULL"}}));
    EXPECT_EQ (field (db, "SELECT stopnja FROM ddv WHERE id=4"), "8.00");
    EXPECT_EQ (version (db), "10");
}

TEST (EarlySchemaSteps, from10JoinsEachPartnersAccountsWithStars)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (db, 10, {"nacinplacila", "racun", "stranka"});
    // The accounts cover outer spaces, a double space between two numbers, an empty text, NULL and
    // a single number.
    execUnchecked (
        db, {
                "INSERT INTO stranka(id,ime,drzava,allIBAN) VALUES(2,'a',185,'  SI1 SI2 SI3 '),(3,'b',185,'SI1  SI2'),"
                "(4,'c',185,''),(5,'d',185,NULL),(6,'e',185,'SI9')",
                "INSERT INTO racun(id,tip,datumvalute) VALUES(1,10,'2020-01-02 00:00:00'),(2,0,'2020-01-03 00:00:00')",
            });
    // An old value is stored first, to show that the step overwrites the setting and does not
    // merely fill in a missing one.
    SettingsStore::current().setValue (UpgradeSettingKeys::ajpesUrl, "http://old");

    ASSERT_TRUE (update_from_10_to_11());

    // Outer spaces are trimmed and each inner space becomes one star, so the two spaces of partner
    // 3 give two stars. NULL turns into an empty text, since rows would show a remaining NULL as
    // "NULL".
    EXPECT_EQ (rows (db, "SELECT id,allIBAN FROM stranka WHERE id>1 ORDER BY id"),
               (Rows{{"2", "SI1*SI2*SI3"}, {"3", "SI1**SI2"}, {"4", ""}, {"5", ""}, {"6", "SI9"}}));
    // Invoice 1, of tip 10, takes its received date from datumvalute. Invoice 2, of tip 0, gets
    // none, although it has a due date as well.
    EXPECT_EQ (rows (db, "SELECT id,COALESCE(datumprejeto,'-') FROM racun ORDER BY id"),
               (Rows{{"1", "2020-01-02 00:00:00"}, {"2", "-"}}));
    EXPECT_NE (columns (db, "racun").find ("datumvalute datumprejeto"), std::string::npos);
    EXPECT_EQ (rows (db, "SELECT oznaka,furs,active FROM nacinplacila WHERE id=7"), (Rows{{"Kompenzacija", "0", "1"}}));
    EXPECT_EQ (SettingsStore::current().getValue (UpgradeSettingKeys::ajpesUrl), "https://www.ajpes.si");
    EXPECT_EQ (version (db), "11");
}

TEST (EarlySchemaSteps, from11MovesClausesFromFourUpAndAddsTheCorrectionClause)
{
    struct Case
    {
        const char* clauses;
        Rows after;
    };
    // In the first case 4 moves to 5 and 5 to 6, and the move must not let c4 meet c5 at id 5. In
    // the second case there is nothing to move, and the new clause simply takes id 4.
    const Case cases[] = {
        {"(1,'c1',1),(2,'c2',1),(3,'c3',1),(4,'c4',1),(5,'c5',0)",
         {{"1", "c1"}, {"2", "c2"}, {"3", "c3"}, {"4", "DDV smo popravili dne"}, {"5", "c4"}, {"6", "c5"}}},
        {"(1,'c1',1),(2,'c2',1),(3,'c3',1)", {{"1", "c1"}, {"2", "c2"}, {"3", "c3"}, {"4", "DDV smo popravili dne"}}},
    };

    for (const auto& c : cases)
    {
        TestDatabase db (TestDatabase::Contents::empty);
        EarlyUpgradeFixture::build (db, 11, {"ddv_klavzule", "opravilo", "hramba"});
        // The built table may come with clauses of its own, so it is emptied first. Operations 21
        // and 22 are set to another table and switched off, so that the values checked below can
        // come only from the step.
        execUnchecked (db, {"DELETE FROM ddv_klavzule",
                            std::string ("INSERT INTO ddv_klavzule(id,besedilo,active) VALUES") + c.clauses,
                            "UPDATE opravilo SET tabela='pracun',active=0 WHERE id IN (21,22)"});

        ASSERT_TRUE (update_from_11_to_12());

        EXPECT_EQ (rows (db, "SELECT id,besedilo FROM ddv_klavzule ORDER BY id"), c.after);
        // Operations 21 and 22 are turned to racun and switched on again, and 32 is a new row.
        EXPECT_EQ (rows (db, "SELECT id,tabela,active FROM opravilo WHERE id IN (21,22,32) ORDER BY id"),
                   (Rows{{"21", "racun", "1"}, {"22", "racun", "1"}, {"32", "racun", "1"}}));
        EXPECT_EQ (field (db, "SELECT ime FROM opravilo WHERE id=32"), "Bremepis");
        EXPECT_EQ (version (db), "12");
    }
}

TEST (EarlySchemaSteps, from12And13AddOrderNumbersLongNamesAndMoveUnitFactors)
{
    TestDatabase db (TestDatabase::Contents::empty);
    EarlyUpgradeFixture::build (db, 12,
                                {"artikel", "racun", "nacinplacila", "stranka", "enota", "racunstatus", "zaloga"});
    // Units start with a factor equal to their id, so the result shows which unit each factor came
    // from. The volumes have more than two decimals for the rounding in the second step.
    execUnchecked (db,
                   {
                       "INSERT INTO artikel(id,ime,tip,active) VALUES(5,'odprto',4,1),(6,'steklenica',2,1)",
                       "INSERT INTO racun(id,dobavnica) VALUES(1,'D1')",
                       "INSERT INTO stranka(id,ime,drzava) VALUES(2,'Novak',185)",
                       "UPDATE nacinplacila SET active=0 WHERE id=6",
                       // Unit 4 is missing: unit 5 keeps its factor.
                       "DELETE FROM enota",
                       "INSERT INTO enota(id,oznaka,quantity,SI) VALUES(1,'a',1,1),(2,'b',1,2),(3,'c',1,3),(5,'e',1,5)",
                       "INSERT INTO zaloga(id,posoda,vino,volumen) VALUES(1,1,1,1.2345),(2,1,2,2.006)",
                   });

    ASSERT_TRUE (update_from_12_to_13());
    // Article 5, of tip 4, is switched off, while article 6, of tip 2, stays active.
    EXPECT_EQ (rows (db, "SELECT id,active FROM artikel WHERE id IN (5,6) ORDER BY id"),
               (Rows{{"5", "0"}, {"6", "1"}}));
    // The old invoice gets an empty order number and not NULL, which rows would show as "NULL".
    EXPECT_EQ (rows (db, "SELECT dobavnica,narocilnica FROM racun"), (Rows{{"D1", ""}}));
    EXPECT_NE (columns (db, "racun").find ("dobavnica narocilnica"), std::string::npos);
    EXPECT_EQ (field (db, "SELECT active FROM nacinplacila WHERE id=6"), "1");
    // Partners that exist already receive their short name as the long one, so the new column is
    // not left empty.
    EXPECT_EQ (field (db, "SELECT dolgoime FROM stranka WHERE id=2"), "Novak");
    EXPECT_EQ (version (db), "13");

    ASSERT_TRUE (update_from_13_to_14());
    // Each unit takes the old factor of the unit one id below: 2 gets 1 and 3 gets 2, while unit 1
    // gets 0.001. The old values have to be used throughout; going upwards over values already
    // changed would carry 0.001 on to unit 2 and then to unit 3.
    EXPECT_EQ (rows (db, "SELECT id,SI FROM enota ORDER BY id"),
               (Rows{{"1", "0.001"}, {"2", "1"}, {"3", "2"}, {"5", "5"}}));
    // Volumes are rounded to two decimals, not cut off: 1.2345 becomes 1.23 and 2.006 becomes
    // 2.01.
    EXPECT_EQ (rows (db, "SELECT volumen FROM zaloga ORDER BY id"), (Rows{{"1.23"}, {"2.01"}}));
    EXPECT_EQ (field (db, "SELECT ime FROM racunstatus WHERE id=26"), "storno");
    EXPECT_EQ (version (db), "14");
}
