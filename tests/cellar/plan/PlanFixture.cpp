#include "PlanFixture.h"

#include "data/MostrelLanguage.h"
#include "data/SettingsStore.h"
#include "cellar/plan/PosodaStore.h"

#include <gtest/gtest.h>

namespace
{
    class SlovenianTranslations : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("slovensko.txt");
            juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (file.loadFileAsString()).release());
        }

        void TearDown() override { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };

    ::testing::Environment* const translations = ::testing::AddGlobalTestEnvironment (new SlovenianTranslations());
} // namespace

PlanData::PlanData() : rebula (addVariety ("Rebula", rebulaColour)), merlot (addVariety ("Merlot", merlotColour))
{
    SettingsStore::current().removeValue ("uporabnik:id");
    db.exec ("INSERT INTO klet (id, ime) VALUES (1, 'Klet A'), (2, 'Klet B')");
}

int PlanData::lastId()
{
    return std::stoi (db.value ("SELECT LAST_INSERT_ID()"));
}

int PlanData::addVariety (const std::string& name, juce::uint32 colour)
{
    db.exec ("INSERT INTO sorta (sorta, okrajsano, barva, tip, active) VALUES ('" + name + "', '" + name.substr (0, 3)
             + "', " + std::to_string ((int) colour) + ", 1, 1)");
    return lastId();
}

int PlanData::addVessel (const std::string& label, double volumen, int cellar, double x, double y, int z, int tip)
{
    db.exec ("INSERT INTO posoda (klet, volumen, pozx, pozy, pozz, oznaka, tipizacija, cena, tip, active) VALUES ("
             + std::to_string (cellar) + ", " + juce::String (volumen).toStdString() + ", "
             + juce::String (x).toStdString() + ", " + juce::String (y).toStdString() + ", " + std::to_string (z)
             + ", '" + label + "', 1, 0, " + std::to_string (tip) + ", 1)");
    return lastId();
}

int PlanData::addWine (int variety, int letnik)
{
    db.exec ("INSERT INTO vino (parcela, sorta, letnik) VALUES (0, " + std::to_string (variety) + ", "
             + std::to_string (letnik) + ")");
    return lastId();
}

void PlanData::setStock (int vessel, int wine, const std::string& volumen)
{
    db.exec ("INSERT INTO zaloga (posoda, vino, volumen) VALUES (" + std::to_string (vessel) + ", "
             + std::to_string (wine) + ", " + volumen + ")");
}

int PlanData::addTyping (int variety, int letnik, int quality)
{
    db.exec ("INSERT INTO tipizacija (glavna, sorta, letnik, posoda, kvaliteta) VALUES (1, " + std::to_string (variety)
             + ", " + std::to_string (letnik) + ", 0, " + std::to_string (quality) + ")");
    return lastId();
}

void PlanData::setTyping (int vessel, int typing)
{
    db.exec ("UPDATE posoda SET tipizacija=" + std::to_string (typing) + " WHERE id=" + std::to_string (vessel));
}

posoda PlanData::read (int vessel)
{
    posoda record;
    record.id = vessel;
    EXPECT_TRUE (PosodaStore::reloadPosoda (record, nullptr)) << "vessel " << vessel;
    return record;
}

std::string PlanData::text (const std::string& sql)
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

int PlanData::count (const std::string& table)
{
    return std::stoi (db.value ("SELECT COUNT(*) FROM " + table));
}

void PlanData::refuse (const std::string& table, const std::string& event)
{
    db.exec ("CREATE TRIGGER refuse_" + table + "_" + event + " BEFORE " + event + " ON " + table
             + " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'");
}
