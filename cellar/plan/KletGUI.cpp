/*
 * Shows one cellar's plan in a scrolling, zoomable view and remembers the view for each cellar.
 * setArrayKleti() fills the chooser and selects a cellar; the asynchronous notice reaches the
 * derived class, which calls showChosenKlet(), and this replaces the plan through initKlet() and
 * loads the vessels. The id, slider and viewport together describe the current plan, so
 * prepareToClose() must store them before any of them changes. Deleting a cellar is decided by a
 * fresh count under table locks, not by the loaded plan.
 */
#include "KletGUI.h"

#include "cellar/plan/PlanSettingKeys.h"
#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/look/LookAndFeel_Mostrel.h"

namespace
{
    const SettingKey& idKey = PlanSettingKeys::kletGUIId;

    SettingKey zoomKey (int id)
    {
        // The cellar id is part of the key, so cellar 7 has its zoom under "zoom.7" and does not
        // disturb that of the others.
        return SettingKey::composed ("KletGUI", "zoom." + juce::String (id));
    }

    SettingKey viewXKey (int id)
    {
        return SettingKey::composed ("KletGUI", "viewport.x." + juce::String (id));
    }

    SettingKey viewYKey (int id)
    {
        return SettingKey::composed ("KletGUI", "viewport.y." + juce::String (id));
    }

    constexpr const char* activeCellarsQuery = "SELECT * FROM klet WHERE active = 1;";
} // namespace

KletGUI::KletGUI() : topOffset (getLabelRowHeight() + 2)
{
    // The cellar shown last; setArrayKleti() selects it again if it is still in the list.
    kletId = SettingsStore::current().getIntValue (idKey, 0);

    zoomSlider.setSliderStyle (juce::Slider::LinearVertical);
    zoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    zoomSlider.setRange (1.0, 30.0, 0.01);
    zoomSlider.setPopupDisplayEnabled (true, false, this);
    zoomSlider.addListener (this);
    zoomSlider.setBounds (5, topOffset + 5, 20, 100);

    addAndMakeVisible (viewport);
    // Added after the viewport, so it lies over the plan.
    addAndMakeVisible (zoomSlider);
    setControlsEnabled (false);
}

KletGUI::~KletGUI()
{
    setControlsEnabled (false);
    // The viewport does not own the plan, so it has to let go of it before the plan is destroyed.
    viewport.setViewedComponent (nullptr, false);
    klet = nullptr;
    editButton = nullptr;
    addkButton = nullptr;
    delkButton = nullptr;
    upButton = nullptr;
    downButton = nullptr;
}

//==============================================================================
void KletGUI::setArrayKleti()
{
    constexpr const char* tag = "KletGUI::setArrayKleti";
    sqlQueryDirect (activeCellarsQuery);

    // An empty result may also come from a failed query. The plan is taken down only if isOk()
    // confirms the answer; otherwise the shown cellar and the chooser stay.
    if (getNumRows() == 0)
    {
        MostrelLog::write (tag, "ERROR: ni kleti");
        // A cellar deleted here or elsewhere takes no more commands: without
        // a plan they report that there is no cellar.
        if (isOk() && klet != nullptr)
        {
            // Comes first because it reads the scroll position, which is gone once the viewport
            // has no content.
            prepareToClose();
            setControlsEnabled (false);
            viewport.setViewedComponent (nullptr, false);
            klet = nullptr;
            kletiNames.clear();
            kletiIds.clear();
            kletChooser.clear (juce::dontSendNotification);
        }
        return;
    }

    kletiNames.clear();
    kletiIds.clear();
    for (auto* row : getRows())
    {
        kletiNames.add (row->getStringAttribute ("ime"));
        kletiIds.add (row->getIntAttribute ("id", 0));
    }

    // Silent, so that emptying the list is not taken for a choice of the user.
    kletChooser.clear (juce::dontSendNotification);
    bool found = false;
    for (int i = 0; i < kletiNames.size(); ++i)
    {
        // A combo box reserves id 0 for no selection, so ids are shifted by one: cellar 0 becomes
        // item 1, cellar 7 item 8. showChosenKlet() takes the one off again.
        kletChooser.addItem (kletiNames[i], kletiIds[i] + 1);
        found = found || kletiIds[i] == kletId;
    }

    // The list was cleared above, so even the cellar already shown counts as a new selection and
    // is loaded again. If it has been deleted, the first in the list takes its place. The notice
    // is asynchronous: the old plan still stands when this method returns.
    if (found)
        kletChooser.setSelectedId (kletId + 1, juce::sendNotificationAsync);
    else if (kletChooser.getNumItems() > 0)
        kletChooser.setSelectedItemIndex (0, juce::sendNotificationAsync);
}

