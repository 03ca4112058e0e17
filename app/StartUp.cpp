/*
 * Takes the program from its stored settings to a checked database and collects what the winery
 * has not set up yet. prepareSettings() works without a database; checkDatabase() runs the other
 * steps in a fixed order on one data object. A failure up to the schema check stops the start,
 * while a missing user, premises, cash register, company or certificate only adds a text to a
 * list, and the lists end in one message. The steps share their results through the settings, so a
 * later one can depend on what an earlier one stored there.
 */
#include "StartUp.h"
#include "app/AppSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "cellar/CellarSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "fiscal/FiscalSetUpRules.h"
#include "fiscal/FiscalSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "records/stranka.h"

#include "ConnectionProbe.h"
#include "SettingsDefaults.h"

#include "data/dump/DatabaseDump.h"
#include "data/schema/DatabaseSchema.h"
#include "ui/UiSettingKeys.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/system/PrivateFiles.h"
#include "data/system/MostrelPaths.h"
#include "data/session/SQLtoXml.h"
#include "DatabaseUpgradeAtStartup.h"
#include "warehouse/WarehouseSettingKeys.h"

#include <sys/stat.h>

namespace
{
    constexpr const char* startUpTag = "MostrelApplication::initialise";
    constexpr const char* translationFileName = "slovensko.txt";

    // This array and connectionLabels run in parallel, and askForConnection() walks both with a
    // fixed count of 5. An entry added, removed or moved here needs the same change there, and a
    // new total needs a new count in both loops.
    const SettingKey* const connectionKeys[] = {&DataSettingKeys::dbhost, &DataSettingKeys::dbport,
                                                &DataSettingKeys::dbname, &DataSettingKeys::dbuser,
                                                &DataSettingKeys::dbpassword};
    // NEEDS_TRANS leaves the literal as it is, because these constants exist before any
    // translation is loaded; askForConnection() translates them when the dialog opens.
    const char* const connectionLabels[] = {NEEDS_TRANS ("Database host"), NEEDS_TRANS ("Database port"),
                                            NEEDS_TRANS ("Database name"), NEEDS_TRANS ("Database user"),
                                            NEEDS_TRANS ("Database password")};

    bool holdsTranslation (const juce::File& folder)
    {
        return folder.getChildFile (translationFileName).existsAsFile();
    }

    // Told before the connection is tried: a lost dbpassword is why it would fail.
    void reportLostSecrets (SettingsStore& settings)
    {
        const auto lost = settings.getLostSecrets();
        if (!lost.isEmpty())
            showMessage (2, TRANS ("Napaka"), TRANS ("SETTINGS_Error_LostSecrets") + "\n" + lost.joinIntoString (", "));
    }

    // A refusal of a start-up step: into the list of what is missing, or, for
    // a step run on its own, a box of its own.
    void refuse (juce::StringArray* missing, const char* key)
    {
        if (missing != nullptr)
            missing->add (juce::translate (key));
        else
            showMessage (2, TRANS ("Napaka"), juce::translate (key));
    }

    // A text with the label in it in place of "%s".
    void refuseLabel (juce::StringArray* missing, const char* key, const juce::String& label)
    {
        // Translated first and filled in afterwards: the lookup needs the text with "%s" still in
        // it as its key.
        const auto text = juce::translate (key).replace ("%s", label);
        if (missing != nullptr)
            missing->add (text);
        else
            showMessage (2, TRANS ("Napaka"), text);
    }

    // Tests only that the file exists and that a password is stored; neither is tried out here.
    // The absolute-path test comes before the File is built from the path, because juce::File
    // expects an absolute path and asserts on a relative one in debug builds.
    bool certificateSet (const SettingKey& fileKey, const SettingKey& passwordKey)
    {
        auto& settings = SettingsStore::current();
        const auto path = settings.getValue (fileKey);
        return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile()
               && settings.getValue (passwordKey).isNotEmpty();
    }
} // namespace

