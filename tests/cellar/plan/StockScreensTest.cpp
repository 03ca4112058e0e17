/*
 * Works the stock screens as a user does, filling in fields, clicking window buttons and answering
 * dialogs, and then compares the database with what the forms and lists show. Some tests build a
 * form and call save() themselves; others launch it in a window, where a booked entry closes the
 * window, reports to the opener and reloads the wine list. The opener, the dialogs and the data
 * come from PlanWindowTest. Tests call pump() after building a form or closing a window, so that
 * pending messages are handled before the results are read.
 */
#include "WindowsFixture.h"

#include "cellar/plan/PlanSettingKeys.h"
#include "ui/windows/WindowCommand.h"
#include "cellar/plan/DnevnikVino.h"
#include "cellar/plan/PregledBazeVino.h"
#include "cellar/plan/UrediZalog.h"
#include "cellar/plan/VnosZalog.h"
#include "cellar/plan/VnosZalogXml.h"
#include "data/settings/SettingsStore.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "tests/support/TestCellar.h"

namespace
{
    class StockScreens : public PlanWindowTest
    {
    protected:
        void SetUp() override
        {
            PlanWindowTest::SetUp();
            // Fixes the vintage that the forms fall back on, so that the tests expecting 2022
            // depend neither on the current date nor on an entry made earlier.
            SettingsStore::current().setValue (PlanSettingKeys::vnoszalogLetnik, 2022);
        }

        sorta variety (int id)
        {
            // Filled the way the tests hand a variety to a picker: the id and its stored name,
            // with the other fields left at their defaults.
            sorta s;
            s.id = id;
            s.sorta = data.db.value ("SELECT sorta FROM sorta WHERE id=" + std::to_string (id));
            return s;
        }

        /** The first row of the vessel's wine list. */
        std::unique_ptr<juce::XmlElement> wineRow (int vessel)
        {
            SQLtoXml rows;
            // Runs the browser's own query, so that a correction form built from the row sees the
            // attributes it would get from the list. The largest stock comes first.
            rows.sqlQueryDirect (PregledBazeVino::wineQuery() + juce::String (vessel) + " ORDER BY volumen DESC");
            // The row belongs to the result, which ends with this method, so a copy is returned;
            // null means that the query found no wine in the vessel.
            return rows.getRow (0) != nullptr ? std::make_unique<juce::XmlElement> (*rows.getRow (0)) : nullptr;
        }

        /** A wine list window of the vessel, opened as the vessel widget opens it. */
        MostrelWindow* openBrowser (int vessel)
        {
            // The window is launched with the opener's buttons, so they have to be in place
            // beforehand. Tests press them by command: 0 closes, 16 opens the journal, 3 corrects
            // and 6 enters a wine.
            opener.clearButtons();
            for (auto [label, command] : {std::pair{"Close", 0}, {"ZgodovinaVina", 16}, {"Edit", 3}, {"VnosZalog", 6}})
                opener.addButton (juce::translate (label), command);
            auto* w = MostrelWindow::launchNormal ("wines", std::make_unique<PregledBazeVino> (data.read (vessel)),
                                                   nullptr, &opener);
            pump();
            return w;
        }
    };