void KletGUI::initKlet (int id, juce::Component* listener)
{
    if (klet != nullptr)
    {
        // Must run before kletId changes, or the old cellar's zoom and offset would be stored
        // under the new cellar's keys.
        prepareToClose();
        viewport.setViewedComponent (nullptr, false);
        klet = nullptr;
        setControlsEnabled (false);
    }

    kletId = id;
    MostrelLog::writeFormatted ("KletGUI::initKlet", "delam s kletjo %d", id);

    const double zoom = SettingsStore::current().getDoubleValue (zoomKey (id), 10.0);
    // Silent, as there is no plan to zoom at this point; the new one gets the value through its
    // constructor.
    zoomSlider.setValue (zoom, juce::dontSendNotification);

    klet = std::make_unique<Klet> (id, this, (float) zoom);
    klet->setSize (600, 450);
    klet->setTopLeftPosition (0, 0);
    if (auto* changeListener = dynamic_cast<juce::ChangeListener*> (listener))
        klet->addChangeListener (changeListener);
    klet->setVisible (true);
    viewport.setViewedComponent (klet.get(), false);

    // The stored offset is applied by the next paint(), which leaves showNewPosoda() time to
    // cancel it.
    restoreViewPending = true;
    setControlsEnabled (true);
}

void KletGUI::showChosenKlet (bool editable)
{
    const int chosen = kletChooser.getSelectedId();
    // The id is 0 while nothing is selected, for example after the chooser was cleared.
    if (chosen < 1)
        return;

    initKlet (chosen - 1, this);
    // Set before the vessels are loaded, in the same order as for a plan opened after adding a
    // vessel.
    klet->editable = editable;
    klet->reloadPosode();
    // Needed although initKlet() stores an id too: that one is the cellar being left.
    SettingsStore::current().setValue (idKey, kletId);
}

void KletGUI::setControlsEnabled (bool enabled)
{
    // The pointers may be null, since the constructor calls this before a derived class has made
    // its buttons. The button for adding a cellar is left out on purpose, so that it still works
    // when there is no cellar.
    for (auto* button : {editButton.get(), delkButton.get(), downButton.get(), upButton.get()})
        if (button != nullptr)
            button->setEnabled (enabled);
    zoomSlider.setEnabled (enabled);
}

void KletGUI::showNewPosoda (int id)
{
    if (klet == nullptr)
        return;

    const int index = klet->placeNewPosoda (id);
    if (index < 0)
        return;

    auto* vessel = klet->getPosode()[index];
    viewport.setViewPosition (vessel->getX() + vessel->getWidth() / 2, vessel->getY() + vessel->getHeight() / 2);
    // The new vessel is what the user wants to see, not the stored view.
    restoreViewPending = false;
}

bool KletGUI::isChildWindowOpen() const
{
    return childWindow.get() != nullptr;
}

//==============================================================================
void KletGUI::savePositions() {}

void KletGUI::deleteKlet (bool active)
{
    if (klet == nullptr)
    {
        showMessage (3, TRANS ("Delete"), TRANS ("Ni nobene kleti!"), this);
        return;
    }

    // Reflects the plan as loaded, so it only spares a needless question; setKletActive() counts
    // again before anything is changed.
    if (!klet->noSelection)
    {
        showMessage (3, TRANS ("Delete"), TRANS ("Klet ni prazna za brisanje"), this);
        return;
    }

    const auto question = TRANS ("vprasanje brisi klet") + klet->getKlet().ime + "?";
    // Only an answer of 1 goes on; the others leave the cellar untouched.
    if (askYesNoCancel (1, TRANS ("Delete"), question, this) != 1)
        return;

    switch (setKletActive (active))
    {
        case Deletion::done:
            setArrayKleti();
            break;
        case Deletion::notEmpty:
            // Somebody added a vessel since the plan was loaded: show it.
            showMessage (3, TRANS ("Delete"), TRANS ("Klet ni prazna za brisanje"), this);
            setArrayKleti();
            break;
        case Deletion::failed:
            break;
    }
}

