/*
 * Shows the plan of one warehouse in a scrolling, zoomable view and keeps its zoom and scroll
 * position between showings. setArraySkladisca fills the chooser, whose asynchronous selection is
 * meant to end in showChosenSkladisce. That replaces the plan through initSkladisce, which first
 * stores the settings of the old plan under its own id, and then makes the items of the new one.
 * The saved scroll position is applied later, by the first paint after the change.
 */
#include "SkladisceGUI.h"
#include "ui/windows/WindowCommand.h"
#include "PrenosnicaFactory.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    const SettingKey& idKey = WarehouseSettingKeys::skladisceGUIId;

    // Each warehouse id has a key of its own, so plans do not share a zoom: id 3 gives the name
    // "zoom.3".
    SettingKey zoomKey (int id)
    {
        return SettingKey::composed ("SkladisceGUI", "zoom." + juce::String (id));
    }

    SettingKey viewXKey (int id)
    {
        return SettingKey::composed ("SkladisceGUI", "viewport.x." + juce::String (id));
    }

    SettingKey viewYKey (int id)
    {
        return SettingKey::composed ("SkladisceGUI", "viewport.y." + juce::String (id));
    }

    constexpr const char* activeWarehousesQuery = "SELECT * FROM skladisce WHERE active = 1;";
} // namespace

//==============================================================================
SkladisceGUI::MViewport::MViewport (SkladisceGUI& screen) : owner (screen) {}

bool SkladisceGUI::MViewport::keyPressed (const juce::KeyPress& key)
{
    MostrelLog::write ("SkladisceGUI::MViewport::keyPressed",
                       "INFO key pressed:" + juce::String::charToString (key.getTextCharacter()));
    // A key the screen used may have moved the focus to a lot outside the view, so the view
    // follows it. The base class is then left out, because it would scroll for the same arrow key
    // as well.
    if (owner.keyPressed (key))
    {
        scrollToFocused();
        return true;
    }
    return juce::Viewport::keyPressed (key);
}

void SkladisceGUI::MViewport::scrollToFocused()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* viewed = getViewedComponent();
    if (focused == nullptr || viewed == nullptr || !viewed->isParentOf (focused))
        return;

    // Both rectangles must be in the coordinates of the viewed component before they can be
    // compared, and getViewArea already is.
    const auto item = viewed->getLocalArea (focused, focused->getLocalBounds());
    const auto view = getViewArea();
    if (view.contains (item))
        return;

    // Moves the view by the least amount, each axis by itself. With a view from x 100 to 400 and
    // an item from 380 to 440, the right edge overshoots, so x becomes 440 - 300 = 140. An item
    // larger than the view is aligned at its left or top edge, so that its beginning shows.
    auto position = view.getPosition();
    if (item.getX() < view.getX() || item.getWidth() > view.getWidth())
        position.x = item.getX();
    else if (item.getRight() > view.getRight())
        position.x = item.getRight() - view.getWidth();
    if (item.getY() < view.getY() || item.getHeight() > view.getHeight())
        position.y = item.getY();
    else if (item.getBottom() > view.getBottom())
        position.y = item.getBottom() - view.getHeight();
    setViewPosition (position);
}

//==============================================================================
SkladisceGUI::SkladisceGUI() : planTop (getLabelRowHeight() + 2), viewport (*this)
{
    // Only the id is restored here; setArraySkladisca checks it against the active warehouses and
    // falls back to the first of them.
    skladisce.id = SettingsStore::current().getIntValue (idKey, 0);

    viewport.setTopLeftPosition (zoomStripWidth, planTop);
    addAndMakeVisible (viewport);

    zoomSlider.setSliderStyle (juce::Slider::LinearVertical);
    zoomSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    zoomSlider.setPopupDisplayEnabled (true, false, this);
    zoomSlider.setRange (1.0, 30.0, 0.01);
    zoomSlider.addListener (this);
    // In a strip of its own left of the plan: lots are laid out from the
    // plan's top-left corner, where a slider over the plan would hide one.
    zoomSlider.setBounds (5, planTop + 5, zoomStripWidth - 10, 100);
    addAndMakeVisible (zoomSlider);

    // No command button exists yet at this point, so this disables the slider alone.
    setControlsEnabled (false);
    setWantsKeyboardFocus (true);
}

SkladisceGUI::~SkladisceGUI()
{
    closeSkladisce (false);
    editButton = nullptr;
    addsButton = nullptr;
    arrangeButton = nullptr;
    prenosniceButton = nullptr;
}

