/*
 * Builds on the cellar fixture with a warehouse, bottle models, bottled articles, lots and kits,
 * and loads the wine stock declaration from them. The helpers chain by id: a model goes into a
 * batch, the batch into an article, and the article into a lot or a kit. Settings and translations
 * are process-wide, so SetUp installs them and TearDown removes them again.
 */
#include "WineDeclarationFixture.h"

#include "data/settings/SettingsStore.h"
#include "data/upgrades/UpgradeSettingKeys.h"

void WineDeclarationTest::SetUp()
{
    // The base must come first: it creates the rows that the wines refer to and seeds the
    // varieties.
    WineCellarTest::SetUp();
    db.exec ("INSERT INTO skladisce (ime) VALUES ('Glavno')");
    warehouse = lastId();
    plainBottle = bottle (0.75);

    auto& settings = SettingsStore::current();
    settings.setValue (UpgradeSettingKeys::beloBrezOznakeId, 2);
    settings.setValue (UpgradeSettingKeys::rdeceBrezOznakeId, 3);

    useTexts ({});
}

void WineDeclarationTest::useTexts (const juce::String& extra)
{
    // Each call installs a whole new set, so the base lines are sent again before the extra ones.
    // They turn 2026-03-31 into 31.03.2026 and give numbers a decimal comma.
    useTranslations ("\"belovino\" = \"Belo\"\n\"rdecevino\" = \"Rdece\"\n"
                     "\"log_v kleti \" = \"v kleti \"\n\"log_skladisce \" = \"v skladiscu \"\n"
                     "\"%Y-%m-%d\" = \"%d.%m.%Y\"\n\"decimalna_vejica\" = \",\"\n"
                     "\"porocilo_prijavazalogvina_naslov_porocila\" = \"Prijava zalog\"\n"
                     + extra);
}

void WineDeclarationTest::TearDown()
{
    auto& settings = SettingsStore::current();
    settings.removeValue (UpgradeSettingKeys::beloBrezOznakeId);
    settings.removeValue (UpgradeSettingKeys::rdeceBrezOznakeId);
    WineCellarTest::TearDown();
}

int WineDeclarationTest::bottle (double volumen, int enota)
{
    db.exec ("INSERT INTO model (oznaka, volumen, enota) VALUES ('b', " + std::to_string (volumen) + ", "
             + std::to_string (enota) + ")");
    return lastId();
}

int WineDeclarationTest::bottledWine (const std::string& name, int sorta, int letnik, int kvaliteta, int model)
{
    db.exec ("INSERT INTO serija (oznaka, letnik, sorta, model, kvaliteta) VALUES ('" + name + "', "
             + std::to_string (letnik) + ", " + std::to_string (sorta) + ", " + std::to_string (model) + ", "
             + std::to_string (kvaliteta) + ")");
    // The article points to its batch through link, so the batch id is read before the next insert
    // replaces it.
    const int batch = lastId();
    db.exec ("INSERT INTO artikel (ime, link, enota, tip) VALUES ('" + name + "', " + std::to_string (batch)
             + ", 32, 2)");
    return lastId();
}

int WineDeclarationTest::lot (int artikel, int stevilo, int kosovnica, int active)
{
    // Lots go into the warehouse made by SetUp, whose id must be set by then.
    db.exec ("INSERT INTO hramba (skladisce, artikel, kosovnica, stevilo, active) VALUES (" + std::to_string (warehouse)
             + ", " + std::to_string (artikel) + ", " + std::to_string (kosovnica) + ", " + std::to_string (stevilo)
             + ", " + std::to_string (active) + ")");
    return lastId();
}

int WineDeclarationTest::kit (const std::vector<std::pair<int, double>>& lines)
{
    db.exec ("INSERT INTO kosovnica (glavna, active) VALUES (1, 1)");
    const int id = lastId();
    // The lines carry the kit's id, so the kit row is inserted before them; an empty list leaves a
    // kit without lines.
    for (auto& [artikel, count] : lines)
        db.exec ("INSERT INTO pkosovnica (kosovnica, artikel, stevilo) VALUES (" + std::to_string (id) + ", "
                 + std::to_string (artikel) + ", " + std::to_string (count) + ")");
    return id;
}

int WineDeclarationTest::bulk (const std::string& label, int vino, double volumen)
{
    const int id = vessel (cellarA, label);
    stock (id, vino, volumen);
    return id;
}

int WineDeclarationTest::typedBulk (const std::string& label, int vino, double volumen, int sorta, int letnik,
                                    int kvaliteta)
{
    const int id = bulk (label, vino, volumen);
    // typing() books quality 2 for every vessel, so the wanted quality is written over it
    // afterwards.
    const int typed = typing (id, sorta, letnik, "2026-01-10 10:00:00", true);
    db.exec ("UPDATE tipizacija SET kvaliteta=" + std::to_string (kvaliteta) + " WHERE id=" + std::to_string (typed));
    return id;
}

std::unique_ptr<PrijavaZalogVina> WineDeclarationTest::load (const juce::String& start)
{
    auto report = std::make_unique<PrijavaZalogVina>();
    // Conditions, limit and start date are set before reloadData, so that the load runs with them.
    report->conditions.clear();
    report->limit = -1;
    report->setStartDate (start);
    report->reloadData();
    return report;
}
