/*
 * Runs a top-level window around a screen. The constructor wraps the screen in a Gumbi as content
 * and brings back the stored position; launch() creates the window through a callback object and
 * ties it to its parent and listener; closeMW() stores the position, unlinks the window and ends
 * its modal or normal state. The exit value and the buttons belong to the Gumbi, so the accessors
 * go through getButtonBar() and give null, zero or false without one.
 */
#include "MostrelWindow.h"
#include "WindowCommand.h"

#include "Gumbi.h"
#include "MWManager.h"
#include "MostrelWindowAction.h"
#include "MostrelWindowCallback.h"
#include "MostrelWindowSetup.h"
#include "NormalMWindowCallback.h"
#include "data/MostrelLog.h"
#include "data/SettingsStore.h"

MostrelWindow::MostrelWindow (const juce::String& t, std::unique_ptr<MostrelWindowAction> screen, juce::Component* p)
    : juce::DocumentWindow (t, juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons, true), parent (p), title (t)
{
    // The frame first: switched afterwards, the window would keep its outer
    // size and hand the difference to the content, which then no longer has
    // the size its screen asked for.
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setContentOwned (new Gumbi (title, std::move (screen)), true);
    // The place of a window whose title has no usable position stored.
    centreWithSize (getWidth(), getHeight());

    const auto state = SettingsStore::current().getValue (positionKey (title));
    if (state.isNotEmpty())
        restorePosition (state);

    setWantsKeyboardFocus (false);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setVisible (true);
}

void MostrelWindow::restorePosition (const juce::String& state)
{
    juce::StringArray tokens;
    tokens.addTokens (state, false);
    tokens.removeEmptyStrings();
    // JUCE begins the state of a full-screen window with "fs". Indexing an empty StringArray gives
    // an empty string, so this test may come before the one on size.
    if (tokens[0].startsWithIgnoreCase ("fs"))
    {
        restoreWindowStateFromString (state);
        return;
    }
    if (tokens.size() < 4)
        return;

    // The stored place of the window's inside; the frame a window manager
    // puts around it (also stored by JUCE) is the manager's to add, and
    // subtracting it as well moved the window by it at each opening.
    const juce::Rectangle<int> stored (tokens[0].getIntValue(), tokens[1].getIntValue(), tokens[2].getIntValue(),
                                       tokens[3].getIntValue());
    if (stored.isEmpty())
        return;

    // Never smaller than the screen asks for, and whole on the display.
    auto bounds =
        stored.withSize (juce::jmax (stored.getWidth(), getWidth()), juce::jmax (stored.getHeight(), getHeight()));
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // Looked up by the stored rectangle, not the enlarged one. If no display is found, the bounds
    // stay as they are.
    if (const auto* display = displays.getDisplayForRect (stored))
        bounds = bounds.constrainedWithin (display->userArea);
    setBounds (bounds);
    // Kept for moved(), which compares it with the place the window is reported at once it is
    // showing.
    intendedPosition = bounds.getPosition();
}

void MostrelWindow::moved()
{
    juce::DocumentWindow::moved();

    // A window manager that places the frame where the inside was asked to
    // be shifts the window by its frame; it is put back once.
    if (!intendedPosition.has_value() || !isShowing())
        return;
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
        {
            const auto wanted = *intendedPosition;
            // Cleared before the window is put back, because setTopLeftPosition() calls moved()
            // again. With a frame of 4 left and 28 above, a window wanted at (100, 100) and
            // reported at (104, 128) goes back to (100, 100); at any other place it is left alone,
            // and the one try is used up.
            intendedPosition.reset();
            if (getPosition() == wanted + juce::Point<int> (frame->getLeft(), frame->getTop()) && !frame->isEmpty())
                setTopLeftPosition (wanted);
        }
}

MostrelWindow::~MostrelWindow()
{
    MostrelLog::writeFormatted ("MostrelWindow::~MostrelWindow", "inside %s", getName().toRawUTF8());
    // Deletes the Gumbi and its screen while this object is still a whole MostrelWindow; the base
    // destructor would do it only after the members here are gone.
    clearContentComponent();
}

Gumbi* MostrelWindow::getButtonBar() const
{
    // Null when there is no content or when it is not a Gumbi, so callers have to test the result.
    return dynamic_cast<Gumbi*> (getContentComponent());
}

