/*
 * Clicks the main window's button for each of three editor ids and checks the window that opens:
 * its title, the class of its action and its buttons for commands 0 and 1. The editor with id 3 is
 * also filled and confirmed with OK, after which the "Logs" tab must have been reloaded and one
 * row posted. MainScreens is a shared registry, so it is cleared before the screens are registered
 * and again at the end.
 */
#include "OperationsFixture.h"

#include "app/MainContentComponent.h"
#include "ui/windows/MainScreens.h"
#include "cellar/operations/OperationsScreens.h"
#include "cellar/operations/Pretok.h"
#include "cellar/operations/Trgatev.h"
#include "cellar/operations/VinskoOpravilo.h"

namespace
{
    using MainWindowEditors = OperationsTest;

    /** A journal tab that counts its reloads. */
    class CountingJournal : public juce::Component, public MainScreens::Reloadable
    {
    public:
        explicit CountingJournal (int& counter) : reloads (counter) {}
        void reload() override { ++reloads; }
        int& reloads;
    };
} // namespace

TEST_F (MainWindowEditors, theThreeButtonsOpenTheirEditorsAndAnOkReloadsTheJournal)
{
    MainScreens::clear();
    registerOperationsScreens();
    int reloads = 0;
    // The counter is declared outside the block that holds the content, because the journal built
    // here keeps a reference to it.
    MainScreens::setTab ("Logs", [&reloads] (juce::Component&) { return std::make_unique<CountingJournal> (reloads); });

    const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "10"}});
    {
        MainContentComponent content;
        struct Screen
        {
            int id;
            const char* title;
            std::function<bool (MostrelWindowAction*)> isIt;
        };
        const Screen screens[] = {
            {1, "Trgatev", [] (MostrelWindowAction* a) { return dynamic_cast<Trgatev*> (a) != nullptr; }},
            {2, "Pretok vina", [] (MostrelWindowAction* a) { return dynamic_cast<Pretok*> (a) != nullptr; }},
            {3, "Opravilo", [] (MostrelWindowAction* a) { return dynamic_cast<VinskoOpravilo*> (a) != nullptr; }},
        };

        for (const auto& s : screens)
        {
            const int index = MainContentComponent::buttonIndexOf (s.id);
            ASSERT_GE (index, 0) << s.title;
            EXPECT_TRUE (content.getButton (index)->isEnabled()) << s.title;
            content.buttonClicked (content.getButton (index));
            auto* opened = dynamic_cast<MostrelWindow*> (content.getOpenWindow (index));
            ASSERT_NE (opened, nullptr) << s.title;
            EXPECT_EQ (opened->getTitle(), juce::translate (s.title));
            EXPECT_TRUE (s.isIt (opened->getWindowAction())) << s.title;
            for (int command : {0, 1})
                EXPECT_TRUE (opened->hasButton (command)) << s.title << " " << command;

            // The other two editors need only open; pump lets the closing finish before the next
            // button is clicked.
            if (s.id != 3)
            {
                opened->closeMW();
                pump();
                continue;
            }

            const int before = reloads;
            auto* work = dynamic_cast<VinskoOpravilo*> (opened->getWindowAction());
            work->setPosodaIDN (data.read (vessel), 1);
            work->ddv = 3;
            // pressOk acts on the fixture's window pointer, which open() would normally set. Here
            // the main window opened the editor, so the pointer is set by hand.
            window = opened;
            ASSERT_TRUE (pressOk()) << lastError();
            // Compared with the count taken just before OK, so that earlier reloads cannot satisfy
            // the check.
            EXPECT_GT (reloads, before);
            EXPECT_EQ (data.count ("glavna WHERE opravilo=30"), 1);
        }
    }
    MainScreens::clear();
}
