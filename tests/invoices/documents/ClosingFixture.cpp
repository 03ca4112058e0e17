#include "ClosingFixture.h"

#include "data/SettingsStore.h"
#include "reports/ReportsScreens.h"

void ClosingTest::SetUp()
{
    UiTest::SetUp();
    registerReportsScreens();
    SettingsStore::current().removeValue ("uporabnik:id");
    for (auto* key : {"CashFinalize:startdate", "CashFinalize:enddate"})
        SettingsStore::current().removeValue (key);

    db.exec ("INSERT INTO stranka (ime, dolgoime, naselje, drzava, davcna, tipdavka, tipstranke) "
             "VALUES ('Gostilna Doma', 'Gostilna Doma d.o.o.', 'Kraj', 185, 'SI 87654321', 1, 31)");
    buyer = lastId();
    for (int prem : {3, 4})
        db.exec ("INSERT INTO fubprem (id, taxnumber, oznakapp, prijava, tip, mesto, active) VALUES ("
                 + std::to_string (prem) + ", '12345678', 'PP" + std::to_string (prem) + "', 1, 'A', 'Kraj', 1)");
    for (auto [reg, prem] : {std::pair{5, 3}, {6, 3}, {7, 4}})
        db.exec ("INSERT INTO blagajna (id, oznaka, opis, prostor) VALUES (" + std::to_string (reg) + ", 'B"
                 + std::to_string (reg) + "', 'Prodajalna', " + std::to_string (prem) + ")");
}

int ClosingTest::invoice (int nacinplacila, const std::string& datum, const std::string& kolicina,
                          const std::string& cena, int ddv, const std::string& placano, int prem, int reg, int tip)
{
    const auto number = std::to_string (++sequence);
    db.exec ("INSERT INTO racun (tip, metoda, status, nacinplacila, kupecracun, kupecdostava, fubprem, blagajna, "
             "leto, zaporedna, oznaka, datum, placanavrednost) VALUES ("
             + std::to_string (tip) + ", 0, 30, " + std::to_string (nacinplacila) + ", " + std::to_string (buyer) + ", "
             + std::to_string (buyer) + ", " + std::to_string (prem) + ", " + std::to_string (reg) + ", 2024, " + number
             + ", 'R" + number + "', '" + datum + "', " + placano + ")");
    const int id = lastId();
    db.exec ("INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) VALUES ("
             + std::to_string (id) + ", 5, 1, 'x', 'x', " + kolicina + ", " + cena + ", 0, " + std::to_string (ddv)
             + ")");
    return id;
}

void ClosingTest::closing (int tip, int prem, int reg, const std::string& datum)
{
    db.exec ("INSERT INTO zakljucek (tip, avtor, poslovni, blagajna, znesek, placano, datum, opomba) VALUES ("
             + std::to_string (tip) + ", 1, " + std::to_string (prem) + ", " + std::to_string (reg) + ", 0, 0, '"
             + datum + "', '')");
}

std::string ClosingTest::daysAgo (int days) const
{
    return (now - juce::RelativeTime::days (days)).formatted ("%Y-%m-%d %H:%M:%S").toStdString();
}
