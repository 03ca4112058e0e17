/*
 * Checks two paths through the running program: cancelling a slow report load, and opening the
 * report window from the main window. The first makes the test report's query sleep on the server,
 * has a timer press Cancel while the load is still waiting, and then asks the server whether the
 * query has ended. The second follows a main window button to the window it opens.
 */
#include "ReportWindowFixture.h"

#include "app/MainContentComponent.h"
#include "ui/windows/MainScreens.h"
#include "reports/ReportsScreens.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    /** Presses Cancel of the modal "Loading" window once it is up. */
    struct CancelWhenShown : private juce::Timer
    {
        // The load does not return to the test until it ends, so the press has to come from a
        // timer that fires meanwhile.
        CancelWhenShown() { startTimer (50); }

        void timerCallback() override
        {
            // Null while nothing is modal or something other than an alert window is; the timer
            // then simply tries again 50 ms later.
            auto* window = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (window == nullptr)
                return;
            // Kept before the press, since the window may be gone when the test compares the
            // title.
            shownTitle = window->getName();
            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child))
                {
                    button->triggerClick();
                    stopTimer();
                    return;
                }
        }

        juce::String shownTitle;
    };
} // namespace

TEST_F (ReportWindowTest, cancellingASlowLoadStopsTheQueryAndLeavesTheReportEmpty)
{
    kinds[0].rows = 1;
    // Set before the window exists, because its constructor already makes the report of type 0.
    kinds[0].sleepSeconds = 20;
    Porocilo window;
    window.setSize (800, 600);
    auto* report = reportOf (window);
    ASSERT_NE (report, nullptr);

    // Rows of an earlier load must not stay behind a cancelled one.
    report->options.sleepSeconds = 0;
    prepare (window);
    ASSERT_EQ (report->getNumRows(), 1);
    report->options.sleepSeconds = 20;

    const auto started = juce::Time::getMillisecondCounter();
    {
        CancelWhenShown cancel;
        prepare (window);
        EXPECT_EQ (cancel.shownTitle, juce::translate ("Loading"));
    }
    // 8 seconds lie far below the 20 the query sleeps, so an uncancelled load cannot pass.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 8000u);
    EXPECT_EQ (report->getNumRows(), 0);
    EXPECT_EQ (report->reloads.back().limit, " LIMIT 0");

    // The server ends a killed query at its next check, a moment later on a
    // busy machine; other test programs share the server, each in its database.
    const auto runningQueries = [this]
    {
        // The counting query contains the mark too, so the second LIKE leaves it out of its own
        // result.
        return db.value ("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB=DATABASE() AND INFO LIKE '%"
                         + std::string (RecordingReport::mark) + "%' AND INFO NOT LIKE '%PROCESSLIST%'");
    };
    auto running = runningQueries();
    // Waits at most 50 times 100 ms, about 5 seconds.
    for (int wait = 0; running != "0" && wait < 50; ++wait)
    {
        juce::Thread::sleep (100);
        running = runningQueries();
    }
    EXPECT_EQ (running, "0") << "the server no longer works on the query";

    report->options.sleepSeconds = 0;
    report->options.rows = 3;
    prepare (window);
    EXPECT_EQ (report->getNumRows(), 3) << "the window goes on working";
}

TEST_F (ReportWindowTest, theMainWindowOpensTheReportWindow)
{
    MainScreens::clear();
    registerReportsScreens();
    MainContentComponent content;

    const int index = MainContentComponent::buttonIndexOf (10);
    ASSERT_GE (index, 0);
    auto* button = content.getButton (index);
    EXPECT_EQ (button->getButtonText(), juce::translate ("Porocila"));
    EXPECT_TRUE (button->isEnabled());

    content.buttonClicked (button);
    auto* window = dynamic_cast<MostrelWindow*> (content.getOpenWindow (index));
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getTitle(), juce::translate ("Porocila"));
    EXPECT_NE (dynamic_cast<Porocilo*> (window->getWindowAction()), nullptr);
    for (int command : {0, 15, 8})
        EXPECT_TRUE (window->hasButton (command)) << command;
    MainScreens::clear();
}