juce::String StartUp::mainWindowTitle()
{
    // selectUser() writes this setting, so the title names the user of this start only after
    // checkDatabase() has run; before that it shows the one stored earlier.
    const auto user = SettingsStore::current().getValue (CellarSettingKeys::uporabnik);
    return user.isEmpty() ? juce::String ("Mostrel") : "Mostrel (" + user + ")";
}

//==============================================================================
juce::File StartUp::findResourcesFolder (SettingsStore& settings)
{
    const auto stored = settings.getValue (DataSettingKeys::resourcespath);
    MostrelLog::writeFormatted (startUpTag, "resourcepath from settings:%s", stored.toRawUTF8());

    juce::File folder;
    if (stored.isEmpty())
    {
        folder = MostrelPaths::defaultResourcesFolder();
        MostrelLog::writeFormatted (startUpTag, "resourcepath from JUCE:%s", folder.getFullPathName().toRawUTF8());
    }
    else
    {
        // getChildFile() takes an absolute path as it stands and resolves a relative one against
        // the working directory: "res" becomes /opt/res when the program is started in /opt.
        folder = juce::File::getCurrentWorkingDirectory().getChildFile (stored);
    }

    MostrelLog::writeFormatted (startUpTag, "datoteka slovensko.txt:%s",
                                folder.getChildFile (translationFileName).getFullPathName().toRawUTF8());

    bool accepted = false;
    if (!holdsTranslation (folder))
    {
        // Asks again after each folder without the translation file; only a suitable folder or a
        // cancelled chooser ends the loop.
        for (;;)
        {
            const auto chosen = chooseFolder (TRANS ("Izberi mesto, kjer se nahajajo osnovni podatki programa"),
                                              MostrelPaths::commonFolder().getParentDirectory());
            // After a cancel the folder found first is kept, and start-up goes on with it although
            // the translation file is not there.
            if (chosen == juce::File())
                break;

            if (holdsTranslation (chosen))
            {
                folder = chosen;
                settings.setValue (DataSettingKeys::resourcespath, folder.getFullPathName());
                accepted = true;
                break;
            }
            showMessage (2, TRANS ("Napaka"), TRANS ("Izbrana mapa ne vsebuje osnovnih podatkov programa."));
        }
    }

    MostrelLog::writeFormatted (startUpTag, "settings file:%s", settings.getFile().getFullPathName().toRawUTF8());

    // An empty setting is filled even after a cancel, so the next start finds the default folder
    // as a stored path. A path that was already stored is left alone unless another folder was
    // accepted.
    if (stored.isEmpty() && !accepted)
        settings.setValue (DataSettingKeys::resourcespath, folder.getFullPathName());
    return folder;
}

juce::File StartUp::prepareSettings (SettingsStore& settings)
{
    // Has to be read before the next statement writes 1, after which an old store could no longer
    // be told from a current one. A store without the version reads as 0 and is only logged.
    if (settings.getIntValue (AppSettingKeys::settingsVersion, 0) == 0)
        MostrelLog::write (startUpTag, "extremelly old settings found");
    settings.setValue (AppSettingKeys::settingsVersion, 1);

    settings.setValue (DataSettingKeys::folderNw, MostrelPaths::separator());

    const auto common = MostrelPaths::commonFolder();
    MostrelLog::writeFormatted (startUpTag, "common path :%s", common.getFullPathName().toRawUTF8());

    // The defaults are built from this folder, so it must be settled before writeMissing() and
    // defaultsFor() are called.
    const auto resources = findResourcesFolder (settings);
    SettingsDefaults::writeMissing (settings, common, resources);

    // The fiscal messages write into these folders and make none themselves.
    for (const auto& [key, text] : SettingsDefaults::defaultsFor (common, resources))
        if (key == FiscalSettingKeys::xmlFilledDir || key == FiscalSettingKeys::xmlSignedDir
            || key == FiscalSettingKeys::xmlReplyDir)
            if (settings.getValue (key) == text)
                if (const auto made = PrivateFiles::makeFolder (juce::File (text)); made.failed())
                    MostrelLog::write (startUpTag, "ERROR: " + made.getErrorMessage());
    return resources;
}

