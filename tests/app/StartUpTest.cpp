/*
 * Runs the start-up steps against a test database, with scripted answers in place of the user. The
 * path goes from connecting, through creating or checking the schema, to looking up the user,
 * premises, register and company; what is lacking ends up in one numbered message. checkDatabase()
 * is tested as a whole, checkSchema() and selectUser() also alone, and the settings tests cover
 * the defaults and the resources folder. The tests share the current SettingsStore, so each sets
 * or removes the keys it depends on before the step runs.
 */
#include "app/StartUp.h"

#include "app/AppSettingKeys.h"
#include "cellar/CellarSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "data/system/MostrelPaths.h"
#include "data/session/SQLtoXml.h"
#include "fiscal/FiscalSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPartner.h"
#include "ui/UiSettingKeys.h"
#include "warehouse/WarehouseSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"

#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace
{
    SettingsStore& settings()
    {
        return SettingsStore::current();
    }

    // Counts boxes, not occurrences: a box that holds the text twice adds 1. It looks for a part
    // of the text, so it also finds one step inside the message that lists several.
    int countShown (const ScriptedDialogs& dialogs, const juce::String& text)
    {
        int n = 0;
        for (auto& s : dialogs.getShown())
            n += s.text.contains (text) ? 1 : 0;
        return n;
    }

    // A winery as the start-up steps look it up: a user, premises, a register
    // in them, the company and its two certificates.
    struct Winery
    {
        // Every Winery adds a partner, premises and a register and points the settings at these
        // new rows. That makes a second one on the same database a fresh, whole set-up, whatever
        // was done to the older rows.
        explicit Winery (TestDatabase& db)
        {
            // Plain text will do, because the start-up steps tested here accept it as a
            // certificate file; a path to no file is what they report.
            certificate.getFile().replaceWithText ("a PKCS#12 file");
            settings().setValue (FiscalSettingKeys::p12File, certificate.getFile().getFullPathName());
            settings().setValue (FiscalSettingKeys::fursPassword, "geslo");
            settings().setValue (FiscalSettingKeys::eracunCert, certificate.getFile().getFullPathName());
            settings().setValue (FiscalSettingKeys::eracunPassword, "geslo");
            settings().setValue (FiscalSettingKeys::fursSoftwareSupplier, "87654326");
            // Folders set by an earlier case are taken out, so that they cannot add a step to the
            // message of the next one.
            for (const auto& key :
                 {FiscalSettingKeys::xmlFilledDir, FiscalSettingKeys::xmlSignedDir, FiscalSettingKeys::xmlReplyDir})
                settings().removeValue (key);

            companyId = TestPartner (db, "Vinar d.o.o.")
                            .dolgoime ("Vinar, vinska klet d.o.o.")
                            .drzava (185)
                            .davcna ("SI12345678")
                            .tipstranke (1)
                            .active()
                            .insert();
            db.exec ("INSERT INTO fubprem(taxnumber,oznakapp) VALUES('12345678','PP1')");
            // The row just inserted has the highest id, so MAX(id) finds it. The register below
            // refers to these premises through that id.
            premisesId = std::stoi (db.value ("SELECT MAX(id) FROM fubprem"));
            db.exec ("INSERT INTO blagajna(oznaka,opis,prostor) VALUES('B1','glavna'," + std::to_string (premisesId)
                     + ")");
            registerId = std::stoi (db.value ("SELECT MAX(id) FROM blagajna"));

            settings().setValue (WarehouseSettingKeys::oznakappId, premisesId);
            settings().setValue (WarehouseSettingKeys::blagajnaid, registerId);
            // The same partner serves as the company and as the user, so a start with this winery
            // has neither of them to report.
            settings().setValue (UpgradeSettingKeys::bPodjetje, companyId);
            settings().setValue (PartnerSettingKeys::uporabnikId, companyId);
        }

        // The temporary file is deleted together with this object, so the Winery has to live until
        // the step under test has run.
        juce::TemporaryFile certificate{".p12"};
        int companyId = 0, premisesId = 0, registerId = 0;
    };

    /** The one message of what a start finds missing, as the user reads it:
        each step's texts under its one number in the order of setting up. */
    juce::String missingMessage (const std::vector<std::pair<int, const char*>>& steps)
    {
        // The placeholder of the heading is filled here, before the steps are added, so a "%s"
        // inside the text of a step is left for the caller to fill.
        juce::String text = TRANS ("StartUp_Missing").replace ("%s", TRANS ("Uporabnik")) + "\n";
        // Step numbers start at 1, so the first step never matches 0 and gets a line of its own.
        int last = 0;
        for (auto& [number, key] : steps)
        {
            if (number == last)
                text << " " << juce::translate (key);
            else
                text << "\n" << number << ". " << juce::translate (key);
            last = number;
        }
        return text;
    }

    // Finds the box by its title and returns a pointer to the entry in the script's record, or
    // nullptr when there was none. More than one such box is reported as a failure, and the last
    // one is returned.
    const ScriptedDialogs::Shown* missingBox (const ScriptedDialogs& dialogs)
    {
        const ScriptedDialogs::Shown* found = nullptr;
        int n = 0;
        for (auto& s : dialogs.getShown())
            if (s.title == TRANS ("StartUp_Missing_Title"))
            {
                found = &s;
                ++n;
            }
        EXPECT_LE (n, 1) << "one message for all missing steps";
        return found;
    }
} // namespace

