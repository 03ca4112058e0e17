#include "tests/flow/WineryYear.h"

#include "data/SettingsStore.h"
#include "invoices/Racun.h"

#include <map>

namespace
{
    /** The files of a folder by name, joined with blanks. */
    juce::String fileNames (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names.joinIntoString (" ");
    }

    /** xmlsec1's own verdict on a signed e-invoice, trusting only that CA. */
    ::testing::AssertionResult verifies (const juce::File& signedFile, const juce::File& trustedCa)
    {
        juce::ChildProcess xmlsec;
        const juce::StringArray command{"xmlsec1",
                                        "--verify",
                                        "--trusted-pem",
                                        trustedCa.getFullPathName(),
                                        "--id-attr:Id",
                                        "Racun",
                                        "--id-attr:Id",
                                        "http://uri.etsi.org/01903/v1.1.1#:SignedProperties",
                                        signedFile.getFullPathName()};
        if (!xmlsec.start (command))
            return ::testing::AssertionFailure() << "xmlsec1 did not start";
        const auto output = xmlsec.readAllProcessOutput();
        xmlsec.waitForProcessToFinish (60000);
        if (xmlsec.getExitCode() != 0)
            return ::testing::AssertionFailure() << output;
        return ::testing::AssertionSuccess();
    }

    /** The document's amount summaries by their code, each as amount and
        payment reference. */
    std::map<juce::String, std::pair<juce::String, juce::String>> amountsOf (const juce::XmlElement& document)
    {
        std::map<juce::String, std::pair<juce::String, juce::String>> amounts;
        if (const auto* racun = document.getChildByName ("Racun"))
            for (auto* summary : racun->getChildWithTagNameIterator ("PovzetekZneskovRacuna"))
            {
                const auto* amount = summary->getChildByName ("ZneskiRacuna");
                const auto* reference = summary->getChildByName ("SklicZaPlacilo");
                auto textOf = [] (const juce::XmlElement* parent, const char* name)
                {
                    const auto* child = parent != nullptr ? parent->getChildByName (name) : nullptr;
                    return child != nullptr ? child->getAllSubText() : juce::String();
                };
                amounts[textOf (amount, "VrstaZneska")] = {textOf (amount, "ZnesekRacuna"),
                                                           textOf (reference, "StevilkaSklica")};
            }
        return amounts;
    }
} // namespace

void WineryYear::eInvoiceE()
{
    // The e-invoice folders, as the settings page keeps them.
    const auto folder = juce::File::createTempFile ("mostrel-year-eracun");
    const juce::ScopeGuard removeFolder{[folder] { folder.deleteRecursively(); }};
    const auto unsignedDir = folder.getChildFile ("eracun"), signedDir = folder.getChildFile ("podpisani");
    unsignedDir.createDirectory();
    signedDir.createDirectory();
    auto& settings = SettingsStore::current();
    settings.setValue ("xml_eracun_eslog_dir", unsignedDir.getFullPathName());
    settings.setValue ("xml_eracun_signed_eslog_dir", signedDir.getFullPathName());

    const auto lot = db->value ("SELECT id FROM hramba");
    const auto article = db->value ("SELECT artikel FROM hramba");
    const auto vat22 = db->value ("SELECT MIN(id) FROM ddv WHERE active=1 AND tip=1 AND stopnja=22");
    ASSERT_FALSE (vat22.empty());
    const auto today = sqlDate (0);
    const auto year = std::to_string (day (0).getYear());
    // Paid to the account: the tax administration does not confirm it.
    db->exec ("INSERT INTO racun (tip, status, leto, fubprem, blagajna, kupecracun, kupecdostava, nacinplacila, "
              "datum, datumopravila, datumprejeto) VALUES (0, 10, "
              + year + ", " + std::to_string (premisesId) + ", " + settings.getValue ("blagajnaid").toStdString() + ", "
              + std::to_string (trgovinaId) + ", " + std::to_string (trgovinaId) + ", 6, '" + today + "', '" + today
              + "', '" + today + "')");
    const auto id = lastId();
    db->exec ("INSERT INTO postavka (racun, tip, artikel, link, ident, opis, kolicina, cena, popust, ddv) VALUES ("
              + std::to_string (id) + ", 2, " + article + ", " + lot + ", 'SB-1', 'Sauvignon', 120, 7.5, 0, " + vat22
              + ")");

    auto editor = std::make_unique<Racun> (id, 14);
    pump();
    const auto asked = dialogs.getUnexpected();
    ASSERT_TRUE (editor->okAction()) << editor->getErrorMessage();
    pump();
    EXPECT_EQ (dialogs.getUnexpected(), asked) << dialogs.getShown().back().text;
    invoiceEId = id;

    const auto key = std::to_string (id);
    EXPECT_EQ (text ("SELECT zaporedna, oznaka, status FROM racun WHERE id=" + key), "3:VK-K1-3:30");
    EXPECT_EQ (db->value ("SELECT stevilo FROM hramba WHERE id=" + lot), "414");

    // One unsigned and one signed file, named after the label.
    EXPECT_EQ (fileNames (unsignedDir), juce::String ("VK-K1-3.xml"));
    EXPECT_EQ (fileNames (signedDir), "VK-K1-3" + TRANS ("_signed") + ".xml");
    const auto written = signedDir.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (written.size(), 1);
    EXPECT_TRUE (verifies (written.getFirst(), fiscalPki().rootCa()));

    const auto document = juce::parseXML (written.getFirst());
    ASSERT_NE (document, nullptr);
    auto amounts = amountsOf (*document);
    EXPECT_EQ (amounts["9"].first, "1098.00");
    EXPECT_EQ (amounts["86"].first, "1098.00");
    EXPECT_EQ (amounts["125"].first, "900.00");
    EXPECT_EQ (amounts["176"].first, "198.00");
    // The buyer pays with the reference the bank statement is matched by.
    EXPECT_EQ (amounts["9"].second.toStdString(), db->value ("SELECT sklic FROM racun WHERE id=" + key));
}
