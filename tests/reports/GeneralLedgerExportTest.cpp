#include "GeneralLedgerFixture.h"

#include "reports/DavcniIzvoz.h"
#include "reports/PorociloGlavna.h"

namespace
{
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
} // namespace

class GeneralLedgerExportTest : public GeneralLedgerTest
{
protected:
    void SetUp() override
    {
        GeneralLedgerTest::SetUp();
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        GeneralLedgerTest::TearDown();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("mostrel-ledger-" + juce::String (juce::Random().nextInt64()));
};

TEST_F (GeneralLedgerExportTest, theFileHoldsElevenFieldsPerEntryInBookingOrderWithItsEnvelope)
{
    // The header then shows the export layout's keys themselves.
    translateAccounts ("\"decimalna_vejica\" = \",\"\n");

    // Written out of booking order, so the screen's order by entry id and the
    // file's by booking date differ.
    Entry e;
    e.partner = home;
    e.nacinplacila = 2;
    e.label = "24-0102";
    e.bookingDate = "2024-05-20";
    e.vatDate = "2024-05-19";
    e.documentDate = "2024-05-18";
    e.paid = "25.1";
    e.note = "gotovina";
    // 2 x 10.00 at 22 %, method 0: net 20.00, VAT 4.40, total 24.40.
    int d = addEntry (e);
    addEntryLine (d, "2", "10.00", general22);

    // Received from a registered partner in Austria, method 1, by transfer:
    // 3 x 1.15 at 9.5 %: net 3.45, VAT 0.32775 -> 0.33, total 3.78.
    e = {};
    e.opravilo = 21;
    e.tip = 10;
    e.metoda = 1;
    e.partner = euRegistered;
    e.label = "R-77";
    e.bookingDate = "2024-05-06";
    e.vatDate = "2024-05-05";
    e.documentDate = "2024-05-04";
    e.paid = "3.78";
    d = addEntry (e);
    addEntryLine (d, "3", "1.15", reduced95);

    // A claim on a delivery note: neither account nor amounts.
    e = {};
    e.opravilo = 33;
    e.tip = 6;
    e.partner = home;
    e.label = "DOB-3";
    e.bookingDate = "2024-05-12";
    e.vatDate = "2024-05-12";
    e.documentDate = "2024-05-12";
    addEntry (e);

    PorociloGlavna ledger;
    ledger.conditions.clear();
    ledger.setStartDate (periodStart);
    ledger.setEndDate (periodEnd);
    ledger.reloadData();
    ASSERT_EQ (ledger.getNumRows(), 3);

    const auto file = folder.getChildFile ("IZPIS GLAVNE KNJIGE.txt");
    dialogs.thenChoose (file);
    EXPECT_TRUE (ledger.exportAction());

    EXPECT_TRUE (bytesOf (file) == bytesOf (expectedFolder().getChildFile ("IZPIS GLAVNE KNJIGE.txt")))
        << file.loadFileAsString();
    const auto envelope = DavcniIzvoz::getEnvelopeFile (file);
    EXPECT_TRUE (bytesOf (envelope) == bytesOf (expectedFolder().getChildFile ("ovojnica_IZPIS GLAVNE KNJIGE.txt")))
        << envelope.loadFileAsString();
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}