//==============================================================================
TEST (StartUpDatabase, anEmptyDatabaseIsCreatedAfterTheUserAgrees)
{
    TestDatabase db (TestDatabase::Contents::empty);
    ScriptedDialogs dialogs;
    // Answer 1 agrees to creating the tables. No further answer is queued, so the boxes after it
    // must be plain messages for the last check of this test to hold.
    dialogs.thenAnswer (1);

    CompanyRecord company;
    ASSERT_TRUE (StartUp::checkDatabase (company));

    // 41 is also the version the schema check lets pass further down, so a new schema version has
    // to be changed in both places.
    EXPECT_EQ (db.value ("SELECT val_i FROM settings WHERE ime='dbversion'"), "41");
    EXPECT_EQ (db.value ("SELECT val_i FROM settings WHERE ime='dbmanteinance'"), "3");
    EXPECT_EQ (dialogs.getShown().front().kind, DialogScript::Kind::yesNoCancel);
    EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("NEWDB_Created")));

    // A new database has the placeholder user and neither premises nor a
    // company: every step of setting up is missing, the user's too, and all
    // are named in one message in their order.
    EXPECT_EQ (settings().getIntValue (PartnerSettingKeys::uporabnikId), 1);
    EXPECT_EQ (StartUp::mainWindowTitle(), "Mostrel (neznan)");
    // Each text may turn up in one box only; a step reported alone and again in the joint message
    // would count as 2.
    EXPECT_EQ (countShown (dialogs, TRANS ("ERROR.MAIN.002")), 1);
    EXPECT_EQ (countShown (dialogs, TRANS ("ERROR.MAIN.007")), 1);
    EXPECT_EQ (countShown (dialogs, TRANS ("ERROR.MAIN.008")), 1);
    const auto* missing = missingBox (dialogs);
    ASSERT_NE (missing, nullptr);
    EXPECT_EQ (missing->text, missingMessage ({{1, "ERROR.MAIN.008"},
                                               {2, "ERROR.MAIN.003"},
                                               {3, "ERROR.MAIN.009"},
                                               {3, "ERROR.MAIN.011"},
                                               {3, "ERROR.MAIN.010"},
                                               {4, "ERROR.MAIN.002"},
                                               {5, "ERROR.MAIN.007"}}));
    // -1 marks a company that was not found.
    EXPECT_EQ (company.id, -1);
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST (StartUpDatabase, anEmptyDatabaseIsLeftAloneWhenTheUserDeclines)
{
    TestDatabase db (TestDatabase::Contents::empty);
    {
        // Cancel stops the program.
        ScriptedDialogs dialogs;
        // 0 is Cancel in the three-way question: the check returns false and the program does not
        // go on.
        dialogs.thenAnswer (0);
        CompanyRecord company;
        EXPECT_FALSE (StartUp::checkDatabase (company));
    }
    {
        // No asks for another database, here the same one, then Exit.
        ScriptedDialogs dialogs;
        // 2 is No, which opens the connection dialog as a text entry; 0 there is Exit.
        dialogs.thenAnswer (2).thenAnswer (0);
        CompanyRecord company;
        EXPECT_FALSE (StartUp::checkDatabase (company));
        ASSERT_EQ (dialogs.getShown().size(), 2u);
        EXPECT_EQ (dialogs.getShown()[1].kind, DialogScript::Kind::textEntry);
    }
    // Counts the tables of this database after both refusals. 0 shows that nothing was created,
    // not even in part.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='" + db.getName() + "'"),
               "0");
}