    TEST_F (StockScreens, theEntryFormBooksTheWineItShows)
    {
        struct Case
        {
            const char* name;
            bool merlot; ///< a wine of another variety than the vessel holds
            bool typed;  ///< the typing section opened with Merlot 2023
            const char* vintage;
            double quantity;
            const char* error; ///< empty when booked
            const char* wine;  ///< parcela:sorta:letnik of the wine booked
        };
        // Without a plot picked the wine is booked on plot 1. The vintage "abc" cannot be read as
        // a year, so the wine gets 2022 from the setting. Merlot into a vessel of Rebula needs a
        // typing, and a quantity of 0 is refused.
        const Case cases[] = {
            {"no plot picked", false, false, "2021", 50, "", "1:R:2021"},
            {"an invalid vintage", false, false, "abc", 10, "", "1:R:2022"},
            {"no quantity", false, false, "2021", 0, "Volumen pretoka ni dolocen", ""},
            {"another variety, untyped", true, false, "2021", 10, "Tipizacija ni izbrana", ""},
            {"another variety, typed", true, true, "2023", 10, "", "1:M:2023"},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const int vessel = data.addVessel ("V" + std::to_string (&c - cases));
            // The starting stock has a vintage that no case enters, so the query below can tell
            // the booked wine from it by leaving out 2020.
            data.setStock (vessel, data.addWine (data.rebula, 2020), "100");
            const int journal = data.count ("glavna");

            // Set again for each case, so that a vintage remembered from the case before cannot
            // become the fallback for "abc".
            SettingsStore::current().setValue (PlanSettingKeys::vnoszalogLetnik, 2022);
            VnosZalog form;
            form.setPosodaIDN (data.read (vessel), 1);
            form.getSortaPicker (1)->setIDN (variety (c.merlot ? data.merlot : data.rebula));
            form.letnik = c.vintage;
            form.kolicina = c.quantity;
            if (c.typed)
            {
                form.getPanel().setSectionOpen (1, true);
                // Picker 2 belongs to the typing section and picker 1 to the wine entered, so the
                // two varieties are chosen independently.
                form.getSortaPicker (2)->setIDN (variety (data.merlot));
                form.tipLetnik = "2023";
            }
            pump();

            const bool booked = form.save();
            EXPECT_EQ (booked, juce::String (c.error).isEmpty()) << form.getErrorMessage();
            if (!booked)
            {
                EXPECT_EQ (form.getErrorMessage(), juce::translate (c.error));
                EXPECT_EQ (data.count ("glavna"), journal);
                continue;
            }

            // Puts the booked wine into the short form of the table, plot, first letter of the
            // variety and vintage, such as 1:M:2023.
            const auto wine =
                data.text ("SELECT vino.parcela, LEFT(sorta.sorta, 1), vino.letnik FROM zaloga INNER JOIN "
                           "vino ON vino.id=zaloga.vino INNER JOIN sorta ON sorta.id=vino.sorta WHERE "
                           "zaloga.posoda="
                           + std::to_string (vessel) + " AND vino.letnik<>2020");
            EXPECT_EQ (wine, c.wine);
            EXPECT_DOUBLE_EQ (form.getPosoda (1).zaloga, 100 + c.quantity) << "the opener reads the new stock";
            // The text is wrapped in std::string because comparing two char pointers would compare
            // their addresses and not the letters.
            if (c.vintage == std::string ("abc"))
            {
                EXPECT_EQ (form.letnik.toString(), "2022") << "the row shows the previous year again";
            }
        }
    }

    TEST_F (StockScreens, aRefusedEntryKeepsItsWindowOpenWithTheReason)
    {
        const int vessel = data.addVessel ("B1");
        data.refuse ("starovino", "INSERT");
        // The table starovino is left out, as its insert is the one refused; these are the tables
        // in which other parts of the entry could be left behind.
        const std::string tables[] = {"glavna", "vino", "pretok", "tipizacija", "prenosposode", "zaloga"};
        std::map<std::string, int> before;
        for (const auto& t : tables)
            before[t] = data.count (t);

        opener.clearButtons();
        opener.addButton (juce::translate ("Cancel"), WindowCommand::close);
        opener.addButton (juce::translate ("Save"), WindowCommand::ok);
        auto form = std::make_unique<VnosZalog>();
        form->setPosodaIDN (data.read (vessel), 1);
        form->getSortaPicker (1)->setIDN (variety (data.merlot));
        form->kolicina = 200.0;
        // A weak reference, so that a window that closed and was deleted reads as null below
        // instead of leaving a dangling pointer.
        juce::WeakReference<MWindow> window = MostrelWindow::launchNormal ("entry", std::move (form), nullptr, &opener);
        pump();

        // The answer has to be queued before the click, because the dialog comes up while the save
        // is being handled.
        dialogs.thenAnswer (1); // go back and fix it
        click (window.get(), 1);
        pump();

        ASSERT_NE (window.get(), nullptr);
        EXPECT_TRUE (dialogs.anyShownContaining (juce::translate ("belezenje vnoszalog ni uspela")));
        EXPECT_TRUE (opener.reports.empty()) << "the opener hears of no entry";
        for (const auto& t : tables)
            EXPECT_EQ (data.count (t), before[t]) << t;
    }