//==============================================================================
void SkladisceGUI::setArraySkladisca()
{
    sqlQueryDirect (activeWarehousesQuery);
    if (getNumRows() == 0)
    {
        MostrelLog::write ("SkladisceGUI::setArraySkladisca", "ERROR: ni skladisc");
        return;
    }

    skladisceNames.clear();
    skladisceIds.clear();
    for (auto* row : getRows())
    {
        skladisceIds.add (row->getIntAttribute ("id", 0));
        skladisceNames.add (row->getStringAttribute ("ime"));
    }

    chooser.clear (juce::dontSendNotification);
    // A ComboBox reserves item id 0 for "nothing selected", so item ids are warehouse ids plus
    // one: warehouse 7 is item 8. showChosenSkladisce subtracts the one again.
    for (int i = 0; i < skladisceNames.size(); ++i)
        chooser.addItem (skladisceNames[i], skladisceIds[i] + 1);

    // The selection notifies even when it does not change: a refill rebuilds
    // the plan of the same warehouse, after the current event.
    if (skladisceIds.contains (skladisce.id))
        chooser.setSelectedId (skladisce.id + 1, juce::sendNotificationAsync);
    else
        chooser.setSelectedItemIndex (0, juce::sendNotificationAsync);
}

void SkladisceGUI::initSkladisce (const ::skladisce& warehouse, juce::Component* listener)
{
    // Must come before the record is replaced: prepareToClose builds its keys from skladisce.id,
    // and would otherwise store the old plan's zoom and scroll position under the new warehouse.
    closeSkladisce (true);

    skladisce = warehouse;
    auto& settings = SettingsStore::current();
    settings.setValue (idKey, skladisce.id);
    MostrelLog::writeFormatted ("SkladisceGUI::initSkladisce", "delam s skladiscem %d", skladisce.id);

    // The slider is set silently because the new plan gets the same zoom in its constructor; a
    // notification would apply it a second time.
    const double zoom = settings.getDoubleValue (zoomKey (skladisce.id), 10.0);
    zoomSlider.setValue (zoom, juce::dontSendNotification);

    plan = std::make_unique<Skladisce> (skladisce, this, (float) zoom);
    // From here the screen holds the plan's record instead of the caller's, in which
    // showChosenSkladisce sets only the id and the name.
    skladisce = plan->getSkladisce();
    plan->setBounds (0, 0, 600, 450);
    if (auto* changeListener = dynamic_cast<juce::ChangeListener*> (listener))
        plan->addChangeListener (changeListener);
    plan->setVisible (true);
    // False leaves the ownership with the unique_ptr; a viewport that also deleted the plan would
    // free it twice.
    viewport.setViewedComponent (plan.get(), false);

    restoreView = true;
    setControlsEnabled (true);
}

void SkladisceGUI::closeSkladisce (bool storeSettings)
{
    if (plan == nullptr)
        return;

    // Stored while the plan is still in the viewport, since the scroll position is lost once the
    // viewed component is taken out.
    if (storeSettings)
        prepareToClose();
    viewport.setViewedComponent (nullptr, false);
    plan = nullptr;
    setControlsEnabled (false);
}

void SkladisceGUI::showChosenSkladisce (bool editable)
{
    // The id is 0 when nothing is chosen or when the chooser's text differs from the chosen
    // item's; the shown plan then stays.
    const int chosen = chooser.getSelectedId();
    if (chosen < 1)
        return;

    ::skladisce warehouse;
    warehouse.id = chosen - 1;
    warehouse.ime = chooser.getText();
    initSkladisce (warehouse, this);
    plan->editable = editable;
    plan->createItems();
    viewport.scrollToFocused();
    // initSkladisce stored the id it was given; this stores the id of the record taken back from
    // the plan.
    SettingsStore::current().setValue (idKey, skladisce.id);
}

void SkladisceGUI::setControlsEnabled (bool enabled)
{
    // The buttons are null in the viewer. Of the four, only the edit button depends on a shown
    // warehouse here; the others keep their state.
    if (editButton != nullptr)
        editButton->setEnabled (enabled);
    zoomSlider.setEnabled (enabled);
}

//==============================================================================
void SkladisceGUI::arrange() {}

void SkladisceGUI::savePositions() {}

