/*
 * Prepares a small cellar database for the bottling tests and turns rows into records for them.
 * SetUp runs the base set-up before it adds the cellar, the variety and the bottle model. The add
 * functions return the id of the new row, and vessel, batch and warehouse turn such an id into the
 * record that the screen's setters take.
 */
#include "BottlingFixture.h"

#include "cellar/plan/Posoda.h"
#include "cellar/plan/PosodaStore.h"
#include "cellar/treatments/PregledBazeSerija.h"
#include "cellar/treatments/SkladisceRowFactory.h"
#include "cellar/treatments/TreatmentSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/support/TestCellar.h"

void BottlingTest::SetUp()
{
    TreatmentsTest::SetUp();
    // Set through a static call, so a factory left installed would reach past its test; TearDown
    // empties it again.
    SkladisceRowFactory::install ({});
    auto& settings = SettingsStore::current();
    for (const auto& key : {TreatmentSettingKeys::serijaAddArtikelCenaizdelka,
                            TreatmentSettingKeys::serijaAddArtikelDdvizdelka, PartnerSettingKeys::uporabnikId})
        settings.removeValue (key);
    TestCellar (db, "Klet A").id (1).insert();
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
    return TestCellar::newVessel (db, label, 1, volumen).cena (cena).ddv (3).insert();
}

int BottlingTest::addWine (int variety, int letnik)
{
    return TestCellar::Wine (db).parcela (0).sorta (variety).letnik (letnik).insert();
}

void BottlingTest::setStock (int vesselId, int wine, const std::string& volumen)
{
    TestCellar::stock (db, vesselId, wine, volumen);
}

int BottlingTest::addWarehouse (const std::string& ime, int konsig)
{
    return TestRow (db, "skladisce").set ("ime", ime).set ("konsig", konsig).set ("active", 1).insert();
}

posoda BottlingTest::vessel (int id)
{
    posoda record;
    record.id = id;
    // A failed reload is reported but does not stop the test, so the record still comes back.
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
    // Taken from the argument, not from the row, so a test can present one stored warehouse with
    // different partners.
    record.konsig.id = konsig;
    return record;
}
