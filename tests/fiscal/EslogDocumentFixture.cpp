/*
 * Stores the rows that an e-invoice is built from and returns the data that points to them. SetUp
 * creates the company, the two partners, the premises and the register; addInvoice() then writes a
 * racun with its lines against those ids, so it depends on SetUp having run. childOutline()
 * condenses an element's children into a short string for comparing document structure.
 */
#include "EslogDocumentFixture.h"

#include "cellar/CellarSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "tests/support/TestCompany.h"
#include "tests/support/TestDocument.h"
#include "ui/UiSettingKeys.h"

void EslogDocumentTest::SetUp()
{
    EslogTest::SetUp();
    company = addPartner ("Klet Mostrel");
    buyer = addPartner ("Kupec d.o.o.");
    recipient = addPartner ("Prejemnik s.p.");

    TestCompany()
        .id (company)
        .ime ("Klet Mostrel")
        .naslov ("Cesta 4")
        .posta ("1000 Ljubljana")
        .drzavaDolgo ("Slovenija")
        .naselje ("Ljubljana")
        .install();

    // Ids 7 and 8 are fixed because addInvoice() writes them into the racun; the register refers
    // to its premises by the same 7.
    db->exec ("INSERT INTO fubprem (id,oznakapp) VALUES (7,'PP1')");
    db->exec ("INSERT INTO blagajna (id,oznaka,prostor) VALUES (8,'B1',7)");
}

void EslogDocumentTest::TearDown()
{
    // The company and the settings are global and outlast the fixture object, so they are removed
    // here to keep them from the next test.
    TestCompany::forget();
    auto& settings = SettingsStore::current();
    for (const auto& key : {InvoiceSettingKeys::bFiksnaOpomba, CellarSettingKeys::uporabnik, UiSettingKeys::bDrugo})
        settings.removeValue (key);
    EslogTest::TearDown();
}

// The columns text is a raw SET list, such as "popust=10", applied after the insert so that it
// overrides the defaults below.
ERacunPodatki EslogDocumentTest::addInvoice (const std::vector<Line>& lines, const std::string& columns)
{
    const auto id = std::to_string (TestDocument (*db)
                                        .oznaka ("PP1-B1-17")
                                        .zaporedna (17)
                                        .blagajna (8)
                                        .fubprem (7)
                                        .datum ("2017-03-14")
                                        .datumopravila ("2017-03-10")
                                        .datumvalute ("2017-04-13")
                                        .kupecracun (buyer)
                                        .set ("kupecdostava", recipient)
                                        .set ("sklic", "SI00 2017-17")
                                        .metoda (1)
                                        .popust (0)
                                        .status (30)
                                        .insert());
    // Skipped when empty, since an UPDATE with nothing after SET is not valid SQL.
    if (!columns.empty())
        db->exec ("UPDATE racun SET " + columns + " WHERE id=" + id);
    // A ddv of 0 or less is stored as NULL, so a line can be without a VAT rate.
    for (const auto& line : lines)
        TestDocument::Line (*db, std::stoi (id))
            .tip (5)
            .artikel (1)
            .ident ("A-1")
            .opis (line.opis)
            .set ("enota", line.enota)
            .kolicina (line.kolicina)
            .cena (line.cena)
            .sql ("popust", line.popust)
            .sql ("ddv", line.ddv > 0 ? std::to_string (line.ddv) : "NULL")
            .insert();

    // Must repeat the buyer, recipient and label stored above, or the data would describe another
    // invoice than the row.
    ERacunPodatki podatki;
    podatki.racun = std::stoi (id);
    podatki.izdajatelj = company;
    podatki.prejemnik = buyer;
    podatki.narocnik = recipient;
    podatki.oznaka = "PP1-B1-17";
    return podatki;
}

DDVVrstica EslogDocumentTest::vatRow (const char* stopnja, const char* osnova, const char* znesek)
{
    DDVVrstica row;
    row.stopnja = stopnja;
    row.osnova = osnova;
    row.znesek = znesek;
    return row;
}

// Only neighbours are merged, so order stays visible: children a, a, b, a give "a*2 b a".
juce::String childOutline (const juce::XmlElement& element)
{
    juce::StringArray names;
    juce::String last;
    int run = 0;
    auto flush = [&]
    {
        // The run is still 0 at the first child, which keeps an empty name out of the result.
        if (run > 0)
            names.add (run == 1 ? last : last + "*" + juce::String (run));
    };
    for (const auto* child : element.getChildIterator())
    {
        if (child->getTagName() == last)
        {
            ++run;
            continue;
        }
        flush();
        last = child->getTagName();
        run = 1;
    }
    // The loop writes a run only when the next name differs, so the last one is still pending
    // here.
    flush();
    return names.joinIntoString (" ");
}
