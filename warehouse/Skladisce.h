#pragma once

#include "Artikel.h"

#include "data/session/SQLtoXml.h"
#include "records/skladisce.h"

class SkladisceGUI;

/**
    The zoomable plan of one warehouse: one Artikel per active stored lot at
    its plan position. One lot is selected whenever the plan shows any; a lot
    pressed with the left button, or Return on the selected lot, is a pick:
    the plan sends one change message to its listeners (the plan window).
    The arrow keys move the selection to the nearest lot in their direction.
    In edit mode the plan arranges the lots on a grid and writes the positions
    of moved lots. A drag on the background moves the whole plan inside its
    parent.

    With the setting "dostavniplac" on, the top left grid cell is the drop
    place of new products: it is drawn and the arrangement leaves it free.

    The plan window (SkladisceGUI) creates one per shown warehouse, sets
    editable before createItems and owns it. The plan talks to the database on
    a connection of its own (it is its own SQLtoXml, whose result holds the
    lots). Message thread only.
*/
class Skladisce : public juce::Component, public SQLtoXml, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    /** The plan of the warehouse of the record's id in the window content gui
        (not owned; handed to the lots) at the zoom. Reads the warehouse and its
        active lots; the items come with createItems. */
    Skladisce (const skladisce& warehouse, SkladisceGUI* gui, float zoom);

    /** Deletes the items, the last first. */
    ~Skladisce() override;

    /** Replaces the items by those of the loaded lots, selects and focuses the
        last one and fits the plan's size to them. */
    void createItems();

    /** Re-places and resizes every item; 0 or less is refused with a log line. */
    void setZoom (float zoom);

    float getZoom() const noexcept { return zoom; }

    /** Places every lot on a grid (leaving the drop place free when it is on)
        and writes the new positions: the result of updateNewPositionsToDB. */
    juce::Result arrangeAll();

    /** Writes the positions of every moved lot, in one locked section on the
        plan's connection, in edit mode only. A failure when the server
        refused: then every one of those lots stays moved and nothing of the
        write is stored, and the text is "Error occured: " with the reason
        (getLastError()). Ok when nothing had moved, and outside edit mode
        (nothing written). */
    juce::Result updateNewPositionsToDB();

    /** Move the selection to the nearest lot in that direction: true when it moved. */
    bool selectToUp();
    bool selectToDown();
    bool selectToLeft();
    bool selectToRight();

    /** Reports the selected lot as a pick; false when nothing is selected. */
    bool returnPressed();

    /** A copy of the selected lot; the empty lot when nothing is selected. */
    Hramba getSelectedHramba() const;

    /** A copy of the warehouse record, with the name and owner as read. */
    ::skladisce getSkladisce() const { return skladisce; }

    /** The items in result order, owned by the plan. */
    const juce::OwnedArray<Artikel>& getItems() const noexcept { return items; }

    /** Whether the drop place is drawn and kept free. */
    bool hasDropPlace() const noexcept { return dostavniPlac; }

    /** Whether lots can be moved and their positions written; set by the window
        before createItems. */
    bool editable = false;

    /** True while the plan holds no lot. */
    bool empty = true;

    /** The selected item (owned by the plan), null when none. */
    Artikel* selected = nullptr;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;

    /** A lot was pressed: it becomes the selected one and the pick is reported. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void loadSkladisce();
    void clearItems();
    void fitToItems();

    /** The selection rule of the arrow keys: main and cross are the distances
        along and across the direction of a candidate at (x, y). */
    bool selectToward (const char* tag, const std::function<int (int x, int y)>& main,
                       const std::function<int (int x, int y)>& cross);

    ::skladisce skladisce;
    juce::OwnedArray<Artikel> items;
    int extentRight = 0, extentBottom = 0;
    float zoom;
    bool dostavniPlac = false;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;
    SkladisceGUI* gui;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Skladisce)
};
