#include "MostrelWindow.h"
#include "WindowCommand.h"

#include "Gumbi.h"
#include "MWManager.h"
#include "MostrelWindowAction.h"
#include "MostrelWindowCallback.h"
#include "MostrelWindowSetup.h"
#include "NormalMWindowCallback.h"
#include "FrontKeeper.h"
#include "HeldClose.h"
#include "PlaceKeeper.h"
#include "WindowEventWaker.h"
#include "WorkArea.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"

namespace
{
    // The frame the window manager put around the last window that had one. A
    // new window learns its own only once it is mapped, and must be placed
    // whole before that; the windows of one manager wear the same frame.
    std::optional<juce::BorderSize<int>> lastFrame;

    /** The frame a new window will wear: the last one a window of this kind
        had, else that of another window of the program on the desktop (the
        main window), else none known. */
    std::optional<juce::BorderSize<int>> expectedFrame()
    {
        if (lastFrame.has_value())
            return lastFrame;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* peer = desktop.getComponent (i)->getPeer())
                if (const auto frame = peer->getFrameSizeIfPresent(); frame && !frame->isEmpty())
                    return *frame;
        return std::nullopt;
    }

    /** The frame a stored window state names ("... frame top left bottom right"). */
    std::optional<juce::BorderSize<int>> storedFrame (const juce::StringArray& tokens)
    {
        const int at = tokens.indexOf ("frame");
        if (at < 0 || tokens.size() < at + 5)
            return std::nullopt;
        return juce::BorderSize<int> (tokens[at + 1].getIntValue(), tokens[at + 2].getIntValue(),
                                      tokens[at + 3].getIntValue(), tokens[at + 4].getIntValue());
    }

    /** The frame assumed before any window of the program has been framed:
        a title bar and thin borders, as the managers the program meets draw. */
    const juce::BorderSize<int> assumedFrame (40, 8, 8, 8);

    /** The inside of a window moved, and cut where it must be, so that with
        its frame it lies whole on the work area of its display. A window
        opened for the first time and one opened at its stored place are
        fitted by this one rule, so that one opens again as it first did. */
    juce::Rectangle<int> wholeOnDisplay (juce::Rectangle<int> inside, std::optional<juce::BorderSize<int>> frame)
    {
        return WorkArea::fitOnDisplay (inside, frame.value_or (assumedFrame));
    }

    /** A window state whose place is the one the program fitted the window
        to, with the place the window asked for instead: a window cut to a
        small screen comes back at its own size on a larger one. A place the
        user or the manager gave it since is kept as it is. */
    juce::String withAskedPlace (const juce::String& state, juce::Rectangle<int> asked, juce::Rectangle<int> fitted)
    {
        juce::StringArray tokens;
        tokens.addTokens (state, false);
        tokens.removeEmptyStrings();
        if (tokens.size() < 4 || tokens[0].startsWithIgnoreCase ("fs") || asked == fitted)
            return state;
        const juce::Rectangle<int> stored (tokens[0].getIntValue(), tokens[1].getIntValue(), tokens[2].getIntValue(),
                                           tokens[3].getIntValue());
        auto kept = stored;
        if (stored.getPosition() == fitted.getPosition())
            kept.setPosition (asked.getPosition());
        if (stored.getWidth() == fitted.getWidth() && stored.getHeight() == fitted.getHeight())
            kept.setSize (asked.getWidth(), asked.getHeight());
        if (kept == stored)
            return state;
        tokens.removeRange (0, 4);
        tokens.insert (0, kept.toString());
        return tokens.joinIntoString (" ");
    }

    /** The settings key of a window's place: a picker's (a window that
        declares Select) is a key of its own, as a short list picked from and
        the document window of the same title want different places. */
    SettingKey placeKeyOf (MostrelWindow& window)
    {
        const auto& title = window.getTitle();
        return window.hasButton (WindowCommand::select) ? SettingKey::composed (title, "pick:pos")
                                                        : MostrelWindow::positionKey (title);
    }

    const juce::Identifier closingProperty ("mostrel_closing");

    /** Gives a window back the room its buttons need when the manager made it
        smaller than its limits: fluxbox applies a pager's resize as asked,
        whatever the limits the window announced. The inside may stay smaller
        by the frame, as the managers that keep to the limits leave it, and
        no larger than the work area. Ends with its window. */
    class ButtonRoom : private juce::ComponentListener
    {
    public:
        explicit ButtonRoom (juce::DocumentWindow& w) : window (w) { window.addComponentListener (this); }

    private:
        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
        {
            auto* limits = window.getConstrainer();
            auto* peer = window.getPeer();
            const auto frame =
                peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
            if (!wasResized || limits == nullptr || !frame || frame->isEmpty())
                return;
            // Never beyond the work area: a window whose buttons need more
            // than the screen has is fitted to it, below its limits.
            const auto room = frame->subtractedFrom (WorkArea::around (frame->addedTo (window.getBounds())));
            const int width = juce::jmax (
                window.getWidth(), juce::jmin (limits->getMinimumWidth() - frame->getLeftAndRight(), room.getWidth()));
            const int height =
                juce::jmax (window.getHeight(),
                            juce::jmin (limits->getMinimumHeight() - frame->getTopAndBottom(), room.getHeight()));
            if (width == window.getWidth() && height == window.getHeight())
                return;
            // Asked once the manager's own change has been taken.
            juce::Component::SafePointer<juce::Component> resized (&window);
            juce::MessageManager::callAsync (
                [resized, width, height]
                {
                    if (resized != nullptr)
                        resized->setSize (juce::jmax (width, resized->getWidth()),
                                          juce::jmax (height, resized->getHeight()));
                });
        }

        void componentBeingDeleted (juce::Component&) override
        {
            window.removeComponentListener (this);
            delete this;
        }

        juce::DocumentWindow& window;
    };
} // namespace