TEST (StartUpDatabase, wrongCredentialsShowTheDialogAndExitSendsNoFurtherQuery)
{
    TestDatabase db;
    // Only the setting is wrong. The TestDatabase got its own access from the server data, so it
    // can still tidy up.
    settings().setValue (DataSettingKeys::dbpassword, "not-the-password");

    ScriptedDialogs dialogs;
    dialogs.thenAnswer (0);
    LogCapture log;

    CompanyRecord company;
    EXPECT_FALSE (StartUp::checkDatabase (company));

    ASSERT_EQ (dialogs.getShown().size(), 1u);
    const auto& box = dialogs.getShown().front();
    EXPECT_EQ (box.kind, DialogScript::Kind::textEntry);
    EXPECT_EQ (box.title, TRANS ("Database"));
    EXPECT_TRUE (box.text.startsWith (TRANS ("Connection to database failed. Please check username and password.")));
    // The server's reason follows the program's own sentence, and it must not carry the password
    // along.
    EXPECT_TRUE (box.text.contains ("Access denied for user")) << "the server's own reason: " << box.text;
    EXPECT_FALSE (box.text.contains ("not-the-password"));
    // The dialog offers host, port, database, user and password in this order, filled with the
    // stored values. The failed password is among the field values, though not in the text.
    juce::StringArray expected;
    expected.add (settings().getValue (DataSettingKeys::dbhost));
    expected.add (settings().getValue (DataSettingKeys::dbport));
    expected.add (juce::String (db.getName()));
    expected.add (settings().getValue (DataSettingKeys::dbuser));
    expected.add ("not-the-password");
    EXPECT_EQ (box.values, expected);

    // Exit is the end: no statement reaches the database.
    const auto lines = log.getLines();
    for (auto& line : lines)
        EXPECT_FALSE (line.contains ("SELECT") || line.contains ("INSERT")) << line;
    // The choice of Exit must be the last line logged, so nothing was done after it.
    EXPECT_TRUE (lines[lines.size() - 1].contains ("chose Exit"));
}

TEST (StartUpDatabase, theConnectionDialogStoresWhatIsTypedAndTriesAgain)
{
    TestDatabase db;
    Winery winery (db);
    // The real password, fetched from the test server's data before the stored one is made wrong.
    const auto password = juce::String (TestDatabase::server().password);
    settings().setValue (DataSettingKeys::dbpassword, "wrong");

    ScriptedDialogs dialogs;
    // The five entries follow the order of the dialog's fields; swapping two of them would send,
    // say, the user as the database name.
    dialogs.thenEnter ({settings().getValue (DataSettingKeys::dbhost), settings().getValue (DataSettingKeys::dbport),
                        juce::String (db.getName()), settings().getValue (DataSettingKeys::dbuser), password});

    CompanyRecord company;
    ASSERT_TRUE (StartUp::checkDatabase (company));
    EXPECT_EQ (settings().getValue (DataSettingKeys::dbpassword), password);
    // The settings are written out first, since the next check reads the file and not the store.
    // There the password must not appear as plain text.
    ASSERT_TRUE (settings().saveIfNeeded());
    EXPECT_FALSE (MostrelPaths::settingsFile().loadFileAsString().contains (password));
    // The connection dialog is the one box: the second try succeeds, and the whole winery leaves
    // nothing to report.
    EXPECT_EQ (dialogs.getShown().size(), 1u);
}

