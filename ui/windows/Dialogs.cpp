#include "Dialogs.h"
#include "BoxesUp.h"

#include "HeldMessages.h"
#include "PlaceKeeper.h"
#include "data/system/MostrelLog.h"

namespace
{
    DialogScript* installedScript = nullptr;

    std::function<void()>& boxClosedHandler()
    {
        static std::function<void()> handler;
        return handler;
    }

    // The boxes waiting for an answer now, scripted ones included.
    int waitingBoxes = 0;

    // Counts a box as up for as long as the code that asked waits for it.
    struct BoxUp
    {
        BoxUp() { ++waitingBoxes; }
        ~BoxUp() { --waitingBoxes; }
        BoxUp (const BoxUp&) = delete;
        BoxUp& operator= (const BoxUp&) = delete;
    };

    /** The component a box is asked over, watched while the box is up. */
    class AskedOver
    {
    public:
        explicit AskedOver (juce::Component* c) : given (c != nullptr), over (c) {}

        /** Whether the component was given and has been deleted since. */
        bool gone() const { return given && over == nullptr; }

        /** The answer, or refused when the component went meanwhile. */
        int answer (int answered, int refused) const { return gone() ? refused : answered; }

    private:
        const bool given;
        juce::Component::SafePointer<juce::Component> over;
    };

    // Tells the handler once the box of its scope has been answered.
    struct BoxScope
    {
        BoxUp up;

        ~BoxScope()
        {
            if (auto& handler = boxClosedHandler())
                handler();
        }
    };

    juce::MessageBoxIconType toIcon (int kind)
    {
        switch (kind)
        {
            case 1:
                return juce::MessageBoxIconType::QuestionIcon;
            case 2:
                return juce::MessageBoxIconType::WarningIcon;
            case 3:
                return juce::MessageBoxIconType::InfoIcon;
            default:
                return juce::MessageBoxIconType::NoIcon;
        }
    }

    /** The window a box stands over: that of the component it is about, when
        this is on the screen, else the program's active window, else its
        front one. A component not (yet) on the screen has its middle near the
        screen's corner, and the box went there. */
    juce::Component* boxOwner (juce::Component* over)
    {
        if (over != nullptr && over->isShowing())
            return over->getTopLevelComponent();
        if (auto* active = juce::TopLevelWindow::getActiveTopLevelWindow(); active != nullptr && active->isShowing())
            return active;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i);
                c != nullptr && c->isShowing() && dynamic_cast<juce::AlertWindow*> (c) == nullptr)
                return c;
        return nullptr;
    }

    /** Puts a box up over its owner and keeps it there: a window manager
        maps a new window at the screen's corner first and, on a busy
        machine, answers the box's own move only after that, so a box left
        to itself may stay in the corner. Returns the code of the button
        pressed, or 0 at once when the box does not wait. */
    int showBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text,
                 const juce::StringArray& buttons, juce::Component* owner, bool wait)
    {
        auto& look = owner != nullptr ? owner->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
        std::unique_ptr<juce::AlertWindow> box (
            look.createAlertWindow (title, text, buttons[0], buttons[1], buttons[2], icon, buttons.size(), owner));
        (new PlaceKeeper (*box))->hold();
#if JUCE_MODAL_LOOPS_PERMITTED
        if (wait)
            return box->runModalLoop();
#else
        juce::ignoreUnused (wait);
#endif
        box->enterModalState (true, nullptr, true);
        box.release();
        return 0;
    }

    juce::File runChooserBox (DialogScript::Kind kind, const juce::String& title, const juce::File& initial,
                              const juce::String& patterns)
    {
        const BoxUp up;
        if (installedScript != nullptr)
            return installedScript->chooseFile (kind, title, initial);

#if JUCE_MODAL_LOOPS_PERMITTED
        juce::FileChooser chooser (title, initial, patterns);
        bool chosen = false;
        switch (kind)
        {
            case DialogScript::Kind::openFile:
                chosen = chooser.browseForFileToOpen();
                break;
            case DialogScript::Kind::saveFile:
                chosen = chooser.browseForFileToSave (true);
                break;
            case DialogScript::Kind::folder:
                chosen = chooser.browseForDirectory();
                break;
            default:
                break;
        }
        return chosen ? chooser.getResult() : juce::File();
#else
        return {};
#endif
    }

    juce::File runChooser (DialogScript::Kind kind, const juce::String& title, const juce::File& initial,
                           const juce::String& patterns, juce::Component* over)
    {
        const AskedOver asked (over);
        const auto chosen = runChooserBox (kind, title, initial, patterns);
        return asked.gone() ? juce::File() : chosen;
    }

    // A question waits for its answer with the section's locks held: the
    // flows ask before they lock, and one that does not is found here.
    void noteQuestionWhileLocked (const juce::String& title)
    {
        if (HeldMessages::isHolding())
            MostrelLog::write ("Dialogs", "ERROR: a question asked while tables are locked: " + title);
    }
} // namespace

void DialogScript::install (DialogScript* script)
{
    installedScript = script;
}
DialogScript* DialogScript::getInstalled()
{
    return installedScript;
}

int boxesUp()
{
    return waitingBoxes;
}

void setBoxClosedHandler (std::function<void()> handler)
{
    boxClosedHandler() = std::move (handler);
}

