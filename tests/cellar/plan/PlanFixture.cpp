/*
 * Fills a fresh test database through the TestCellar builders and direct SQL, so that plan tests
 * start from the same two cellars and two varieties. The helpers return the new row's id, which
 * later calls take to link wines, stock and typings to a vessel; read() goes through the program's
 * own store instead.
 */
#include "PlanFixture.h"

#include "data/settings/SettingsStore.h"
#include "cellar/plan/PosodaStore.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/support/TestCellar.h"
#include "tests/support/SlovenianTranslations.h"

#include <gtest/gtest.h>

namespace
{
    ::testing::Environment* const translations = ::testing::AddGlobalTestEnvironment (new SlovenianTranslations());
} // namespace

// The varieties are inserted in the initialiser list, which works because db is declared before
// them in the class.
PlanData::PlanData() : rebula (addVariety ("Rebula", rebulaColour)), merlot (addVariety ("Merlot", merlotColour))
{
    SettingsStore::current().removeValue (PartnerSettingKeys::uporabnikId);
    TestCellar (db, "Klet A").id (1).insert();
    TestCellar (db, "Klet B").id (2).insert();
}

int PlanData::addVariety (const std::string& name, juce::uint32 colour)
{
    // The short name is the first three letters, "Reb" for "Rebula".
    return TestCellar::Variety (db, name).okrajsano (name.substr (0, 3)).barva ((int) colour).tip (1).active().insert();
}

int PlanData::addVessel (const std::string& label, double volumen, int cellar, double x, double y, int z, int tip)
{
    return TestCellar::newVessel (db, label, cellar, volumen).at (x, y, z).tip (tip).insert();
}

int PlanData::addWine (int variety, int letnik)
{
    return TestCellar::Wine (db).parcela (0).sorta (variety).letnik (letnik).insert();
}

void PlanData::setStock (int vessel, int wine, const std::string& volumen)
{
    TestCellar::stock (db, vessel, wine, volumen);
}

int PlanData::addTyping (int variety, int letnik, int quality)
{
    return TestRow (db, "tipizacija")
        .set ("glavna", 1)
        .set ("sorta", variety)
        .set ("letnik", letnik)
        .set ("posoda", 0)
        .set ("kvaliteta", quality)
        .insert();
}

void PlanData::setTyping (int vessel, int typing)
{
    db.exec ("UPDATE posoda SET tipizacija=" + std::to_string (typing) + " WHERE id=" + std::to_string (vessel));
}

posoda PlanData::read (int vessel)
{
    posoda record;
    record.id = vessel;
    // A failed reload marks the test as failed but does not stop it; the record is returned either
    // way.
    EXPECT_TRUE (PosodaStore::reloadPosoda (record, nullptr)) << "vessel " << vessel;
    return record;
}
