/*
 * Shows one warehouse's plan with a chooser and buttons, and opens child windows for editing
 * warehouses, lots and delivery notes. buttonAction() handles the window's commands and allows one
 * child at a time, kept in childWindow with its sort in childKind. When the child reports,
 * changeListenerCallback() uses childKind to decide what to take over and whether to refill the
 * plan. Moved positions exist only in the plan until savePositions() writes them, so that runs
 * before the plan is switched or a command carried out.
 */
#include "SkladisceEditor.h"

#include "ui/windows/WindowCommand.h"
#include "PrenosnicaFactory.h"
#include "SkladisceAdd.h"
#include "SkladisceAddArtikel.h"
#include "SkladisceEdit.h"
#include "SkladisceEditArtikel.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "records/preveriBlagajnoInProstor.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    // The document kind of a delivery note.
    constexpr int deliveryNoteKind = 6;
} // namespace

SkladisceEditor::SkladisceEditor()
{
    const int rowHeight = getLabelRowHeight();
    chooser.setEditableText (false);
    chooser.setBounds (0, 0, 150, rowHeight);
    chooser.addListener (this);
    chooser.setTextWhenNothingSelected (TRANS ("Izberi skladisce"));
    chooser.setTextWhenNoChoicesAvailable (TRANS ("Ni nobene skladisca!"));
    addAndMakeVisible (chooser);

    setArraySkladisca();

    editButton = std::make_unique<juce::TextButton> (TRANS ("Uredi skladisce"));
    addsButton = std::make_unique<juce::TextButton> (TRANS ("Dodaj skladisce"));
    arrangeButton = std::make_unique<juce::TextButton> (TRANS ("Razporedi artikle"));
    prenosniceButton = std::make_unique<juce::TextButton> (TRANS ("Pregled prenosnic"));

    // Lays the buttons out from left to right, each 2 pixels after the one before, once its width
    // fits its translated text.
    int x = chooser.getWidth() + 8;
    for (auto* button : {editButton.get(), addsButton.get(), arrangeButton.get(), prenosniceButton.get()})
    {
        button->changeWidthToFitText (rowHeight);
        button->setTopLeftPosition (x, 0);
        x = button->getRight() + 2;
        button->addListener (this);
        addAndMakeVisible (button);
    }

    // Comes after the buttons are made; without a plan the controls start disabled.
    setControlsEnabled (plan != nullptr);
}

SkladisceEditor::~SkladisceEditor()
{
    chooser.removeListener (this);
}

std::unique_ptr<SkladisceEditor> SkladisceEditor::launch()
{
    return std::make_unique<SkladisceEditor>();
}

//==============================================================================
void SkladisceEditor::comboBoxChanged (juce::ComboBox* box)
{
    // Must run before another warehouse is shown, while plan is still the one whose lots were
    // moved.
    savePositions();
    if (box == &chooser)
        showChosenSkladisce (true);
}

// Does nothing without a plan. A failed write is only shown to the user, and the caller carries
// on.
void SkladisceEditor::savePositions()
{
    if (plan == nullptr)
        return;
    if (const auto written = plan->updateNewPositionsToDB(); written.failed())
        showMessage (2, TRANS ("Napaka"), written.getErrorMessage(), this);
}

void SkladisceEditor::editSkladisce()
{
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Save"), WindowCommand::ok, true, false);
    auto form = std::make_unique<SkladisceEdit>();
    form->setSkladisce (getSkladisce());
    childWindow = MostrelWindow::launchNormal (TRANS ("Uredi skladisce"), std::move (form), this, this);
    // changeListenerCallback() reads this number when the form reports, so it must match the
    // window just opened.
    childKind = 2;
}

void SkladisceEditor::addSkladisce()
{
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Save"), WindowCommand::ok, true, false);
    childWindow = SkladisceAdd::launch (TRANS ("Dodaj skladisce"), this, this);
    childKind = 1;
}

void SkladisceEditor::arrange()
{
    // After a failure the message decides: if showMessage() returns false the plan stays as it is,
    // otherwise it is refilled like after a success.
    if (plan != nullptr)
        if (const auto written = plan->arrangeAll(); written.failed())
            if (!showMessage (2, TRANS ("Napaka"), written.getErrorMessage(), this))
                return;
    refill();
}

//==============================================================================
bool SkladisceEditor::buttonAction (int command)
{
    constexpr const char* tag = "SkladisceEditor::buttonAction";

    // While a child is open, each command, close included, only brings that child to the front and
    // keeps this window open.
    if (auto* open = dynamic_cast<juce::Component*> (childWindow.get()))
    {
        closeWindow = false;
        open->toFront (true);
        return true;
    }

    if (command == WindowCommand::close)
    {
        // Closing works without a plan too, as savePositions() then does nothing; the commands
        // further down need one.
        savePositions();
        closeWindow = true;
        notifyMWindowListener();
        return true;
    }

    closeWindow = false;
    if (plan == nullptr)
    {
        setErrorMessage (TRANS ("Ni nobene skladisca!"));
        return false;
    }

    // Written before the command runs, because several commands end in a refill that would
    // otherwise lose the moves.
    savePositions();
    switch (command)
    {
        case WindowCommand::edit:
        {
            // Editing needs a selected lot, whose data is handed to the form.
            if (plan->selected == nullptr)
            {
                setErrorMessage (TRANS ("Artikel ni izbran"));
                return false;
            }
            clearButtons();
            addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
            addButton (TRANS ("Save"), WindowCommand::ok, true, false);
            auto form = std::make_unique<SkladisceEditArtikel> (plan->getSelectedHramba());
            childWindow = MostrelWindow::launchNormal (TRANS ("Uredi artikel"), std::move (form), this, this);
            childKind = 4;
            return true;
        }
        case WindowCommand::save:
            // The positions are written; an opener that chains its windows
            // (the warehouse picker) goes back to its plan.
            notifyMWindowListener();
            return true;
        case WindowCommand::remove:
            return deleteSelected();
        case WindowCommand::insert:
        {
            clearButtons();
            addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
            addButton (TRANS ("Save"), WindowCommand::ok, true, false);
            // Neither edit nor received: the form creates a lot with its count, price and VAT
            // rate, in the warehouse shown now.
            auto form = std::make_unique<SkladisceAddArtikel> (false, false);
            form->setSkladisce (getSkladisce());
            childWindow = MostrelWindow::launchNormal (TRANS ("Dodaj artikel"), std::move (form), this, this);
            childKind = 5;
            return true;
        }
        case WindowCommand::select:
            // Only reports. closeWindow stays false, so it is the listener that reads the choice
            // and decides about the window.
            notifyMWindowListener();
            return true;
        case WindowCommand::refresh:
            refill();
            return true;
        case WindowCommand::transferNote:
            // Modes 0 and 1 give different notes; the child kinds 7 and 8 are treated alike when
            // the note reports back.
            return openDeliveryNote (0, 7);
        case WindowCommand::transferToWarehouse:
            return openDeliveryNote (1, 8);
        default:
            MostrelLog::writeFormatted (tag, "Action %d not supported yet", command);
            return false;
    }
}

