#include "TaxAuditFixture.h"

#include "reports/DavcnaPorocilo.h"
#include "reports/DavcnaPorocilo2.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportsScreens.h"
#include "tests/support/TestPartner.h"

#include <set>

namespace
{
    std::set<juce::String> asSet (const juce::StringArray& texts)
    {
        return {texts.begin(), texts.end()};
    }

    juce::String raw (PregledBaze& report, const juce::String& key, const juce::String& value,
                      const juce::String& column)
    {
        for (auto* row : report.getRows())
        {
            auto justification = juce::Justification (juce::Justification::centred);
            if (report.getTextForCell (row, key, justification) == value)
                return row->getStringAttribute (column, "<absent>");
        }
        return "<no row>";
    }
} // namespace

class TaxAuditExtractTest : public TaxAuditTest
{
protected:
    void SetUp() override
    {
        TaxAuditTest::SetUp();

        // Method 1, cash: 2 x 10.00 at 22 %: net 20.00; 3 x 0.35 at 9.5 %: net 1.05.
        // VAT once over the document: 4.40 + 0.09975 = 4.49975 -> 4.50; total 25.55.
        // Per kind: kind 1 VAT 4.40, kind 2 VAT 0.09975 -> 0.10. Sent twice.
        Invoice i;
        i.zaporedna = 1;
        first = addInvoice (i);
        addInvoiceLine (first, "2", "10.00", 7);
        addInvoiceLine (first, "3", "0.35", 3);
        addFiscalRecord (first, "ZOI-1A", "EOR-1A", 0, 0, "prvo");
        addFiscalRecord (first, "ZOI-1B", "EOR-1B", 1, 0, "ponovno");

        // Method 0, card, no customer, referring to the first: three lines of
        // 1 x 0.07 at 22 %: net 0.21, VAT per line 0.0154 -> 0.02, so 0.06
        // (once over the document it would be 0.0462 -> 0.05); total 0.27.
        i = {};
        i.zaporedna = 2;
        i.metoda = 0;
        i.nacinplacila = 3;
        i.partner = 0;
        i.datum = "2026-05-12 07:59:00";
        i.entry = "2026-05-12 08:00:00";
        const int second = addInvoice (i);
        for (int n = 0; n < 3; ++n)
            addInvoiceLine (second, "1", "0.07", 7);
        addFiscalRecord (second, "ZOI-2", "EOR-2", 0, first, "storno");

        // Method 2, cheque, a customer with a long name and tax number, kind 1
        // at the old 20 % and at 22 %: 10.03 each, VAT per rate 2.006 -> 2.01
        // and 2.2066 -> 2.21, so 4.22 (one rate for both would give 4.01 or
        // 4.41); total 24.28. Never sent.
        // A database whose tax number column is wider than the file's field.
        db.exec ("ALTER TABLE stranka MODIFY davcna varchar(32)");
        i = {};
        i.zaporedna = 3;
        i.metoda = 2;
        i.nacinplacila = 1;
        i.partner = TestPartner (db, "Vinska klet Gornja Radgona z zelo dolgim imenom d.o.o.")
                        .naselje ("Spodnja Kungota")
                        .drzava (185)
                        .davcna ("SI12345678901234567890123")
                        .tipdavka (1)
                        .tipstranke (31)
                        .insert();
        i.entry = "2026-05-14 09:00:00";
        const int third = addInvoice (i);
        addInvoiceLine (third, "1", "10.03", 1);
        addInvoiceLine (third, "1", "10.03", 7);

        // Method 0, a transfer flagged for fiscal verification, 5 % off the
        // document: 3 x 12.50 less 10 %: net 32.0625 -> 32.06, VAT 7.05375
        // -> 7.05; 2 x 40.00 EU supply: net 76.00. Total 115.11.
        i = {};
        i.zaporedna = 4;
        i.metoda = 0;
        i.nacinplacila = 5;
        i.partner = euRegistered;
        i.popust = "5";
        i.entry = "2026-05-20 11:00:00";
        fourth = addInvoice (i);
        addInvoiceLine (fourth, "3", "12.50", 7, "10", "L1");
        addInvoiceLine (fourth, "2", "40.00", 6, "0", "L2");

        // An other issued invoice stamped at midnight of the first day: listed.
        i = {};
        i.zaporedna = 5;
        i.tip = 2;
        i.datum = "2026-05-01 00:00:00";
        i.entry = "2026-05-01 08:00:00";
        addInvoiceLine (addInvoice (i), "1", "5.00", 7);

        // Never listed: a quotation, a received invoice, one not issued, one
        // paid by a method without the fiscal flag, one at midnight after the period.
        for (auto [zaporedna, tip, status, method, datum] :
             {std::tuple{11, 1, 30, 2, "2026-05-10 10:00:00"}, std::tuple{12, 10, 30, 2, "2026-05-10 10:00:00"},
              std::tuple{13, 0, 20, 2, "2026-05-10 10:00:00"}, std::tuple{14, 0, 30, 6, "2026-05-10 10:00:00"},
              std::tuple{16, 0, 30, 2, "2026-06-01 00:00:00"}})
        {
            i = {};
            i.zaporedna = zaporedna;
            i.tip = tip;
            i.status = status;
            i.nacinplacila = method;
            i.datum = datum;
            const int outside = addInvoice (i);
            addInvoiceLine (outside, "1", "1.00", 7);
            addFiscalRecord (outside, "ZOI-X", "EOR-X", 0, 0, "");
        }
    }