TEST (StartUpDatabase, onlyADatabaseAtTheCurrentVersionGoesOn)
{
    // A statement that alters the version row, whether the start goes on after it, and the key of
    // the message shown; nullptr stands for no message.
    struct Case
    {
        const char* statement;
        bool goesOn;
        const char* message;
    };
    // 41 passes. 42, a newer database, gets a message of its own, while 0, NULL and a missing row
    // are treated alike.
    const Case cases[] = {
        {"UPDATE settings SET val_i=41 WHERE ime='dbversion'", true, nullptr},
        {"UPDATE settings SET val_i=42 WHERE ime='dbversion'", false, "ERROR.MAIN.006"},
        {"UPDATE settings SET val_i=0 WHERE ime='dbversion'", false, "ERROR.MAIN.004"},
        {"UPDATE settings SET val_i=NULL WHERE ime='dbversion'", false, "ERROR.MAIN.004"},
        {"DELETE FROM settings WHERE ime='dbversion'", false, "ERROR.MAIN.004"},
    };

    TestDatabase db;
    for (auto& c : cases)
    {
        // The table is emptied and the two version rows are put in anew for every case, so that
        // the deleted or changed row of one case does not reach the next.
        db.exec ("DELETE FROM settings");
        db.exec ("INSERT INTO settings(ime,val_s,val_i) VALUES('dbversion','',41),('dbmanteinance','',3)");
        db.exec (c.statement);

        ScriptedDialogs dialogs;
        SQLtoXml database;
        EXPECT_EQ (StartUp::checkSchema (database), c.goesOn) << c.statement;
        if (c.message != nullptr)
        {
            ASSERT_EQ (dialogs.getShown().size(), 1u) << c.statement;
            EXPECT_EQ (dialogs.getShown()[0].text, juce::translate (c.message)) << c.statement;
        }
        else
        {
            EXPECT_TRUE (dialogs.getShown().empty()) << c.statement;
        }
    }
}

TEST (StartUpDatabase, aDatabaseWithoutJournalStops)
{
    TestDatabase db;
    // Without this the server refuses to drop a table that the foreign keys of other tables point
    // to.
    db.exec ("SET FOREIGN_KEY_CHECKS=0");
    db.exec ("DROP TABLE glavna");

    ScriptedDialogs dialogs;
    CompanyRecord company;
    EXPECT_FALSE (StartUp::checkDatabase (company));
    // The missing table stops the start with a single message, before the user or company is
    // looked up.
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].text, TRANS ("ERROR.MAIN.001"));
}

