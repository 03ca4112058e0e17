#pragma once

#include "Skladisce.h"

#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <memory>

/**
    The content shared by the warehouse plan windows, the warehouse editor
    (SkladisceEditor, SkladiscePrejeti) and the read-only plan of the pickers
    (SkladisceViewer): a chooser of the active warehouses, up to four command
    buttons beside it, the plan of the chosen warehouse (Skladisce) in a
    scrolling viewport and a zoom slider in a strip left of the plan.

    It remembers, per user, the warehouse shown last ("SkladisceGUI:id") and,
    per warehouse, its zoom and scroll position ("SkladisceGUI:zoom.",
    "SkladisceGUI:viewport.x." and "SkladisceGUI:viewport.y." + the id).

    The content talks to the database on a connection of its own (it is its own
    SQLtoXml). It owns its plan and its buttons; the windows it opens belong to
    the window manager. Message thread only.
*/
class SkladisceGUI : public juce::Component,
                     public juce::Slider::Listener,
                     public juce::Button::Listener,
                     public SQLtoXml,
                     public MostrelWindowSetup,
                     public MostrelWindowAction
{
public:
    /** The viewport of the plan: keys that neither a lot nor the plan used
        go to the screen first, and scroll the view when it did not use them. */
    class MViewport : public juce::Viewport
    {
    public:
        explicit MViewport (SkladisceGUI& owner);

        bool keyPressed (const juce::KeyPress& key) override;

        /** Scrolls so that the focused component, when it lies on the plan and
            not wholly in view, comes into view. */
        void scrollToFocused();

    private:
        SkladisceGUI& owner;
    };

    /** Builds the slider and the viewport (disabled) and reads the warehouse
        shown last; no plan is shown until the chooser has chosen one. */
    SkladisceGUI();

    /** Deletes the plan without storing the settings, then the buttons. */
    ~SkladisceGUI() override;

    /** Re-reads the active warehouses into the chooser and chooses the current
        one, or the first; the plan follows asynchronously, also when the choice
        did not change. Without any active warehouse nothing changes. */
    void setArraySkladisca();

    /** Replaces the shown plan by a new plan of the warehouse (the settings of
        the old one are stored first); listener, when it is a
        juce::ChangeListener, hears the new plan's picks. The caller sets the
        plan's edit mode and makes its items. */
    void initSkladisce (const ::skladisce& warehouse, juce::Component* listener);

    /** Removes the plan, storing its settings first when asked. */
    void closeSkladisce (bool storeSettings);

    /** A copy of the shown warehouse. */
    ::skladisce getSkladisce() const { return skladisce; }

    /** The shown plan (owned here), or null. */
    Skladisce* getPlan() const noexcept { return plan.get(); }

    juce::ComboBox& getChooser() noexcept { return chooser; }
    juce::Slider& getZoomSlider() noexcept { return zoomSlider; }
    MViewport& getViewport() noexcept { return viewport; }

    /** Which of the screen's operations opened the child window. */
    int getChildKind() const noexcept { return childKind; }

    //==============================================================================
    /** The first command button: edit the shown warehouse. */
    virtual void editSkladisce() = 0;

    /** The second command button: add a warehouse. */
    virtual void addSkladisce() = 0;

    /** The third command button: arrange the lots (nothing here). */
    virtual void arrange();

    /** The fourth command button: opens the delivery-note browser. */
    virtual void showPrenosnice();

    /** Writes the positions of moved lots before a command (nothing here). */
    virtual void savePositions();

    //==============================================================================
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType) override;
    void parentSizeChanged() override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    /** Stores the shown warehouse, its zoom and its scroll position. */
    void prepareToClose() override;

    /** The command buttons of the editor windows; null in the viewer. (The
        add-warehouse button is not called addButton, which declares a button
        of a child window.) */
    std::unique_ptr<juce::TextButton> editButton, addsButton, arrangeButton, prenosniceButton;

protected:
    /** Shows the plan of the warehouse the chooser holds, in edit mode or not,
        and remembers it as the warehouse shown last. */
    void showChosenSkladisce (bool editable);

    /** Tells the user that a screen of the delivery notes is not available. */
    void showDeliveryNotesLater();

    void setControlsEnabled (bool enabled);

    ::skladisce skladisce;
    const int planTop;
    const int planMargin = 2;
    static constexpr int zoomStripWidth = 30;
    std::unique_ptr<Skladisce> plan;
    juce::Slider zoomSlider;
    juce::StringArray skladisceNames;
    juce::Array<int> skladisceIds;
    int childKind = 0;
    juce::ComboBox chooser;
    MViewport viewport;
    bool restoreView = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkladisceGUI)
};
