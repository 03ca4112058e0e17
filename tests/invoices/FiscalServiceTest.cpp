/*
 * Covers the one shared service slot that FiscalService::get() reads and FiscalService::install()
 * fills, plus the starting values of InvoiceData. With nothing installed, the slot yields a
 * FiscalServiceUnavailable, which refuses every build, resend and e-invoice tried here but still
 * names its lock tables. Installing a service hands over its ownership, and installing a null
 * pointer brings the unavailable one back. Because the slot outlives a test, the fixture's
 * destructor resets it.
 */
#include "invoices/FiscalService.h"
#include "invoices/FiscalServiceUnavailable.h"

#include "data/session/TableLocks.h"
#include "data/system/MyExceptions.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // Overrides just the lock tables, so it remains a FiscalServiceUnavailable in every other
    // respect and a dynamic_cast cannot tell the two apart.
    class StubService : public FiscalServiceUnavailable
    {
    public:
        void addLockTables (TableLocks& tables) override { tables.addWriteLock ("stub"); }
    };

    // Puts the unavailable service back whatever the test installed.
    struct FiscalServiceSeam : ::testing::Test
    {
        // Being in the destructor, the reset also runs when an ASSERT leaves the test body early.
        ~FiscalServiceSeam() override { FiscalService::install (nullptr); }
        LogCapture log;
    };

    TEST_F (FiscalServiceSeam, withoutAClientNoMessageIsBuiltAndNoEInvoiceWritten)
    {
        auto& service = FiscalService::get();
        ASSERT_NE (nullptr, dynamic_cast<FiscalServiceUnavailable*> (&service));

        SQLtoXml data;
        InvoiceData record;
        record.init();

        // Turns the outcome of a call into text. The prefix names the exception type, so a right
        // message thrown as the wrong type fails too, and "none" means the call returned normally.
        const auto refusal = [] (auto call) -> std::string
        {
            try
            {
                call();
            }
            catch (const myexceptions::InvoiceException& e)
            {
                return "invoice: " + std::string (e.what());
            }
            catch (const myexceptions::ERacunException& e)
            {
                return "e-invoice: " + std::string (e.what());
            }
            return "none";
        };
        EXPECT_EQ ("invoice: Davcno potrjevanje ni na voljo", refusal ([&] { service.buildInvoice (record, data); }));
        std::unique_ptr<FiscalMessage> resent;
        // A resend reports its refusal through the returned Result, with the text already
        // translated, and leaves the message pointer empty.
        EXPECT_EQ (myexceptions::myException::translateMessage ("Davcno potrjevanje ni na voljo"),
                   service.buildResend ("u", "1", data, resent).getErrorMessage());
        EXPECT_EQ (nullptr, resent);
        EXPECT_EQ ("e-invoice: ERacun ni na voljo", refusal ([&] { service.writeEInvoice (ERacunPodatki{}); }));

        // The issue locks and reads the journal tables all the same.
        TableLocks tables;
        service.addLockTables (tables);
        // The arrays are compared element by element, so the order of the tables counts as well as
        // their names.
        EXPECT_EQ (
            juce::StringArray ({"fumessage", "fuinvoice", "fubprem", "fuSBinvoice", "fuseller", "racun", "glavna"}),
            tables.getWriteLocks());
    }

    TEST_F (FiscalServiceSeam, theInstalledServiceServesUntilItIsRemoved)
    {
        auto stub = std::make_unique<StubService>();
        // The address is taken before the move empties the unique_ptr; afterwards it serves for
        // comparison alone.
        auto* installed = stub.get();
        FiscalService::install (std::move (stub));
        EXPECT_EQ (installed, &FiscalService::get());

        FiscalService::install (nullptr);
        // The address has to differ here, since the cast on the next line would succeed for the
        // stub too.
        EXPECT_NE (installed, &FiscalService::get());
        EXPECT_NE (nullptr, dynamic_cast<FiscalServiceUnavailable*> (&FiscalService::get()));
    }

    TEST (InvoiceDataTest, initLeavesEveryTextAbsentAndTheCodesAtTheirDefaults)
    {
        InvoiceData record;
        record.init();

        juce::StringArray texts{record.TaxNumber,         record.ElectronicDeviceID, record.CustomerVATNumber,
                                record.InvoiceAmount,     record.ReturnsAmount,      record.PaymentAmount,
                                record.OperatorTaxNumber, record.SpecialNotes};
        for (const auto& block : record.TaxesPerSeller)
        {
            texts.addArray ({block.SellerTaxNumber, block.OtherTaxesAmount, block.ExemptVATTaxableAmount,
                             block.ReverseVATTaxableAmount, block.NontaxableAmount, block.SpecialTaxRulesAmount});
            for (const auto& vat : {block.VAT[0], block.VAT[1], block.FlatRateCompensation})
                texts.addArray ({vat.TaxRate, vat.TaxableAmount, vat.TaxAmount});
        }
        // Eight texts of the record, then 6 + 3 * 3 = 15 for each seller block. The total of 38
        // holds only with two blocks.
        ASSERT_EQ (8 + 2 * 15, texts.size());
        for (const auto& text : texts)
            EXPECT_EQ ("NULL", text);

        EXPECT_EQ (0, record.IssueDateTime);
        EXPECT_EQ (1, record.NumberingStructure);
        EXPECT_EQ (3, record.invt);
        EXPECT_FALSE (record.ForeignOperator);
        EXPECT_FALSE (record.SubsequentSubmit);
        EXPECT_EQ (0,
                   record.racunid + record.bpremid + record.ReferenceInvoiceIdentifier + record.ReferenceSBIdentifier);
    }
} // namespace