TEST (StartUpDatabase, theUserPremisesRegisterAndCompanyAreLookedUp)
{
    TestDatabase db;
    Winery winery (db);
    settings().setValue (PartnerSettingKeys::uporabnikId, 1); // the placeholder partner is a user too

    {
        // It stays the user, and stands for nobody: the user is still to be set.
        ScriptedDialogs dialogs;
        CompanyRecord company;
        ASSERT_TRUE (StartUp::checkDatabase (company));
        // Everything but the user is set up, so the message has the one step with number 2,
        // although the lookup itself succeeded and the setting stays at 1.
        ASSERT_EQ (dialogs.getShown().size(), 1u);
        EXPECT_EQ (dialogs.getShown()[0].text, missingMessage ({{2, "ERROR.MAIN.003"}}));

        EXPECT_EQ (settings().getIntValue (PartnerSettingKeys::uporabnikId), 1);
        // The labels are not stored by the Winery, which sets ids alone; the start reads them from
        // the tables and puts them into the settings.
        EXPECT_EQ (settings().getValue (InvoiceSettingKeys::oznakapp), "PP1");
        EXPECT_EQ (settings().getValue (InvoiceSettingKeys::blagajna), "B1");
        EXPECT_EQ (company.id, winery.companyId);
        EXPECT_EQ (company.facts.ime, "Vinar d.o.o.");
        // The country name comes from the drzava table through the partner's country id 185, so
        // the expected text is read from there and not written out.
        EXPECT_EQ (company.facts.drzavaDolgo, juce::String (db.value ("SELECT ime FROM drzava WHERE id=185")));
    }

    // A stored user that is no user any more gives way to the newest one.
    db.exec ("UPDATE stranka SET tipstranke=8 WHERE id=1");
    settings().setValue (PartnerSettingKeys::uporabnikId, 1);
    {
        ScriptedDialogs dialogs;
        SQLtoXml database;
        // Partner 1 has lost the type that makes it a user, so the winery's partner is taken
        // instead and its id, names and tax number are stored. The partner has SI12345678, the
        // setting gets 12345678 without the prefix.
        StartUp::selectUser (database);
        EXPECT_TRUE (dialogs.getShown().empty());
        EXPECT_EQ (settings().getIntValue (PartnerSettingKeys::uporabnikId), winery.companyId);
        EXPECT_EQ (settings().getValue (CellarSettingKeys::uporabnik), "Vinar d.o.o.");
        EXPECT_EQ (settings().getValue (UiSettingKeys::uporabnikdolgoime), "Vinar, vinska klet d.o.o.");
        EXPECT_EQ (settings().getValue (PartnerSettingKeys::uporabnikTax), "12345678");
    }

    // No premises: no register check; a company id of 1 is no company.
    settings().setValue (WarehouseSettingKeys::oznakappId, 0);
    // No register has this id. With premises set to 0 it must come out as a register still to be
    // chosen, in the same message as the other steps.
    settings().setValue (WarehouseSettingKeys::blagajnaid, 999);
    settings().setValue (UpgradeSettingKeys::bPodjetje, 1);
    {
        ScriptedDialogs dialogs;
        CompanyRecord company;
        ASSERT_TRUE (StartUp::checkDatabase (company));
        EXPECT_EQ (countShown (dialogs, TRANS ("ERROR.MAIN.002")), 1);
        EXPECT_EQ (countShown (dialogs, TRANS ("ERROR.MAIN.007")), 1) << "no register can be chosen yet";
        EXPECT_EQ (countShown (dialogs, TRANS ("ERROR.MAIN.008")), 1);
        EXPECT_EQ (dialogs.getShown().size(), 1u);
        EXPECT_EQ (company.id, -1);
    }

    // A partner without a name is no company either.
    db.exec ("INSERT INTO stranka(ime,drzava,tipstranke) VALUES('',185,1)");
    // The nameless partner was inserted last and so has the highest id. The lookup finds its row,
    // but without a name the company still counts as missing.
    settings().setValue (UpgradeSettingKeys::bPodjetje, std::stoi (db.value ("SELECT MAX(id) FROM stranka")));
    {
        ScriptedDialogs dialogs;
        CompanyRecord company;
        ASSERT_TRUE (StartUp::checkDatabase (company));
        EXPECT_EQ (countShown (dialogs, TRANS ("ERROR.MAIN.008")), 1);
        EXPECT_EQ (company.id, -1);
    }

    // No user at all.
    db.exec ("UPDATE stranka SET tipstranke=8");
    {
        ScriptedDialogs dialogs;
        SQLtoXml database;
        StartUp::selectUser (database);
        // No partner has the user type any more, so there is no newest one to fall back on and the
        // user is told.
        EXPECT_EQ (countShown (dialogs, TRANS ("ERROR.MAIN.003")), 1);
    }
}

