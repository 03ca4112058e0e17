#include "GeneralLedgerFixture.h"

#include "app/MostrelApplication.h"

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

void GeneralLedgerTest::SetUp()
{
    ReportTest::SetUp();

    CompanyRecord own;
    own.id = company;
    own.facts.ime = "Vinarstvo Mostrel";
    own.facts.dolgoime = "Vinarstvo Mostrel d.o.o.";
    own.facts.davcna = "SI 12345678";
    MostrelApplication::setPodjetje (own);

    db.exec ("INSERT INTO stranka (ime, dolgoime, naselje, drzava, davcna, tipdavka, tipstranke) VALUES ('Napa "
             "Imports', 'Napa Imports Inc.', 'Napa', (SELECT id FROM drzava WHERE kratica='US'), 'US-77', 1, 31)");
    outsideEuRegistered = lastId();
}

void GeneralLedgerTest::TearDown()
{
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    ReportTest::TearDown();
}

int GeneralLedgerTest::addEntry (const Entry& e)
{
    db.exec ("INSERT INTO glavna (opravilo, datum, dt, opomba) VALUES (" + std::to_string (e.opravilo) + ", "
             + sql (e.bookingDate + " 08:00:00") + ", " + sql (e.bookingDate + " 08:00:00") + ", " + sql (e.note)
             + ")");
    lastEntry = lastId();
    const bool issuedSide = e.tip == 0 || e.tip == 2;
    const auto vatDate = sql (e.vatDate + " 10:00:00");
    db.exec ("INSERT INTO racun (tip, metoda, status, kupecracun, kupecdostava, fubprem, blagajna, leto, oznaka, "
             "datum, datumopravila, datumprejeto, nacinplacila, placanavrednost, glavna) VALUES ("
             + std::to_string (e.tip) + ", " + std::to_string (e.metoda) + ", " + std::to_string (e.status) + ", "
             + std::to_string (e.partner) + ", " + std::to_string (e.partner) + ", " + std::to_string (premises) + ", "
             + std::to_string (registerA) + ", 2024, " + sql (e.label) + ", " + sql (e.documentDate + " 10:00:00")
             + ", " + (issuedSide ? vatDate : "NULL") + ", " + (issuedSide ? "NULL" : vatDate) + ", "
             + std::to_string (e.nacinplacila) + ", " + e.paid + ", " + std::to_string (lastEntry) + ")");
    return lastId();
}

void GeneralLedgerTest::addEntryLine (int document, const std::string& kolicina, const std::string& cena, int vatRate)
{
    db.exec ("INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) VALUES ("
             + std::to_string (document) + ", 2, 1, 'x', 'x', " + kolicina + ", " + cena + ", 0, "
             + std::to_string (vatRate) + ")");
}

void GeneralLedgerTest::translateAccounts (const juce::String& extra)
{
    juce::String mappings;
    for (auto* code : {"1200", "1201", "1210", "1211", "2200", "2201", "2210", "2211"})
        mappings << "\"furs_glavnaknjiga_konto" << code << "\" = \"K" << code << "\"\n";
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (mappings + extra, false));
}
