#pragma once

#include "records/CompanyRecord.h"

#include "data/settings/SettingsStore.h"

class MySQLtoXml;

/**
    The steps of start-up between the log and the main window: the settings
    that every start writes, the resources folder with the translation file, the
    database connection with its retry dialog, a new database when the one named
    is empty, the journal, schema-version and maintenance checks, and the
    current user, business premises, cash register and company.

    Every box and chooser goes through the program's dialog helpers. Message
    thread only. A step that returns false means the program must stop.
*/
class StartUp
{
public:
    /** The schema version and maintenance level this program works on. */
    static constexpr int currentVersion = 41;
    static constexpr int currentLevel = 3;

    /** Writes `settings_version` (logging "extremelly old settings found" for
        a store without it) and `folder_nw`, finds the resources folder (asking
        for it when the translation file is missing there), writes the
        missing defaults and makes the three fiscal folders (mode 0700) while
        the settings name the default ones. Returns the resources folder. */
    static juce::File prepareSettings (SettingsStore& settings);

    /** The resources folder: `resourcespath`, or the common folder's
        "Resources" when that is empty; when it lacks "slovensko.txt" the user is
        asked for a folder that has it, and the one accepted is stored in
        `resourcespath`. An empty setting gets the default folder. */
    static juce::File findResourcesFolder (SettingsStore& settings);

    /** Everything from the connection to the company, on one data object that
        is released at the end. The company record is filled (id -1 when none).
        What the winery still lacks (the placeholder partner 1 counting as no
        user) is told in one message (missingSetUpText). */
    static bool checkDatabase (CompanyRecord& company);

    //==============================================================================
    /** Connects the data object; while that fails the connection dialog asks
        for the five connection settings. False when the user chose "Exit". */
    static bool connect (MySQLtoXml& database);

    /** The connection dialog once: 1 OK (the settings were stored), 0 Exit. */
    static int askForConnection (const juce::String& reason);

    /** When the database holds no table: asks whether to create a new
        database in it and creates it. Returns 1 to go on, 0 to stop, and -1
        when the user wants to name another database (the connection dialog
        comes again). */
    static int createWhenEmpty (MySQLtoXml& database);

    /** The journal check: false (after "ERROR.MAIN.001") when table `glavna`
        cannot be read. */
    static bool checkJournal (MySQLtoXml& database);

    /** The schema version and maintenance level: a database without a version
        row, at version 0 or below, or newer than this program stops start-up;
        an older one is upgraded (with a backup offered first). */
    static bool checkSchema (MySQLtoXml& database);

    /** The current user: `uporabnik:id` when it names a program user, else the
        newest one; stores `uporabnik:id`, `uporabnik`, `uporabnikdolgoime` and
        `uporabnik:tax`. When there is none, "ERROR.MAIN.003" is added to
        missing, or shown as a warning when missing is null. */
    static void selectUser (MySQLtoXml& database, juce::StringArray* missing = nullptr);

    /** The business premises of `oznakapp.id`; false after "ERROR.MAIN.002"
        (added to missing, or shown). Premises whose label the service would
        refuse stay chosen, with "ERROR.MAIN.012" naming the label. */
    static bool selectPremises (MySQLtoXml& database, juce::StringArray* missing = nullptr);

    /** The cash register of `blagajnaid` in those premises ("ERROR.MAIN.007",
        added to missing, or shown; "ERROR.MAIN.013" naming a label that the
        service would refuse). */
    static void selectCashRegister (MySQLtoXml& database, juce::StringArray* missing = nullptr);

    /** The company of `b_podjetje` ("ERROR.MAIN.008" when there is none, added
        to missing, or shown). */
    static CompanyRecord loadCompany (MySQLtoXml& database, juce::StringArray* missing = nullptr);

    /** What the fiscal step lacks: "ERROR.MAIN.009" without the fiscal
        certificate (`p12_file`, a file that exists, with `furs_password`),
        "ERROR.MAIN.011" without the software supplier's tax number
        (`furs_software_supplier`, FiscalSetUpRules::softwareSupplier),
        "ERROR.MAIN.014" naming a folder of the fiscal messages that cannot
        keep the user's private files (PrivateFiles::checkFolder),
        "ERROR.MAIN.010" without the e-invoice certificate (`eracun_cert`,
        `eracun_password`). */
    static juce::StringArray missingCertificates();

    /** The one message of a start at which the winery is not set up yet: the
        missing steps under the numbers of their order of setting up (1
        company, 2 user, 3 certificates, 4 premises, 5 cash register), each
        saying where it is set, the texts of one step in one item; empty when
        nothing is missing. */
    static juce::String missingSetUpText (const juce::StringArray& company, const juce::StringArray& user,
                                          const juce::StringArray& certificates, const juce::StringArray& premises,
                                          const juce::StringArray& cashRegister);

    /** "Mostrel", followed by " (" + `uporabnik` + ")" when that is set. */
    static juce::String mainWindowTitle();
};
