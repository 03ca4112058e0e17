/*
 * Tests the condition object behind a report: the SQL pieces it joins, its row limit, its date
 * range, and the computation it runs under a modal progress window. The launch blocks until the
 * work ends or is cancelled, so a timer has to press Cancel from within it. The outcome is read
 * from the returned flag, from isDone() and from the captured log. The fixture supplies that log.
 */
#include "tests/ui/UiFixture.h"

#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PorociloProgressThread.h"

namespace
{
    /** A report whose date setters turn the dates into conditions, as the
        reports with their own date columns do. */
    struct DatedCondition : PorociloPogoj
    {
        void setStartDate (const juce::String& date) override
        {
            // An empty date adds no condition, as it would compare the column with an empty text.
            // The base setter still runs, so getStartDate() returns what was given.
            if (date.isNotEmpty())
                conditions.add ("r.datum>='" + date + "'");
            PorociloPogoj::setStartDate (date);
        }

        void setEndDate (const juce::String& date) override
        {
            // The end is exclusive: an end of 2026-04-01 00:00:00 still takes in the whole of 31
            // March.
            if (date.isNotEmpty())
                conditions.add ("r.datum<'" + date + "'");
            PorociloPogoj::setEndDate (date);
        }
    };

    /** Presses Cancel of the modal progress window once it has been up for a while. */
    struct CancelAfter : private juce::Timer
    {
        // Must be created before the blocking launch, because nothing after the launch call runs
        // while the window is up. The timer then looks for the window every 10 ms.
        explicit CancelAfter (int milliseconds)
            : due (juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds)
        {
            startTimer (10);
        }

        void timerCallback() override
        {
            auto* window = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            // With no alert window on top, or before the time is due, the timer just keeps
            // polling.
            if (window == nullptr || juce::Time::getMillisecondCounter() < due)
                return;
            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child))
                {
                    // triggerClick() only posts the click, so the timer is stopped here to keep a
                    // later tick from pressing again.
                    button->triggerClick();
                    stopTimer();
                    return;
                }
        }

        juce::uint32 due;
    };

    class ReportCondition : public UiTest
    {
    };

    TEST_F (ReportCondition, joinsTheConditionPiecesInTheirOrder)
    {
        struct Case
        {
            juce::StringArray pieces;
            juce::String expected;
        };
        const Case cases[] = {
            {{}, ""},
            {{"r.tip=0"}, "r.tip=0"},
            {{"r.tip=0", "r.status>=30", "p.ddv=2"}, "r.tip=0 AND r.status>=30 AND p.ddv=2"},
        };
        for (const auto& c : cases)
        {
            PorociloPogoj condition;
            condition.conditions = c.pieces;
            EXPECT_EQ (condition.getPogoj(), c.expected) << c.pieces.joinIntoString ("|");
        }
    }

    TEST_F (ReportCondition, limitTextByTheRowLimit)
    {
        struct Case
        {
            int limit;
            juce::String expected;
        };
        // A negative limit means no clause at all, while 0 is a real limit that returns no rows.
        const Case cases[] = {{-1, ""}, {-7, ""}, {0, " LIMIT 0"}, {25, " LIMIT 25"}};
        for (const auto& c : cases)
        {
            PorociloPogoj condition;
            condition.limit = c.limit;
            EXPECT_EQ (condition.getLimit(), c.expected) << c.limit;
        }
    }

    TEST_F (ReportCondition, copyDatesGoesThroughTheReportsOwnSetters)
    {
        DatedCondition source;
        // The qualified calls pass by the overrides, so the source has dates but no conditions.
        // Conditions found in the target later can then only come from its own setters.
        source.PorociloPogoj::setStartDate ("2026-01-01 00:00:00");
        source.PorociloPogoj::setEndDate ("2026-04-01 00:00:00");

        DatedCondition target;
        // A null source must leave the target as it was, with neither dates nor conditions.
        target.copyDates (nullptr);
        EXPECT_TRUE (target.conditions.isEmpty());
        EXPECT_TRUE (target.getStartDate().isEmpty());
        EXPECT_TRUE (target.getEndDate().isEmpty());

        target.copyDates (&source);
        EXPECT_EQ (target.getStartDate(), "2026-01-01 00:00:00");
        EXPECT_EQ (target.getEndDate(), "2026-04-01 00:00:00");
        EXPECT_EQ (target.getPogoj(), "r.datum>='2026-01-01 00:00:00' AND r.datum<'2026-04-01 00:00:00'");
        EXPECT_TRUE (source.conditions.isEmpty()) << "the source is only read";
    }

    TEST_F (ReportCondition, theDefaultComputationRunsItsStepsToTheEnd)
    {
        juce::Component parent;
        parent.setSize (300, 200);
        PorociloPogoj condition;

        const auto started = juce::Time::getMillisecondCounter();
        EXPECT_TRUE (condition.launchProgressThread (&parent));
        // The waits add up to 500 ms, and the lower bound of 450 leaves room for timers that end
        // slightly early.
        EXPECT_GE (juce::Time::getMillisecondCounter() - started, 450u) << "100 waits of 5 ms";
        EXPECT_TRUE (condition.isDone());
        EXPECT_TRUE (log.contains ("runThread returned true"));
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "the window is gone";
    }

    TEST_F (ReportCondition, cancelDuringTheComputationLeavesItUnfinished)
    {
        juce::Component parent;
        parent.setSize (300, 200);
        PorociloPogoj condition;
        // Set beforehand, so that finding it false later shows that the launch itself cleared the
        // flag.
        condition.setDone (true);

        const auto started = juce::Time::getMillisecondCounter();
        bool result = true;
        {
            // 150 ms falls well inside the roughly 500 ms of work. The inner scope ends the timer
            // as soon as the launch has returned.
            CancelAfter cancel (150);
            result = condition.launchProgressThread (&parent);
        }
        EXPECT_FALSE (result);
        EXPECT_FALSE (condition.isDone());
        // The cancel lands during a wait or, on a loaded machine, just before the
        // next step's check; both lines start alike.
        EXPECT_TRUE (log.contains ("Exit called"));
        EXPECT_TRUE (log.contains ("exited here"));
        // A wide upper bound that tolerates a slow machine but still catches a launch that hangs
        // after Cancel.
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
    }

    TEST_F (ReportCondition, aLaunchWithoutParentShowsNothing)
    {
        PorociloPogoj condition;
        condition.setDone (true);
        EXPECT_FALSE (condition.launchProgressThread (nullptr));
        // The done flag is cleared even though no thread was started, as the missing log line
        // below confirms.
        EXPECT_FALSE (condition.isDone());
        EXPECT_TRUE (log.contains ("ERROR ni parenta"));
        EXPECT_FALSE (log.contains ("runThread returned"));
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }

    TEST_F (ReportCondition, aWindowWithoutReportEndsAtOnce)
    {
        juce::Component parent;
        parent.setSize (300, 200);
        // With a null report there is nothing to compute: runThread() logs the error and returns
        // true, the same value as for a finished run.
        PorociloProgressThread window (&parent, nullptr);
        EXPECT_TRUE (window.runThread());
        EXPECT_TRUE (log.contains ("ERROR: ni issuer-ja"));
    }
} // namespace