    int first = 0, fourth = 0;
};

TEST_F (TaxAuditExtractTest, bothListOnlyIssuedInvoicesOfFiscalMethodsInTheirPeriod)
{
    auto heads = DavcnaPorocilo::create();
    load (*heads);
    EXPECT_EQ (heads->getTitle(), "PregledDavcnaPorocilo Porocilo_od2026-05-01Porocilo_do2026-05-31");
    // The first invoice once per fiscal record; the fifth, at midnight of the
    // first day, belongs to the period.
    auto numbers = column (*heads, "a7");
    numbers.sort (false);
    EXPECT_EQ (numbers.joinIntoString (","), "1,1,2,3,4,5");

    auto lines = DavcnaPorocilo2::create();
    load (*lines);
    EXPECT_EQ (asSet (column (*lines, "b6")), (std::set<juce::String>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ (lines->getNumRows(), 10);

    // Sorted on the date of the journal entry.
    EXPECT_EQ (heads->getTable().getHeader().getSortColumnId(), 2);
    auto dates = column (*heads, "a2");
    auto sorted = dates;
    sorted.sort (false);
    EXPECT_EQ (dates, sorted);
}

TEST_F (TaxAuditExtractTest, headsCarryTheFiguresOfTheInvoiceAndOfEachFiscalRecord)
{
    auto heads = DavcnaPorocilo::create();
    load (*heads);

    struct Case
    {
        const char* key;
        const char* value;
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        // Sent twice: the invoice's fields on both records, each with its own record's.
        {"a30", "ZOI-1A", "a1", "12345678"},
        {"a30", "ZOI-1A", "a2", "20260510"},
        {"a30", "ZOI-1A", "a3", "10:15:30"},
        {"a30", "ZOI-1A", "a4", "B"},
        {"a30", "ZOI-1A", "a5", "PP1"},
        {"a30", "ZOI-1A", "a6", "B1"},
        {"a30", "ZOI-1A", "a8", "Gostilna Doma Kraj"},
        {"a30", "ZOI-1A", "a9", "SI 87654321"},
        {"a30", "ZOI-1A", "a10", "25,55"},
        {"a30", "ZOI-1A", "a12", "25,55"},
        {"a30", "ZOI-1A", "a13", "25,55"},
        {"a30", "ZOI-1A", "a17", "1,05"},
        {"a30", "ZOI-1A", "a18", "0,10"},
        {"a30", "ZOI-1A", "a19", "20,00"},
        {"a30", "ZOI-1A", "a20", "4,40"},
        {"a30", "ZOI-1A", "a28", "Vinarstvo Mostrel"},
        {"a30", "ZOI-1A", "a29", "SI 12345678"},
        {"a30", "ZOI-1A", "a31", "EOR-1A"},
        {"a30", "ZOI-1A", "a32", "0"},
        {"a30", "ZOI-1A", "a45", "prvo"},
        {"a30", "ZOI-1B", "a10", "25,55"},
        {"a30", "ZOI-1B", "a31", "EOR-1B"},
        {"a30", "ZOI-1B", "a32", "1"},
        {"a30", "ZOI-1B", "a45", "ponovno"},
        // Method 0 by card, no customer, referring to the first invoice.
        {"a7", "2", "a8", ""},
        {"a7", "2", "a9", ""},
        {"a7", "2", "a10", "0,27"},
        {"a7", "2", "a14", "0,27"},
        {"a7", "2", "a19", "0,21"},
        {"a7", "2", "a20", "0,06"},
        {"a7", "2", "a33", "PP1"},
        {"a7", "2", "a34", "B1"},
        {"a7", "2", "a35", "1"},
        {"a7", "2", "a36", "20260510"},
        {"a7", "2", "a37", "10:15:30"},
        {"a7", "2", "a45", "storno"},
        // Method 2 by cheque: the VAT of kind 1 rounded per rate and summed.
        {"a7", "3", "a8", "Vinska klet Gornja Radgona z zelo dolgim imenom d."},
        {"a7", "3", "a9", "SI123456789012345678"},
        {"a7", "3", "a10", "24,28"},
        {"a7", "3", "a15", "24,28"},
        {"a7", "3", "a19", "20,06"},
        {"a7", "3", "a20", "4,22"},
        // A transfer with the fiscal flag, both discounts, an EU supply.
        {"a7", "4", "a10", "115,11"},
        {"a7", "4", "a12", "115,11"},
        {"a7", "4", "a13", "0,00"},
        {"a7", "4", "a19", "32,06"},
        {"a7", "4", "a20", "7,05"},
        {"a7", "4", "a24", "76,00"},
        {"a7", "5", "a10", "6,10"},
    };
    for (auto& c : cases)
        EXPECT_EQ (cell (*heads, c.key, c.value, c.column), c.expected) << c.key << "=" << c.value << " " << c.column;

    // Empty in the query, not zero: the tax administration reads "no such amount".
    const Case empty[] = {
        {"a7", "2", "a17", ""}, {"a7", "2", "a18", ""}, {"a7", "2", "a21", ""}, {"a7", "2", "a22", ""},
        {"a7", "2", "a24", ""}, {"a7", "2", "a13", ""}, {"a7", "2", "a15", ""}, {"a7", "3", "a30", ""},
        {"a7", "3", "a31", ""}, {"a7", "3", "a32", ""}, {"a7", "3", "a33", ""}, {"a7", "3", "a35", ""},
        {"a7", "3", "a37", ""}, {"a7", "3", "a45", ""}, {"a7", "4", "a13", ""}, {"a7", "4", "a14", ""},
        {"a7", "4", "a15", ""}, {"a7", "4", "a11", ""}, {"a7", "4", "a16", ""}, {"a7", "4", "a44", ""},
        {"a7", "1", "a33", ""}, {"a7", "2", "a8", ""},
    };
    for (auto& c : empty)
        EXPECT_EQ (raw (*heads, c.key, c.value, c.column), "") << c.key << "=" << c.value << " " << c.column;
}

TEST_F (TaxAuditExtractTest, aCustomerWithoutASettlementKeepsItsName)
{
    // Partners made by an import carry no settlement at all.
    Invoice i;
    i.zaporedna = 6;
    i.partner = TestPartner (db, "Gostilna Brez Kraja")
                    .drzava (185)
                    .davcna ("SI 99887766")
                    .tipdavka (1)
                    .tipstranke (31)
                    .insert();
    addInvoiceLine (addInvoice (i), "1", "5.00", 7);

    auto heads = DavcnaPorocilo::create();
    load (*heads);
    EXPECT_EQ (cell (*heads, "a7", "6", "a8").trimEnd(), juce::String ("Gostilna Brez Kraja"));
    EXPECT_EQ (cell (*heads, "a7", "6", "a9"), "SI 99887766");
}

TEST_F (TaxAuditExtractTest, linesCarryThePricesWithVatAndTheVatInTheColumnOfTheirKind)
{
    auto lines = DavcnaPorocilo2::create();
    load (*lines);

    // L1: 12.50 less 5 % and 10 % with 22 %: 13.03875 -> 13.04; three of
    // them 39.11625 -> 39.12; VAT 7.05375 -> 7.05. L2: 40.00 less 5 %, rate 0.
    struct Case
    {
        const char* ident;
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        {"L1", "b1", "12345678"}, {"L1", "b2", "20260520"}, {"L1", "b3", "11:00:00"}, {"L1", "b4", "PP1"},
        {"L1", "b5", "B1"},       {"L1", "b6", "4"},        {"L1", "b7", ""},         {"L1", "b9", "Cvicek"},
        {"L1", "b10", "3,00"},    {"L1", "b11", "kos"},     {"L1", "b12", "13,04"},   {"L1", "b13", "39,12"},
        {"L1", "b14", "0,00"},    {"L1", "b15", "7,05"},    {"L1", "b16", "0,00"},    {"L1", "b18", "0,00"},
        {"L1", "b22", "0"},       {"L1", "b23", ""},        {"L2", "b12", "38,00"},   {"L2", "b13", "76,00"},
        {"L2", "b14", "0,00"},    {"L2", "b15", "0,00"},    {"L2", "b18", "0,00"},
    };
    for (auto& c : cases)
        EXPECT_EQ (cell (*lines, "b8", c.ident, c.column), c.expected) << c.ident << " " << c.column;

    // The EU supply's VAT is the rate's zero, not its net; the other kinds' columns are empty.
    EXPECT_EQ (raw (*lines, "b8", "L2", "b18"), "0.00");
    EXPECT_EQ (raw (*lines, "b8", "L2", "b15"), "");
    EXPECT_EQ (raw (*lines, "b8", "L1", "b18"), "");
}

TEST_F (TaxAuditExtractTest, aQuoteInTheCompanyTaxNumberStaysInsideItsLiteral)
{
    setCompanyTaxNumber ("SI 1234'5678");
    auto heads = DavcnaPorocilo::create();
    load (*heads);
    auto lines = DavcnaPorocilo2::create();
    load (*lines);
    ASSERT_TRUE (heads->isOk()) << heads->getLastError();
    ASSERT_TRUE (lines->isOk()) << lines->getLastError();
    EXPECT_EQ (asSet (column (*heads, "a1")), (std::set<juce::String>{"1234'5678"}));
    EXPECT_EQ (asSet (column (*lines, "b1")), (std::set<juce::String>{"1234'5678"}));
}

TEST_F (TaxAuditExtractTest, theReportWindowOffersBothExtractsFromTheRegistration)
{
    PorociloTypes::clear();
    registerReportsScreens();
    juce::StringArray captions;
    juce::Array<juce::var> values;
    PorociloTypes::getOffered (captions, values);
    EXPECT_TRUE (values.contains (12) && values.contains (13));

    auto heads = PorociloTypes::getMaker (12)();
    auto lines = PorociloTypes::getMaker (13)();
    ASSERT_NE (dynamic_cast<DavcnaPorocilo*> (heads.get()), nullptr);
    ASSERT_NE (dynamic_cast<DavcnaPorocilo2*> (lines.get()), nullptr);
    EXPECT_TRUE (heads->hasGroupExport());
    EXPECT_FALSE (lines->hasGroupExport());
    EXPECT_EQ (heads->getNumRows(), 0) << "made empty";
    PorociloTypes::clear();
}
