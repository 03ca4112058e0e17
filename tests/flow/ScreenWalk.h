#pragma once

#include "ui/windows/MostrelWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class MainContentComponent;
class PropertiesMostrel;

/** Every window a user reaches from the main window, as the walks of the
    windows find them: each screen of the main window, each list its
    settings page opens, every picker of their forms and of the forms their
    Insert opens, found as each window is first seen rather than from a list
    kept by hand, so a window added later is walked with the rest.

    A walk opens the entries in order; an entry's window is opened through its
    opener's (its parent entry), which is opened again first when it has been
    closed meanwhile. */
class ScreenWalk
{
public:
    struct Entry
    {
        juce::String name;                                   ///< how a user reaches it: "Kleti > Sorta"
        int parent = -1;                                     ///< the entry whose window opens this one; -1: main
        std::function<MWindow*(MostrelWindow* opener)> open; ///< opens it from its opener's window (null: main)
        juce::WeakReference<MWindow> window;                 ///< while it is open
    };

    /** The main window's screens and the settings page's lists, to start from. */
    explicit ScreenWalk (MainContentComponent& main);

    std::vector<Entry> entries;

    /** Adds the documents the settings page makes (a claim, a liability),
        each a document editor: their windows share one title and keep each
        a place of its own, so a walk of places leaves them out. */
    void addNewDocuments();

    /** Whether discover adds the delivery notes a list's commands open (the
        warehouse's), document editors whose windows keep each a place of
        their own under one title, as the claim and the liability do. */
    bool withDeliveryNotes = false;

    /** Called with each window the walk opens, once it stands still (a check
        of where it opened, say). */
    std::function<void (Entry&, MostrelWindow&)> onOpened;

    /** The window of entry n, opened through its openers when it is not open;
        null when it cannot be opened. */
    MostrelWindow* ensureOpen (size_t n);

    /** Adds what opens inside entry n's window, seen for the first time: its
        pickers, the form of its Insert (for the main window's lists and for
        the pickers their forms open), and for a list of documents the
        payment and the reminder of its first issued document not yet paid
        in full. */
    void discover (size_t n, MostrelWindow& window);

    /** Opens every entry in turn, discovering what each opens, and calls visit
        with its index and window; visit may close the window, and open it
        again with ensureOpen. The entries that did not open are returned by
        name. */
    juce::StringArray walk (const std::function<void (size_t, MostrelWindow&)>& visit);

    /** The main window's settings page, shown with every section open. */
    static PropertiesMostrel* showSettings (MainContentComponent& main);

    /** The window manager frames and places a new window a while after it
        maps, and the window takes its own place back after that; a window is
        read, moved and closed once it is framed and stands still at its
        place, as a user sees it. */
    static void standStill (juce::Component* window);

    /** Every picker row inside a component, depth first. */
    static void pickerRowsOf (juce::Component& c, juce::Array<juce::Component*>& rows);

    /** What the row's button says: the list it opens, where many rows share a label. */
    static juce::String buttonTextOf (juce::Component& row);

    /** Opens the picker of a screen's r-th picker row, when that is still the
        row of that name; the picker's window, or null. */
    static MWindow* openPickerRow (juce::Component& screen, int r, const juce::String& rowName);

    /** The button that closes a window from its bar: Close or Cancel, else
        Cancel with its question. */
    static juce::Button* ownCloseButton (MostrelWindow& window);

private:
    MainContentComponent& main;
};
