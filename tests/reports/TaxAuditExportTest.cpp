/*
 * Compares tax exports byte by byte: files written alone, files written as a group, and the
 * envelopes with their record counts and digests. SetUp puts two invoices into May 2026 and one
 * into April, and makes two folders, one for groups and one for single exports, so that a file can
 * be written both ways under one name and compared. The chooser's answer has to be queued with
 * dialogs.thenChoose() before the export that asks for it. Afterwards dialogs holds what was
 * shown, from which the tests read what the user was told.
 */
#include "TaxAuditFixture.h"
#include "tests/support/ToolChecks.h"

#include "reports/DavcnaPorocilo.h"
#include "reports/DavcnaPorocilo2.h"
#include "reports/DavcniIzvoz.h"
#include "reports/PorociloGlavna.h"
#include "reports/RacuniIzdani.h"
#include "reports/RacuniPrejeti.h"

namespace
{
    // MOSTREL_TEST_SOURCE_DIR must name the root of the source tree, because the expected files
    // are read from there.
    juce::File expectedFolder()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("MOSTREL_TEST_SOURCE_DIR", {}))
            .getChildFile ("tests/reports/expected");
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        // A file that cannot be read gives an empty block rather than an error.
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    juce::StringArray linesOf (const juce::File& file)
    {
        juce::StringArray lines;
        // Splits at the line feed alone, so lines of a "\r\n" file keep their "\r"; callers
        // therefore use trimEnd(). Blank lines are dropped and do not count.
        lines.addTokens (file.loadFileAsString(), "\n", {});
        lines.removeEmptyStrings();
        return lines;
    }
} // namespace

class TaxAuditExportTest : public TaxAuditTest
{
protected:
    void SetUp() override
    {
        TaxAuditTest::SetUp();
        for (auto* f : {&folder, &alone})
        {
            f->deleteRecursively();
            ASSERT_TRUE (f->createDirectory());
        }

        // Method 1, cash, a customer with a ";" in the town: 2 x 10.00 at 22 %
        // and 3 x 0.35 at 9.5 %: total 25.55; sent once.
        db.exec ("UPDATE stranka SET naselje='Kraj; center' WHERE id=" + std::to_string (home));
        // The same object serves all three invoices. It is set back to its defaults in between, so
        // that no partner, method or date carries over.
        Invoice i;
        i.zaporedna = 1;
        inPeriod = addInvoice (i);
        addInvoiceLine (inPeriod, "2", "10.00", 7, "0", "L1");
        // The VAT on 1.05 is 0.09975, rounded to 0.10. With 24.40 from the first line the total is
        // 25.55.
        addInvoiceLine (inPeriod, "3", "0.35", 3, "0", "L2");
        addFiscalRecord (inPeriod, "ZOI-1", "EOR-1", 0, 0, "");

        // Method 0, card, no customer, no fiscal record: 1 x 0.07 at 22 %: total 0.09.
        i = {};
        i.zaporedna = 2;
        i.metoda = 0;
        i.nacinplacila = 3;
        i.partner = 0;
        i.entry = "2026-05-12 08:00:00";
        addInvoiceLine (addInvoice (i), "1", "0.07", 7, "0", "L3");

        // April: its line must not reach the group's lines file.
        i = {};
        i.zaporedna = 9;
        i.datum = "2026-04-30 10:00:00";
        i.entry = "2026-04-30 10:00:00";
        addInvoiceLine (addInvoice (i), "1", "1.00", 7, "0", "APRIL");
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        alone.deleteRecursively();
        TaxAuditTest::TearDown();
    }

    // Only makes up a name; SetUp creates the folder. The random number keeps separate runs out of
    // each other's folders.
    juce::File tempFolder (const char* name)
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile (juce::String ("mostrel-") + name + "-" + juce::String (juce::Random().nextInt64()));
    }

    /** The file exported alone by the report's Export command into the folder "alone". */
    juce::File exportAlone (PregledBaze& report, const char* fileName)
    {
        const auto file = alone.getChildFile (fileName);
        // The answer must be waiting when exportAction() opens the chooser.
        dialogs.thenChoose (file);
        report.exportAction();
        return file;
    }

    int inPeriod = 0;
    juce::File folder = tempFolder ("group"), alone = tempFolder ("alone");
};

