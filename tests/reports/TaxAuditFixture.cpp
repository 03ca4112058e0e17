/*
 * Fills a report database with a known company, a fiscal payment method and hand-made invoices,
 * then reads a loaded report back as displayed text. addInvoice comes first, since lines and
 * fiscal records refer to the id it returns. load must follow the inserts and precede cell and
 * column, which only read rows the report already holds.
 */
#include "TaxAuditFixture.h"

#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"
#include "tests/support/TestCompany.h"
#include "tests/support/TestDocument.h"

void TaxAuditTest::SetUp()
{
    ReportTest::SetUp();
    setCompanyTaxNumber ("SI 12345678");
    db.exec ("UPDATE nacinplacila SET furs=1 WHERE id=5");
    // Figures are compared as shown, so 25.55 is expected as "25,55". setCurrentMappings takes
    // ownership of the object, so nothing here deletes it.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("\"decimalna_vejica\" = \",\"\n", false));
}

void TaxAuditTest::TearDown()
{
    // The mappings are global to the process; clearing them keeps the comma out of later tests.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    ReportTest::TearDown();
}

void TaxAuditTest::setCompanyTaxNumber (const juce::String& taxNumber)
{
    TestCompany()
        .id (company)
        .ime ("Vinarstvo Mostrel")
        .dolgoime ("Vinarstvo Mostrel d.o.o.")
        .davcna (taxNumber)
        .install();
}

int TaxAuditTest::addInvoice (const Invoice& i)
{
    // Inserted first because the invoice stores this id in glavna. The default times differ,
    // 10:15:30 here and 10:00:00 on the invoice, so a test can tell which one a column shows.
    const int entry = TestRow (db, "glavna").set ("opravilo", 14).set ("datum", i.entry).set ("dt", i.entry).insert();
    return TestDocument (db)
        .tip (i.tip)
        .metoda (i.metoda)
        .status (i.status)
        .kupec (i.partner < 0 ? home : i.partner)
        .set ("avtor", company)
        .fubprem (premises)
        .blagajna (registerA)
        .leto (2026)
        .zaporedna (i.zaporedna)
        .oznaka ("26-" + std::to_string (i.zaporedna))
        .datum (i.datum)
        .datumopravila (i.datum)
        .datumprejeto (i.datum)
        .nacinplacila (i.nacinplacila)
        .sql ("popust", i.popust)
        .glavna (entry)
        .insert();
}

void TaxAuditTest::addInvoiceLine (int invoice, const std::string& kolicina, const std::string& cena, int ddv,
                                   const std::string& popust, const std::string& ident)
{
    TestDocument::freeLine (db, invoice)
        .ident (ident)
        .opis ("Cvicek")
        .kolicina (kolicina)
        .set ("enota", "kos")
        .cena (cena)
        .sql ("popust", popust)
        .ddv (ddv)
        .insert();
}

void TaxAuditTest::addFiscalRecord (int invoice, const std::string& zoi, const std::string& eor, int subsequent,
                                    int reference, const std::string& notes)
{
    // A reference of 0 or less becomes the SQL word NULL, hence sql() instead of set().
    TestRow (db, "fuinvoice")
        .set ("racunid", invoice)
        .set ("ZOI", zoi)
        .set ("EOR", eor)
        .set ("SubsequentSubmit", subsequent)
        .sql ("ReferenceInvoiceIdentifier", reference > 0 ? std::to_string (reference) : std::string ("NULL"))
        .set ("opombe", notes)
        .insert();
}

void TaxAuditTest::load (PregledBaze& report, const juce::String& start, const juce::String& end)
{
    auto* condition = dynamic_cast<PorociloPogoj*> (&report);
    // Cleared before the dates are set, so that the period is set on an empty list and the reload
    // sees nothing older.
    condition->conditions.clear();
    condition->setStartDate (start);
    condition->setEndDate (end);
    report.reloadData();
}

juce::String TaxAuditTest::cell (PregledBaze& report, const juce::String& key, const juce::String& value,
                                 const juce::String& column)
{
    for (auto* row : report.getRows())
    {
        auto justification = juce::Justification (juce::Justification::centred);
        // The first match wins. An invoice sent twice has two rows with the same number, so
        // reaching the second needs a key such as its ZOI.
        if (report.getTextForCell (row, key, justification) == value)
            return report.getTextForCell (row, column, justification);
    }
    return "<no row>";
}

juce::StringArray TaxAuditTest::column (PregledBaze& report, const juce::String& name)
{
    juce::StringArray texts;
    for (auto* row : report.getRows())
    {
        auto justification = juce::Justification (juce::Justification::centred);
        texts.add (report.getTextForCell (row, name, justification));
    }
    return texts;
}
