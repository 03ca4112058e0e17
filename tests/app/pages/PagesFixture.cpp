/*
 * Drives the application's real main window for tests of the company and program pages. The window
 * is launched on first need: the accessors for the window, its content and the two pages all lead
 * to mainWindow, which opens it through showTab, so a test may start with any of them. Pages are
 * found by tab index, 2 for the company and 3 for the program. The static helpers act on list and
 * button windows as a user would, and shownBoxes reads the recorded dialogs afterwards.
 */
#include "PagesFixture.h"

#include "app/MainContentComponent.h"
#include "app/MostrelTabbedComponent.h"
#include "app/PropertiesMostrel.h"
#include "app/pages/PropertiesMostrel2.h"
#include "app/pages/PropertiesMostrel3.h"
#include "app/pages/SettingsPages.h"
#include "ui/windows/Gumbi.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MWManager.h"
#include "tests/support/TestPartner.h"

void PagesTest::SetUp()
{
    AppUiTest::SetUp();
    CompanyRecord::setPodjetje ({});
    // The lambda asks for the record at each call, so a company set later in a test is seen
    // without assigning the source again.
    myPrint::companySource = [] { return CompanyRecord::getPodjetje().facts; };
    registerSettingsPages();
}

void PagesTest::TearDown()
{
    // The base goes down while the company source and record are still in place; both are static
    // state and are reset for the next test.
    AppUiTest::TearDown();
    myPrint::companySource = nullptr;
    CompanyRecord::setPodjetje ({});
}

void PagesTest::showTab (int index)
{
    // The safe pointer also turns null when the window is deleted elsewhere, and a new one is then
    // launched.
    if (window == nullptr)
    {
        // The program's look is in place before its main window, as at start-up.
        PropertiesMostrel::installStartLook (std::make_unique<LookAndFeel_Mostrel>());
        window = MostrelApplication::MainWindowCallback::launch ("Mostrel");
        pump (100);
    }
    mainContent().getTabbedArea()->setCurrentTabIndex (index);
    pump();
}

void PagesTest::closeMainWindow()
{
    // Nothing happens without an open window, and a missing manager is not created just to close
    // one.
    if (auto* w = window.getComponent())
        if (auto* manager = MWManager::getInstanceWithoutCreating())
            manager->finishWindow (w, 0);
    // The message loop gets time to finish the closing before the pointer is dropped; the null
    // pointer makes the next showTab launch a new window.
    pump (60);
    window = nullptr;
}

MostrelApplication::MainWindow& PagesTest::mainWindow()
{
    if (window == nullptr)
        showTab (2);
    return *window;
}

MainContentComponent& PagesTest::mainContent()
{
    return *mainWindow().getMainContent();
}

PropertiesMostrel2& PagesTest::companyPage()
{
    // The cast gives null for a missing tab as well as for a page of another type, so both end in
    // the exception.
    auto* page = dynamic_cast<PropertiesMostrel2*> (mainContent().getTabbedArea()->getTabContentComponent (2));
    if (page == nullptr)
        throw std::runtime_error ("the Uporabnik tab holds no company page");
    return *page;
}

PropertiesMostrel3& PagesTest::programPage()
{
    auto* page = dynamic_cast<PropertiesMostrel3*> (mainContent().getTabbedArea()->getTabContentComponent (3));
    if (page == nullptr)
        throw std::runtime_error ("the O programu tab holds no program page");
    return *page;
}

int PagesTest::addOwnPartner (const std::string& ime, const std::string& davcna, bool registered)
{
    return TestPartner (db, ime)
        .dolgoime (ime + " d.o.o.")
        .ulica ("Vinska cesta")
        .hisnast ("1")
        .naselje ("Gorica")
        .postnast ("5000")
        .postaime ("Nova Gorica")
        .drzava (185)
        .davcna (davcna)
        .tipdavka (registered ? 1 : 0)
        .tipstranke (1)
        .active()
        .insert();
}

bool PagesTest::chooseInList (MWindow* w, int id)
{
    auto* list = w != nullptr ? dynamic_cast<PregledBaze*> (w->getWindowAction()) : nullptr;
    if (list == nullptr)
        return false;
    pump (40); // the list sorts itself on the message loop
    for (int i = 0; i < list->getNumRows(); ++i)
    {
        if (list->getRow (i)->getIntAttribute ("id") == id)
        {
            list->getTable().selectRow (i);
            const auto now = juce::Time::getCurrentTime();
            // Selecting the row does not stand for the click, so the list's own handler is called
            // with a made-up event: one click, no drag, on column 2.
            list->cellClicked (i, 2,
                               juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                                 0.0f, 0.0f, 0.0f, list, list, now, {}, now, 1, false));
            return true;
        }
    }
    return false;
}

void PagesTest::click (MWindow* w, int command)
{
    auto* bar =
        dynamic_cast<MostrelWindow*> (w) != nullptr ? dynamic_cast<MostrelWindow*> (w)->getButtonBar() : nullptr;
    // The assertion leaves only this helper; the calling test goes on after the recorded failure.
    ASSERT_NE (bar, nullptr);
    for (int i = 0; i < bar->getNumButtons(); ++i)
        if (bar->getButton (i)->getCommandID() == command)
            return bar->buttonClicked (bar->getButton (i));
    FAIL() << "no button for command " << command;
}

int PagesTest::shownBoxes (const juce::String& title, const juce::String& text) const
{
    int n = 0;
    // Title and text must both match exactly, and boxes from earlier steps count too, so a
    // repeated check compares the counts before and after.
    for (auto& shown : dialogs.getShown())
        if (shown.title == title && shown.text == text)
            ++n;
    return n;
}
