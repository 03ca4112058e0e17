#include "TaxAuditFixture.h"

#include "app/MostrelApplication.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    std::string sql (const std::string& text)
    {
        std::string quoted ("'");
        for (char c : text)
        {
            if (c == '\'' || c == '\\')
                quoted += c;
            quoted += c;
        }
        return quoted + "'";
    }
} // namespace

void TaxAuditTest::SetUp()
{
    ReportTest::SetUp();
    setCompanyTaxNumber ("SI 12345678");
    db.exec ("UPDATE nacinplacila SET furs=1 WHERE id=5");
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("\"decimalna_vejica\" = \",\"\n", false));
}

void TaxAuditTest::TearDown()
{
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    ReportTest::TearDown();
}

void TaxAuditTest::setCompanyTaxNumber (const juce::String& taxNumber)
{
    CompanyRecord own;
    own.id = company;
    own.facts.ime = "Vinarstvo Mostrel";
    own.facts.dolgoime = "Vinarstvo Mostrel d.o.o.";
    own.facts.davcna = taxNumber;
    MostrelApplication::setPodjetje (own);
}

int TaxAuditTest::addInvoice (const Invoice& i)
{
    db.exec ("INSERT INTO glavna (opravilo, datum, dt) VALUES (14, " + sql (i.entry) + ", " + sql (i.entry) + ")");
    const int entry = lastId();
    const int partner = i.partner < 0 ? home : i.partner;
    db.exec ("INSERT INTO racun (tip, metoda, status, kupecracun, kupecdostava, avtor, fubprem, blagajna, leto, "
             "zaporedna, oznaka, datum, datumopravila, datumprejeto, nacinplacila, popust, glavna) VALUES ("
             + std::to_string (i.tip) + ", " + std::to_string (i.metoda) + ", " + std::to_string (i.status) + ", "
             + std::to_string (partner) + ", " + std::to_string (partner) + ", " + std::to_string (company) + ", "
             + std::to_string (premises) + ", " + std::to_string (registerA) + ", 2026, " + std::to_string (i.zaporedna)
             + ", " + sql ("26-" + std::to_string (i.zaporedna)) + ", " + sql (i.datum) + ", " + sql (i.datum) + ", "
             + sql (i.datum) + ", " + std::to_string (i.nacinplacila) + ", " + i.popust + ", " + std::to_string (entry)
             + ")");
    return lastId();
}

void TaxAuditTest::addInvoiceLine (int invoice, const std::string& kolicina, const std::string& cena, int ddv,
                                   const std::string& popust, const std::string& ident)
{
    db.exec ("INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, enota, cena, popust, ddv) VALUES ("
             + std::to_string (invoice) + ", 5, 1, " + sql (ident) + ", 'Cvicek', " + kolicina + ", 'kos', " + cena
             + ", " + popust + ", " + std::to_string (ddv) + ")");
}

void TaxAuditTest::addFiscalRecord (int invoice, const std::string& zoi, const std::string& eor, int subsequent,
                                    int reference, const std::string& notes)
{
    db.exec ("INSERT INTO fuinvoice (racunid, ZOI, EOR, SubsequentSubmit, ReferenceInvoiceIdentifier, opombe) VALUES ("
             + std::to_string (invoice) + ", " + sql (zoi) + ", " + sql (eor) + ", " + std::to_string (subsequent)
             + ", " + (reference > 0 ? std::to_string (reference) : std::string ("NULL")) + ", " + sql (notes) + ")");
}

void TaxAuditTest::load (PregledBaze& report, const juce::String& start, const juce::String& end)
{
    auto* condition = dynamic_cast<PorociloPogoj*> (&report);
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
