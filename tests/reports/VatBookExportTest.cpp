/*
 * Runs the export of the issued and received VAT books against a scripted file chooser and checks
 * what lands on disk and what the user is told. Each test loads a book for a period, exports it
 * into a temporary folder of its own, then reads the report file, the envelope beside it and the
 * recorded dialogs. Besides the normal result, the cases cover an empty period, a cancelled
 * chooser, separators inside values, a character the encoding lacks and an envelope that cannot be
 * written.
 */
#include "VatBookFixture.h"
#include "tests/support/ToolChecks.h"

#include "reports/DavcniIzvoz.h"
#include "reports/RacuniIzdani.h"
#include "reports/RacuniPrejeti.h"

namespace
{
    // The expected files are read from the source tree, so MOSTREL_TEST_SOURCE_DIR must name its
    // root when the tests run.
    juce::File expectedFolder()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("MOSTREL_TEST_SOURCE_DIR", {}))
            .getChildFile ("tests/reports/expected");
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // Empty strings are dropped so that the line end after the last record does not count as one
    // more record.
    juce::StringArray recordsOf (const juce::File& file)
    {
        juce::StringArray records;
        records.addTokens (file.loadFileAsString(), "\n", {});
        records.removeEmptyStrings();
        return records;
    }
} // namespace

class VatBookExportTest : public VatBookTest
{
protected:
    void SetUp() override
    {
        VatBookTest::SetUp();
        // Only the decimal separator translated: the header then shows the
        // export layout's keys themselves.
        juce::LocalisedStrings::setCurrentMappings (
            new juce::LocalisedStrings ("\"decimalna_vejica\" = \",\"\n", false));
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        folder.deleteRecursively();
        VatBookTest::TearDown();
    }

    // The dates must be set before reloadData, which fetches the rows for them. The end is
    // exclusive, as in the default period.
    template <class Book>
    std::unique_ptr<Book> loadBook (const juce::String& start = periodStart, const juce::String& end = periodEnd)
    {
        auto book = std::make_unique<Book>();
        book->setStartDate (start);
        book->setEndDate (end);
        book->reloadData();
        return book;
    }

    /** The export as the user runs it, the chooser answered with that file. */
    void exportTo (PregledBaze& book, const juce::File& chosen)
    {
        // The answer is queued before the action runs, because the chooser opens inside
        // exportAction. True is also expected when the chooser is cancelled or the export refused,
        // so it does not tell whether a file was written.
        dialogs.thenChoose (chosen);
        EXPECT_TRUE (book.exportAction());
    }

    // Searches from the newest dialog back, since the list also holds choosers and the messages of
    // earlier exports in the same test. Null means that no message was shown.
    const ScriptedDialogs::Shown* lastMessage() const
    {
        const auto& shown = dialogs.getShown();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->kind == DialogScript::Kind::message)
                return &*it;
        return nullptr;
    }

    // The random number keeps test runs that overlap from deleting each other's files.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("mostrel-vatbook-" + juce::String (juce::Random().nextInt64()));
};

TEST_F (VatBookExportTest, bothBooksWriteTheHandWrittenFilesAndEnvelopes)
{
    struct Case
    {
        const char* fileName;
        std::unique_ptr<PregledBaze> book;
        int sortColumn; ///< a screen sort the file must not follow
    };
    Case cases[] = {
        {"IZPIS OBRACUNANEGA DDV.txt", loadBook<RacuniIzdani>(), 4},
        {"IZPIS ODBITKA DDV.txt", loadBook<RacuniPrejeti>(), 1},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        // Sorts the table backwards on a screen column. The file must still match the expected one
        // byte for byte, so its record order cannot come from the table.
        c.book->getTable().getHeader().setSortColumnId (c.sortColumn, false);
        // The table header announces a new sort asynchronously, so pending messages are handled
        // before the export starts.
        pump();

        const auto file = folder.getChildFile (c.fileName);
        exportTo (*c.book, file);

        EXPECT_TRUE (bytesOf (file) == bytesOf (expectedFolder().getChildFile (c.fileName))) << file.loadFileAsString();
        const auto envelope = DavcniIzvoz::getEnvelopeFile (file);
        EXPECT_TRUE (bytesOf (envelope)
                     == bytesOf (expectedFolder().getChildFile ("ovojnica_" + juce::String (c.fileName))))
            << envelope.loadFileAsString();

        // Splitting at either character leaves empty strings between CR and LF, which are removed.
        // The checks below then compare whole lines, not parts of them.
        juce::StringArray lines;
        lines.addTokens (envelope.loadFileAsString(), "\r\n", {});
        lines.removeEmptyStrings();
        // The digests come from separate command line tools run on the finished file, so they
        // check both the calculation and that it covers the bytes on disk.
        EXPECT_TRUE (lines.contains ("MD5=" + ToolChecks::digest ("md5sum", file)));
        EXPECT_TRUE (lines.contains ("SHA1=" + ToolChecks::digest ("sha1sum", file)));

        auto* message = lastMessage();
        ASSERT_NE (message, nullptr);
        EXPECT_EQ (message->iconKind, 3);
        EXPECT_EQ (message->text, "Report exported to " + file.getFullPathName());
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (VatBookExportTest, anEmptyPeriodWritesTheHeaderAloneAndCountsNoRecord)
{
    auto book = loadBook<RacuniPrejeti> ("2023-01-01 00:00:00", "2023-02-01 00:00:00");
    ASSERT_EQ (book->getNumRows(), 0);
    const auto file = folder.getChildFile ("prazno.txt");
    exportTo (*book, file);

    const auto records = recordsOf (file);
    ASSERT_EQ (records.size(), 1);
    EXPECT_TRUE (records[0].startsWith ("odbitek_ddv_export_p1;"));

    const auto envelope = DavcniIzvoz::getEnvelopeFile (file).loadFileAsString();
    // The envelope names the last day inside the period: the exclusive end 2023-02-01 appears as
    // 2023-01-31.
    EXPECT_TRUE (envelope.contains ("Porocilo_od2023-01-01Porocilo_do2023-01-31\r\n"));
    EXPECT_TRUE (envelope.contains ("nzapisov_ddv_report=0\r\n"));
    EXPECT_TRUE (envelope.contains ("MD5=" + ToolChecks::digest ("md5sum", file) + "\r\n"));
}

TEST_F (VatBookExportTest, theChosenFileGetsTheTextExtensionAndItsEnvelopeBesideIt)
{
    auto book = loadBook<RacuniIzdani>();
    exportTo (*book, folder.getChildFile ("knjiga"));
    EXPECT_TRUE (folder.getChildFile ("knjiga.txt").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("ovojnica_knjiga.txt").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("knjiga").exists());
}

TEST_F (VatBookExportTest, aCancelledChooserWritesNothingAndShowsNothing)
{
    auto book = loadBook<RacuniIzdani>();
    exportTo (*book, juce::File());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // The chooser itself is the one dialog recorded; a message after cancelling would make it two.
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].kind, DialogScript::Kind::saveFile);
    EXPECT_EQ (
        dialogs.getShown()[0].initial,
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("IZPIS OBRACUNANEGA DDV.txt"))
        << "the report's file in the documents folder";
}