//==============================================================================
int StartUp::askForConnection (const juce::String& reason)
{
    auto& settings = SettingsStore::current();

    juce::StringArray names, labels, values;
    for (int i = 0; i < 5; ++i)
    {
        names.add (connectionKeys[i]->getText());
        labels.add (juce::translate (connectionLabels[i]) + ":");
        values.add (settings.getValue (*connectionKeys[i]));
    }

    juce::String text = TRANS ("Connection to database failed. Please check username and password.");
    if (reason.isNotEmpty())
        text << "\n\n" << reason;

    // values goes in with the stored texts and comes back with the edited ones. With an answer
    // other than 1 the function returns before the settings are touched, so a cancelled dialog
    // changes nothing.
    if (askForTexts (0, TRANS ("Database"), text, names, labels, values, TRANS ("OK"), TRANS ("Exit"), nullptr,
                     {DataSettingKeys::dbpassword.getText()})
        != 1)
        return 0;

    for (int i = 0; i < 5; ++i)
        settings.setValue (*connectionKeys[i], values[i].trim());
    return 1;
}

bool StartUp::connect (MySQLtoXml& database)
{
    // The number of tries has no limit: the loop ends with a connection or with the user's Exit.
    // Each failure is logged before the dialog opens, so the log keeps the errors of the earlier
    // tries too.
    while (!database.connect())
    {
        MostrelLog::write (startUpTag, "ERROR: database connection failed: " + database.getLastError());

        // The user can mend what the server names (password, database, address).
        auto reason = database.getLastError();
        if (const auto serverReason = ConnectionProbe::serverReason(); serverReason.isNotEmpty())
            reason << "\n" << serverReason;

        if (askForConnection (reason) != 1)
        {
            MostrelLog::write (startUpTag, "the user chose Exit in the connection dialog");
            return false;
        }
    }
    return true;
}

int StartUp::createWhenEmpty (MySQLtoXml& database)
{
    const auto hasTables = DatabaseSchema::hasTables (database);
    // No value means that the question itself failed. That is treated like a database with tables,
    // so that nothing is created on a guess; checkJournal() then deals with one that cannot be
    // read.
    if (!hasTables.has_value() || *hasTables)
        return 1;

    const auto name = SettingsStore::current().getValue (DataSettingKeys::dbname);
    MostrelLog::write (startUpTag, "the database " + name + " holds no table");

    const auto nameLine = "\n\n" + TRANS ("Database name") + ": " + name;
    // Answer 1 goes on to create the tables, 2 makes checkDatabase() ask for another database, and
    // any other answer stops the start.
    switch (askYesNoCancel (1, TRANS ("Database"), TRANS ("NEWDB_Ask") + nameLine))
    {
        case 1:
            break;
        case 2:
            return -1;
        default:
            return 0;
    }

    if (!DatabaseSchema::createIn (database))
    {
        MostrelLog::write (startUpTag, "ERROR: the new database could not be created: " + database.getLastError());
        showMessage (2, TRANS ("Napaka"), TRANS ("NEWDB_Failed") + "\n" + database.getLastError());
        return 0;
    }

    MostrelLog::write (startUpTag, "a new database was created in " + name);
    showMessage (3, TRANS ("Database"), TRANS ("NEWDB_Created") + nameLine);
    return 1;
}

bool StartUp::checkJournal (MySQLtoXml& database)
{
    // The added 1 separates an empty journal from a failed query: no rows give 1, which passes,
    // while a working count can never give less than 1.
    const int count = database.sqlQueryOneInt ("SELECT 1+COUNT(id) FROM glavna");
    if (!database.isOk() || count < 1)
    {
        showMessage (2, TRANS ("Napaka"), TRANS ("ERROR.MAIN.001"));
        return false;
    }
    return true;
}

