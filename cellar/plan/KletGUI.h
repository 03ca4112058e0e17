#pragma once

#include "Klet.h"

#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <memory>

/**
    The content shared by the cellar plan windows, the cellar editor
    (KletEditor) and the vessel picker (KletViewer): a chooser of the active
    cellars, the plan of the chosen cellar (Klet) in a scrolling viewport and a
    zoom slider over the plan's top-left corner.

    It remembers, per user, the cellar shown last ("KletGUI:id") and, per
    cellar, its zoom and scroll position ("KletGUI:zoom.", "KletGUI:viewport.x."
    and "KletGUI:viewport.y." + the cellar id); both windows share them.

    The content talks to the database on a connection of its own (it is its own
    SQLtoXml). It owns its plan and its buttons; the form windows it opens
    belong to the window manager. Message thread only.
*/
class KletGUI : public juce::Component,
                public juce::Slider::Listener,
                public juce::Button::Listener,
                public SQLtoXml,
                public MostrelWindowSetup,
                public MostrelWindowAction
{
public:
    /** Builds the controls (disabled) and reads the cellar shown last; no plan
        is shown until setArrayKleti has chosen a cellar. */
    KletGUI();

    /** Deletes the plan, then the buttons. */
    ~KletGUI() override;

    /** Re-reads the active cellars into the chooser and chooses the one shown
        last, or the first; the plan of the chosen cellar follows asynchronously.
        Without any active cellar the chooser is emptied and a shown plan goes
        (its commands then report that there is no cellar). */
    void setArrayKleti();

    /** Replaces the shown plan by a new plan of cellar id (the settings of the
        old one are stored first); listener, when it is a juce::ChangeListener,
        hears the new plan's vessel selections. The caller sets the plan's
        editable flag and loads its vessels. */
    void initKlet (int id, juce::Component* listener);

    /** Enables or disables the controls that need a shown plan; the add-cellar
        button is always enabled. */
    void setControlsEnabled (bool enabled);

    /** Places a newly added vessel beside the others and scrolls the view so
        that the vessel's centre is its top-left corner. */
    void showNewPosoda (int id);

    /** Writes the positions of the shown plan's moved vessels: the editor does,
        the picker writes nothing (the default). */
    virtual void savePositions();

    /** Opens the form that renames the shown cellar (the editor only). */
    virtual void editKlet() = 0;

    /** Opens the new-cellar form (the editor only). */
    virtual void addKlet() = 0;

    /** Sets the shown cellar's active flag (false deletes it) after the user
        agreed; refused while the cellar holds an active vessel, counted afresh
        under a lock. */
    virtual void deleteKlet (bool active);

    //==============================================================================
    /** A copy of the shown cellar (the empty record without a plan). */
    ::klet getKlet() const;

    /** The shown cellar's name (empty without a plan). */
    juce::String getKletIme() const;

    /** A copy of the selected vessel (the empty vessel when none). */
    ::posoda getSelectedPosoda() const;

    /** The shown plan (owned here), or null. */
    Klet* getPlan() const noexcept { return klet.get(); }

    /** The id of the shown (or last shown) cellar. */
    int getKletId() const noexcept { return kletId; }

    juce::ComboBox& getChooser() noexcept { return kletChooser; }
    juce::Slider& getZoomSlider() noexcept { return zoomSlider; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void parentSizeChanged() override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    /** Stores the shown cellar, its zoom and its scroll position. */
    void prepareToClose() override;

    /** The editor's own buttons; null in the picker. */
    std::unique_ptr<juce::TextButton> editButton, addkButton, delkButton, upButton, downButton;

protected:
    /** Shows the plan of the cellar the chooser holds, editable or not, and
        stores it as the cellar shown last. */
    void showChosenKlet (bool editable);

    /** Whether a form window of this content is open. */
    bool isChildWindowOpen() const;

    const int topOffset;
    const int sideMargin = 2;
    int kletId = 0;
    std::unique_ptr<Klet> klet;
    juce::Slider zoomSlider;
    juce::StringArray kletiNames;
    juce::Array<int> kletiIds;
    juce::WeakReference<MWindow> addKletWindow, editKletWindow, editPosodaWindow, addPosodaWindow;
    juce::ComboBox kletChooser;
    juce::Viewport viewport;
    bool restoreViewPending = false;

private:
    /** The outcome of deleting the shown cellar under a lock. */
    enum class Deletion
    {
        done,
        notEmpty,
        failed
    };
    Deletion setKletActive (bool active);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KletGUI)
};