KletGUI::Deletion KletGUI::setKletActive (bool active)
{
    constexpr const char* tag = "KletGUI::setKletActive";
    const auto id = juce::String (klet->getKlet().id);

    // The vessels are counted where no other workstation can add one before
    // the cellar is deleted.
    TableLocks tables;
    // The cellar row is written, so klet needs a write lock; for posoda a read lock is enough to
    // keep others from adding vessels during the count.
    tables.addWriteLock ("klet");
    tables.addReadLock ("posoda");
    LockedSection section (*this, tables);
    bool ok = section.isLocked();
    const int vessels = ok ? sqlQueryOneInt ("SELECT COUNT(*) FROM posoda WHERE active=1 AND klet=" + id) : 0;
    // A failed count could look like 0 vessels and so like an empty cellar. This test keeps it
    // from leading to an update.
    ok = ok && isOk();
    // The condition covers both directions: neither deleting nor reactivating touches a cellar
    // that has active vessels.
    const bool empty = ok && vessels == 0;
    if (empty && !active)
        ok = sqlQueryNA ("UPDATE klet SET active=0 WHERE id=" + id, true);
    else if (empty)
        ok = sqlQueryNA ("UPDATE klet SET active=1 WHERE id=" + id, true);
    // Also reached when vessels were found; the section then ends normally without a write, and
    // the result is notEmpty, not failed.
    ok = ok && section.commit();

    if (!ok)
    {
        MostrelLog::write (tag, "ERROR: klet " + id + " was not changed");
        return Deletion::failed;
    }
    return empty ? Deletion::done : Deletion::notEmpty;
}

//==============================================================================
::klet KletGUI::getKlet() const
{
    return klet != nullptr ? klet->getKlet() : ::klet();
}

juce::String KletGUI::getKletIme() const
{
    return klet != nullptr ? klet->getKletIme() : juce::String();
}

::posoda KletGUI::getSelectedPosoda() const
{
    return klet != nullptr ? klet->getSelectedPosoda() : ::posoda();
}

//==============================================================================
void KletGUI::paint (juce::Graphics&)
{
    // Nothing is drawn here; painting merely serves as the moment to restore the scroll position
    // of a new plan.
    if (!restoreViewPending)
        return;

    // Cleared before scrolling, so that later repaints do not pull the user back to the stored
    // position.
    restoreViewPending = false;
    auto& settings = SettingsStore::current();
    viewport.setViewPosition (settings.getIntValue (viewXKey (kletId), 0), settings.getIntValue (viewYKey (kletId), 0));
}

void KletGUI::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
    {
        // Leaves room for a label row and 10 pixels: with a row height of 24, a parent of 800 by
        // 600 gives 800 by 566.
        setSize (parent->getWidth(), parent->getHeight() - getLabelRowHeight() - 10);
    }
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        setSize (display->userArea.getWidth(), display->userArea.getHeight());
    }
}

void KletGUI::resized()
{
    // The lower bound of 0 keeps the size from going negative while the component is smaller than
    // its margins.
    viewport.setBounds (0, topOffset, juce::jmax (0, getWidth() - sideMargin), juce::jmax (0, getHeight() - topOffset));
}

void KletGUI::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &zoomSlider && klet != nullptr)
        klet->setZoom ((float) zoomSlider.getValue());
}

void KletGUI::buttonClicked (juce::Button* button)
{
    constexpr const char* tag = "KletGUI::buttonClicked";
    if (auto* open = dynamic_cast<juce::Component*> (childWindow.get()))
    {
        open->toFront (true);
        return;
    }

    // Does nothing in this class; KletEditor overrides it to write moved vessels before the button
    // takes effect.
    savePositions();

    if (button == editButton.get())
    {
        MostrelLog::write (tag, "editButton clicked");
        editKlet();
    }
    else if (button == addkButton.get())
    {
        MostrelLog::write (tag, "addkButton clicked");
        addKlet();
    }
    else if (button == delkButton.get())
    {
        MostrelLog::write (tag, "delkButton clicked");
        deleteKlet (false);
    }
    else if ((button == upButton.get() || button == downButton.get()) && klet != nullptr && klet->selected != nullptr)
    {
        // The new stacking order becomes pozz at the next position write.
        klet->selected->moved = true;
        // The positions were already written above, before this change, so the new order waits for
        // the next write. Raising a vessel does not take the keyboard focus.
        if (button == upButton.get())
            klet->selected->toFront (false);
        else
            klet->selected->toBack();
    }
}

void KletGUI::prepareToClose()
{
    auto& settings = SettingsStore::current();
    settings.setValue (idKey, kletId);

    const double zoom = zoomSlider.getValue();
    // The slider's lowest value is not kept: 1.0 is stored as 10.0, the same default initKlet()
    // uses, while 1.5 stays 1.5.
    settings.setValue (zoomKey (kletId), zoom > 1.0 ? zoom : 10.0);

    const auto view = viewport.getViewPosition();
    settings.setValue (viewXKey (kletId), view.x);
    settings.setValue (viewYKey (kletId), view.y);
    MostrelLog::write ("KletGUI::prepareToClose",
                       "component saving offset " + juce::String (view.x) + "," + juce::String (view.y));
}