bool StartUp::checkSchema (MySQLtoXml& database)
{
    // A database without a version, or at version 0, was never brought to any
    // schema this program knows: it is not taken as current (nor "upgraded" by
    // a run that has no step for it).
    const auto versionText = DatabaseUpgradeAtStartup::storedNumber (database, "dbversion");
    // The character test refuses a text such as "41a", which getIntValue() would read as 41. "0"
    // and "-1" pass that test and are refused by their value.
    if (versionText.isEmpty() || !versionText.containsOnly ("-0123456789") || versionText.getIntValue() <= 0)
    {
        MostrelLog::write (startUpTag, "ERROR: the database has no usable schema version: '" + versionText + "'");
        showMessage (2, TRANS ("Napaka"), TRANS ("ERROR.MAIN.004"));
        return false;
    }

    // The backup is passed as a function, so the upgrade can ask for one with a file of its own
    // choice. The lambda holds the database by reference and is usable only while that object
    // lives.
    return DatabaseUpgradeAtStartup::run (database, [&database] (const juce::File& file)
                                          { return DatabaseDump::backup (database, file); });
}

//==============================================================================
void StartUp::selectUser (MySQLtoXml& database, juce::StringArray* missing)
{
    auto& settings = SettingsStore::current();
    int id = settings.getIntValue (PartnerSettingKeys::uporabnikId, 0);

    if (id > 0)
    {
        // The stored id counts only while its row exists and has the lowest bit of tipstranke set:
        // a value of 5 qualifies, 4 does not. Otherwise id becomes 0 and the search below picks
        // the qualifying partner with the highest id.
        const int found =
            database.sqlQueryOneInt ("SELECT id FROM stranka WHERE tipstranke & 1 AND id=" + juce::String (id));
        if (!database.isOk() || found < 1)
            id = 0;
    }

    if (id < 1)
    {
        id = database.sqlQueryOneInt ("SELECT id FROM stranka WHERE tipstranke & 1 ORDER BY id DESC LIMIT 1");
        if (!database.isOk() || id < 1)
        {
            // Returns before anything is written, so the user settings keep the values of an
            // earlier start.
            refuse (missing, NEEDS_TRANS ("ERROR.MAIN.003"));
            return;
        }
    }

    const auto idText = juce::String (id);
    settings.setValue (PartnerSettingKeys::uporabnikId, id);
    settings.setValue (CellarSettingKeys::uporabnik,
                       database.sqlQueryOneString ("SELECT ime FROM stranka WHERE id=" + idText));
    settings.setValue (UiSettingKeys::uporabnikdolgoime,
                       database.sqlQueryOneString ("SELECT dolgoime FROM stranka WHERE id=" + idText));
    settings.setValue (PartnerSettingKeys::uporabnikTax, stranka::stripVatPrefix (database.sqlQueryOneString (
                                                             "SELECT davcna FROM stranka WHERE id=" + idText)));
}

bool StartUp::selectPremises (MySQLtoXml& database, juce::StringArray* missing)
{
    auto& settings = SettingsStore::current();
    int id = settings.getIntValue (WarehouseSettingKeys::oznakappId, 0);
    // Reading the id back confirms that the row still exists. Unlike selectUser(), this step picks
    // no other row when it does not, and the settings then stay as they were.
    if (id > 0)
        id = database.sqlQueryOneInt ("SELECT id FROM fubprem WHERE id=" + juce::String (id));

    if (id < 1)
    {
        refuse (missing, NEEDS_TRANS ("ERROR.MAIN.002"));
        return false;
    }

    const auto label = database.sqlQueryOneString ("SELECT oznakapp FROM fubprem WHERE id=" + juce::String (id));
    settings.setValue (WarehouseSettingKeys::oznakappId, id);
    settings.setValue (InvoiceSettingKeys::oznakapp, label);
    // Stored before the forms checked it: the service refuses every invoice
    // of these premises until the label is mended.
    if (!FiscalSetUpRules::isLabel (label))
        refuseLabel (missing, NEEDS_TRANS ("ERROR.MAIN.012"), label);
    // True even when the label was refused: the premises exist, so checkDatabase() can still look
    // for their cash register instead of reporting that as missing too.
    return true;
}

