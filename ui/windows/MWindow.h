#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MostrelWindowAction;

/**
    How a screen, its opener and the window manager see a document window: the
    exit value (the command of the last clicked button), the declared buttons,
    the screen, closing, and the change broadcast that tells the opener about an
    outcome. The source an opener receives in its changeListenerCallback is the
    child's MWindow. Message thread only.

    Openers keep windows through juce::WeakReference<MWindow>, which turns null
    when the window is destroyed.
*/
class MWindow : public juce::ChangeBroadcaster
{
public:
    ~MWindow() override;

    /** The command of the last clicked button (0 before any click). */
    virtual int getExitValue() = 0;
    virtual void setExitValue (int exitValue) = 0;

    /** Whether the declarations contain the command, hidden ones included. */
    virtual bool hasButton (int command) = 0;

    /** Closes the window: position stored, children closed, screen told; the
        window is destroyed later, on the message loop. */
    virtual void closeMW() = 0;

    /** The screen shown in the window (owned by the window). */
    virtual MostrelWindowAction* getWindowAction() = 0;

    /** Sends a synchronous change message to every registered listener; it is
        delivered before this returns. */
    virtual void notifyListener();

    /** The button at a position of the button bar's list, or null outside it. */
    virtual juce::Button* getButton (int index) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (MWindow)
};
