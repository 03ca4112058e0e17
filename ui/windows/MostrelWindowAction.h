#pragma once

#include "MWindow.h"

class MostrelPrintSettings;
class MostrelWindowSetup;
class myPrint;

/**
    What the content of every screen implements, beside juce::Component: a
    click on a declared button becomes buttonAction (command); the boolean
    result and closeWindow tell the button bar whether the window stays open,
    closes, or asks the user to fix a failure. The action tells its opener
    about the outcome through its window's change broadcast, synchronously,
    inside the click, and keeps the windows it opened itself so that they close
    with it.

    Commands: 0 Cancel/Close, 1 OK, 2 Cancel with a question, 3 Edit, 4 Save,
    5 Delete, 6 Insert, 7 Select, 8 Print, 9 Preview, 10 Search, 15 Export.

    The screen is owned by the button bar of the window that shows it. Every
    action returns false on failure, with the reason in the error text; false
    with an empty text is an action the user called off, which the window
    leaves without a message.
    Message thread only.
*/
class MostrelWindowAction
{
public:
    explicit MostrelWindowAction (const juce::String& message = {});
    virtual ~MostrelWindowAction();

    virtual bool buttonAction (int command);
    virtual bool okAction();
    virtual bool cancelAction();
    virtual bool cancelActionAsk();
    virtual bool editAction();
    virtual bool insertAction();
    virtual bool previewAction();

    /** Prints the screen with the options chosen in the print dialog: counts the
        pages, then draws them once per copy through a target from
        PrintTargetFactory. False with "Printer not OK!" when there is no target,
        with "Print_Error_01" when no page was printed, with
        "PrintCopiesOutOfRange" (nothing printed) when "ncopies" is not a whole
        number from 1 to 99. */
    virtual bool printAction (MostrelPrintSettings& settings);
    virtual bool printAction();

    /** Lays out the screen's pages inside area and returns their number; draws
        only when target is given (the counting pass gives none and pageTotal -1).
        print is the target that measures and carries the settings. The default
        prints the standard page: header, footer and a placeholder text. */
    virtual int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                             int pageTotal);

    virtual bool searchAction();

    /** Called while the window closes, so the screen can store its filters and layout. */
    virtual void prepareToClose() {}

    /** Tells the opener: the window's notifyListener, or, for a screen not yet
        told its window, the window two levels up the component tree. */
    virtual void notifyMWindowListener();

    void setErrorMessage (const juce::String& text) { errorText = text; }

    /** How a screen reports the outcome of a posting: a failure's text becomes
        the error text the button bar shows. Returns whether it went through. */
    bool showResult (const juce::Result& outcome)
    {
        if (outcome.failed())
            setErrorMessage (outcome.getErrorMessage());
        return outcome.wasOk();
    }

    /** The OK of a form that saves: when the save went through, closes the
        window and tells the opener; otherwise shows why and stays open.
        Returns whether it went through. */
    bool closeWhenSaved (const juce::Result& saved);

    /** closeWhenSaved of a save that may ask the user: a box waits in a loop
        of its own, in which the window may be deleted. False without touching
        the screen when it went meanwhile. */
    bool closeWhenSaved (const std::function<juce::Result()>& save);

    /** showResult of a step that may ask the user, as closeWhenSaved: false
        without touching the screen when it went meanwhile. */
    bool showResultOf (const std::function<juce::Result()>& step);

    const juce::String& getErrorMessage() const noexcept { return errorText; }
    void setCloseWindow (bool shouldClose) { closeWindow = shouldClose; }
    bool getCloseWindow() const noexcept { return closeWindow; }
    const juce::String& getMessage() const noexcept { return message; }

    /** The component that last held the keyboard in the screen (may be null). */
    juce::Component* getLastEditor();

    /** Closes every child window that was open when the call began, once each,
        in list order; each closes its own children first. */
    void closeAllChildWindows();

    /** The screen's component (the same object), or null. */
    juce::Component* getComponent();

    /** The component given focus back when the window returns to the front. */
    juce::Component::SafePointer<juce::Component> lastEditor;

    /** The windows this screen opened as their parent; destroyed ones read null. */
    juce::Array<juce::WeakReference<MWindow>> childWindows;

    /** The window that shows this screen, null before the launch. */
    MWindow* window = nullptr;

    /** The opener's button declarations, null for the default OK and Cancel. */
    MostrelWindowSetup* setup = nullptr;

    /** Close the window after the current action. */
    bool closeWindow = false;

    juce::String message;
    juce::String errorText;

private:
    JUCE_DECLARE_NON_COPYABLE (MostrelWindowAction)
};
