#pragma once

#include "Hramba.h"

#include "ui/windows/MostrelWindowSetup.h"

#include <functional>
#include <memory>

class MostrelWindowAction;
class SkladisceGUI;
class SQLtoXml;

/**
    One stored lot on a warehouse plan: a rounded square with the pack
    drawing, the article's name, the batch of a bottled wine and the count,
    100 plan units wide at every zoom (one unit is zoom / 10 pixels).

    A left press tells the plan (its change message), which selects the lot
    and reports the pick. In edit mode the lot can be dragged; a release
    takes the new position in plan units and flags it moved until the plan
    writes it. A double click opens the article manager of the lot in a
    window of its own (this item is that window's opener).

    Owned by its plan; message thread only.
*/
class Artikel : public juce::Component, public juce::ChangeBroadcaster, public MostrelWindowSetup
{
public:
    /** The item of a lot on the plan shown by gui (not owned, may be null);
        editable: whether it can be moved and deactivated. The size and
        position come with setZoom. */
    Artikel (SkladisceGUI* gui, const Hramba& lot, bool editable);

    /** Closes the lot's article manager first. */
    ~Artikel() override;

    /** A copy of the lot. */
    Hramba getHramba() const { return hramba; }

    /** Takes the plan's zoom: a square of side trunc (10 × zoom) pixels at the
        lot's plan position scaled by zoom / 10. */
    void setZoom (float zoom);

    float getZoom() const noexcept { return zoom; }

    /** Takes the current pixel position as the lot's plan position at the
        given zoom and flags it moved (the plan's arrangement). */
    void takePosition (float zoom);

    /** Flips the selected look and repaints. */
    void toggleSelected();

    /** Writes the position and stacking index of a moved lot on the data
        object (inside its locked section, when one is open) and clears the
        moved flag when the statement was accepted. False when it was refused:
        the flag stays, so the move is not lost. True with nothing written
        when the lot was not moved, and outside edit mode. */
    bool writePosition (SQLtoXml& data);

    /** Deletes the lot (active 0), and with the last active lot of its article
        the article too, in one locked section on the data object, after the
        lot was read again there and found empty. Ok when that was stored, and
        outside edit mode (nothing done). A failure, with nothing changed,
        says "artikel se polna ne brisem" when the lot holds pieces now (see
        heldStock), otherwise "Pri brisanju artikla je prislo do napake" (no
        data object, or the server refused a step: lastError of data says
        why). */
    juce::Result setActive (SQLtoXml* data);

    /** Whether the last setActive refused because the lot held pieces. */
    bool heldStock() const noexcept { return stockFound; }

    bool isEditable() const noexcept { return editable; }

    /** The three text lines drawn beside the pack drawing. */
    juce::AttributedString getText (const juce::Font& font) const;

    /** The variety colour's dot of a bottled wine, made opaque; transparent
        for other lots. */
    juce::Colour getDotColour() const;

    //==============================================================================
    /** Makes the article manager of a lot, the screen a double click opens. */
    using ManagerScreenMaker = std::function<std::unique_ptr<MostrelWindowAction> (const Hramba& lot)>;

    /** Installs the maker of the article manager (an empty function removes
        it; then a double click opens nothing). */
    static void setManagerScreenMaker (ManagerScreenMaker maker);

    //==============================================================================
    /** The position changed since it was last written. */
    bool moved = false;

    /** The selected look; follows the keyboard focus. */
    bool selected = false;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

    /** The article manager's report: the plan's positions are written and the
        plan is rebuilt after the current event; the window closes. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void drawPackIcon (juce::Graphics& g, juce::Rectangle<float> r);
    void closeManager();

    Hramba hramba;
    const bool editable;
    const juce::String focusColour{"ff00c500"};
    juce::String selectedColour;
    const juce::String normalColour{"ff008000"};
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;
    float zoom = 10.0f;
    SkladisceGUI* gui;
    bool stockFound = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Artikel)
};