    TEST_F (StockScreens, theWineFormWithoutAVesselDescribesTheWine)
    {
        // Stored without any stock. The case table keeps a pointer into this string, so the string
        // has to outlive the table.
        const auto known =
            std::to_string (TestCellar::Wine (data.db).parcela (1).sorta (data.rebula).letnik (2019).insert());

        struct Case
        {
            const char* name;
            const char* vintage;
            const char* vinoid;
        };
        const Case cases[] = {{"a wine not stored yet", "2018", "0"}, {"a stored wine", "2019", known.c_str()}};
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            VnosZalogXml form;
            // A record with a capacity and no id takes the place of a stored vessel.
            posoda space;
            space.volumen = 1000;
            form.setPosodaIDN (space);
            form.getSortaPicker()->setIDN (variety (data.rebula));
            form.letnik = c.vintage;
            form.kolicina = 25.0;
            pump();

            // The wine is looked up by plot, variety and vintage: 2019 gives the id of the stored
            // wine, 2018 gives 0. The plot is 1 although none was picked, and its name stays
            // empty.
            ASSERT_TRUE (form.prepareXml()) << form.getErrorMessage();
            auto* row = form.getRow();
            ASSERT_NE (row, nullptr);
            EXPECT_EQ (row->getTagName(), "ITEM");
            EXPECT_EQ (row->getStringAttribute ("parcelaid"), "1");
            EXPECT_EQ (row->getStringAttribute ("parcela"), "");
            EXPECT_EQ (row->getStringAttribute ("vinoid"), c.vinoid);
            // The row writes the quantity with two decimals and a decimal point, unlike the comma
            // shown on the screens.
            EXPECT_EQ (row->getStringAttribute ("volumen"), "25.00");
            EXPECT_EQ (row->getStringAttribute ("sortaid"), juce::String (data.rebula));
        }

