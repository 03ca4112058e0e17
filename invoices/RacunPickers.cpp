/*
 * Opens the windows in which articles and wines are picked for a document, and puts what was
 * picked into its lines. Each window is kept in the slot of the toolbox command that opened it,
 * and that slot is how the change callback finds the window and the command again. From there the
 * exit value decides whether the slot is emptied, the picker is swapped for another, or the pick
 * is taken over. After an insertion the VAT is worked out again through urediDDV.
 */
#include "Racun.h"

#include "PregledBazePostavka.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/OdprtoEditArtikel.h"
#include "warehouse/Skladisce.h"
#include "warehouse/SkladiscePrejeti.h"
#include "warehouse/SkladisceViewer.h"

namespace
{
    constexpr int exitClose = 0, exitOk = 1, exitCancel = 2, exitEdit = 3, exitSelect = 7;
    constexpr int commandCancel = 0, commandOk = 1, commandCancelAsk = 2, commandEdit = 3, commandDelete = 5,
                  commandInsert = 6, commandSelect = 7;

    // Type 12 does not count here, although it shares its number series with type 10.
    bool isReceivedType (int tip)
    {
        return tip == 2 || tip == 10;
    }
} // namespace

MWindow* Racun::launchSkladiscePrejeti (const juce::String& title, Racun* parent, juce::ChangeListener* listener)
{
    return MostrelWindow::launchNormal (title, std::make_unique<SkladiscePrejeti>(), parent, listener);
}

//==============================================================================
void Racun::openArticlePicker (int slot)
{
    // The button list belongs to this component and is reused for each picker, so it is emptied
    // before the next window's buttons are added.
    clearButtons();
    addButton (TRANS ("Close"), commandCancel);
    // Offered only for received documents; its exit makes changeListenerCallback swap the plan for
    // the list of received goods.
    if (isReceivedType (head.tip))
        addButton (TRANS ("Edit"), commandEdit);
    addButton (TRANS ("Select"), commandSelect);
    setCommandWindow (
        slot, MostrelWindow::launchNormal (TRANS ("DodajArtikel"), std::make_unique<SkladisceViewer>(), this, this));
}

void Racun::openWinePicker (int slot)
{
    // A claim or liability is kept out of the vessel form below even when its type is a received
    // one.
    const bool claim = jeTerjatevObveznost (head);
    clearButtons();
    addButton (TRANS ("Close"), commandCancelAsk);

    // Received wine comes into a vessel: the form then edits the wines of the line.
    if (isReceivedType (head.tip) && !claim)
    {
        addButton (TRANS ("DeleteVino"), commandDelete);
        addButton (TRANS ("EditVino"), commandEdit);
        addButton (TRANS ("InsertVino"), commandInsert);
        addButton (TRANS ("ZakljuciOdprto"), commandOk);
        setCommandWindow (slot,
                          MostrelWindow::launchNormal (TRANS ("DodajVinoNovo"),
                                                       std::make_unique<OdprtoEditArtikel> (true, false), this, this));
        return;
    }

    // Reached by issued types and by claims; the form is told which of the two it serves.
    addButton (TRANS ("ZakljuciOdprto"), commandOk);
    setCommandWindow (slot, MostrelWindow::launchNormal (
                                TRANS ("DodajVino"), std::make_unique<OdprtoEditArtikel> (false, claim), this, this));
}

//==============================================================================
void Racun::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    static constexpr const char* tag = "Racun::changeListenerCallback";
    // A source that is in no slot gives a negative index, which must not reach the arrays below.
    const int slot = findCommandWindow (source);
    if (slot < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: mwindows index -1");
        return;
    }

    auto& picker = *commandWindows.getReference (slot).get();
    const int exitValue = picker.getExitValue();
    // The slot indexes both the windows and the commands, so a window has to be stored under the
    // index of its own command.
    const int command = toolboxCommands[slot];
    MostrelLog::writeFormatted (tag, "idx:%d ukaz:%d izhod:%d", slot, command, exitValue);

    if (exitValue == exitClose || exitValue == exitCancel)
    {
        setCommandWindow (slot, nullptr);
        return;
    }

    // For a window opened without a button, the listener of this document is told only if the
    // document's own window ended with OK.
    if (command == commandWithoutButton)
    {
        setCommandWindow (slot, nullptr);
        if (window != nullptr && window->getExitValue() == exitOk)
            notifyMWindowListener();
        return;
    }

    // Both commands share this branch because the received goods list replaces the plan in the
    // same slot: the command stays the same and its Select comes back here. Exits other than edit
    // and select leave the picker open.
    if (command == commandDodajArtikel || command == commandDodajDrugo)
    {
        if (exitValue == exitEdit)
        {
            // `picker` is still used after the slot is emptied, so emptying a slot must not
            // destroy its window.
            setCommandWindow (slot, nullptr);
            picker.closeMW();
            clearButtons();
            addButton (TRANS ("Close"), commandCancel);
            addButton (TRANS ("Insert"), commandInsert);
            addButton (TRANS ("Select"), commandSelect);
            setCommandWindow (slot, launchSkladiscePrejeti (TRANS ("DodajDrugo"), this, this));
        }
        else if (exitValue == exitSelect)
        {
            MostrelLog::write (tag, "artikel select action");
            takePickedLot (slot, picker);
        }
        return;
    }

    // Other exits of the wine form are ignored here and leave its slot occupied.
    if (command == commandDodajVino && exitValue == exitOk)
    {
        MostrelLog::write (tag, "vino select action");
        takePickedWine (slot, picker);
    }
}

// Serves both article windows and tells them apart by their content. Until a usable lot is found,
// each early return leaves the window and its slot as they are, so the user can go on picking.
void Racun::takePickedLot (int slot, MWindow& picker)
{
    if (tableitems == nullptr)
        return;

    Hramba lot;
    if (auto* viewer = dynamic_cast<SkladisceViewer*> (picker.getWindowAction()))
    {
        auto* plan = viewer->getPlan();
        if (plan == nullptr || plan->empty || plan->selected == nullptr)
            return; // nothing picked yet: the plan stays open
        lot = plan->getSelectedHramba();
    }
    else if (auto* received = dynamic_cast<SkladiscePrejeti*> (picker.getWindowAction()))
    {
        lot = received->getHramba();
    }
    // An article id below 1 means no article was picked.
    if (lot.artikel.id < 1)
        return;

    // The lot is handed over first, because insertArtikel is given only the head. The VAT follows
    // once the line exists.
    tableitems->setIDN (lot, 1);
    tableitems->insertArtikel (head);
    urediDDV();
    lastEditor = tableitems->getLastEditor();

    setCommandWindow (slot, nullptr);
    picker.closeMW();
}

// Unlike takePickedLot, this empties the slot whether or not a wine could be inserted, and it does
// not close the window itself.
void Racun::takePickedWine (int slot, MWindow& picker)
{
    if (auto* form = dynamic_cast<OdprtoEditArtikel*> (picker.getWindowAction());
        form != nullptr && tableitems != nullptr)
    {
        // Vessel and lot must both be set before insertVino, which receives only the head and the
        // quantity.
        tableitems->setPosodaIDN (form->getPosoda(), 1);
        tableitems->setIDN (form->getHramba(), 1);
        tableitems->insertVino (head, form->getKolicina());
        urediDDV();
    }
    setCommandWindow (slot, nullptr);
}
