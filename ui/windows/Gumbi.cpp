#include "Gumbi.h"

#include "ui/look/LookAndFeel_Mostrel.h"
#include "MostrelWindow.h"
#include "MostrelWindowAction.h"
#include "MostrelWindowSetup.h"
#include "BarCheck.h"
#include "WindowCommand.h"
#include "WorkArea.h"
#include "Dialogs.h"
#include "data/system/MostrelLog.h"

namespace
{
    // Where a screen has no size of its own (a list, a plan) it opens at a
    // size that shows a screenful of it; a bare 300 by 200 showed two rows.
    constexpr int unsizedScreenWidth = 560;
    constexpr int unsizedScreenHeight = 400;

    /** The strip of the buttons under the screen, its gap included. */
    int stripHeight()
    {
        const int h = getLabelRowHeight();
        return h + (int) (h * 0.3);
    }

    /** The room a window may take on the display: its frame, which the
        window manager adds, stays in the work area too. */
    juce::Rectangle<int> displayRoom()
    {
        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        {
            const auto work = WorkArea::around (display->totalArea);
            return work.withSizeKeepingCentre (work.getWidth() - 16, work.getHeight() - 48);
        }
        return {};
    }

    /** A size cut to the room, when there is one. */
    juce::Rectangle<int> withinRoom (juce::Rectangle<int> size)
    {
        const auto room = displayRoom();
        if (room.isEmpty())
            return size;
        return {juce::jmin (size.getWidth(), room.getWidth()), juce::jmin (size.getHeight(), room.getHeight())};
    }
} // namespace

Gumbi::Gumbi (const juce::String& t, std::unique_ptr<MostrelWindowAction> screen)
    : title (t), action (std::move (screen))
{
    auto* setup = action != nullptr ? action->setup : nullptr;

    if (setup != nullptr)
    {
        int focusOrder = 2;
        for (int n = (int) setup->declarations.size(); --n >= 0;)
        {
            auto& declaration = setup->declarations[(size_t) n];
            declarations.push_back (declaration);
            if (declaration.hidden)
                continue;

            auto* button = makeButton (declaration.label, declaration.command);
            button->setVisible (declaration.visible);
            declaration.index = n;
            declaration.button = button;
            MostrelLog::write ("Gumbi::Gumbi", "creating button " + declaration.label + ", command: "
                                                   + juce::String (declaration.command) + ", idx: " + juce::String (n)
                                                   + " focus order:" + juce::String (focusOrder));
            button->setExplicitFocusOrder (focusOrder++);
        }
    }
    else
    {
        MostrelLog::write ("Gumbi::Gumbi",
                           "WARNING MWindow parent has not setup information - using OK and Cancel buttons only");
        makeButton (TRANS ("OK"), 1);
        makeButton (TRANS ("Cancel"), 0);
    }

    if (auto* c = action != nullptr ? action->getComponent() : nullptr)
    {
        addAndMakeVisible (c);
        c->setExplicitFocusOrder (1);
        MostrelLog::write ("Gumbi::Gumbi", "making visible " + c->getName() + ", focus order:1");
    }

    // The screen's own size when it has one, else a screenful of a list, and
    // never smaller than the bar's minimum.
    auto* c = action != nullptr ? action->getComponent() : nullptr;
    const bool sized = c != nullptr && c->getWidth() > 0 && c->getHeight() > 0;
    if (c != nullptr && !sized)
    {
        // A screen without a size that has placed controls of its own (a row
        // of buttons above a plan) needs them in view.
        for (auto* child : c->getChildren())
            if (child->isVisible() && !child->getBounds().isEmpty())
                screenControlsExtent = {juce::jmax (screenControlsExtent.x, child->getRight()),
                                        juce::jmax (screenControlsExtent.y, child->getBottom())};
    }
    const int barHeight = buttons.isEmpty() ? 0 : stripHeight();
    const auto minimum = getMinimumSize();
    // Not cut to the display here: the window fits itself to the display by
    // the same rule as when it reopens, and keeps what it asked for to store
    // while the user does not resize it.
    askedSize = {juce::jmax (1, juce::jmax (minimum.getWidth(), (sized ? c->getWidth() : unsizedScreenWidth) + 4)),
                 juce::jmax (1, juce::jmax (minimum.getHeight(),
                                            (sized ? c->getHeight() : unsizedScreenHeight) + 4 + barHeight))};
    setSize (askedSize.getWidth(), askedSize.getHeight());
}

int Gumbi::captionsWidth() const
{
    if (buttons.isEmpty())
        return 0;
    const int h = getLabelRowHeight();
    int width = 4 * (buttons.size() - 1);
    for (auto* b : buttons)
        width += b->getLookAndFeel().getTextButtonWidthToFitText (*b, h);
    return width;
}

juce::Rectangle<int> Gumbi::getMinimumSize() const
{
    // The strip centres its buttons and only shrinks them when they do not
    // fit, so the captions' own widths side by side are the least it needs;
    // above it the screen keeps at least two rows, or its own controls.
    const int h = getLabelRowHeight();
    const int width = juce::jmax (captionsWidth(), screenControlsExtent.x) + 4;
    const int height = (buttons.isEmpty() ? 0 : stripHeight()) + juce::jmax (2 * h, screenControlsExtent.y) + 4;
    return withinRoom ({width, height});
}