MostrelWindow::MostrelWindow (const juce::String& t, std::unique_ptr<MostrelWindowAction> screen, juce::Component* p)
    : juce::DocumentWindow (t, juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons, false), parent (p),
      title (t)
{
    WindowEventWaker::start();
    auto* keeper = new PlaceKeeper (*this);

    // The frame first: switched afterwards, the window would keep its outer
    // size and hand the difference to the content, which then no longer has
    // the size its screen asked for.
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    auto* bar = new Gumbi (title, std::move (screen));
    setContentOwned (bar, true);

    // Neither the user nor the manager makes the window smaller than its
    // buttons need.
    limitToButtons();
    new ButtonRoom (*this);
    const auto frame = expectedFrame();

    centreWithSize (bar->getAskedSize().getWidth(), bar->getAskedSize().getHeight());
    askedPlace = getBounds();
    setBounds (wholeOnDisplay (getBounds(), frame));
    fittedPlace = getBounds();

    placeKey = placeKeyOf (*this);
    const auto state = SettingsStore::current().getValue (*placeKey);
    if (state.isNotEmpty())
        restorePosition (state);
    keeper->hold();

    setWantsKeyboardFocus (false);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    // On the desktop only now, at its place and size: a window put there
    // at once is mapped at the corner at JUCE's least size, and again when
    // the native frame is switched on, before it is moved to its place.
    addToDesktop (getDesktopWindowStyleFlags());
    setVisible (true);
}

void MostrelWindow::restorePosition (const juce::String& state)
{
    juce::StringArray tokens;
    tokens.addTokens (state, false);
    tokens.removeEmptyStrings();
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

    // As small as the user left it, but never below what the buttons need,
    // and whole on the display with the frame: a window whose buttons fall
    // off the screen cannot be used.
    const auto minimum = getButtonBar() != nullptr ? getButtonBar()->getMinimumSize() : getBounds().withZeroOrigin();
    const auto frame = expectedFrame().has_value() ? expectedFrame() : storedFrame (tokens);
    askedPlace = stored.withSize (juce::jmax (stored.getWidth(), minimum.getWidth()),
                                  juce::jmax (stored.getHeight(), minimum.getHeight()));
    setBounds (wholeOnDisplay (askedPlace, frame));
    fittedPlace = getBounds();
    if (const auto named = storedFrame (tokens); named.has_value() && !lastFrame.has_value() && !named->isEmpty())
        lastFrame = named;
}

void MostrelWindow::moved()
{
    juce::DocumentWindow::moved();

    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent(); frame && !frame->isEmpty())
            lastFrame = *frame;
}

void MostrelWindow::limitToButtons()
{
    // On the limits alone: resizing the window to them now would move it
    // before the manager has framed it. JUCE takes the frame off these when
    // it tells the manager, so the manager may let the inside shrink by the
    // frame; a window stored that small opens at its minimum again.
    if (auto* bar = getButtonBar())
        if (auto* limits = getConstrainer())
            limits->setSizeLimits (bar->getMinimumSize().getWidth(), bar->getMinimumSize().getHeight(), 1 << 15,
                                   1 << 15);
}

