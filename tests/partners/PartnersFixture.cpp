/*
 * Sets up the database-backed UI for the partner tests and gives them access to the buttons and
 * windows of the program. The VAT table is a single shared object, so it is dropped around each
 * test to keep one test's rows out of the next. Slovenian translations are registered once for the
 * whole test program, before any test runs.
 */
#include "PartnersFixture.h"

#include "partners/DDV.h"
#include "ui/windows/Gumbi.h"
#include "ui/windows/MWManager.h"

namespace
{
    ::testing::Environment* const translations = ::testing::AddGlobalTestEnvironment (new SlovenianTranslations());

    // A null window, another window type, a missing bar and an unknown command all give null, so
    // callers need one check.
    juce::Button* buttonOf (MWindow* window, int command)
    {
        auto* w = dynamic_cast<MostrelWindow*> (window);
        auto* bar = w != nullptr ? w->getButtonBar() : nullptr;
        if (bar == nullptr)
            return nullptr;
        for (int i = 0; i < bar->getNumButtons(); ++i)
            if (bar->getButton (i)->getCommandID() == command)
                return bar->getButton (i);
        return nullptr;
    }
} // namespace

void PartnersTest::SetUp()
{
    UiTest::SetUp();
    restartVatTable();
}

void PartnersTest::TearDown()
{
    UiTest::TearDown();
    // Dropped so that the table does not outlive the database it was read from.
    delete DDV::getInstance();
}

void PartnersTest::restartVatTable()
{
    delete DDV::getInstance();
}

void PartnersTest::click (MWindow* window, int command)
{
    auto* button = buttonOf (window, command);
    ASSERT_NE (button, nullptr) << "no button for command " << command;
    // Calls the bar's handler directly, so a hidden or disabled button can be clicked as well. The
    // assertion above ends only this function; the calling test goes on.
    dynamic_cast<MostrelWindow*> (window)->getButtonBar()->buttonClicked (button);
}

bool PartnersTest::hasVisibleButton (MWindow* window, int command)
{
    auto* button = buttonOf (window, command);
    return button != nullptr && button->isVisible();
}

int PartnersTest::openWindows()
{
    // Asks without creating, so counting does not itself bring a window manager to life.
    auto* manager = MWManager::getInstanceWithoutCreating();
    return manager != nullptr ? manager->getNumActiveWindows() : 0;
}
