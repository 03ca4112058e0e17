/*
 * Checks what an editor hands to the fiscal service when it prepares an e-invoice, and what it
 * returns when the service throws. The fixture installs a recording service, openIssued stores and
 * opens an invoice, and pripraviERacun leads to writeEInvoice, whose record the test reads back.
 * Dialogs are scripted so that a box shown along the way would be noticed.
 */
#include "EditorFixture.h"

#include "invoices/FiscalServiceUnavailable.h"
#include "tests/support/ScriptedDialogs.h"

#include "data/system/MyExceptions.h"

namespace
{
    /** Records the e-invoices asked for; throws the given text when it has one. */
    class RecordingService : public FiscalServiceUnavailable
    {
    public:
        // The record is stored before the throw, so a failing call is recorded as well.
        void writeEInvoice (const ERacunPodatki& record) override
        {
            written.push_back (record);
            if (failure.isNotEmpty())
                throw myexceptions::ERacunException (failure);
        }

        std::vector<ERacunPodatki> written;
        juce::String failure;
    };

    class EInvoiceCallTest : public EditorTest
    {
    protected:
        void SetUp() override
        {
            EditorTest::SetUp();
            auto owned = std::make_unique<RecordingService>();
            // The raw pointer is taken before the unique_ptr is moved into install; from then on
            // service only borrows the object.
            service = owned.get();
            FiscalService::install (std::move (owned));
        }

        void TearDown() override
        {
            FiscalService::install (nullptr);
            EditorTest::TearDown();
        }

        /** An issued e-invoice of buyer 20 delivered to 23, with notes, in an editor. */
        std::unique_ptr<Editor> openIssued()
        {
            const int id = addDocument (0, 17, 30, currentYear(), ", kupecracun, kupecdostava, nacinplacila, besedilo",
                                        ", 20, 23, 6, 'Placilo v 8 dneh'");
            addLine (id, "2", "10");
            auto editor = open (id, 14);
            // These VAT rows are set by hand. The second is left untouched, and the record is
            // expected to carry "NULL" for it.
            editor->ddvVrstica1 = {"22.00", "20.00", "4.40"};
            editor->ddvVrstica3 = {"0.00", "5.00", "0.00"};
            return editor;
        }

        RecordingService* service = nullptr;
    };

    TEST_F (EInvoiceCallTest, theRecordCarriesTheDocumentItsPartiesVatNotesAndLabel)
    {
        ScriptedDialogs dialogs;
        auto editor = openIssued();
        ASSERT_TRUE (editor->pripraviERacun().wasOk());

        ASSERT_EQ (1u, service->written.size());
        const auto& record = service->written.front();
        EXPECT_EQ (editor->head.id, record.racun);
        // Rules out that the two ids agree merely because both are zero.
        EXPECT_GT (record.racun, 0);
        EXPECT_EQ (1, record.izdajatelj);
        // The buyer and delivery ids differ, so swapping the two parties would fail here.
        EXPECT_EQ (20, record.prejemnik);
        EXPECT_EQ (23, record.narocnik);
        EXPECT_EQ ("4.40", record.finalVat[0].znesek);
        EXPECT_EQ ("NULL", record.finalVat[1].znesek);
        EXPECT_EQ ("5.00", record.finalVat[2].osnova);
        EXPECT_EQ ("Placilo v 8 dneh", record.opombe);
        EXPECT_EQ (0.0, record.predplacilo);
        EXPECT_EQ ("PP1-B2-17", record.oznaka);
        EXPECT_TRUE (dialogs.getShown().empty());
    }

    TEST_F (EInvoiceCallTest, aFailureCarriesTheTranslatedCauseForTheIssueToTell)
    {
        ScriptedDialogs dialogs;
        service->failure = "p12_file not set";
        auto editor = openIssued();
        // The service's exception must arrive here as a failed result.
        const auto written = editor->pripraviERacun();
        EXPECT_TRUE (written.failed());
        EXPECT_EQ (written.getErrorMessage(), TRANS ("p12_file not set"));
        EXPECT_TRUE (dialogs.getShown().empty()) << "the issue's box tells it";
    }
} // namespace
