#pragma once

#include "Posoda.h"
#include "KletRecord.h"

class KletGUI;

/**
    The zoomable plan of one cellar: one Posoda widget per active vessel at its
    stored position, stacked by `pozz` (the child order is the drawing order,
    the last child on top). One vessel is selected whenever the plan shows any;
    a click on another one selects it and sends one change message to the
    plan's listeners (the plan window). The plan writes the positions of moved
    vessels, places a newly added vessel beside the others and deletes the
    cellar. A drag on the background moves the whole plan inside its parent.

    The plan window (KletGUI) creates one per shown cellar, sets editable
    before reloadPosode and owns it. The plan talks to the database on a
    connection of its own (it is its own SQLtoXml). Message thread only.
*/
class Klet : public juce::Component, public SQLtoXml, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    /** The plan of cellar id shown in the window content gui (not owned; handed
        to the vessels as their owner) at the zoom (the windows use 1 to 30).
        Reads the cellar's row; the vessels come with reloadPosode. */
    Klet (int id, KletGUI* gui, float zoom);

    /** Deletes the vessel widgets. */
    ~Klet() override;

    /** Reads the cellar's name and flag; for id -1 shows an error box (without
        waiting) instead. An inactive or missing cellar keeps an empty name. */
    void loadKlet();

    /** Replaces the widgets by those of the cellar's active vessels, selects the
        last one (the highest `pozz`) and sizes the plan. A failed query leaves
        the plan empty with nothing selected. */
    void reloadPosode();

    /** Deletes every widget, the last first, and forgets the selection. */
    void clearPosode();

    /** Re-places and resizes every widget for the zoom; 0 or less is refused
        with a log line and changes nothing. */
    void setZoom (float zoom);

    /** Sizes the plan to its widgets plus a margin of 20 pixels. */
    void updateSize();

    /** Writes the position of every moved widget, in an editable plan only.
        False when a write was refused: that vessel stays moved (see
        Posoda::writePosition). */
    bool updateNewPositionsToDB();

    /** Places the widget of a newly added vessel (stored at 0, 0) 10 pixels
        below a wide arrangement or to the right of a tall or square one and
        writes the moved positions. Returns the widget's index, -1 when no
        widget has the id. */
    int placeNewPosoda (int id);

    /** Sets the cellar's active flag in the database; true on success. */
    bool setActive (bool active);

    /** A copy of the cellar record. */
    ::klet getKlet() const { return klet; }
    juce::String getKletIme() const { return klet.ime; }

    /** A copy of the selected vessel's record; the empty vessel while nothing
        is selected (check noSelection first). */
    ::posoda getSelectedPosoda() const;

    /** The window content the plan was made for, or null. */
    KletGUI* getGui() const noexcept { return gui; }

    float getZoom() const noexcept { return zoom; }

    /** The widgets in load order (ascending `pozz`), owned by the plan. */
    const juce::OwnedArray<Posoda>& getPosode() const noexcept { return posode; }

    /** Whether the plan edits its vessels; set by the window before loading. */
    bool editable = false;

    /** True while the plan shows no vessel. */
    bool noSelection = true;

    /** The selected widget (owned by the plan), null when none. */
    Posoda* selected = nullptr;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** A vessel widget was pressed: it becomes the selected one. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    ::klet klet;
    juce::OwnedArray<Posoda> posode;
    int contentWidth = 0, contentHeight = 0;
    float zoom;
    KletGUI* gui;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Klet)
};