TEST_F (VatBookExportTest, separatorsInsideValuesAreMadeSafeAndCounted)
{
    const int partner = addBookPartner ("Klet; d.o.o.", "Kraj", "SI", "SI 55555555", 1);
    const int d = addBookDocument (0, 0, 30, partner, "24-0009\r\nB", "2024-03-29", "2024-03-29", "2024-03-29");
    addBookLine (d, 5, "1", "10.00", 7);

    auto book = loadBook<RacuniIzdani>();
    const auto file = folder.getChildFile ("knjiga.txt");
    exportTo (*book, file);

    const auto records = recordsOf (file);
    // The two extra records are the header and the document added above. A line break left inside
    // its number would split that record and raise the count.
    ASSERT_EQ (records.size(), (int) issued.size() + 2);
    // The header sets the number of fields. A semicolon left in the partner's name would give its
    // record one field more.
    const auto fields = juce::StringArray::fromTokens (records[0], ";", {}).size();
    for (auto& record : records)
        EXPECT_EQ (juce::StringArray::fromTokens (record, ";", {}).size(), fields) << record;
    // CR and LF each become a space, hence the two spaces, and the semicolon becomes a comma.
    EXPECT_TRUE (file.loadFileAsString().contains ("24-0009  B;")
                 && file.loadFileAsString().contains ("Klet, d.o.o. Kraj;"));

    auto* message = lastMessage();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->iconKind, 3);
    // The message counts changed values, not characters: three characters were replaced, but in
    // two values.
    EXPECT_TRUE (message->text.endsWith (": 2")) << message->text;
    EXPECT_TRUE (log.contains ("column p3") && log.contains ("column p5"));
    // The header is not counted here, just as the empty period gives 0.
    EXPECT_TRUE (DavcniIzvoz::getEnvelopeFile (file).loadFileAsString().contains ("nzapisov_ddv_report=9\r\n"));
}

TEST_F (VatBookExportTest, aRecordWindows1250CannotHoldRefusesTheExport)
{
    const int partner = addBookPartner ("Øresund Vin", "Malmö", "SI", "SI 66666666", 1);
    const int d = addBookDocument (0, 0, 30, partner, "24-0010", "2024-03-29", "2024-03-29", "2024-03-29");
    addBookLine (d, 5, "1", "10.00", 7);

    auto book = loadBook<RacuniIzdani>();
    const auto file = folder.getChildFile ("knjiga.txt");
    exportTo (*book, file);

    // One record that cannot be encoded stops the whole export, and neither file may be left
    // behind.
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (DavcniIzvoz::getEnvelopeFile (file).exists());
    auto* message = lastMessage();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->iconKind, 2);
    // The message has to name both the document and the character; the two bytes are the UTF-8
    // form of Ø.
    EXPECT_TRUE (message->text.contains ("24-0010") && message->text.contains (juce::CharPointer_UTF8 ("\xc3\x98")))
        << message->text;
    EXPECT_FALSE (dialogs.anyShownContaining ("Report exported to "));
}

TEST_F (VatBookExportTest, anEnvelopeThatCannotBeWrittenIsReported)
{
    const auto file = folder.getChildFile ("knjiga.txt");
    // A folder with content where the envelope belongs.
    const auto blocker = DavcniIzvoz::getEnvelopeFile (file);
    ASSERT_TRUE (blocker.createDirectory());
    // The content matters: a plain delete removes an empty folder but fails on this one, so the
    // path stays blocked.
    ASSERT_TRUE (blocker.getChildFile ("x").replaceWithText ("x"));

    auto book = loadBook<RacuniIzdani>();
    exportTo (*book, file);

    // A failed envelope does not take the report back: the file stays and its success text is
    // shown, while the last message is about the envelope.
    EXPECT_TRUE (file.existsAsFile());
    auto* message = lastMessage();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->iconKind, 2);
    EXPECT_TRUE (message->text.contains ("Cannot write the envelope file: ")) << message->text;
    EXPECT_TRUE (dialogs.anyShownContaining ("Report exported to "));
}