void SkladisceGUI::showPrenosnice()
{
    // The buttons declared here are those of the child window, not of this screen, so the ones
    // declared for an earlier child are cleared first.
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    addButton (TRANS ("Edit"), WindowCommand::edit, true, false);

    auto browser = PrenosnicaFactory::createBrowser();
    if (browser == nullptr)
    {
        showDeliveryNotesLater();
        return;
    }

    childWindow = MostrelWindow::launchNormal (TRANS ("Pregled Prenosnic"), std::move (browser), this, this);
    // The kind lets a change callback tell which operation the reporting window belongs to, as the
    // switch in SkladiscePrejeti does.
    childKind = 9;
}

void SkladisceGUI::showDeliveryNotesLater()
{
    MostrelLog::write ("SkladisceGUI::showDeliveryNotesLater", "WARNING: no delivery-note screens installed");
    showMessage (3, TRANS ("PrenosButton"), TRANS ("prenosnice_niso_na_voljo"), this);
}

//==============================================================================
void SkladisceGUI::paint (juce::Graphics&)
{
    if (!restoreView)
        return;

    // Cleared at once, so the position is restored a single time per new plan and later repaints
    // do not undo the user's scrolling.
    restoreView = false;
    const auto& settings = SettingsStore::current();
    viewport.setViewPosition (settings.getIntValue (viewXKey (skladisce.id), 0),
                              settings.getIntValue (viewYKey (skladisce.id), 0));
}

// Returns whether the plan used the key. False lets MViewport::keyPressed go on to the ordinary
// scrolling, which is also what happens while there is no plan.
bool SkladisceGUI::keyPressed (const juce::KeyPress& key)
{
    if (plan == nullptr)
        return false;

    MostrelLog::write ("SkladisceGUI::keyPressed",
                       "INFO key pressed:" + juce::String::charToString (key.getTextCharacter()));
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::tabKey || code == juce::KeyPress::rightKey)
        return plan->selectToRight();
    if (code == juce::KeyPress::leftKey)
        return plan->selectToLeft();
    if (code == juce::KeyPress::upKey)
        return plan->selectToUp();
    if (code == juce::KeyPress::downKey)
        return plan->selectToDown();
    if (code == juce::KeyPress::returnKey)
        return plan->returnPressed();
    return false;
}

void SkladisceGUI::focusGained (FocusChangeType)
{
    MostrelLog::write ("SkladisceGUI::focusGained", "gain focus");
}

// Leaves room for one label row and 10 pixels more: with a row of 24, a parent 600 high gives a
// height of 566. Without a parent the user area of the primary display takes its place.
void SkladisceGUI::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setSize (parent->getWidth(), parent->getHeight() - getLabelRowHeight() - 10);
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setSize (display->userArea.getWidth(), display->userArea.getHeight() - getLabelRowHeight() - 10);
}

void SkladisceGUI::resized()
{
    // The limits at 0 matter while the component is still small: a width of 20 would give 20 - 2 -
    // 30 = -12.
    viewport.setBounds (zoomStripWidth, planTop, juce::jmax (0, getWidth() - planMargin - zoomStripWidth),
                        juce::jmax (0, getHeight() - planTop));
}

void SkladisceGUI::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &zoomSlider && plan != nullptr)
        plan->setZoom ((float) zoomSlider.getValue());
}

void SkladisceGUI::buttonClicked (juce::Button* button)
{
    if (auto* open = dynamic_cast<juce::Component*> (childWindow.get()))
    {
        open->toFront (true);
        return;
    }

    // Runs before whichever command follows, because a command that leads to a new plan deletes
    // the old one together with moves not yet written.
    savePositions();
    if (button == editButton.get())
        editSkladisce();
    else if (button == addsButton.get())
        addSkladisce();
    else if (button == arrangeButton.get())
        arrange();
    else if (button == prenosniceButton.get())
        showPrenosnice();
}

void SkladisceGUI::prepareToClose()
{
    auto& settings = SettingsStore::current();
    settings.setValue (idKey, skladisce.id);

    const double zoom = zoomSlider.getValue();
    // A slider at its lowest position, 1.0, is stored as the default 10, so the plan reopens at
    // 10; 4.5 is stored as 4.5.
    settings.setValue (zoomKey (skladisce.id), zoom > 1.0 ? zoom : 10.0);

    const auto view = viewport.getViewPosition();
    settings.setValue (viewXKey (skladisce.id), view.x);
    settings.setValue (viewYKey (skladisce.id), view.y);
    MostrelLog::write ("SkladisceGUI::prepareToClose",
                       "component saving offset " + juce::String (view.x) + "," + juce::String (view.y));
}
