#include "RekapitFixture.h"

#include "reports/Rekapit.h"

int RekapitTest::doc (const std::string& label, int tip, int partner, const std::string& supplied, int status,
                      const std::string& discount)
{
    db.exec ("INSERT INTO racun (tip, metoda, status, kupecracun, fubprem, blagajna, leto, oznaka, datum, "
             "datumopravila, datumprejeto, popust) VALUES ("
             + std::to_string (tip) + ", 0, " + std::to_string (status) + ", "
             + (partner > 0 ? std::to_string (partner) : "NULL") + ", " + std::to_string (premises) + ", "
             + std::to_string (registerA) + ", 2026, '" + label + "', '" + supplied + "', '" + supplied + "', '"
             + supplied + "', " + discount + ")");
    return lastId();
}

void RekapitTest::line (int document, int kind, const std::string& kolicina, const std::string& cena,
                        const std::string& discount)
{
    db.exec ("INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) VALUES ("
             + std::to_string (document) + ", " + std::to_string (kind) + ", 1, 'x', 'x', " + kolicina + ", " + cena
             + ", " + discount + ", " + std::to_string (vatRateOfKind (4)) + ")");
}

std::unique_ptr<Rekapit> RekapitTest::load (const juce::String& start, const juce::String& end)
{
    auto report = std::make_unique<Rekapit>();
    report->conditions.clear();
    report->limit = -1;
    report->setStartDate (start);
    report->setEndDate (end);
    report->reloadData();
    return report;
}

juce::XmlElement* RekapitTest::rowOf (Rekapit& report, const juce::String& label)
{
    for (auto* row : report.getRows())
        if (row->getStringAttribute ("dokument") == label)
            return row;
    return nullptr;
}

void RekapitTest::SetUp()
{
    ReportTest::SetUp();
    db.exec ("UPDATE racun SET oznaka='shared eu' WHERE kupecracun=" + std::to_string (euRegistered));
    db.exec ("INSERT INTO stranka (ime, dolgoime, naselje, drzava, davcna, tipdavka, tipstranke) VALUES "
             "('Weingut Mainz', 'Weingut Mainz', 'Mainz', (SELECT id FROM drzava WHERE kratica='DE'), "
             "'DE123456789', 0, 31)");
    germanKindZero = lastId();
}
