/*
 * Drives the cancelling of a confirmed cash invoice from the editor's button to the database, with
 * a FakeFiscalService in place of the real client. The click is answered by queued dialog replies,
 * creates a credit note, and issues and confirms it through the fake. The test then compares three
 * things: the rows of the old and new documents, the stock of the lot, and what the fake recorded.
 * The fixture installs the fake and the operator's tax number before each test and removes both
 * afterwards.
 */
#include "tests/invoices/CommandsFixture.h"

#include "partners/PartnerSettingKeys.h"
#include "tests/invoices/FakeFiscalService.h"

namespace
{
    class FiscalStorno : public CommandsTest
    {
    protected:
        void SetUp() override
        {
            CommandsTest::SetUp();
            // The journal row of an issue names the user, the fiscal record its tax number.
            TestPartner (db, "Blagajnik").id (7).drzava (185).tipstranke (1).active().insert();
            SettingsStore::current().setValue (PartnerSettingKeys::uporabnikTax, "11111111");
            auto owned = std::make_unique<FakeFiscalService>();
            // FiscalService takes ownership in the next step, so this plain pointer is valid only
            // until TearDown installs null.
            service = owned.get();
            FiscalService::install (std::move (owned));
        }

        void TearDown() override
        {
            // The shared service and setting are cleared before the base fixture is torn down, so
            // neither reaches the next test.
            FiscalService::install (nullptr);
            SettingsStore::current().removeValue (PartnerSettingKeys::uporabnikTax);
            CommandsTest::TearDown();
        }

        FakeFiscalService* service = nullptr;
    };

    TEST_F (FiscalStorno, aConfirmedCashInvoiceIsCancelledByANewCreditNoteThatIsIssuedAndConfirmed)
    {
        const int invoice = issued (0, 2, 40);
        db.exec ("UPDATE racun SET besedilo='Hvala' WHERE id=" + std::to_string (invoice));
        // Two journal rows for one invoice make the choice visible: the credit note must refer to
        // the later one.
        db.exec ("INSERT INTO fuinvoice (racunid, fuID) VALUES (" + std::to_string (invoice) + ", 'old'), ("
                 + std::to_string (invoice) + ", 'newest')");
        const int newest = std::stoi (db.value ("SELECT MAX(id) FROM fuinvoice"));
        // An earlier credit note of the 0/2 series holds number 7.
        addDocument (2, 7, 30, currentYear());
        // A snapshot of the invoice's identifying columns, compared again at the end to show that
        // cancelling changed none of them.
        const auto invoiceRow =
            db.value ("SELECT CONCAT_WS(':', tip, status, zaporedna, glavna, oznaka) FROM racun WHERE id="
                      + std::to_string (invoice));
        ASSERT_EQ (lot(), "17");

        auto& editor = launch (invoice);
        // Both answers are queued before the click, in the order in which the questions come.
        dialogs.thenAnswer (1); // cancel it
        dialogs.thenAnswer (1); // the credit note is paid
        editor.click ("CancelInvoice");
        pump();

        EXPECT_TRUE (dialogs.anyShownContaining (juce::translate ("zelis storno FURS racun?")));
        const int note = std::stoi (db.value ("SELECT MAX(id) FROM racun"));
        // The earlier credit note took an id after the invoice, so a new document must lie beyond
        // invoice + 1.
        ASSERT_GT (note, invoice + 1) << "a new document: " << editor.getErrorMessage();
        // The series already holds number 7, so the new note gets 8, which also ends its label.
        EXPECT_EQ (
            db.value ("SELECT CONCAT_WS(':', tip, zaporedna, oznaka) FROM racun WHERE id=" + std::to_string (note)),
            "2:8:PP1-B2-8");
        EXPECT_GE (std::stoi (status (note)), 40) << "confirmed";
        EXPECT_TRUE (juce::String (db.value ("SELECT besedilo FROM racun WHERE id=" + std::to_string (note)))
                         .startsWith ("Hvala"));
        EXPECT_NE (db.value ("SELECT besedilo FROM racun WHERE id=" + std::to_string (note)), "Hvala")
            << "the correction clause was added";
        // The line carries the quantity negated, -3, and the lot accordingly rises from 17 to 20.
        EXPECT_EQ (db.value ("SELECT CONCAT_WS(':', tip, artikel, link, kolicina) FROM postavka WHERE racun="
                             + std::to_string (note)),
                   "2:501:12:-3");
        EXPECT_EQ (lot(), "20") << "the stock came back in";
        EXPECT_EQ (db.value ("SELECT CONCAT_WS(':', tip, status, zaporedna, glavna, oznaka) FROM racun WHERE id="
                             + std::to_string (invoice)),
                   invoiceRow)
            << "the cancelled invoice keeps its row";

        ASSERT_EQ (service->built.size(), 1u);
        // The reference is the id of the 'newest' journal row, not of 'old' and not of the invoice
        // itself.
        EXPECT_EQ (service->built[0].ReferenceInvoiceIdentifier, newest);
        EXPECT_EQ (service->built[0].racunid, note);
        EXPECT_EQ (service->sent, 1);
        // COALESCE turns a NULL into an empty text, so a missing EOR fails the comparison just as
        // an empty one does.
        EXPECT_NE (db.value ("SELECT COALESCE(EOR, '') FROM fuinvoice WHERE racunid=" + std::to_string (note)), "")
            << "confirmed";
        // The editor now shows the credit note but still remembers the invoice it came from.
        EXPECT_EQ (editor.sourceId, invoice);
        EXPECT_EQ (editor.getRacun().id, note);
        EXPECT_FALSE (editor.editing);
        ASSERT_FALSE (opener.reports.empty());
        EXPECT_EQ (opener.reports.back(), 12);
    }
} // namespace