// Each start names what the winery still lacks, every missing step in one
// message under its number in the order of setting up, and says where each is
// set; a winery set up whole starts without a word.
TEST (StartUpDatabase, aStartNamesWhatTheWineryStillLacksInOneMessage)
{
    TestDatabase db;
    // This only picks a name; the two cases that need the folder create it. It is kept as a
    // std::string because the cases hold pointers to its characters.
    const auto openFolder = juce::File::createTempFile ("mostrel-open").getFullPathName().toStdString();
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::vector<std::pair<int, const char*>> missing;
        // Left empty for texts that have no placeholder to fill.
        const char* label = ""; // in place of "%s"
    };
    // The lambdas hold db and openFolder by reference, and two labels point into openFolder, so
    // both have to stay alive and unchanged until the loop is done. Each change breaks the whole
    // winery in one respect; the cases with an empty list must start without a message.
    const Case cases[] = {
        {"set up whole", [] {}, {}},
        {"no FURS certificate file",
         [] { settings().setValue (FiscalSettingKeys::p12File, "/nonexistent/cert.p12"); },
         {{3, "ERROR.MAIN.009"}}},
        {"no e-invoice password",
         [] { settings().setValue (FiscalSettingKeys::eracunPassword, ""); },
         {{3, "ERROR.MAIN.010"}}},
        {"no software supplier",
         [] { settings().removeValue (FiscalSettingKeys::fursSoftwareSupplier); },
         {{3, "ERROR.MAIN.011"}}},
        {"a software supplier of 7 digits",
         [] { settings().setValue (FiscalSettingKeys::fursSoftwareSupplier, "8765432"); },
         {{3, "ERROR.MAIN.011"}}},
        {"a software supplier whose last digit is not its check digit",
         [] { settings().setValue (FiscalSettingKeys::fursSoftwareSupplier, "87654321"); },
         {{3, "ERROR.MAIN.011"}}},
        {"a fiscal folder others can write to",
         [&]
         {
             const juce::File open (openFolder);
             open.createDirectory();
             ::chmod (openFolder.c_str(), 0777);
             settings().setValue (FiscalSettingKeys::xmlSignedDir, open.getFullPathName());
         },
         {{3, "ERROR.MAIN.014"}},
         openFolder.c_str()},
        {"a replies folder others can write to: invoices are confirmed, replies not kept",
         [&]
         {
             const juce::File open (openFolder);
             open.createDirectory();
             ::chmod (openFolder.c_str(), 0777);
             settings().setValue (FiscalSettingKeys::xmlReplyDir, open.getFullPathName());
         },
         {{3, "ERROR.MAIN.015"}},
         openFolder.c_str()},
        {"a software supplier written with SI",
         [] { settings().setValue (FiscalSettingKeys::fursSoftwareSupplier, " SI87654326"); },
         {}},
        {"premises labelled with a blank",
         [&] { db.exec ("UPDATE fubprem SET oznakapp='PP 1'"); },
         {{4, "ERROR.MAIN.012"}},
         "PP 1"},
        {"a register labelled with a letter outside ASCII",
         [&] { db.exec ("UPDATE blagajna SET oznaka='To\xc4\x8dilnica'"); },
         {{5, "ERROR.MAIN.013"}},
         "To\xc4\x8dilnica"},
        {"a register of other premises",
         [&] { db.exec ("UPDATE blagajna SET prostor=prostor+1000"); },
         {{5, "ERROR.MAIN.007"}}},
        {"no premises, no company",
         []
         {
             // Two settings are cleared but three steps are expected: a register belongs to
             // premises, so without them it is missing as well. The steps come out by number, not
             // in the order they are cleared.
             settings().setValue (WarehouseSettingKeys::oznakappId, 0);
             settings().setValue (UpgradeSettingKeys::bPodjetje, 0);
         },
         {{1, "ERROR.MAIN.008"}, {4, "ERROR.MAIN.002"}, {5, "ERROR.MAIN.007"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new winery for each case, made before the change, puts back the settings an earlier
        // case altered. Its rows are new too, so an UPDATE that hit every row before does not
        // matter.
        const Winery winery (db);
        c.change();
        ScriptedDialogs dialogs;
        CompanyRecord company;
        ASSERT_TRUE (StartUp::checkDatabase (company));
        if (c.missing.empty())
        {
            // The text after << is evaluated only when the check fails, and then there is a first
            // box to read.
            EXPECT_TRUE (dialogs.getShown().empty()) << dialogs.getShown()[0].text;
            continue;
        }
        ASSERT_EQ (dialogs.getShown().size(), 1u);
        EXPECT_EQ (dialogs.getShown()[0].title, TRANS ("StartUp_Missing_Title"));
        // The label goes in as UTF-8, since one of them holds a letter outside ASCII that a plain
        // char pointer would not carry over properly.
        EXPECT_EQ (dialogs.getShown()[0].text,
                   missingMessage (c.missing).replace ("%s", juce::CharPointer_UTF8 (c.label)));
    }
    juce::File (openFolder).deleteRecursively();
}

//==============================================================================
TEST (StartUpSettings, aFirstStartWritesTheDefaultsAndTheFolderSeparator)
{
    LogCapture log;
    // Taking out both keys makes the store look like a first start: the folder has to be asked
    // for, and the port has to come from the defaults.
    settings().removeValue (DataSettingKeys::resourcespath);
    settings().removeValue (DataSettingKeys::dbport);

    ScriptedDialogs dialogs;
    dialogs.thenChoose (juce::File (MOSTREL_RESOURCES_DIR));
    const auto resources = StartUp::prepareSettings (settings());

    EXPECT_TRUE (log.contains ("extremelly old settings found"));
    EXPECT_EQ (settings().getIntValue (AppSettingKeys::settingsVersion), 1);
    EXPECT_EQ (settings().getValue (DataSettingKeys::folderNw), "/");
    EXPECT_EQ (settings().getValue (DataSettingKeys::dbport), "3306");
    // The chosen folder is returned and stored as well, so the second start below finds it and
    // needs no chooser.
    EXPECT_EQ (resources, juce::File (MOSTREL_RESOURCES_DIR));
    EXPECT_EQ (settings().getValue (DataSettingKeys::resourcespath),
               juce::File (MOSTREL_RESOURCES_DIR).getFullPathName());

    // The second start is no first one.
    log.clear();
    // The first call stored the settings version, so this one must not take the settings for old
    // ones again.
    StartUp::prepareSettings (settings());
    EXPECT_FALSE (log.contains ("extremelly old settings found"));
}

TEST (StartUpSettings, theResourcesFolderIsAskedForUntilItHoldsTheTranslation)
{
    const auto empty = juce::File::createTempFile ("no-resources");
    ASSERT_TRUE (empty.createDirectory());
    settings().setValue (DataSettingKeys::resourcespath, empty.getFullPathName());

    {
        ScriptedDialogs dialogs;
        // The first choice is the empty folder again. It is refused with a message and the chooser
        // opens a second time, where the real folder ends the loop.
        dialogs.thenChoose (empty).thenChoose (juce::File (MOSTREL_RESOURCES_DIR));
        EXPECT_EQ (StartUp::findResourcesFolder (settings()), juce::File (MOSTREL_RESOURCES_DIR));
        EXPECT_EQ (countShown (dialogs, TRANS ("Izbrana mapa ne vsebuje osnovnih podatkov programa.")), 1);
        EXPECT_EQ (settings().getValue (DataSettingKeys::resourcespath),
                   juce::File (MOSTREL_RESOURCES_DIR).getFullPathName());
    }

    // Cancel goes on with the folder it has, and keeps the setting.
    settings().setValue (DataSettingKeys::resourcespath, empty.getFullPathName());
    {
        ScriptedDialogs dialogs;
        // The empty File is a cancelled chooser. The stored folder is returned although it lacks
        // the translation, and the setting is not cleared.
        dialogs.thenChoose ({});
        EXPECT_EQ (StartUp::findResourcesFolder (settings()), empty);
        EXPECT_EQ (settings().getValue (DataSettingKeys::resourcespath), empty.getFullPathName());
    }
    empty.deleteRecursively();
}
