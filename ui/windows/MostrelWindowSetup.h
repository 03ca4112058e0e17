#pragma once

#include "ButtonDeclaration.h"
#include "MWindow.h"

#include <vector>

class MostrelWindowAction;
class PrintDialog;

/**
    The opener's side of the window framework. Before each launch the opener
    declares on itself the buttons the child's window is to show, passes itself
    as the listener of the launch (MostrelWindow::launchNormal) and keeps the
    child's window; the child's change messages arrive in changeListenerCallback
    synchronously, inside the click in the child, with the exit value already
    set.

    Close modes of the callbacks: 0 by the exit value (0 forgets, 3 and 4
    close, others nothing), 1 forget, 2 close, 3 close and forget.
    Message thread only.
*/
class MostrelWindowSetup : public juce::ChangeListener
{
public:
    MostrelWindowSetup();

    /** Unhooks this setup from every window it opened that is still there. */
    ~MostrelWindowSetup() override;

    /** A child's change message; the default logs and forgets the child. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Whether the message came from the child with that exit value; then closes
        and forgets the child by the close mode. */
    virtual bool callback_exitValueIs (juce::ChangeBroadcaster* source, int command, int closeMode);

    /** After Select (7) in the child: the row its screen had selected (owned by
        the child's screen, alive until the child is destroyed), with the close
        mode applied; null with a warning line otherwise. */
    virtual juce::XmlElement* callback_getSelectedRow (juce::ChangeBroadcaster* source, int closeMode);

    /** Declares Cancel, Preview and Print and opens the print dialog for the
        screen, modally; returns its window. */
    virtual MWindow* launchPrintDialog (MostrelWindowAction* screen, int optionFlags, const juce::String& prefix);

    /** Appends a declaration for the next child window. */
    void addButton (const juce::String& label, int command, bool visible = true, bool hidden = false);
    void clearButtons();

    /** The print dialog shown in childWindow, or null. */
    PrintDialog* getPrintDialog();

    /** The launch calls it for every window that reports to this setup; the
        setup stops listening to each of them when it is destroyed, so a window
        that outlives its opener reports to nobody. */
    void listenTo (MWindow& window);

    /** The window last opened through this setup; null when forgotten or destroyed. */
    juce::WeakReference<MWindow> childWindow;

    std::vector<ButtonDeclaration> declarations;

protected:
    void applyCloseMode (int closeMode);

private:
    juce::Array<juce::WeakReference<MWindow>> reportingWindows;
};
