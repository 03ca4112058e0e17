/*
 * Checks the envelope that goes with a tax export: its period, tax number, record count and
 * digests, and the helpers that make field values safe and choose file names. Tests that touch the
 * disk write an export into a folder of their own, let DavcniIzvoz write the envelope beside it
 * and read that back, comparing it with a stored file or with the output of md5sum and sha1sum.
 * The fixture also switches the time zone of the whole process and restores it afterwards. The
 * remaining tests compare strings and paths and need neither.
 */
#include "tests/support/ToolChecks.h"

#include "reports/DavcniIzvoz.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace
{
    // The expected files are read from the source tree, so MOSTREL_TEST_SOURCE_DIR has to name its
    // root when the tests run.
    juce::File expectedFolder()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("MOSTREL_TEST_SOURCE_DIR", {}))
            .getChildFile ("tests/reports/expected");
    }

    class EnvelopeTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A zone with daylight saving, so a 23-hour day is among the cases.
            previousZone = juce::SystemStats::getEnvironmentVariable ("TZ", {});
            setenv ("TZ", "Europe/Ljubljana", 1);
            // The C library keeps the zone it has read, so tzset is needed for the new TZ to take
            // effect on local times.
            tzset();
            folder.deleteRecursively();
            ASSERT_TRUE (folder.createDirectory());
        }

        void TearDown() override
        {
            folder.deleteRecursively();
            // A variable that was not set reads back as empty, so it is removed again instead of
            // being left behind with an empty value.
            if (previousZone.isEmpty())
                unsetenv ("TZ");
            else
                setenv ("TZ", previousZone.toRawUTF8(), 1);
            tzset();
        }

        juce::File exportOf (const juce::String& name, const juce::MemoryBlock& bytes)
        {
            auto file = folder.getChildFile (name);
            file.replaceWithData (bytes.getData(), bytes.getSize());
            return file;
        }

        // The end is the first instant after the period, so this envelope covers 1 to 31 March
        // 2024.
        static DavcniIzvoz::Envelope march (const juce::String& taxNumber)
        {
            return {"Klet Novak d.o.o.", taxNumber, "obrazec_porociloobracun_ddv", "2024-03-01 00:00:00",
                    "2024-04-01 00:00:00"};
        }

        // The random number in the name keeps test runs at the same time out of each other's
        // folder.
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("mostrel-envelope-" + juce::String (juce::Random().nextInt64()));
        juce::String previousZone;
    };

    TEST_F (EnvelopeTest, thePeriodShowsTheLastDayOfAnExclusiveEnd)
    {
        struct Case
        {
            const char *start, *end, *expected;
        };
        // An end at midnight shows the day before, while an end at 23:59:59 or a bare date shows
        // its own day. Taking a fixed 24 hours off 2024-04-01 00:00 would land on 30 March at
        // 23:00, because the clocks went forward on the 31st. An empty period is not clamped: from
        // and to 1 January gives a last day of 31 December, before its start.
        const Case cases[] = {
            {"2024-03-01 00:00:00", "2024-04-01 00:00:00", "Porocilo_od2024-03-01Porocilo_do2024-03-31"},
            // 31 March 2024 has 23 hours here.
            {"2024-03-31 00:00:00", "2024-04-01 00:00:00", "Porocilo_od2024-03-31Porocilo_do2024-03-31"},
            {"2024-10-01 00:00:00", "2024-10-28 00:00:00", "Porocilo_od2024-10-01Porocilo_do2024-10-27"},
            {"2024-01-01 00:00:00", "2024-01-01 00:00:00", "Porocilo_od2024-01-01Porocilo_do2023-12-31"},
            {"2024-03-01 00:00:00", "2024-03-31 23:59:59", "Porocilo_od2024-03-01Porocilo_do2024-03-31"},
            {"2024-03-01", "2024-03-31", "Porocilo_od2024-03-01Porocilo_do2024-03-31"},
        };
        for (const auto& c : cases)
            EXPECT_EQ (DavcniIzvoz::getPeriodText (c.start, c.end), juce::String (c.expected))
                << c.start << " " << c.end;
    }

    TEST_F (EnvelopeTest, theEnvelopeMatchesTheHandWrittenOneAndTheDigestTools)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (expectedFolder().getChildFile ("IZPIS_SAMPLE.txt").loadFileAsData (bytes));
        auto file = exportOf ("IZPIS_SAMPLE.txt", bytes);
        auto stale = DavcniIzvoz::getEnvelopeFile (file);
        // The old text is there to be replaced whole: if the new envelope were written over it
        // without truncation, the tail would remain and the byte comparison below would fail.
        stale.replaceWithText ("an older envelope that is much longer than the new one will be ...................");

        juce::String error;
        ASSERT_TRUE (DavcniIzvoz::writeEnvelope (file, 1, march ("SI 12345678"), error)) << error;

        juce::MemoryBlock written, expected;
        ASSERT_TRUE (stale.loadFileAsData (written));
        ASSERT_TRUE (expectedFolder().getChildFile ("ovojnica_IZPIS_SAMPLE.txt").loadFileAsData (expected));
        EXPECT_EQ (written, expected) << written.toString();
        EXPECT_EQ (stale.getParentDirectory(), file.getParentDirectory());

        const auto text = written.toString();
        // The digests come from separate command line tools, so a mistake in the exporter's own
        // hashing cannot confirm itself.
        EXPECT_TRUE (text.contains ("MD5=" + ToolChecks::digest ("md5sum", file) + "\r\n"));
        EXPECT_TRUE (text.contains ("SHA1=" + ToolChecks::digest ("sha1sum", file) + "\r\n"));
    }

    TEST_F (EnvelopeTest, theFirstLineWritesTheTaxNumberFromItsFirstDigit)
    {
        struct Case
        {
            const char *taxNumber, *firstLine;
        };
        // The number is taken from its first digit, so "SI 12345678" loses its three leading
        // characters; a text without a digit, such as "none", is written whole.
        const Case cases[] = {
            {"SI 12345678", "Klet Novak d.o.o., 12345678"},
            {"12345678", "Klet Novak d.o.o., 12345678"},
            {"", "Klet Novak d.o.o., "},
            {"none", "Klet Novak d.o.o., none"},
        };
        for (const auto& c : cases)
        {
            // Just the first line is looked at, so the digests and the count can stay empty here.
            const auto text = DavcniIzvoz::makeEnvelopeText (march (c.taxNumber), {}, 0);
            EXPECT_EQ (text.upToFirstOccurrenceOf ("\r\n", false, false), juce::String (c.firstLine)) << c.taxNumber;
        }
    }

    TEST_F (EnvelopeTest, aHeaderOnlyFileCountsNoRecordsAndCarriesItsOwnDigests)
    {
        const juce::String header ("obracun_ddv_export_p1;\r\n");
        // length() counts characters, which equals the number of bytes here because the header is
        // plain ASCII.
        auto file = exportOf ("IZPIS OBRACUNANEGA DDV.txt", juce::MemoryBlock (header.toRawUTF8(), header.length()));
        juce::String error;
        ASSERT_TRUE (DavcniIzvoz::writeEnvelope (file, 0, march ({}), error)) << error;

        const auto text = DavcniIzvoz::getEnvelopeFile (file).loadFileAsString();
        EXPECT_EQ (DavcniIzvoz::getEnvelopeFile (file).getFileName(), "ovojnica_IZPIS OBRACUNANEGA DDV.txt");
        // The line breaks on both sides pin the whole line, so a count that merely starts with 0
        // would not match.
        EXPECT_TRUE (text.contains ("\r\nnzapisov_ddv_report=0\r\n"));
        EXPECT_TRUE (text.contains ("MD5=" + ToolChecks::digest ("md5sum", file) + "\r\n"));
        // endsWith also requires the SHA1 line to be the last one, closed by its line break.
        EXPECT_TRUE (text.endsWith ("SHA1=" + ToolChecks::digest ("sha1sum", file) + "\r\n"));
    }

    TEST_F (EnvelopeTest, anUnreadableFileOrAnUnwritableEnvelopeIsReported)
    {
        juce::String error;
        const auto missing = folder.getChildFile ("missing.txt");
        EXPECT_FALSE (DavcniIzvoz::writeEnvelope (missing, 0, march ({}), error));
        EXPECT_TRUE (error.contains (missing.getFullPathName()));
        EXPECT_FALSE (DavcniIzvoz::getEnvelopeFile (missing).exists());

        // A folder where the envelope should go cannot be replaced by a file.
        auto file = exportOf ("blocked.txt", juce::MemoryBlock ("x;\r\n", 4));
        auto blocker = DavcniIzvoz::getEnvelopeFile (file);
        ASSERT_TRUE (blocker.createDirectory());
        // juce::File can delete an empty folder like a file, so the blocker gets a child that
        // keeps it in place.
        blocker.getChildFile ("keep").replaceWithText ("x");
        // Cleared so that the message checked below can come from this second call alone.
        error.clear();
        EXPECT_FALSE (DavcniIzvoz::writeEnvelope (file, 1, march ({}), error));
        EXPECT_TRUE (error.contains (blocker.getFullPathName())) << error;
    }

    TEST (TaxExportFields, aValueNeverBreaksTheRecordStructure)
    {
        struct Case
        {
            const char *value, *safe;
        };
        // Each forbidden character is replaced by one other, so the length stays the same: a
        // semicolon becomes a comma, and a carriage return with a line feed becomes two spaces.
        const Case cases[] = {
            {"Klet; d.o.o.", "Klet, d.o.o."},
            {"prva vrstica\r\ndruga", "prva vrstica  druga"},
            {"a\nb;c", "a b,c"},
            {"Vinska klet", "Vinska klet"},
            {"", ""},
        };
        for (const auto& c : cases)
        {
            const auto safe = DavcniIzvoz::makeFieldSafe (juce::String::fromUTF8 (c.value));
            EXPECT_EQ (safe, juce::String::fromUTF8 (c.safe)) << c.value;
            EXPECT_FALSE (safe.containsAnyOf (";\r\n"));
        }
    }

    TEST (TaxExportFields, theFirstCharacterWindows1250LacksIsNamed)
    {
        struct Case
        {
            const char* text;
            juce::juce_wchar missing;
        };
        // The result is the code of the first character outside the set, or 0 when there is none.
        // In the fourth text both 0x4e2d and 0x00d8 are outside it and the earlier one is
        // returned.
        const Case cases[] = {
            {"Vinska klet \xc4\x8d\xc5\xa1\xc5\xbe \xc4\x8c\xc5\xa0\xc5\xbd", 0},
            {"Klet \xc3\x98stergaard", 0x00d8},
            {"a \xe2\x82\xac b", 0}, // the euro sign is in the set
            {"x \xe4\xb8\xad \xc3\x98", 0x4e2d},
            {"", 0},
        };
        for (const auto& c : cases)
            EXPECT_EQ ((int) DavcniIzvoz::findUnencodable (juce::String::fromUTF8 (c.text)), (int) c.missing) << c.text;
    }

    TEST (TaxExportFiles, theChosenFileGetsTheTextExtensionAndItsEnvelopeBesideIt)
    {
        struct Case
        {
            const char *chosen, *file, *envelope;
        };
        // An extension is added where there is none, .csv is exchanged for .txt, and .txt is kept.
        // Only paths are computed, so the folder need not exist.
        const Case cases[] = {
            {"/tmp/books/IZPIS", "/tmp/books/IZPIS.txt", "/tmp/books/ovojnica_IZPIS.txt"},
            {"/tmp/books/IZPIS.csv", "/tmp/books/IZPIS.txt", "/tmp/books/ovojnica_IZPIS.txt"},
            {"/tmp/books/IZPIS ODBITKA DDV.txt", "/tmp/books/IZPIS ODBITKA DDV.txt",
             "/tmp/books/ovojnica_IZPIS ODBITKA DDV.txt"},
        };
        for (const auto& c : cases)
        {
            const auto file = DavcniIzvoz::withTextExtension (juce::File (c.chosen));
            EXPECT_EQ (file.getFullPathName(), juce::String (c.file));
            EXPECT_EQ (DavcniIzvoz::getEnvelopeFile (file).getFullPathName(), juce::String (c.envelope));
        }
    }
} // namespace
