#pragma once

#include "PosodaRecord.h"

#include "data/session/SQLtoXml.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <functional>
#include <memory>
#include <optional>

class MostrelWindowAction;

/**
    One vessel on a cellar plan: a square whose side grows with the plan's zoom,
    with the drawing of the vessel's type, its label and content, a fill bar and,
    while it is the plan's selected vessel, a blue outline.

    A left press selects it (through the plan, which listens to its change
    message); in an editable plan (the cellar editor) the user drags it, and the
    release turns its pixel position into plan units and flags it moved until
    writePosition stores it. A double click opens the wine list of the vessel in
    a window of its own (this widget is that window's opener). The widget talks
    to the database on a connection of its own (it is its own SQLtoXml).

    Owned by its plan; message thread only.
*/
class Posoda : public juce::Component, public SQLtoXml, public juce::ChangeBroadcaster, public MostrelWindowSetup
{
public:
    /** The widget of one row of the vessel query, in the plan's cellar (the
        record takes over the cellar's id, name and active flag). owner is the
        plan window's content or the plan, not owned. With a row the component
        is named "Posoda"; without one the vessel is the empty record. The size
        comes with setZoom. */
    Posoda (juce::Component* owner, const juce::XmlElement* row, ::klet cellar, bool editable);

    /** Closes the vessel's open wine list first. */
    ~Posoda() override;

    /** Takes the plan's zoom: a square of side (int) (zoom × 10) pixels at the
        vessel's stored position (plan units × zoom / 10, truncated). */
    void setZoom (float zoom);

    float getZoom() const noexcept { return zoom; }

    /** Sets the stored position (plan units) and the zoom without moving the
        widget, for a plan that placed the widget itself. */
    void setPlanPosition (double pozx, double pozy, float zoom);

    /** A copy of the vessel's record. */
    ::posoda getPosoda() const { return posoda; }

    /** Whether the plan edits its vessels (the cellar editor) or only shows them
        for picking. */
    bool isEditable() const noexcept { return editable; }

    /** The plan window's content or plan given at construction. */
    juce::Component* getOwner() const noexcept { return owner; }

    /** Stores the position and stacking index of a moved vessel (pozz becomes
        its index among the plan's children) and clears the moved flag. False
        when the server refused it: the flag stays set, so the move is not lost
        and the next write tries again; lastError holds the reason. True when
        nothing was moved, and in a plan that is not editable (nothing written). */
    bool writePosition();

    /** Deletes the vessel (active 0) and records the deletion in the journal, as
        one locked step: either both are stored or neither. A vessel that holds
        wine, by its stock read afresh in that step, is not deleted (see
        heldStock). Succeeds also in a plan that is not editable (nothing
        deleted); a failure leaves the vessel active and carries the text the
        user is shown. */
    juce::Result setActive();

    /** Whether the last setActive refused because the vessel held wine. */
    bool heldStock() const noexcept { return stockFound; }

    /** The text drawn over the vessel at its current size: the label, then, as
        the height allows, the content, the stock and capacity, the quality of a
        typed vessel and the fill in percent. */
    juce::AttributedString getContentText() const;

    //==============================================================================
    /** The drawing of a vessel type by icon index (tip - 2), not owned; null for
        none. */
    using IconSource = std::function<juce::Drawable*(int index)>;

    /** Replaces where the widgets take their drawings from (the program's icons,
        ProgramIcons::getPosodaIcon, by default; an empty function brings
        that back). */
    static void setIconSource (IconSource source);

    /** Makes the wine list of a vessel, the screen a double click opens. */
    using ContentScreenMaker = std::function<std::unique_ptr<MostrelWindowAction> (const ::posoda& vessel)>;

    /** Installs another maker of the screen a double click opens (an empty
        function brings back the wine list, PregledBazeVino). */
    static void setContentScreenMaker (ContentScreenMaker maker);

    //==============================================================================
    /** The position or stacking order changed and is not yet stored. */
    bool moved = false;

    /** The plan's selected vessel, drawn with an outline; toggled by the plan. */
    bool selected = false;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** The wine list's report: exit value 12 (its content changed, it stays
        open) reads the vessel again and repaints; any other closes and
        forgets it. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    /** The fill of the vessel, 0..1, or none when the capacity gives none. */
    std::optional<double> getFill() const;

    void openContentWindow();

    /** The drawing of an icon index from the installed source. */
    static juce::Drawable* getIcon (int index);

    /** The label font height of the default look, truncated: the unit of the
        text lines. */
    static int getTextUnit();

    ::posoda posoda;
    const bool editable;
    juce::Component* owner;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;
    float zoom = 10.0f;
    bool stockFound = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Posoda)
};