void StartUp::selectCashRegister (MySQLtoXml& database, juce::StringArray* missing)
{
    auto& settings = SettingsStore::current();
    int id = settings.getIntValue (WarehouseSettingKeys::blagajnaid, 0);
    // The register must belong to the premises in the settings, so selectPremises() has to run
    // first. With premises 3 chosen, a stored register of premises 2 is not found and is refused
    // below.
    if (id > 0)
        id = database.sqlQueryOneInt ("SELECT id FROM blagajna WHERE id =" + juce::String (id) + " AND prostor="
                                      + juce::String (settings.getIntValue (WarehouseSettingKeys::oznakappId, 0)));

    if (id < 1)
    {
        refuse (missing, NEEDS_TRANS ("ERROR.MAIN.007"));
        return;
    }

    const auto label = database.sqlQueryOneString ("SELECT oznaka FROM blagajna WHERE id=" + juce::String (id));
    settings.setValue (WarehouseSettingKeys::blagajnaid, id);
    settings.setValue (InvoiceSettingKeys::blagajna, label);
    if (!FiscalSetUpRules::isLabel (label))
        refuseLabel (missing, NEEDS_TRANS ("ERROR.MAIN.013"), label);
}

CompanyRecord StartUp::loadCompany (MySQLtoXml& database, juce::StringArray* missing)
{
    CompanyRecord company;
    const int id = SettingsStore::current().getIntValue (UpgradeSettingKeys::bPodjetje, 0);
    // Ids 0 and 1 are not looked up: 0 means that nothing is stored, and partner 1 is the
    // placeholder that checkDatabase() does not count as a user either.
    if (id > 1)
        company = CompanyRecord::load (database, id);

    // A partner without a name is no company the program can put on a document.
    if (company.id < 2 || company.facts.ime.trim().isEmpty())
    {
        // Drops a record that was loaded but has no name, so the caller gets either a usable
        // company or an empty record, never a half-filled one.
        company = {};
        refuse (missing, NEEDS_TRANS ("ERROR.MAIN.008"));
    }
    return company;
}

//==============================================================================
bool StartUp::checkDatabase (CompanyRecord& company)
{
    // Cleared before the first step that can fail, so that an early return does not leave the
    // caller with an old company.
    company = {};
    reportLostSecrets (SettingsStore::current());
    MySQLtoXml::libraryInit();
    SQLtoXml database;

    // Each round connects again. After the answer -1 the old connections are dropped and the
    // dialog stores new settings, and the database named there goes through the same check for
    // tables.
    for (;;)
    {
        if (!connect (database))
            return false;

        const int empty = createWhenEmpty (database);
        if (empty == 0)
            return false;
        if (empty == 1)
            break;

        // The user wants to name another database.
        database.disconnectAll();
        if (askForConnection ({}) != 1)
            return false;
    }

    // The order counts: the schema check can start an upgrade, so it runs only once the journal
    // has proved readable.
    if (!checkJournal (database) || !checkSchema (database))
        return false;

    // One list for each step, because missingSetUpText() makes one numbered item of each. Handing
    // the lists over also keeps the steps from opening a box of their own for every refusal.
    juce::StringArray user, premises, cashRegister, companyMissing;
    selectUser (database, &user);
    // Partner 1 stands for nobody: a new database holds it as its only user.
    if (user.isEmpty() && SettingsStore::current().getIntValue (PartnerSettingKeys::uporabnikId, 0) <= 1)
        user.add (TRANS ("ERROR.MAIN.003"));
    // Without valid premises the register is not looked up, since the settings may still hold the
    // id of old premises; its text is added directly instead.
    if (selectPremises (database, &premises))
        selectCashRegister (database, &cashRegister);
    else
        cashRegister.add (TRANS ("ERROR.MAIN.007"));
    company = loadCompany (database, &companyMissing);

    const auto missing = missingSetUpText (companyMissing, user, missingCertificates(), premises, cashRegister);
    if (missing.isNotEmpty())
    {
        MostrelLog::write (startUpTag, "the winery is not set up yet: " + missing);
        showMessage (3, TRANS ("StartUp_Missing_Title"), missing);
    }
    // An incomplete set-up does not stop the start. Only the connection, the creation of a new
    // database and the journal and schema checks can do that.
    return true;
}