juce::String MostrelWindow::placeToStore()
{
    // A window closed while the manager still has it where it framed it
    // (the frame, not the inside, at the asked place) would be stored one
    // frame lower than the user left it, and creep at each such close. The
    // size is the window's: one the manager gave it within its limits is
    // the user's.
    const auto state = getWindowStateAsString();
    const auto held = PlaceKeeper::heldPlaceOf (*this);
    if (!held.has_value() || isFullScreen() || isMinimised())
        return state;
    juce::StringArray tokens;
    tokens.addTokens (state, false);
    tokens.removeEmptyStrings();
    tokens.removeRange (0, 4);
    tokens.insert (0, held->withSize (getWidth(), getHeight()).toString());
    return tokens.joinIntoString (" ");
}

MostrelWindow::~MostrelWindow()
{
    MostrelLog::writeFormatted ("MostrelWindow::~MostrelWindow", "inside %s", getName().toRawUTF8());
    clearContentComponent();
}

Gumbi* MostrelWindow::getButtonBar() const
{
    return dynamic_cast<Gumbi*> (getContentComponent());
}

MostrelWindow* MostrelWindow::launch (Kind kind, const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                                      juce::Component* parent, juce::ChangeListener* listener)
{
    MostrelLog::write ("MostrelWindow::launch",
                       (kind == Kind::normal ? "***********Normal window: " : "***********Modal window: ") + title
                           + " ********************");

    auto* setup = dynamic_cast<MostrelWindowSetup*> (listener);
    if (setup != nullptr)
        screen->setup = setup;

    MostrelWindow* window = nullptr;
    if (kind == Kind::normal)
        window = (new NormalMWindowCallback (title, std::move (screen), parent, listener))->getWindow();
    else
        window = (new MostrelWindowCallback (title, std::move (screen), parent, listener))->getWindow();

    if (auto* parentScreen = dynamic_cast<MostrelWindowAction*> (parent))
        parentScreen->childWindows.add (window);

    if (setup != nullptr)
        setup->listenTo (*window);

    FrontKeeper::bringToFront (*window);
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
    // A close held while a box was up is not carried out on a window that
    // closed meanwhile.
    getProperties().set (closingProperty, true);

    if (placeKey.has_value())
        SettingsStore::current().setValue (*placeKey, withAskedPlace (placeToStore(), askedPlace, fittedPlace));

    if (auto* parentScreen = dynamic_cast<MostrelWindowAction*> (parent.getComponent()))
    {
        MostrelLog::write ("MostrelWindow::closeMW", "parent is MWA lets forget about this win");
        auto& list = parentScreen->childWindows;
        for (int i = list.size(); --i >= 0;)
            if (list.getReference (i).get() == this)
                list.remove (i);
    }

    if (auto* screen = getWindowAction())
    {
        MostrelLog::write ("MostrelWindow::closeMW", "content is MWA and will close child windows");
        screen->closeAllChildWindows();
        MostrelLog::write ("MostrelWindow::closeMW", "content is MWA and will store settings");
        screen->prepareToClose();
    }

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
    // The frame's close box, Alt+F4 and the manager's close message: while a
    // box is up the code beneath it goes on with this window, so the close
    // waits until the box is answered.
    juce::Component::SafePointer<MostrelWindow> held (this);
    if (HeldClose::holdWhileBoxUp (*this,
                                   [held]
                                   {
                                       if (held != nullptr && !held->getProperties()[closingProperty])
                                           held->closeButtonPressed();
                                   }))
        return;

    if (auto* bar = getButtonBar())
    {
        MostrelLog::write ("MostrelWindow::closeButtonPressed", "simulating CancelAsk or Cancel clicking");
        for (int command : {2, 0})
        {
            for (int i = bar->getNumButtons(); --i >= 0;)
            {
                auto* button = bar->getButton (i);
                if (button != nullptr && button->getCommandID() == command)
                {
                    bar->buttonClicked (button);
                    return;
                }
            }
        }
        MostrelLog::write ("MostrelWindow::closeButtonPressed", "no Cancel or CancelAsk button found");
    }

    MostrelLog::write ("MostrelWindow::closeButtonPressed", "setting Cancel exit value and notifing parents");
    setExitValue (WindowCommand::close);

    // The opener may close this window in its callback and run a modal loop,
    // during which the window manager deletes it.
    juce::Component::SafePointer<MostrelWindow> self (this);
    notifyListener();
    if (self != nullptr)
        closeMW();
}