MostrelWindow* MostrelWindow::launch (Kind kind, const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                                      juce::Component* parent, juce::ChangeListener* listener)
{
    MostrelLog::write ("MostrelWindow::launch",
                       (kind == Kind::normal ? "***********Normal window: " : "***********Modal window: ") + title
                           + " ********************");

    auto* setup = dynamic_cast<MostrelWindowSetup*> (listener);
    // Has to come before the launch below: the screen is moved into the callback object, and this
    // pointer is null afterwards.
    if (setup != nullptr)
        screen->setup = setup;

    MostrelWindow* window = nullptr;
    if (kind == Kind::normal)
        window = (new NormalMWindowCallback (title, std::move (screen), parent, listener))->getWindow();
    else
        window = (new MostrelWindowCallback (title, std::move (screen), parent, listener))->getWindow();

    // A parent that is itself a screen lists its child windows; closeMW() of the child takes the
    // entry out again.
    if (auto* parentScreen = dynamic_cast<MostrelWindowAction*> (parent))
        parentScreen->childWindows.add (window);

    if (setup != nullptr)
        setup->listenTo (*window);

    window->toFront (true);
    return window;
}

MostrelWindow* MostrelWindow::launchNormal (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                                            juce::Component* parent, juce::ChangeListener* listener)
{
    return launch (Kind::normal, title, std::move (screen), parent, listener);
}

MostrelWindow* MostrelWindow::launchModal (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                                           juce::Component* parent, juce::ChangeListener* listener)
{
    return launch (Kind::modal, title, std::move (screen), parent, listener);
}

int MostrelWindow::getExitValue()
{
    auto* bar = getButtonBar();
    return bar != nullptr ? bar->exitValue : 0;
}

void MostrelWindow::setExitValue (int exitValue)
{
    if (auto* bar = getButtonBar())
        bar->exitValue = exitValue;
}

bool MostrelWindow::hasButton (int command)
{
    auto* bar = getButtonBar();
    return bar != nullptr && bar->hasButton (command);
}

MostrelWindowAction* MostrelWindow::getWindowAction()
{
    auto* bar = getButtonBar();
    return bar != nullptr ? bar->getAction() : nullptr;
}

juce::Button* MostrelWindow::getButton (int index)
{
    auto* bar = getButtonBar();
    return bar != nullptr ? bar->getButton (index) : nullptr;
}

void MostrelWindow::closeMW()
{
    MostrelLog::writeFormatted ("MostrelWindow::closeMW", "inside %s", getName().toRawUTF8());

    // Uses the same key as the constructor, so the next window with this title opens where this
    // one was closed.
    SettingsStore::current().setValue (positionKey (title), getWindowStateAsString());

    if (auto* parentScreen = dynamic_cast<MostrelWindowAction*> (parent.getComponent()))
    {
        MostrelLog::write ("MostrelWindow::closeMW", "parent is MWA lets forget about this win");
        auto& list = parentScreen->childWindows;
        // Counted down, so that removing an entry does not shift those still to be looked at.
        for (int i = list.size(); --i >= 0;)
            if (list.getReference (i).get() == this)
                list.remove (i);
    }

    if (auto* screen = getWindowAction())
    {
        MostrelLog::write ("MostrelWindow::closeMW", "content is MWA and will close child windows");
        // The children close first, while this screen is still complete; only then does the screen
        // do its own closing work.
        screen->closeAllChildWindows();
        MostrelLog::write ("MostrelWindow::closeMW", "content is MWA and will store settings");
        screen->prepareToClose();
    }

    // True only for the modal window on top. A window that is not modal, or has another modal one
    // above it, ends through the manager instead; both ways carry the same exit value.
    if (juce::Component::getCurrentlyModalComponent() == this)
    {
        MostrelLog::write ("MostrelWindow::closeMW", "exiting modal state");
        exitModalState (getExitValue());
    }
    else
    {
        MostrelLog::write ("MostrelWindow::closeMW", "exiting MWindow state");
        MWManager::getInstance()->finishWindow (this, getExitValue());
    }

    MostrelLog::write ("MostrelWindow::closeMW", "Done here");
}

void MostrelWindow::closeButtonPressed()
{
    if (auto* bar = getButtonBar())
    {
        MostrelLog::write ("MostrelWindow::closeButtonPressed", "simulating CancelAsk or Cancel clicking");
        // Command 2 is searched for through the whole bar before command 0, so it wins where both
        // exist. Among buttons with the same command the last one is taken.
        for (int command : {2, 0})
        {
            for (int i = bar->getNumButtons(); --i >= 0;)
            {
                auto* button = bar->getButton (i);
                if (button != nullptr && button->getCommandID() == command)
                {
                    // Closing is left to whatever the click sets off, so a screen can handle the
                    // title bar's button like its own.
                    bar->buttonClicked (button);
                    return;
                }
            }
        }
        MostrelLog::write ("MostrelWindow::closeButtonPressed", "no Cancel or CancelAsk button found");
    }

    MostrelLog::write ("MostrelWindow::closeButtonPressed", "setting Cancel exit value and notifing parents");
    // Set before the listener is told, so that a listener asking for the exit value finds the
    // close command.
    setExitValue (WindowCommand::close);

    // The opener may close this window in its callback and run a modal loop,
    // during which the window manager deletes it.
    juce::Component::SafePointer<MostrelWindow> self (this);
    notifyListener();
    if (self != nullptr)
        closeMW();
}