juce::StringArray StartUp::missingCertificates()
{
    // The texts gathered here all belong to step 3 of the message, so their order in this list is
    // the order in which they stand in that one item.
    juce::StringArray missing;
    if (!certificateSet (FiscalSettingKeys::p12File, FiscalSettingKeys::fursPassword))
        missing.add (TRANS ("ERROR.MAIN.009"));
    // Every premises registration carries it; without it none is possible.
    if (FiscalSetUpRules::storedSoftwareSupplier().isEmpty())
        missing.add (TRANS ("ERROR.MAIN.011"));
    // A folder of the messages that cannot keep the user's files would stop
    // every issue; a missing one is made at the first message.
    for (auto* key :
         {&FiscalSettingKeys::xmlFilledDir, &FiscalSettingKeys::xmlSignedDir, &FiscalSettingKeys::xmlReplyDir})
    {
        const juce::File folder (SettingsStore::current().getValue (*key));
        // Only a folder that exists is checked, so one that is still to be made does not count as
        // missing set-up.
        if (folder.isDirectory())
            if (const auto checked = PrivateFiles::checkFolder (folder); checked.failed())
            {
                MostrelLog::write (startUpTag, "ERROR: " + checked.getErrorMessage());
                // Invoices are confirmed whatever the replies folder is: only
                // the reply file is not kept.
                const char* sentence = *key == FiscalSettingKeys::xmlReplyDir ? NEEDS_TRANS ("ERROR.MAIN.015")
                                                                              : NEEDS_TRANS ("ERROR.MAIN.014");
                // sentence holds only the key; the translation is looked up here and the folder's
                // path is put in afterwards.
                missing.add (TRANS (sentence).replace ("%s", folder.getFullPathName()));
            }
    }
    if (!certificateSet (FiscalSettingKeys::eracunCert, FiscalSettingKeys::eracunPassword))
        missing.add (TRANS ("ERROR.MAIN.010"));
    return missing;
}

juce::String StartUp::missingSetUpText (const juce::StringArray& company, const juce::StringArray& user,
                                        const juce::StringArray& certificates, const juce::StringArray& premises,
                                        const juce::StringArray& cashRegister)
{
    juce::StringArray lines;
    int step = 0;
    // One numbered item a step: both certificates are the one step 3.
    for (auto* texts : {&company, &user, &certificates, &premises, &cashRegister})
    {
        // Counted for empty lists too, so that an item keeps the number of its step: when only the
        // certificates and the cash register are missing, the lines begin with "3." and "5.".
        ++step;
        if (!texts->isEmpty())
            lines.add (juce::String (step) + ". " + texts->joinIntoString (" "));
    }
    // An empty text tells checkDatabase() to show no message, so the heading must not be added
    // when there are no items.
    if (lines.isEmpty())
        return {};
    return TRANS ("StartUp_Missing").replace ("%s", TRANS ("Uporabnik")) + "\n\n" + lines.joinIntoString ("\n");
}
