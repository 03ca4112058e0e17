/*
 * Sets up the partners, banks and accounts that statement imports are matched against, and runs
 * the imports. The constructor inserts in a fixed order, because an account row needs the ids of
 * its partner and bank. A test writes a statement into the temporary folder, passes the file to
 * import or importFailure, and can compare counts from before and after to see which tables grew.
 */
#include "BankImportFixture.h"

#include "data/upgrades/UpgradeSettingKeys.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/TestPartner.h"

BankImportTest::BankImportTest()
{
    language.setLanguage (3);

    // LAST_INSERT_ID belongs to the connection and to its latest insert, so it is read straight
    // after the statement, through the same database object.
    auto add = [this] (const std::string& sql)
    {
        db.exec (sql);
        return std::stoi (db.value ("SELECT LAST_INSERT_ID()"));
    };
    company = TestPartner (db, "Vinska klet Mostrel d.o.o.")
                  .dolgoime ("Vinska klet Mostrel d.o.o.")
                  .ulica ("Vinska cesta 1")
                  .drzava (185)
                  .tipdavka (1)
                  .tipstranke (31)
                  .active()
                  .insert();
    const int companyBank = add ("INSERT INTO banka (stranka,swift,active) VALUES (1,'LJBASI2X',1)");
    add ("INSERT INTO iban (iban,stranka,banka,active) VALUES ('" + std::string (companyIban) + "',"
         + std::to_string (company) + "," + std::to_string (companyBank) + ",1)");

    // The long name differs from knownName, so a test can tell which of the two was used.
    knownPartner = TestPartner (db, knownName)
                       .dolgoime ("Znani kupec, d.o.o., Maribor")
                       .ulica ("Glavni trg 3")
                       .drzava (185)
                       .tipdavka (1)
                       .tipstranke (8)
                       .active()
                       .insert();
    const int knownBank =
        add ("INSERT INTO banka (stranka,swift,active) VALUES (1,'" + std::string (knownBic) + "',1)");
    knownAccount = add ("INSERT INTO iban (iban,stranka,banka,active) VALUES ('" + std::string (knownIban) + "',"
                        + std::to_string (knownPartner) + "," + std::to_string (knownBank) + ",1)");

    otherPartner = TestPartner (db, "Drugi partner d.o.o.")
                       .dolgoime ("Drugi partner d.o.o.")
                       .ulica ("")
                       .drzava (185)
                       .tipdavka (0)
                       .tipstranke (4)
                       .active()
                       .insert();
    // This account points at bank row 1 and adds no bank of its own.
    add ("INSERT INTO iban (iban,stranka,banka,active) VALUES ('" + std::string (otherIban) + "',"
         + std::to_string (otherPartner) + ",1,1)");

    // The id is known only after the insert above; the destructor removes the setting again.
    SettingsStore::current().setValue (UpgradeSettingKeys::bPodjetje, company);

    // createTempFile only picks an unused name, so the folder has to be created separately.
    folder = juce::File::createTempFile ("mostrel-camt");
    folder.createDirectory();
}

BankImportTest::~BankImportTest()
{
    // The folder, the setting and the text mappings live outside this object and would otherwise
    // reach the next test.
    folder.deleteRecursively();
    SettingsStore::current().removeValue (UpgradeSettingKeys::bPodjetje);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

CamtParty BankImportTest::newParty()
{
    // The account is written with spaces and small letters, unlike the clean constants of the
    // fixture, so an import meets it in that spelling.
    return {"Nov partner d.o.o.", "si56 0510 0801 2345 678", "BAKOSI2X", juce::String ("AT"),
            juce::String ("Nova ulica 5")};
}

juce::File BankImportTest::write (const CamtStatement& statement, const juce::String& name)
{
    return writeText (CamtWriter::toXml (statement), name);
}

juce::File BankImportTest::writeText (const juce::String& text, const juce::String& name)
{
    return CamtWriter::writeFile (text, folder, name);
}

int BankImportTest::import (const juce::File& file, BankaProgress* progress)
{
    const auto path = file.getFullPathName();
    // The payments are counted from the file first, since the save takes the total as an argument.
    const int total = Banka::steviloNakazil (path);
    Banka banka (path);
    int counter = 0;
    const auto stored = banka.saveNakazila (counter, total, progress);
    // An expectation and not an assertion, because the function returns a value: a failed save is
    // recorded and the id is still returned.
    EXPECT_TRUE (stored.wasOk()) << stored.getErrorMessage();
    return banka.getIzpisekID();
}

std::string BankImportTest::importFailure (const juce::File& file)
{
    // A failure can come as an exception or as the save's result, and both become text. A
    // successful result has an empty message, so "" means that the import went in. Exceptions of
    // other types pass through to the test.
    try
    {
        Banka banka (file.getFullPathName());
        int counter = 0;
        return banka.saveNakazila (counter, 1, nullptr).getErrorMessage().toStdString();
    }
    catch (const myexceptions::BankaException& e)
    {
        return e.what();
    }
}

std::string BankImportTest::counts()
{
    std::string text;
    // The order of the tables fixes the meaning of the text: "1/2/3/4/5" is one bizpisek row, two
    // transakcija rows and so on up to five in stranka.
    for (auto* table : {"bizpisek", "transakcija", "iban", "banka", "stranka"})
        text += (text.empty() ? "" : "/") + db.value (std::string ("SELECT COUNT(*) FROM ") + table);
    return text;
}
