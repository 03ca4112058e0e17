#pragma once

#include "tests/app/AppUiFixture.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/TestDatabase.h"

#include "app/MostrelApplication.h"
#include "records/CompanyRecord.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/browser/PregledBaze.h"

class MainContentComponent;
class PropertiesMostrel2;
class PropertiesMostrel3;

/**
    The company and program pages in the program's main window, over a new
    database and settings of their own: the pages registered as the program
    registers them, the window titled "Mostrel", and printed pages reading the
    application's company as the program has them read it.
*/
class PagesTest : public AppUiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Opens the main window (when it is not open) and shows the tab of that index. */
    void showTab (int index);

    /** Closes the main window, so the next one builds its pages afresh. */
    void closeMainWindow();

    MostrelApplication::MainWindow& mainWindow();
    MainContentComponent& mainContent();
    PropertiesMostrel2& companyPage();
    PropertiesMostrel3& programPage();

    /** Inserts an active partner of the program's own side; returns its id. */
    int addOwnPartner (const std::string& ime, const std::string& davcna, bool registered);

public:
    /** Chooses the row with that id in the list a picker opened (a click, as
        the user's); false when the list has no such row. */
    static bool chooseInList (MWindow* window, int id);

    /** The rows of a page's panel of a type, in panel order. */
    template <typename Row> static juce::Array<Row*> rowsOnPanel (MostrelPropertyPanel& panel)
    {
        juce::Array<Row*> rows;
        for (auto* section : panel.getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* row = dynamic_cast<Row*> (section->getProperty (i)))
                    rows.add (row);
        return rows;
    }

    /** Clicks the button of that command in a window's bar. */
    static void click (MWindow* window, int command);

    /** The first component of that type inside a component, depth first. */
    template <typename Child> static Child* childOf (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* found = dynamic_cast<Child*> (child))
                return found;
            if (auto* found = childOf<Child> (*child))
                return found;
        }
        return nullptr;
    }

protected:
    /** The boxes shown with that title and text. */
    int shownBoxes (const juce::String& title, const juce::String& text) const;

    SettingsSandbox sandbox;
    TestDatabase db;

private:
    juce::Component::SafePointer<MostrelApplication::MainWindow> window;
};