// Deactivates the selected lot if it is empty. Called from buttonAction() only after the plan is
// known to exist.
bool SkladisceEditor::deleteSelected()
{
    closeWindow = false;
    auto* item = plan->selected;
    if (item == nullptr)
    {
        setErrorMessage (TRANS ("Artikel ni izbran"));
        return false;
    }

    const auto lot = item->getHramba();
    // A lot with stock is refused before the question is asked. True means the command was dealt
    // with, not that something was deleted.
    if (lot.stevilo > 0)
    {
        showMessage (3, TRANS ("Delete"), TRANS ("artikel se polna ne brisem"), this);
        return true;
    }

    const auto question = TRANS ("Zelis izbrisati artikel") + " " + lot.artikel.ime + " "
                          + TRANS ("izbrisati v skladiscu") + " " + plan->getSkladisce().ime + "?";
    if (!askOkCancel (TRANS ("Delete"), question, this))
        return true;

    const auto deleted = item->setActive (this);
    if (deleted.wasOk())
    {
        refill();
        return true;
    }

    // The count checked above came from the loaded plan, so setActive() can still meet stock. That
    // case gets its own message and a refill; other failures go through showResult().
    if (item->heldStock())
    {
        // Filled elsewhere since the plan was loaded: show what it holds now.
        showMessage (3, TRANS ("Delete"), deleted.getErrorMessage(), this);
        refill();
        return true;
    }

    return showResult (deleted);
}

// Opens a delivery note as a child window, once the cash register and premises from the settings
// pass the check.
bool SkladisceEditor::openDeliveryNote (int mode, int kind)
{
    const auto& settings = SettingsStore::current();
    const int premises = settings.getIntValue (WarehouseSettingKeys::oznakappId, 0);
    const int cashRegister = settings.getIntValue (WarehouseSettingKeys::blagajnaid, 0);
    if (!preveriBlagajnoInProstor (cashRegister, premises, this, this))
    {
        MostrelLog::write ("SkladisceEditor::buttonAction", "WARNING: ni dolocenega poslovnega prostora ali blagajne");
        return true;
    }

    auto note = PrenosnicaFactory::createNote (0, deliveryNoteKind, mode);
    // No note was created, so the delivery notes view is scheduled instead and no child is
    // recorded here.
    if (note == nullptr)
    {
        showDeliveryNotesLater();
        return true;
    }

    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    addButton (TRANS ("ZakljuciRacun"), WindowCommand::ok, true, false);
    childWindow = MostrelWindow::launchNormal (TRANS ("PrenosButton"), std::move (note), this, this);
    childKind = kind;
    return true;
}

//==============================================================================
bool SkladisceEditor::handleDeliveryNoteReport (MWindow& child)
{
    switch (childKind)
    {
        case 7:
        case 8:
            // Cleared before closeMW(), so a change message arriving during the close finds no
            // child and is ignored.
            childWindow = nullptr;
            if (child.getExitValue() == WindowCommand::ok)
                child.closeMW();
            // A note can move stock, so the plan is read again, even when the note was only
            // closed.
            refill();
            return true;
        case 9:
            childWindow = nullptr;
            return true;
        default:
            return false;
    }
}

void SkladisceEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the current child is listened to; a late message from an earlier window is dropped.
    auto* child = childWindow.get();
    if (source == nullptr || child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    if (handleDeliveryNoteReport (*child))
        return;

    const int exitValue = child->getExitValue();
    switch (childKind)
    {
        case 1:
            // The new warehouse is taken from the form before childWindow is cleared and before
            // the refill, which can then show it. Cancel, or an id below 1, keeps the current
            // warehouse.
            if (exitValue != WindowCommand::close)
                if (auto* form = dynamic_cast<SkladisceAdd*> (child->getWindowAction()))
                    if (const auto added = form->getSkladisce(); added.id > 0)
                        skladisce = added;
            childWindow = nullptr;
            refill();
            break;
        case 2:
        case 4:
            // Edits of a warehouse or lot refill the plan even after Cancel, which also picks up
            // changes made elsewhere.
            childWindow = nullptr;
            refill();
            break;
        case 5:
            childWindow = nullptr;
            // A cancelled new lot changed nothing, so the plan is left as it is.
            if (exitValue != WindowCommand::close)
                refill();
            break;
        default:
            break;
    }
}
