/*
 * Issues invoice E to Trgovina and checks what that leaves behind: the numbered document, the
 * bottles taken from the lot, and an unsigned and a signed XML file. The unsigned file is
 * validated against the schema, and the signed one has its signature verified and its amounts read
 * back. The partner and the lot must exist by then, and the invoice id kept here is what the bank
 * step pays.
 */
#include "tests/flow/WineryYear.h"
#include "fiscal/FiscalSettingKeys.h"
#include "tests/support/ToolChecks.h"

#include "data/settings/SettingsStore.h"
#include "invoices/Racun.h"

#include <map>

namespace
{
    /** The files of a folder by name, joined with blanks. */
    juce::String fileNames (const juce::File& folder)
    {
        // Subfolders are listed too, so any stray entry fails the comparison. The names are sorted
        // because the order of a folder listing is not guaranteed.
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names.joinIntoString (" ");
    }

    /** The document's amount summaries by their code, each as amount and
        payment reference. */
    std::map<juce::String, std::pair<juce::String, juce::String>> amountsOf (const juce::XmlElement& document)
    {
        // Without a Racun element the map stays empty, and if a code occurs twice the later
        // summary replaces the earlier one.
        std::map<juce::String, std::pair<juce::String, juce::String>> amounts;
        if (const auto* racun = document.getChildByName ("Racun"))
            for (auto* summary : racun->getChildWithTagNameIterator ("PovzetekZneskovRacuna"))
            {
                const auto* amount = summary->getChildByName ("ZneskiRacuna");
                const auto* reference = summary->getChildByName ("SklicZaPlacilo");
                auto textOf = [] (const juce::XmlElement* parent, const char* name)
                {
                    // A missing parent or child gives an empty text, so an incomplete document
                    // shows up as a failed comparison and not as a crash.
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
    const year::TempFolder temp ("mostrel-year-eracun");
    const auto unsignedDir = temp.folder.getChildFile ("eracun"), signedDir = temp.folder.getChildFile ("podpisani");
    unsignedDir.createDirectory();
    signedDir.createDirectory();
    auto& settings = SettingsStore::current();
    // Both folders have to be set before the invoice is issued, since issuing is what writes the
    // files.
    settings.setValue (FiscalSettingKeys::xmlEracunEslogDir, unsignedDir.getFullPathName());
    settings.setValue (FiscalSettingKeys::xmlEracunSignedEslogDir, signedDir.getFullPathName());

    // Paid to the account: the tax administration does not confirm it.
    const auto id = draftInvoice (trgovinaId, 6, 120, "7.5");

    auto editor = std::make_unique<Racun> (id, 14);
    pump();
    // Counted just before issuing, so the comparison covers only the boxes that issuing itself
    // brings up.
    const auto asked = dialogs.getUnexpected();
    ASSERT_TRUE (editor->okAction()) << editor->getErrorMessage();
    pump();
    EXPECT_EQ (dialogs.getUnexpected(), asked) << dialogs.getShown().back().text;
    invoiceEId = id;

    const auto key = std::to_string (id);
    const auto invoice = issued (id);
    EXPECT_EQ (invoice.date, sqlDate (0)) << "issuing keeps the draft's date";
    EXPECT_EQ (text ("SELECT leto, zaporedna, oznaka, status FROM racun WHERE id=" + key),
               std::to_string (invoice.year) + ":" + std::to_string (invoice.number) + ":" + invoice.label() + ":30");
    // Of the 600 bottles, 120 go out on this invoice, so 66 had left the lot before it.
    EXPECT_EQ (db->value ("SELECT stevilo FROM hramba WHERE id=" + lotId), "414");

    // One unsigned and one signed file, named after the label.
    const juce::String label (invoice.label());
    EXPECT_EQ (fileNames (unsignedDir), label + ".xml");
    EXPECT_EQ (fileNames (signedDir), label + TRANS ("_signed") + ".xml");
    // The file the buyer's system reads is one the e-invoice schema takes.
    juce::ChildProcess xmllint;
    ASSERT_TRUE (xmllint.start (juce::StringArray ("xmllint", "--noout", "--schema",
                                                   MOSTREL_SOURCE_DIR "/tests/fiscal/eslog/IzdaniRacunEnostavni.xsd",
                                                   unsignedDir.getChildFile (label + ".xml").getFullPathName())));
    // The output is read before waiting for the exit, so xmllint cannot stall on a full pipe and
    // its messages are at hand if the check fails.
    const auto validation = xmllint.readAllProcessOutput();
    xmllint.waitForProcessToFinish (60000);
    EXPECT_EQ (xmllint.getExitCode(), 0u) << validation;

    const auto written = signedDir.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (written.size(), 1);
    EXPECT_TRUE (ToolChecks::verifiesSignature (written.getFirst(), fiscalPki().rootCa()));

    const auto document = juce::parseXML (written.getFirst());
    ASSERT_NE (document, nullptr);
    auto amounts = amountsOf (*document);
    // 120 bottles at 7.5 make 900.00, and 198.00 of tax brings the total to 1098.00. A code
    // missing from the document yields an empty pair here, which fails the comparison.
    EXPECT_EQ (amounts["9"].first, "1098.00");
    EXPECT_EQ (amounts["86"].first, "1098.00");
    EXPECT_EQ (amounts["125"].first, "900.00");
    EXPECT_EQ (amounts["176"].first, "198.00");
    // The buyer pays with the reference the bank statement is matched by.
    EXPECT_EQ (amounts["9"].second.toStdString(), db->value ("SELECT sklic FROM racun WHERE id=" + key));
}
