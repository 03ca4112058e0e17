/*
 * Drives the two rows that pick from the warehouse plan, one for a lot with its article and one
 * for a whole warehouse. A click on a row opens a window with the plan; a pressed lot or a
 * button's command number ends the choice, and the row hands the result to the listening form and
 * shows it as its own text. The tests call pump() after opening or switching windows and before
 * looking at the new screen. The stored setting skladisceGUIId decides which warehouse the plan
 * shows first.
 */
#include "PlanWindowsFixture.h"

#include "data/settings/SettingsStore.h"
#include "cellar/treatments/Steklenice.h"
#include "records/SkladisceListener.h"
#include "warehouse/WarehouseScreens.h"
#include "warehouse/SkladisceButtonPropertyComponent.h"
#include "warehouse/SkladisceViewer.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    /** A form that takes what the pickers hand it. */
    class PickingForm : public juce::Component, public Hramba::Listener, public SkladisceListener
    {
    public:
        // Notes the slot and then passes the lot on to the base, from which the tests read it back
        // with getHramba().
        void setIDN (const Hramba& lot, int which) override
        {
            slots.push_back (which);
            Hramba::Listener::setIDN (lot, which);
        }

        void setSkladisceIDN (const skladisce& record, int which) override
        {
            slots.push_back (which);
            SkladisceListener::setSkladisceIDN (record, which);
        }

        // Lots and warehouses share this list in order of arrival, so comparing it with {1} proves
        // a single handover, to slot 1.
        std::vector<int> slots;
    };

    class PlanPickers : public PlanWindowsTest
    {
    protected:
        void SetUp() override
        {
            PlanWindowsTest::SetUp();
            klet = addWarehouse ("Klet");
            vinoteka = addWarehouse ("Vinoteka");
            // The only lot stands in vinoteka; klet stays without lots for the tests that need an
            // empty plan.
            rebula = lotAt (addArticle ("Rebula", 1), vinoteka, 0, 0, "4");
            SettingsStore::current().setValue (WarehouseSettingKeys::skladisceGUIId, vinoteka);
        }

        /** The plan screen in the row's window. */
        static SkladisceGUI* screenOfRow (ArtikelButtonPropertyComponent& row)
        {
            // Looked up anew on each call, because switching between plan and editor puts a
            // different screen in the window.
            return screenOf<SkladisceGUI> (row.childWindow.get());
        }

        int klet = 0, vinoteka = 0, rebula = 0;
        // Rows are given this form's address, so it lives in the fixture and outlasts the rows
        // local to each test.
        PickingForm form;
    };

    TEST_F (PlanPickers, aLotPressedOnThePlanGoesToSlotOneAndNamesItsWarehouseAndArticle)
    {
        ArtikelButtonPropertyComponent row ("Izberi", "Artikel", &form);
        row.buttonClicked();
        pump();
        auto* viewer = dynamic_cast<SkladisceViewer*> (screenOfRow (row));
        ASSERT_NE (viewer, nullptr);
        EXPECT_EQ (viewer->getName(), "artikel");
        EXPECT_FALSE (viewer->getPlan()->editable);

        // A second click only brings the plan forward.
        row.buttonClicked();
        EXPECT_EQ (openWindows(), 1);

        pressLot (viewer->getPlan(), rebula);
        EXPECT_EQ (form.slots, std::vector<int>{1});
        EXPECT_EQ (form.Hramba::Listener::getHramba().id, rebula);
        EXPECT_EQ (row.getButtonText(),
                   juce::translate ("Storage label") + " Vinoteka " + juce::translate ("artikel label") + " Rebula");
        // The row lets go of its window as soon as the lot is pressed, while the count of open
        // windows is checked only after pump().
        EXPECT_EQ (row.childWindow.get(), nullptr);
        pump();
        EXPECT_EQ (openWindows(), 0);
    }

    TEST_F (PlanPickers, selectOnAPlanWithoutLotsHandsNothingOver)
    {
        // Has to come before the click, since the plan reads its starting warehouse when it opens;
        // SetUp had chosen vinoteka.
        SettingsStore::current().setValue (WarehouseSettingKeys::skladisceGUIId, klet);
        ArtikelButtonPropertyComponent row ("Izberi", "Artikel", &form);
        row.buttonClicked();
        pump();
        ASSERT_NE (screenOfRow (row), nullptr);
        ASSERT_TRUE (screenOfRow (row)->getPlan()->empty);
        // What the hidden Select does.
        row.childWindow->setExitValue (7);
        screenOfRow (row)->notifyMWindowListener();
        EXPECT_TRUE (form.slots.empty());
        EXPECT_EQ (row.getButtonText(), juce::translate ("Noben artikel ni izbrana!"));
    }

    TEST_F (PlanPickers, theWarehousePickerTakesTheShownWarehouseAndSwitchesToTheEditorAndBack)
    {
        SkladisceButtonPropertyComponent row ("Izberi", "Skladisce", &form);
        row.buttonClicked();
        pump();
        ASSERT_NE (dynamic_cast<SkladisceViewer*> (screenOfRow (row)), nullptr);
        EXPECT_EQ (screenOfRow (row)->getName(), "skladisce");

        // Command 3 is Editing on the plan, and 4 is Save in the warehouse editor.
        click (row.childWindow.get(), 3);
        pump();
        auto* editor = dynamic_cast<SkladisceEditor*> (screenOfRow (row));
        ASSERT_NE (editor, nullptr) << "Editing opens the editor";
        click (row.childWindow.get(), 4);
        pump();
        ASSERT_NE (dynamic_cast<SkladisceViewer*> (screenOfRow (row)), nullptr) << "Save brings the plan back";

        // Show the warehouse without lots: nothing is selected, it is still taken.
        auto& chooser = screenOfRow (row)->getChooser();
        // Items are numbered one above the warehouse id, so a warehouse with id 2 is item 3. The
        // synchronous notification makes the plan react within this call.
        chooser.setSelectedId (klet + 1, juce::sendNotificationSync);
        pump();
        ASSERT_TRUE (screenOfRow (row)->getPlan()->empty);
        click (row.childWindow.get(), 7);
        EXPECT_EQ (form.slots, std::vector<int>{1});
        EXPECT_EQ (form.getSkladisce().id, klet);
        EXPECT_EQ (form.getSkladisce().ime, "Klet");
        EXPECT_EQ (row.getButtonText(), "Klet");
        pump();
        EXPECT_EQ (openWindows(), 0);
    }

    TEST_F (PlanPickers, theBottlingFormPicksItsWarehouseOnThePlan)
    {
        // Runs before the form is built, so that the form's warehouse row is the picker that opens
        // the plan.
        registerWarehouseScreens();
        Steklenice bottling;
        auto* row = dynamic_cast<SkladisceButtonPropertyComponent*> (bottling.getSkladisceRow());
        ASSERT_NE (row, nullptr) << "the warehouse screens install the row";

        row->buttonClicked();
        pump();
        ASSERT_NE (screenOfRow (*row), nullptr);
        // Nothing is chosen on the plan first, so Select takes the warehouse it opened on, which
        // SetUp set to vinoteka.
        click (row->childWindow.get(), 7);
        EXPECT_EQ (bottling.SkladisceListener::getSkladisce().id, vinoteka);
        EXPECT_EQ (row->getButtonText(), "Vinoteka");
    }

    TEST_F (PlanPickers, eachPickerOffersItsOwnButtonsOnThePlanAndInTheEditor)
    {
        struct Case
        {
            const char* name;
            bool warehouse, editing;
            std::vector<std::pair<const char*, int>> buttons;
        };
        // Labels, commands and their order are all compared. The editors differ: the article
        // editor offers Edit, Delete and Insert, the warehouse editor Save and Select.
        const Case cases[] = {
            {"article plan", false, false, {{"Close", 0}, {"Editing", 3}, {"Select", 7}}},
            {"article editor", false, true, {{"Cancel", 0}, {"Edit", 3}, {"Delete", 5}, {"Insert", 6}}},
            {"warehouse plan", true, false, {{"Close", 0}, {"Editing", 3}, {"Select", 7}}},
            {"warehouse editor", true, true, {{"Close", 0}, {"Save", 4}, {"Select", 7}}},
        };
        for (const auto& c : cases)
        {
            // The warehouse row derives from the article row, so one pointer holds either kind and
            // the checks below serve both.
            std::unique_ptr<ArtikelButtonPropertyComponent> row;
            if (c.warehouse)
                row = std::make_unique<SkladisceButtonPropertyComponent> ("Izberi", "Skladisce", &form);
            else
                row = std::make_unique<ArtikelButtonPropertyComponent> ("Izberi", "Artikel", &form);
            // Opens the editor directly, without passing through the plan and its Editing button.
            if (c.editing)
                row->launchEdit();
            else
                row->launchSelect();
            pump();

            std::vector<std::pair<juce::String, int>> declared, expected;
            for (auto& d : row->declarations)
                declared.emplace_back (d.label, d.command);
            // The table holds untranslated keys, while the declarations carry translated labels,
            // so the keys are translated before comparing.
            for (auto& [label, command] : c.buttons)
                expected.emplace_back (juce::translate (label), command);
            EXPECT_EQ (declared, expected) << c.name;
            // Destroying the row while its window is still open must close that window too.
            row.reset();
            pump();
            EXPECT_EQ (openWindows(), 0) << c.name << ": the window goes with its row";
        }
    }
} // namespace