bool showMessage (int iconKind, const juce::String& title, const juce::String& text, juce::Component* over)
{
    const AskedOver asked (over);
    if (HeldMessages::hold (iconKind, title, text, over))
        return true;

    {
        const BoxScope scope;
        if (installedScript != nullptr)
            installedScript->answer (DialogScript::Kind::message, iconKind, title, text);
        else
            showBox (toIcon (iconKind), title, text, {TRANS ("OK")}, boxOwner (over), true);
    }
    return !asked.gone();
}

void showMessageAsync (int iconKind, const juce::String& title, const juce::String& text, juce::Component* over)
{
    if (installedScript != nullptr)
    {
        installedScript->answer (DialogScript::Kind::message, iconKind, title, text);
        return;
    }

    showBox (toIcon (iconKind), title, text, {TRANS ("OK")}, boxOwner (over), false);
}

int askYesNoCancel (int iconKind, const juce::String& title, const juce::String& text, juce::Component* over)
{
    noteQuestionWhileLocked (title);
    const AskedOver asked (over);
    int answer = 0;
    {
        const BoxScope scope;
        if (installedScript != nullptr)
            answer = installedScript->answer (DialogScript::Kind::yesNoCancel, iconKind, title, text);
        else
            answer = showBox (toIcon (iconKind), title, text, {TRANS ("Yes"), TRANS ("No"), TRANS ("Cancel")},
                              boxOwner (over), true);
    }
    return asked.answer (answer, 0);
}

bool askOkCancel (const juce::String& title, const juce::String& text, juce::Component* over)
{
    noteQuestionWhileLocked (title);
    const AskedOver asked (over);
    int answer = 0;
    {
        const BoxScope scope;
        if (installedScript != nullptr)
            answer = installedScript->answer (DialogScript::Kind::okCancel, 1, title, text);
        else
            answer = showBox (juce::MessageBoxIconType::QuestionIcon, title, text, {TRANS ("OK"), TRANS ("Cancel")},
                              boxOwner (over), true);
    }
    return asked.answer (answer, 0) == 1;
}

int askForTexts (int iconKind, const juce::String& title, const juce::String& text, const juce::StringArray& fieldNames,
                 const juce::StringArray& fieldLabels, juce::StringArray& values, const juce::String& confirmLabel,
                 const juce::String& cancelLabel, juce::Component* over, const juce::StringArray& maskedFields)
{
    noteQuestionWhileLocked (title);
    const AskedOver asked (over);
    const BoxUp up;
    while (values.size() < fieldNames.size())
        values.add ({});

    if (installedScript != nullptr)
    {
        // The texts typed are not handed to a caller whose component went.
        auto typed = values;
        const int answer = installedScript->answerTexts (iconKind, title, text, typed) == 1 ? 1 : 0;
        if (asked.answer (answer, 0) != 1)
            return 0;
        values = typed;
        return 1;
    }

#if JUCE_MODAL_LOOPS_PERMITTED
    // What the box returns for its two buttons.
    constexpr int textsConfirmed = 1, textsRefused = 0;
    juce::AlertWindow box (title, text, toIcon (iconKind), boxOwner (over));
    for (int i = 0; i < fieldNames.size(); ++i)
        box.addTextEditor (fieldNames[i], values[i], fieldLabels[i], maskedFields.contains (fieldNames[i]));
    box.addButton (confirmLabel, textsConfirmed, juce::KeyPress (juce::KeyPress::returnKey));
    box.addButton (cancelLabel, textsRefused, juce::KeyPress (juce::KeyPress::escapeKey));
    // Kept over its owner as every other box (see showBox).
    (new PlaceKeeper (box))->hold();

    if (asked.answer (box.runModalLoop(), textsRefused) != textsConfirmed)
        return 0;

    for (int i = 0; i < fieldNames.size(); ++i)
        values.set (i, box.getTextEditorContents (fieldNames[i]));
    return 1;
#else
    return 0;
#endif
}

juce::File chooseFileToOpen (const juce::String& title, const juce::File& initial, const juce::String& patterns,
                             juce::Component* over)
{
    return runChooser (DialogScript::Kind::openFile, title, initial, patterns, over);
}

juce::Array<juce::File> chooseFilesToOpen (const juce::String& title, const juce::File& initial, juce::Component* over)
{
    const AskedOver asked (over);
    const auto chosen = [&title, &initial]() -> juce::Array<juce::File>
    {
        const BoxUp up;
        if (installedScript != nullptr)
            return installedScript->chooseFiles (title, initial);

#if JUCE_MODAL_LOOPS_PERMITTED
        juce::FileChooser chooser (title, initial, {});
        if (chooser.browseForMultipleFilesToOpen())
            return chooser.getResults();
#endif
        return {};
    }();
    return asked.gone() ? juce::Array<juce::File>() : chosen;
}

juce::File chooseFileToSave (const juce::String& title, const juce::File& initial, const juce::String& patterns,
                             juce::Component* over)
{
    return runChooser (DialogScript::Kind::saveFile, title, initial, patterns, over);
}

juce::File chooseFolder (const juce::String& title, const juce::File& initial, juce::Component* over)
{
    return runChooser (DialogScript::Kind::folder, title, initial, {}, over);
}
