#include "SettingsSandbox.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <X11/Xlib.h>

//==============================================================================
// Xvfb runs without a window manager, so the atoms that JUCE only looks up
// (WM_STATE, _NET_WM_STATE, ...) do not exist and its first window fails with
// BadAtom. Creating them before JUCE opens its display, on a connection kept
// open so the server does not reset, gives the windows what a desktop has.

namespace
{
    struct WindowManagerAtoms
    {
        WindowManagerAtoms()
        {
            display = XOpenDisplay (nullptr);
            if (display == nullptr)
                return;
            for (auto* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                               "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                               "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS"})
                XInternAtom (display, name, False);
            XFlush (display);
        }

        ~WindowManagerAtoms()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        Display* display = nullptr;
    };

    // A test process is no JUCE application, so JUCE leaves Xlib's own error
    // handler in place, which ends the process at the first harmless error:
    // under a window manager a window can go between two requests about it,
    // and a restacking names a window that the manager's frame now holds. The
    // program's handler ignores such errors; so do the tests.
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }

    // Every test process runs with a private HOME and settings store, so no test
    // ever reads or writes the settings of the person running it.
    class SandboxEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { sandbox = std::make_unique<SettingsSandbox>(); }
        void TearDown() override { sandbox.reset(); }

    private:
        std::unique_ptr<SettingsSandbox> sandbox;
    };
} // namespace

int main (int argc, char** argv)
{
    const WindowManagerAtoms atoms;
    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new SandboxEnvironment());
    return RUN_ALL_TESTS();
}
