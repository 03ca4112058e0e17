/*
 * Gives the treatment tests a known start and short ways to insert rows. Set-up clears the units
 * kept in the settings, and PointSeparator swaps the global translation table for as long as it
 * lives.
 */
#include "AgentsFixture.h"

#include "cellar/treatments/TreatmentKind.h"
#include "cellar/treatments/analiza.h"
#include "data/settings/MostrelLanguage.h"
#include "data/settings/SettingsStore.h"

void AgentsTest::SetUp()
{
    TreatmentsTest::SetUp();
    auto& settings = SettingsStore::current();
    for (auto* kind : TreatmentKind::all())
        if (const auto key = kind->getUnitKey())
            settings.removeValue (*key);
    for (int m = 0; m < analiza::numMeasures; ++m)
        if (analiza::getUnitColumn (m).isNotEmpty())
            settings.removeValue (SettingKey::composed ("analiza", analiza::getUnitColumn (m)));
}

int AgentsTest::addAgent (const std::string& oznaka, const std::string& opis, int tip, int active)
{
    // The texts enter the statement as they are, so a quote in them must come already escaped.
    db.exec ("INSERT INTO sredstvo(oznaka,opis,tip,active) VALUES('" + oznaka + "','" + opis + "',"
             + std::to_string (tip) + "," + std::to_string (active) + ")");
    return std::stoi (db.value ("SELECT MAX(id) FROM sredstvo"));
}

int AgentsTest::addJournalRow()
{
    db.exec ("INSERT INTO glavna(opravilo,datum,dt,opomba) VALUES(1,'2024-05-06 10:00:00','2024-05-06 10:00:00','')");
    return std::stoi (db.value ("SELECT MAX(id) FROM glavna"));
}

int AgentsTest::count (const std::string& table)
{
    return db.count (table);
}

PointSeparator::PointSeparator()
{
    // JUCE takes ownership of the table passed here and deletes the one before.
    juce::LocalisedStrings::setCurrentMappings (
        new juce::LocalisedStrings ("language: English\n\"decimalna_vejica\" = \".\"\n", false));
}

PointSeparator::~PointSeparator()
{
    const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("slovensko.txt");
    juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (file.loadFileAsString()).release());
}
