#include "data/session/SQLtoXml.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/SQLProgressThread.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    /** A test process is no JUCE application, so JUCE leaves Xlib's own error
        handler in place, which ends the process at the first harmless error of a
        server without a window manager (properties such as WM_STATE that nobody
        made). Errors are ignored as the application's handler ignores them. */
    void ignoreXErrors()
    {
        using Handler = int (*) (void*, void*);
        if (void* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto set = (Handler (*) (Handler)) dlsym (x11, "XSetErrorHandler"))
                set ([] (void*, void*) { return 0; });
    }

    /** Presses the first button of the modal progress window once it is up. */
    struct CancelWhenShown : private juce::Timer
    {
        CancelWhenShown() { startTimer (20); }

        void timerCallback() override
        {
            auto* window = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (window == nullptr)
                return;
            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child))
                {
                    button->triggerClick();
                    stopTimer();
                    return;
                }
        }
    };
} // namespace

TEST (ProgressQueryTest, loadsBehindTheWindowCancelsAndFails)
{
    ignoreXErrors();
    TestDatabase db (TestDatabase::Contents::empty);
    db.exec ("CREATE TABLE t (id INT PRIMARY KEY)");
    db.exec ("INSERT INTO t SELECT seq FROM seq_1_to_200");
    LogCapture log;
    juce::Component owner;
    owner.setSize (300, 200);

    SQLtoXml data;
    EXPECT_EQ (SQLProgressThread::runQuery (data, {}, &owner), nullptr);
    EXPECT_FALSE (log.contains ("NEW CONNECTION"));

    auto* root = SQLProgressThread::runQuery (data, "SELECT id FROM t ORDER BY id", &owner);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root, data.getRoot());
    EXPECT_TRUE (data.isOk());
    EXPECT_EQ (data.getNumRows(), 200);
    EXPECT_EQ (data.getRow (199)->getStringAttribute ("id"), "200");
    EXPECT_TRUE (log.contains ("runThread returned true"));
    EXPECT_TRUE (log.contains ("done"));

    ASSERT_NE (SQLProgressThread::runQuery (data, "SELECT id FROM t WHERE 0", &owner), nullptr);
    EXPECT_TRUE (data.isOk());
    EXPECT_EQ (data.getNumRows(), 0);
    EXPECT_TRUE (log.contains ("no data loaded"));
    ASSERT_NE (SQLProgressThread::runQuery (data, "SELECT id FROM t", &owner), nullptr);

    // Cancel while the server still works: the query is stopped on the server,
    // the previous result stays, and the connection goes on.
    const auto* previous = data.getRoot();
    const auto started = juce::Time::getMillisecondCounter();
    {
        CancelWhenShown cancel;
        EXPECT_EQ (SQLProgressThread::runQuery (data, "SELECT SLEEP(20) AS s", &owner), nullptr);
    }
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
    EXPECT_TRUE (log.contains ("exited here"));
    EXPECT_TRUE (log.contains ("KILL QUERY"));
    EXPECT_FALSE (data.isOk());
    EXPECT_EQ (data.getRoot(), previous);
    EXPECT_EQ (data.getNumRows(), 200);
    EXPECT_EQ (data.sqlQueryOneInt ("SELECT 7"), 7);

    // A failed fetch leaves no current result and reports the failure.
    EXPECT_EQ (SQLProgressThread::runQuery (data, "SELECT nope FROM t", &owner), nullptr);
    EXPECT_TRUE (log.contains ("ERROR: ni vrnilo podatkov"));
    EXPECT_FALSE (data.isOk());
    EXPECT_EQ (data.getRoot(), nullptr);
    EXPECT_EQ (data.getNumRows(), 0);

    // Without a connection no window is shown.
    SettingsStore::current().setValue (DataSettingKeys::dbport, 1);
    SQLtoXml offline;
    EXPECT_EQ (SQLProgressThread::runQuery (offline, "SELECT 1", &owner), nullptr);
    EXPECT_FALSE (offline.isOk());
}
