/*
 * Validates XML with the external xmllint program, looks up text by path and fills the private
 * database of a test. SetUp must run before addPartner, because the partners refer to country 900,
 * which it inserts.
 */
#include "EslogFixture.h"
#include "tests/support/TestPartner.h"

::testing::AssertionResult matchesSchema (const juce::XmlElement& element)
{
    // xmllint reads the document by its path; the temporary file is deleted when this object goes
    // out of scope.
    juce::TemporaryFile document (".xml");
    element.writeTo (document.getFile());
    juce::StringArray command;
    command.addArray ({"xmllint", "--noout", "--schema", MOSTREL_ESLOG_SCHEMA});
    command.add (document.getFile().getFullPathName());
    juce::ChildProcess xmllint;
    if (!xmllint.start (command))
        return ::testing::AssertionFailure() << "xmllint did not start";
    // Reading to the end before waiting keeps xmllint from blocking on a full pipe.
    const auto output = xmllint.readAllProcessOutput();
    // The exit code is only known once the program has ended, which may come after its output closed.
    xmllint.waitForProcessToFinish (60000);
    if (xmllint.getExitCode() != 0)
        return ::testing::AssertionFailure() << output << "\n" << element.toString();
    return ::testing::AssertionSuccess();
}

juce::String textAt (const juce::XmlElement& element, const juce::String& path)
{
    const auto* current = &element;
    // A step takes the first child of its name; there is no index here.
    for (const auto& name : juce::StringArray::fromTokens (path, "/", ""))
        if ((current = current->getChildByName (name)) == nullptr)
            return "-";
    return current->getAllSubText();
}

void EslogTest::SetUp()
{
    db = std::make_unique<TestDatabase>();
    db->exec ("INSERT INTO drzava (id,ime,kratica) VALUES (900,'Slovenija','SI')");
}

int EslogTest::addPartner (const std::string& ime, const std::string& iban, const std::string& swift,
                           const std::string& extra)
{
    // Bank, account and partner are inserted in this order because each row needs the id of the
    // one before. MAX(id) finds the row just added, as no one else writes to this database.
    db->exec ("INSERT INTO banka (swift) VALUES ('" + swift + "')");
    const auto banka = db->value ("SELECT MAX(id) FROM banka");
    db->exec ("INSERT INTO iban (banka,iban) VALUES (" + banka + ",'" + iban + "')");
    const auto account = db->value ("SELECT MAX(id) FROM iban");
    const auto id = std::to_string (TestPartner (*db, ime)
                                        .ulica ("Cesta")
                                        .hisnast ("4")
                                        .sql ("naselje", "NULL")
                                        .postnast ("1000")
                                        .postaime ("Ljubljana")
                                        .drzava (900)
                                        .davcna ("SI12345678")
                                        .maticna ("1234567000")
                                        .set ("telefon", "01 234")
                                        .sql ("iban", account)
                                        .insert());
    // Applied last, so the assignments in extra override the values set above, for example
    // "iban=NULL".
    if (!extra.empty())
        db->exec ("UPDATE stranka SET " + extra + " WHERE id=" + id);
    return std::stoi (id);
}
