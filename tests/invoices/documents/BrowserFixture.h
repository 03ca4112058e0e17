#pragma once

#include "invoices/documents/PregledBazeRacun.h"
#include "tests/partners/PartnersFixture.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestPartner.h"

#include "data/settings/SettingsStore.h"
#include "warehouse/WarehouseSettingKeys.h"

#include <algorithm>
#include <string>
#include <vector>

/** Premises 3 "PP1" with cash register 5 "B2" chosen in the workstation's
    settings, no remembered browser filters, and buyers in Slovenia (20),
    Austria (21), Norway (22) and one whose country has no row (23). */
class BrowserTest : public PartnersTest
{
protected:
    static constexpr int slovenian = 20, austrian = 21, norwegian = 22, nowhere = 23;

    void SetUp() override
    {
        PartnersTest::SetUp();
        db.exec ("INSERT INTO fubprem (id, oznakapp) VALUES (3, 'PP1')");
        db.exec ("INSERT INTO blagajna (id, oznaka, prostor) VALUES (5, 'B2', 3)");
        TestPartner (db, "Vinoteka Koper").id (slovenian).drzava (185).tipstranke (8).active().insert();
        TestPartner (db, "Weinhaus Wien").id (austrian).drzava (12).tipstranke (8).active().insert();
        TestPartner (db, "Vinmonopolet").id (norwegian).drzava (167).tipstranke (8).active().insert();
        // A partner whose country row is gone, as an old import leaves one.
        db.exec ("SET FOREIGN_KEY_CHECKS=0");
        TestPartner (db, "Brez drzave").id (nowhere).drzava (999).tipstranke (8).active().insert();
        db.exec ("SET FOREIGN_KEY_CHECKS=1");

        auto& settings = SettingsStore::current();
        settings.setValue (WarehouseSettingKeys::oznakappId, 3);
        settings.setValue (WarehouseSettingKeys::blagajnaid, 5);
        for (auto* name : {"tip", "tip2", "leto", "oznaka", "usecalendar", "startdate", "enddate", "drzava", "trg",
                           "usedrzava", "strankaid", "usestranka", "rokplacila", "userok"})
            settings.removeValue (SettingKey::composed ("PregledBazeRacun", name));
    }

    int lastId() { return std::stoi (db.value ("SELECT LAST_INSERT_ID()")); }

    /** Stores a document; more is ", column" pairs with moreValues ", value". */
    int addDocument (int tip, int status, const std::string& more = {}, const std::string& moreValues = {})
    {
        db.exec ("INSERT INTO racun (tip, status, leto, fubprem, blagajna" + more + ") VALUES (" + std::to_string (tip)
                 + ", " + std::to_string (status) + ", 2024, 3, 5" + moreValues + ")");
        return lastId();
    }

    int addLine (int racun, const std::string& kolicina, const std::string& cena, int ddv,
                 const std::string& popust = "0")
    {
        return TestDocument::freeLine (db, racun)
            .kolicina (kolicina)
            .cena (cena)
            .sql ("popust", popust)
            .ddv (ddv)
            .insert();
    }

    /** The ids of the listed rows, in list order. */
    static std::vector<int> listedIds (const PregledBazeRacun& browser)
    {
        std::vector<int> ids;
        for (auto* row : browser.getRows())
            ids.push_back (row->getIntAttribute ("id"));
        std::sort (ids.begin(), ids.end());
        return ids;
    }

    /** Opens or closes a filter section and reloads, as the search button does. */
    static void reloadWith (PregledBazeRacun& browser, int section, bool open)
    {
        browser.getFilterPanel().setSectionOpen (section, open);
        browser.reload();
    }
};