        SettingsStore::current().setValue (PlanSettingKeys::vnoszalogLetnik, 2022);
        juce::XmlElement given ("ITEM");
        given.setAttribute ("sortaid", data.merlot);
        given.setAttribute ("sorta", "Merlot");
        // The form receives a pointer to the row, which is declared before it and so outlives it.
        VnosZalogXml form (&given);
        pump();
        EXPECT_EQ (form.letnik.toString(), "2022") << "a row without a vintage shows the previous year";
        EXPECT_EQ (form.getSorta (1).id, data.merlot);
    }

    TEST_F (StockScreens, aCorrectionReadsBackTheQuantityItShows)
    {
        const int vessel = data.addVessel ("B1");
        const int wine = data.addWine (data.rebula, 2020);
        data.setStock (vessel, wine, "350.75");
        const int journal = data.count ("glavna"), movements = data.count ("pretok");

        auto row = wineRow (vessel);
        ASSERT_NE (row, nullptr);
        UrediZalog form (row.get(), data.read (vessel));
        pump();
        // Shown with a decimal comma. Saving reads this text back, and it has to give exactly
        // 350.75, since any difference would be booked as a correction.
        EXPECT_EQ (form.kolicina.toString(), "350,75");

        // No field was touched, so the save succeeds without a journal row or a movement.
        ASSERT_TRUE (form.save()) << form.getErrorMessage();
        EXPECT_EQ (data.count ("glavna"), journal);
        EXPECT_EQ (data.count ("pretok"), movements);
        EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE posoda=" + std::to_string (vessel)), "350.75");
    }

    // An empty or negative quantity was booked as nought, writing the wine off.
    TEST_F (StockScreens, aCorrectionWithoutAQuantityOrBelowNoughtIsRefused)
    {
        const int vessel = data.addVessel ("B1");
        const int wine = data.addWine (data.rebula, 2020);
        data.setStock (vessel, wine, "200");
        auto row = wineRow (vessel);
        UrediZalog form (row.get(), data.read (vessel));
        pump();
        const int journal = data.count ("glavna");
        // Nothing typed, a whole litre below nought, and a hundredth below it with a decimal
        // comma. The same form is used for all three, as a refused save leaves it open to another
        // value.
        for (auto* typed : {"", "-1", "-0,01"})
        {
            form.kolicina = typed;
            EXPECT_FALSE (form.save()) << typed;
            // The message opens with the label of the field, so the user can tell which row is out
            // of range.
            EXPECT_TRUE (form.getErrorMessage().startsWith (juce::translate ("Quantity") + ": ")) << typed;
            EXPECT_TRUE (form.getErrorMessage().contains (juce::translate ("ni v obsegu"))) << typed;
        }
        EXPECT_EQ (data.count ("glavna"), journal);
        EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE vino=" + std::to_string (wine)), "200");
    }

    TEST_F (StockScreens, aCorrectionOfAChangedVesselShowsTheFreshVessel)
    {
        const int vessel = data.addVessel ("B1");
        const int wine = data.addWine (data.rebula, 2020);
        data.setStock (vessel, wine, "200");
        auto row = wineRow (vessel);
        UrediZalog form (row.get(), data.read (vessel));
        pump();
        form.kolicina = "150";

        // The form already holds the vessel with 200 L when 20 L of another vintage are added
        // behind its back.
        data.setStock (vessel, data.addWine (data.rebula, 2019), "20");
        EXPECT_FALSE (form.save());
        EXPECT_EQ (form.getErrorMessage(),
                   juce::translate ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine."));
        // The refused save leaves the fresh vessel in the form, 200 plus 20, and rewrites its
        // description, so the user sees what changed before trying again.
        EXPECT_DOUBLE_EQ (form.getPosoda (1).zaloga, 220);
        EXPECT_EQ (form.stanje.toString(), posoda::getText (data.read (vessel)));
        EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE vino=" + std::to_string (wine)), "200");
    }

    //==============================================================================
    TEST_F (StockScreens, theWineListShowsThePositiveStockWithItsShares)
    {
        const int vessel = data.addVessel ("B1");
        data.setStock (vessel, data.addWine (data.rebula, 2020), "100");
        data.setStock (vessel, data.addWine (data.merlot, 2021), "300");
        // Neither this row nor the negative one may be listed or counted. The shares are 300 and
        // 100 of 400, thus 75 and 25; with the -5 in the total of 395 the first would be 75.95.
        data.setStock (vessel, data.addWine (data.rebula, 2018), "0");
        data.setStock (vessel, data.addWine (data.rebula, 2017), "-5");

        PregledBazeVino browser (data.read (vessel));
        pump();
        ASSERT_EQ (browser.getNumRows(), 2);
        juce::Justification j (juce::Justification::left);
        EXPECT_EQ (browser.getTextForCell (browser.getRow (0), "volumen", j), "300,00");
        EXPECT_EQ (browser.getTextForCell (browser.getRow (0), "razmerje", j), "75,00");
        EXPECT_EQ (browser.getTextForCell (browser.getRow (1), "volumen", j), "100,00");
        EXPECT_EQ (browser.getTextForCell (browser.getRow (1), "razmerje", j), "25,00");

        // Turns a list row back into a wine record; the first row is the Merlot, as the larger
        // stock is listed first.
        const auto wine = PregledBazeVino::interpretXml (browser.getRow (0));
        EXPECT_EQ (wine.sorta.id, data.merlot);
        EXPECT_EQ (wine.letnik, 2021);
    }

    TEST_F (StockScreens, theWineListOpensOneWindowAtATimeAndReloadsAfterOk)
    {
        const int vessel = data.addVessel ("B1");
        const int wine = data.addWine (data.rebula, 2020);
        data.setStock (vessel, wine, "500");
        auto* window = openBrowser (vessel);
        auto* browser = screenOf<PregledBazeVino> (window);
        ASSERT_NE (browser, nullptr);

        click (window, 3);
        EXPECT_EQ (browser->childWindow.get(), nullptr) << "no row selected";
        ASSERT_EQ (dialogs.getShown().size(), 1u);
        EXPECT_EQ (dialogs.getShown()[0].text, juce::translate ("Ni izbranega vina"));

        browser->getTable().selectRow (0);
        click (window, 3);
        auto* edit = browser->childWindow.get();
        ASSERT_NE (screenOf<UrediZalog> (edit), nullptr);
        // The same child alone would not show a window opened beside it, so the number of open
        // windows is compared too.
        const int windows = openWindows();
        click (window, 3);
        click (window, 6);
        EXPECT_EQ (browser->childWindow.get(), edit);
        EXPECT_EQ (openWindows(), windows) << "a second window while one is open";

        // Another workstation writes meanwhile; Cancel must not show it.
        data.db.exec ("UPDATE zaloga SET volumen=480 WHERE vino=" + std::to_string (wine));
        click (edit, 0);
        pump();
        EXPECT_TRUE (opener.reports.empty());
        EXPECT_EQ (browser->getRow (0)->getStringAttribute ("volumen"), "500");

        // The list still shows 500: a correction against it is refused.
        browser->getTable().selectRow (0);
        click (window, 3);
        // Fetched anew, because the window that edit pointed to was closed by Cancel and must not
        // be used again.
        edit = browser->childWindow.get();
        ASSERT_NE (screenOf<UrediZalog> (edit), nullptr);
        screenOf<UrediZalog> (edit)->kolicina = "400";
        dialogs.thenAnswer (2); // give up: the window closes as with Cancel
        click (edit, 1);
        pump();
        EXPECT_TRUE (dialogs.anyShownContaining (
            juce::translate ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine.")));
        EXPECT_EQ (data.text ("SELECT volumen FROM zaloga WHERE vino=" + std::to_string (wine)), "480");
        EXPECT_TRUE (opener.reports.empty());

        // Puts the table back to the 500 that the list still shows, so the next correction matches
        // its opened state and is accepted without a reload in between.
        data.db.exec ("UPDATE zaloga SET volumen=500 WHERE vino=" + std::to_string (wine));
        browser->getTable().selectRow (0);
        click (window, 3);
        edit = browser->childWindow.get();
        auto* form = screenOf<UrediZalog> (edit);
        ASSERT_NE (form, nullptr);
        form->kolicina = "400";
        click (edit, 1);
        pump();
        // The booked correction is the single one reported; the cancelled and the abandoned one
        // left the list empty.
        EXPECT_EQ (opener.reports, std::vector<int>{12});
        EXPECT_EQ (browser->getRow (0)->getStringAttribute ("volumen"), "400");
        EXPECT_EQ (browser->getPosoda (1).id, vessel) << "the browser stays on its vessel";
    }

    TEST_F (StockScreens, theJournalOfAnEmptyListWarns)
    {
        auto* window = openBrowser (data.addVessel ("B1"));
        auto* browser = screenOf<PregledBazeVino> (window);
        // An empty vessel has no wine to show a journal for, so the command gives the same warning
        // as a correction without a selected row.
        click (window, 16);
        EXPECT_EQ (browser->childWindow.get(), nullptr);
        ASSERT_EQ (dialogs.getShown().size(), 1u);
        EXPECT_EQ (dialogs.getShown()[0].title, juce::translate ("Edit"));
        EXPECT_EQ (dialogs.getShown()[0].text, juce::translate ("Ni izbranega vina"));
    }

    TEST_F (StockScreens, aDoubleClickOnAVesselOpensItsWineList)
    {
        // The maker is set on the class and not on one widget, so it is cleared here to keep one
        // set elsewhere from deciding which screen the double click opens.
        Posoda::setContentScreenMaker ({});
        const int vessel = data.addVessel ("B7");
        data.setStock (vessel, data.addWine (data.rebula, 2020), "100");
        auto w = widget (vessel, false, &window);
        w->mouseDoubleClick (left (*w, {5, 5}, 2));
        pump();

        auto* list = dynamic_cast<MostrelWindow*> (w->childWindow.get());
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getTitle(), juce::translate ("Vsebina posode") + " B7");
        auto* browser = screenOf<PregledBazeVino> (list);
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getNumRows(), 1);

        juce::StringArray declared;
        // Flattens each button to label, command and a mark when hidden, so that one comparison
        // covers names, numbers and order.
        for (auto& d : w->declarations)
            declared.add (d.label + ":" + juce::String (d.command) + (d.hidden ? ":hidden" : ""));
        EXPECT_EQ (declared.joinIntoString (" "), juce::translate ("Close") + ":0 " + juce::translate ("ZgodovinaVina")
                                                      + ":16 " + juce::translate ("Edit") + ":3 "
                                                      + juce::translate ("VnosZalog") + ":6 "
                                                      + juce::translate ("Select") + ":7:hidden");
        // Command 7 is declared hidden, and the window is expected to have it all the same.
        for (int command : {0, 16, 3, 6, 7})
            EXPECT_TRUE (list->hasButton (command)) << command;

        // A wine entered from the list shows on the plan.
        click (list, 6);
        auto* entry = browser->childWindow.get();
        auto* form = screenOf<VnosZalog> (entry);
        ASSERT_NE (form, nullptr);
        // The vintage is left as the form offers it, which is not the 2020 already in the vessel,
        // so the entry becomes a second row in the list.
        form->getSortaPicker (1)->setIDN (variety (data.rebula));
        form->kolicina = 50.0;
        click (entry, 1);
        pump();
        EXPECT_EQ (w->childWindow.get(), list) << "the list stays open";
        EXPECT_EQ (browser->getNumRows(), 2);
        // The entry made two windows further on reaches the widget: 100 plus 50, and the record
        // still carries the name of its cellar.
        EXPECT_DOUBLE_EQ (w->getPosoda().zaloga, 150);
        EXPECT_EQ (w->getPosoda().klet.ime, "Klet A");
    }

    TEST_F (StockScreens, theJournalOpensForAllWinesOrTheOneClicked)
    {
        const int vessel = data.addVessel ("B1");
        const int rebula = data.addWine (data.rebula, 2020), merlot = data.addWine (data.merlot, 2021);
        data.setStock (vessel, rebula, "100");
        data.setStock (vessel, merlot, "300");
        auto* window = openBrowser (vessel);
        auto* browser = screenOf<PregledBazeVino> (window);

        click (window, 16);
        auto* all = screenOf<DnevnikVino> (browser->childWindow.get());
        ASSERT_NE (all, nullptr);
        // With no row selected the journal covers both wines. Their order here is not that of the
        // list, which puts the 300 L of Merlot first.
        EXPECT_EQ (all->getVina(), (std::vector<int>{rebula, merlot}));
        EXPECT_EQ (all->getPosoda (1).id, vessel) << "the journal of all wines names the vessel";
        auto* journalWindow = dynamic_cast<MostrelWindow*> (browser->childWindow.get());
        EXPECT_EQ (journalWindow->getTitle(), juce::translate ("ZgodovinaVina"));
        EXPECT_TRUE (journalWindow->hasButton (8));
        // Closed before the next step, since the list keeps to one child window at a time.
        click (journalWindow, 0);
        pump();
        EXPECT_EQ (browser->childWindow.get(), nullptr);

        // The rows are largest first: row 0 is the Merlot.
        browser->cellClicked (0, 1, left (*browser, {5, 5}, 2));
        auto* one = screenOf<DnevnikVino> (browser->childWindow.get());
        ASSERT_NE (one, nullptr);
        EXPECT_EQ (one->getVina(), std::vector<int>{merlot});
        // The journal of a single wine is not tied to a vessel, so the id stays at -1, unlike in
        // the journal of all wines.
        EXPECT_EQ (one->getPosoda (1).id, -1);
    }
} // namespace