Gumbi::~Gumbi()
{
    MostrelLog::write ("Gumbi::~Gumbi", "**********Closing window:" + title + "****************");
    if (auto* c = action != nullptr ? action->getComponent() : nullptr)
        removeChildComponent (c);
    action.reset();
    for (int i = buttons.size(); --i >= 0;)
        buttons.remove (i);
}

juce::TextButton* Gumbi::makeButton (const juce::String& label, int command)
{
    auto* button = buttons.add (std::make_unique<juce::TextButton> (label).release());
    button->setWantsKeyboardFocus (true);
    button->setMouseClickGrabsKeyboardFocus (false);
    button->setCommandToTrigger (nullptr, command, false);
    button->addListener (this);

    auto& look = getLookAndFeel();
    const int height = look.getAlertWindowButtonHeight();
    button->setSize (look.getTextButtonWidthToFitText (*button, height), height);
    addAndMakeVisible (button, 0);
    return button;
}

juce::Button* Gumbi::getButton (int index)
{
    MostrelLog::writeFormatted ("Gumbi::getButton", "idex of button %d", index);
    return buttons[index];
}

bool Gumbi::hasButton (int command) const
{
    for (auto& declaration : declarations)
        if (declaration.command == command)
            return true;
    return false;
}

bool Gumbi::keyPressed (const juce::KeyPress& key)
{
    MostrelLog::write ("Gumbi::keyPressed", "INFO key pressed:" + key.getTextDescription());
    return false;
}

void Gumbi::resized()
{
    auto area = getLocalBounds().reduced (2);

    if (!buttons.isEmpty())
    {
        const int h = getLabelRowHeight();
        const auto strip = area.removeFromBottom (h);

        juce::Array<int> widths;
        int total = 4 * (buttons.size() - 1);
        for (auto* b : buttons)
        {
            const int w = b->getLookAndFeel().getTextButtonWidthToFitText (*b, h);
            widths.add (w);
            total += w;
        }

        const int stripWidth = strip.getWidth();
        const int margin = total > stripWidth ? (int) (0.25 / buttons.size() * stripWidth) : (stripWidth - total) / 2;
        const double scale = (double) (stripWidth - 2 * margin) / (double) juce::jmax (1, total);
        const int gap = (int) (scale * 4.0);

        int x = strip.getX() + margin;
        for (int i = 0; i < buttons.size(); ++i)
        {
            const int width = (int) (widths[i] * scale);
            buttons[i]->setBounds (x, strip.getY(), width, strip.getHeight());
            x += width + gap;
        }

        area.removeFromBottom ((int) (h * 0.3));
    }

    if (auto* c = action != nullptr ? action->getComponent() : nullptr)
        c->setBounds (area);
}

void Gumbi::buttonClicked (juce::Button* button)
{
    if (!buttons.contains (static_cast<juce::TextButton*> (button)))
        return;

    const int command = button->getCommandID();
    auto* window = dynamic_cast<MostrelWindow*> (getParentComponent());
    MostrelLog::write ("Gumbi::buttonClicked",
                       "button id:" + juce::String (command) + " name:" + button->getName() + " window:'"
                           + (window != nullptr ? window->getName() : juce::String ("unknown")) + "' action:clicked");

    // The opener may run a modal loop inside the click, during which the
    // window manager can finish and delete this window: check before every
    // further step.
    juce::Component::SafePointer<Gumbi> self (this);

    // Every button but the closing ones reads the form's rows: a text still
    // being typed is what the user means, and a row that refuses it stops the
    // action before anything is done.
    if (command != WindowCommand::close && command != WindowCommand::cancelAsking
        && !BarCheck::rowsTookTheirTexts (*this))
    {
        MostrelLog::write ("Gumbi::buttonClicked", "a row refused its typed text");
        return;
    }
    if (self == nullptr)
        return;

    exitValue = command;
    action->errorText.clear();
    bool ok = action->buttonAction (command);
    if (self == nullptr)
        return;

    while (!ok)
    {
        // An action the user called off (a dialog cancelled, a question
        // answered No) failed at nothing: there is no error to fix, and a box
        // saying only "Error occured: ." would tell the user nothing.
        if (action->errorText.isEmpty())
        {
            MostrelLog::write ("Gumbi::buttonClicked", "action stopped without an error");
            return;
        }

        // Most reasons are whole sentences already; a second stop after one
        // reads as a typing error.
        const auto reason = action->errorText.trimEnd();
        const bool closed = reason.endsWithChar ('.') || reason.endsWithChar ('!') || reason.endsWithChar ('?');
        const auto text =
            TRANS ("Error occured: ") + reason + (closed ? "\n" : ".\n") + TRANS ("Do you wish to fix this error?");
        const int answer = askYesNoCancel (2, TRANS ("Napaka"), text, this);
        if (self == nullptr)
            return;

        if (answer != 2)
        {
            MostrelLog::write ("Gumbi::buttonClicked", "going back to fix the problem");
            return;
        }

        exitValue = 0;
        action->errorText.clear();
        ok = action->buttonAction (WindowCommand::close);
        if (self == nullptr)
            return;
    }

    MostrelLog::write ("Gumbi::buttonClicked", "Maybe now should close");
    if (action->closeWindow)
    {
        MostrelLog::write ("Gumbi::buttonClicked", "now should close");
        if (auto* w = dynamic_cast<MWindow*> (getParentComponent()))
        {
            MostrelLog::write ("Gumbi::buttonClicked", "closing window and doing important stuff here");
            w->closeMW();
        }
    }
}
