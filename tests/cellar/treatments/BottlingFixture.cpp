#include "BottlingFixture.h"

#include "cellar/plan/Posoda.h"
#include "cellar/plan/PosodaStore.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "cellar/treatments/SkladisceRowFactory.h"
#include "data/SettingsStore.h"

void BottlingTest::SetUp()
{
    TreatmentsTest::SetUp();
    SkladisceRowFactory::install ({});
    auto& settings = SettingsStore::current();
    for (auto* key : {"SerijaAddArtikel:cenaizdelka", "SerijaAddArtikel:ddvizdelka", "uporabnik:id"})
        settings.removeValue (key);
    db.exec ("INSERT INTO klet (id, ime) VALUES (1, 'Klet A')");
    rebula = addVariety ("Rebula");
    model075 = addModel ("0,75", 0.75);
}

void BottlingTest::TearDown()
{
    SkladisceRowFactory::install ({});
    TreatmentsTest::TearDown();
}

int BottlingTest::addVessel (const std::string& label, double volumen, double cena)
{
    db.exec ("INSERT INTO posoda (klet, volumen, pozx, pozy, pozz, oznaka, tipizacija, cena, ddv, tip, active) "
             "VALUES (1, "
             + juce::String (volumen).toStdString() + ", 0, 0, 0, '" + label + "', 1, "
             + juce::String (cena).toStdString() + ", 3, 2, 1)");
    return std::stoi (db.value ("SELECT LAST_INSERT_ID()"));
}

int BottlingTest::addWine (int variety, int letnik)
{
    db.exec ("INSERT INTO vino (parcela, sorta, letnik) VALUES (0, " + std::to_string (variety) + ", "
             + std::to_string (letnik) + ")");
    return std::stoi (db.value ("SELECT LAST_INSERT_ID()"));
}

void BottlingTest::setStock (int vesselId, int wine, const std::string& volumen)
{
    db.exec ("INSERT INTO zaloga (posoda, vino, volumen) VALUES (" + std::to_string (vesselId) + ", "
             + std::to_string (wine) + ", " + volumen + ")");
}

int BottlingTest::addWarehouse (const std::string& ime, int konsig)
{
    db.exec ("INSERT INTO skladisce (ime, konsig, active) VALUES ('" + ime + "', " + std::to_string (konsig) + ", 1)");
    return std::stoi (db.value ("SELECT LAST_INSERT_ID()"));
}

posoda BottlingTest::vessel (int id)
{
    posoda record;
    record.id = id;
    EXPECT_TRUE (PosodaStore::reloadPosoda (record, nullptr)) << "vessel " << id;
    return record;
}

serija BottlingTest::batch (int id)
{
    serija record;
    record.id = id;
    EXPECT_TRUE (PregledBazeSerija::reloadSerija (record, nullptr)) << "batch " << id;
    return record;
}

skladisce BottlingTest::warehouse (int id, int konsig)
{
    skladisce record;
    record.id = id;
    record.ime = juce::String (db.value ("SELECT ime FROM skladisce WHERE id=" + std::to_string (id)));
    record.konsig.id = konsig;
    return record;
}

std::string BottlingTest::text (const std::string& sql)
{
    std::string joined;
    for (auto& row : db.rows (sql))
    {
        if (!joined.empty())
            joined += " ";
        for (size_t i = 0; i < row.size(); ++i)
            joined += (i > 0 ? ":" : "") + row[i].value_or ("NULL");
    }
    return joined;
}

int BottlingTest::count (const std::string& table)
{
    return std::stoi (db.value ("SELECT COUNT(*) FROM " + table));
}

void BottlingTest::refuse (const std::string& table, const std::string& event)
{
    db.exec ("CREATE TRIGGER refuse_" + table + "_" + event + " BEFORE " + event + " ON " + table
             + " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'");
}