TEST_F (TaxAuditExportTest, bothFilesAndTheirEnvelopesHoldTheExpectedBytes)
{
    auto heads = DavcnaPorocilo::create();
    load (*heads);
    auto lines = DavcnaPorocilo2::create();
    load (*lines);

    for (auto* name : {"IZPIS RACUNI GLAVE.txt", "IZPIS RACUNI POSTAVKE.txt"})
    {
        const auto file = exportAlone (juce::String (name).contains ("GLAVE") ? (PregledBaze&) *heads : *lines, name);
        EXPECT_TRUE (bytesOf (file) == bytesOf (expectedFolder().getChildFile (name))) << file.loadFileAsString();
        const auto envelope = DavcniIzvoz::getEnvelopeFile (file);
        EXPECT_TRUE (bytesOf (envelope) == bytesOf (expectedFolder().getChildFile (envelope.getFileName())))
            << envelope.loadFileAsString();
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (TaxAuditExportTest, theLedgerGroupWritesThreeFilesAndOneEnvelopeWithTheirOwnDigests)
{
    // A received invoice of the period for the book of deducted VAT.
    Invoice i;
    i.zaporedna = 20;
    i.tip = 10;
    i.partner = euRegistered;
    i.entry = "2026-05-11 09:00:00";
    addInvoiceLine (addInvoice (i), "4", "2.50", 7);

    PorociloGlavna ledger;
    load (ledger);
    ASSERT_GT (ledger.getNumRows(), 0);

    // Chosen without an extension, yet the envelope is expected with ".txt" added.
    const auto chosen = folder.getChildFile ("skupina");
    dialogs.thenChoose (chosen);
    EXPECT_TRUE (ledger.groupExport());

    const auto envelope = folder.getChildFile ("skupina.txt");
    ASSERT_TRUE (envelope.existsAsFile());
    const auto text = envelope.loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n")) << text;
    const auto lines = linesOf (envelope);
    // Three head lines, then four for each of the three files: name, record count, MD5 and SHA1.
    ASSERT_EQ (lines.size(), 3 + 3 * 4) << text;
    EXPECT_EQ (lines[0].trimEnd(), "Vinarstvo Mostrel d.o.o., 12345678");
    EXPECT_EQ (lines[1].trimEnd(), "obrazec_porociloglavna");
    EXPECT_EQ (lines[2].trimEnd(), "Porocilo_od2026-05-01Porocilo_do2026-05-31");

    // Each file as its own export writes it, and its digests as that file's envelope gives them.
    RacuniPrejeti received;
    load (received);
    RacuniIzdani issued;
    load (issued);
    struct Member
    {
        const char* name;
        PregledBaze* report;
    };
    const Member members[] = {{"IZPIS GLAVNE KNJIGE.txt", &ledger},
                              {"IZPIS ODBITKA DDV.txt", &received},
                              {"IZPIS OBRACUNANEGA DDV.txt", &issued}};
    for (int m = 0; m < 3; ++m)
    {
        const auto written = folder.getChildFile (members[m].name);
        // Goes into the other folder, so the group's file is not overwritten before the
        // comparison.
        const auto single = exportAlone (*members[m].report, members[m].name);
        EXPECT_TRUE (bytesOf (written) == bytesOf (single)) << members[m].name;

        const auto own = linesOf (DavcniIzvoz::getEnvelopeFile (single));
        ASSERT_EQ (own.size(), 6) << members[m].name;
        // For m = 1 the block starts at index 7. A single envelope has the count and digests at 3
        // to 5, so k = 1 compares lines[8] with own[3].
        const int at = 3 + 4 * m;
        EXPECT_EQ (lines[at].trimEnd(), members[m].name);
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ (lines[at + k].trimEnd(), own[2 + k].trimEnd()) << members[m].name;
        // Checked against md5sum and sha1sum as well, since two envelopes could agree on the same
        // wrong digest.
        EXPECT_EQ (lines[at + 2].trimEnd(), "MD5=" + ToolChecks::digest ("md5sum", written));
        EXPECT_EQ (lines[at + 3].trimEnd(), "SHA1=" + ToolChecks::digest ("sha1sum", written));
    }
    EXPECT_FALSE (DavcniIzvoz::getEnvelopeFile (folder.getChildFile (members[0].name)).exists())
        << "no single envelope in a group";

    // The single exports above have opened choosers since, so there may be more than two entries,
    // but the group's box stays at index 1.
    ASSERT_GE (dialogs.getShown().size(), 2u);
    const auto& box = dialogs.getShown()[1]; // after the chooser
    // Kind 3 goes with a finished group; the test with the blocked file expects 2.
    EXPECT_EQ (box.iconKind, 3);
    // The town with a ";" is made safe in the book of issued invoices.
    EXPECT_EQ (box.text, "Report exported to folder " + folder.getFullPathName() + "\n"
                             + "Fields with a semicolon or line break made safe so that every record keeps its "
                               "fields: 1");
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (TaxAuditExportTest, theHeadsGroupWritesTheLinesOfItsOwnPeriod)
{
    // Only the heads are loaded. The group has to fetch the lines itself, for the period of the
    // heads.
    auto heads = DavcnaPorocilo::create();
    load (*heads);
    dialogs.thenChoose (folder.getChildFile ("racuni.txt"));
    EXPECT_TRUE (heads->groupExport());

    auto lines = DavcnaPorocilo2::create();
    load (*lines);
    const auto single = exportAlone (*lines, "IZPIS RACUNI POSTAVKE.txt");
    const auto written = folder.getChildFile ("IZPIS RACUNI POSTAVKE.txt");
    EXPECT_TRUE (bytesOf (written) == bytesOf (single)) << written.loadFileAsString();
    const auto records = linesOf (written);
    EXPECT_EQ (records.size(), 1 + 3) << "a header and the three lines of May";
    EXPECT_FALSE (written.loadFileAsString().contains ("APRIL"));
    EXPECT_TRUE (bytesOf (folder.getChildFile ("IZPIS RACUNI GLAVE.txt"))
                 == bytesOf (expectedFolder().getChildFile ("IZPIS RACUNI GLAVE.txt")));

    const auto envelope = linesOf (folder.getChildFile ("racuni.txt"));
    ASSERT_EQ (envelope.size(), 3 + 2 * 4);
    EXPECT_EQ (envelope[1].trimEnd(), "obrazec_porociloglavna");
    EXPECT_EQ (envelope[3].trimEnd(), "IZPIS RACUNI GLAVE.txt");
    // The count leaves out the header: the lines file below has four lines but three records. Its
    // block starts at index 3 + 4 = 7.
    EXPECT_EQ (envelope[4].trimEnd(), "nzapisov_ddv_report=2");
    EXPECT_EQ (envelope[7].trimEnd(), "IZPIS RACUNI POSTAVKE.txt");
    EXPECT_EQ (envelope[8].trimEnd(), "nzapisov_ddv_report=3");
}

TEST_F (TaxAuditExportTest, aSecondFileThatCannotBeWrittenEndsTheGroupWithAWarning)
{
    // Nothing can take the place of a folder of that name.
    ASSERT_TRUE (folder.getChildFile ("IZPIS ODBITKA DDV.txt").getChildFile ("kept").create());

    PorociloGlavna ledger;
    load (ledger);
    dialogs.thenChoose (folder.getChildFile ("skupina.txt"));
    // The result is true even here and after a cancelled chooser, so it does not tell whether
    // files were written.
    EXPECT_TRUE (ledger.groupExport());

    // The files are written in order: the ledger, finished before the failure, stays, while the
    // third file and the envelope are not written.
    EXPECT_TRUE (folder.getChildFile ("IZPIS GLAVNE KNJIGE.txt").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("IZPIS OBRACUNANEGA DDV.txt").exists());
    EXPECT_FALSE (folder.getChildFile ("skupina.txt").exists());
    ASSERT_EQ (dialogs.getShown().size(), 2u) << "the chooser and one box";
    EXPECT_EQ (dialogs.getShown()[1].iconKind, 2);
    EXPECT_EQ (dialogs.getShown()[1].text, "Problems occured when exporting report to " + folder.getFullPathName());
}

TEST_F (TaxAuditExportTest, aCancelledChooserWritesNothingAndSaysNothing)
{
    auto heads = DavcnaPorocilo::create();
    load (*heads);
    // An empty File stands for a cancelled chooser.
    dialogs.thenChoose (juce::File());
    EXPECT_TRUE (heads->groupExport());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_TRUE (dialogs.getShown()[0].title.contains ("Open folder and create file to save..."));
    EXPECT_TRUE (dialogs.getShown()[0].initial.getFileName().startsWith ("groupexport_PregledDavcnaPorocilo_folder"));
}
