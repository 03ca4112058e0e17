/*
 * Builds the delivery note's editor and keeps its lines, warehouses and partners consistent. Lines
 * arrive from a warehouse plan opened by the toolbox: its report goes through
 * changeListenerCallback and addPickedLot to takeLot, which adds the lot only if preveriSkladisce
 * accepts its warehouse. The receiving warehouse arrives through skladisceValue, whose changes
 * valueChanged checks against the issuing side before it records them. Both paths work on the same
 * two warehouses and two partners, where an id of 0 means not yet known. Toolbox buttons, commands
 * and child-window slots are matched by index.
 */
#include "Prenosnica.h"

#include "invoices/documents/DocumentSettingKeys.h"
#include "ui/windows/WindowCommand.h"

#include "DocumentFormRows.h"

#include "records/CompanyRecord.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "invoices/IzjavaValButton.h"
#include "invoices/PregledBazePostavkaPrenos.h"
#include "partners/PregledBazeStranka.h"
#include "partners/StrankaValButton.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/SkladisceChoicePropertyComponent.h"
#include "warehouse/SkladisceViewer.h"

namespace
{
    /** Partner kinds of the issuer (own side) and receiver (delivery-note partners) rows. */
    constexpr int issuerKindMask = 1, receiverKindMask = 16;
    /** Payment and delivery method of a new note. */
    constexpr int newNoteMethod = 5;
    /** Stock movement directions of the note's journal row. */
    constexpr int intoWarehouse = 1, outOfWarehouse = 2;

    struct NoteToolboxEntry
    {
        // Kept as the untranslated key: NEEDS_TRANS only marks the text, and createNoteToolbox
        // translates it when it makes the button.
        const char* caption;
        int command;
    };
    // The order here is the order of the buttons and fixes the index under which each command and
    // its window slot are found.
    const NoteToolboxEntry noteToolbox[] = {
        {NEEDS_TRANS ("DodajArtikel"), Racun::commandDodajArtikel},
        {NEEDS_TRANS ("DodajDrugo"), Racun::commandDodajDrugo},
        {NEEDS_TRANS ("DodajProsto"), Racun::commandDodajProsto},
        {NEEDS_TRANS ("DeletePostavko"), Racun::commandDeletePostavko},
        {NEEDS_TRANS ("DeletePostavkoVse"), Racun::commandDeletePostavkoVse},
        {NEEDS_TRANS ("CorrectPrenosnica"), Racun::commandCorrectInvoice},
    };

    // Finds a warehouse through the movements that share the document's glavna. Direction 1 gives
    // the receiving and 2 the issuing side. LIMIT 1 takes a single movement, so when a partner
    // transfer drew on several issuing warehouses, just one of them comes back.
    juce::String movedWarehouseQuery (int direction, int racunId)
    {
        return "SELECT hramba.skladisce FROM prenos LEFT JOIN hramba ON hramba.id=prenos.hramba LEFT JOIN racun ON "
               "racun.glavna=prenos.glavna WHERE smer="
               + juce::String (direction) + " AND racun.id=" + juce::String (racunId) + " LIMIT 1";
    }
} // namespace

// The order of the steps matters: the grid comes first because the reset and the reload pass
// warehouses on to it, the fields come before the reload that fills them, and the defaults of a
// new note come after the reload so that it cannot overwrite them.
Prenosnica::Prenosnica (int id, int openingMode, bool transferBetweenPartners)
    : Racun (openingMode), medStrankama (transferBetweenPartners)
{
    tableitems = std::make_unique<PregledBazePostavkaPrenos> (this, 0);
    tableitems->setEditMode (editing ? 1 : 0);
    addAndMakeVisible (*tableitems);
    for (auto* v : {&vsota, &vsotaDDV, &vsotaPopust, &vsotaPopustDDV})
        v->addListener (this);
    // After referTo the grid and this window share one source for each total, so a sum that the
    // grid sets reaches this window's valueChanged, which hands it to the base editor.
    tableitems->vsota.referTo (vsota);
    tableitems->vsotaDDV.referTo (vsotaDDV);
    tableitems->vsotaPopust.referTo (vsotaPopust);
    tableitems->vsotaPopustDDV.referTo (vsotaPopustDDV);

    // The fields do not exist yet at this point; the null checks in resetSkladisca and
    // showPartners allow for that.
    resetSkladisca();
    createNoteFields();
    createNoteToolbox();

    // A Value only announces a change to the listeners it has when it is set,
    // so the receiving warehouse that the reload restores must find this
    // window listening already.
    for (auto* v : {&skladisceValue, &zaporednaValue, &nacindostaveValue, &besedilo})
        v->addListener (this);
    reloadRacun (id);

    if (kupecField != nullptr)
        kupecField->setEnabled (false);
    if (prejemnikField != nullptr)
        prejemnikField->setEnabled (false);

    // A new note gets its methods in the Value and in head alike, so that what is shown and what
    // is stored start out equal.
    if (id < 1)
    {
        nacinplacilaValue = newNoteMethod;
        head.nacinplacila = newNoteMethod;
        nacindostaveValue = newNoteMethod;
        head.nacindostave = newNoteMethod;
    }
    rememberUserContent();

    setSize (800, 800);
    MostrelLog::write ("Prenosnica::Prenosnica", "exiting");
}

// A child window can outlive this editor, so the editor takes itself off the listeners of those
// still open. The slots are weak references: a window that is already gone reads as null and is
// skipped.
Prenosnica::~Prenosnica()
{
    MostrelLog::write ("Prenosnica::~Prenosnica", "in the destructor of Prenosnica");
    for (auto& slot : slots)
        if (auto* window = slot.get())
            window->removeChangeListener (this);
}

SkladisceChoicePropertyComponent* Prenosnica::getSkladisceChoice() const noexcept
{
    return skladisceChoice.getComponent();
}

// The entry without a button has an unused place in slots; its window is looked up at the same
// index in commandWindows, which may be shorter, hence the range check. Null means that no window
// is open for that command.
MWindow* Prenosnica::openWindowOf (int index) const
{
    // The editor's print action keeps its dialog in the editor's own slot of 124.
    if (toolboxCommands[index] == commandWithoutButton)
        return index < commandWindows.size() ? commandWindows[index].get() : nullptr;
    return slots[index].get();
}

// Null as long as there is no grid, so callers test the result.
PregledBazePostavkaPrenos* Prenosnica::getGrid() const
{
    return dynamic_cast<PregledBazePostavkaPrenos*> (tableitems.get());
}

void Prenosnica::createNoteFields()
{
    headPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        // The year and the number name the note: whole numbers the year's and
        // the number's checks take, or refused under the row's name before
        // Issue acts, never read for their leading digits.
        using Number = MostrelNumberPropertyComponent;
        // The year is held between 1 and 2499. The number below also starts at 1, but std::nullopt
        // leaves it without an upper bound.
        letoField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<Number> (letoValue, TRANS ("Racun_Letnik"), DocumentFormRows::textLength,
                                            Number::Kind::whole, Number::Limits{0, 1.0, 2499.0, true}));
        zaporednaField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<Number> (zaporednaValue, TRANS ("Zaporedna"), DocumentFormRows::textLength,
                                            Number::Kind::whole, Number::Limits{0, 1.0, std::nullopt, true}));
        datumField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Invoice date"), this, 1));
        skladisceChoice = MostrelPropertyPanel::addRow (
            rows, SkladisceChoicePropertyComponent::loadAndCreate (skladisceValue, TRANS ("Skladisce"),
                                                                   SkladisceChoicePropertyComponent::Offered::all));
        headPanel->addProperties (rows);
    }

    orderPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        // Until a receiving warehouse gives a partner, the row shows a prompt to choose one. The
        // issuer's row below does the same with a prompt to choose an article, since the first
        // article line decides the issuer.
        prejemnikValue = TRANS ("prenosnica_izberi_skladisce");
        juce::Array<juce::PropertyComponent*> rows;
        prejemnikField =
            MostrelPropertyPanel::addRow (rows, std::make_unique<StrankaValButton> (receiverKindMask, prejemnikValue,
                                                                                    TRANS ("Prejemnik"), this, 2, 2));
        orderPanel->addProperties (rows);
    }

    buyerPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        kupecValue = TRANS ("prenosnica_izberi_artikel");
        juce::Array<juce::PropertyComponent*> rows;
        kupecField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<StrankaValButton> (issuerKindMask, kupecValue, TRANS ("Izdajatelj"), this, 1, 1));
        buyerPanel->addProperties (rows);
    }

    notesPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        izjava =
            MostrelPropertyPanel::addRow (rows, std::make_unique<IzjavaValButton> (besedilo, TRANS ("Opombe"), this));
        notesPanel->addProperties (rows);
    }

    for (auto* panel : {notesPanel.get(), headPanel.get(), orderPanel.get(), buyerPanel.get()})
        addAndMakeVisible (*panel);
}

// Each pass appends one button, one command and one empty slot. The six buttons take indexes 0 to
// 5 and the command without a button takes 6. This holds only while the button and command arrays
// are empty on entry, because slots starts empty.
void Prenosnica::createNoteToolbox()
{
    for (const auto& entry : noteToolbox)
    {
        auto* button = toolboxButtons.add (new juce::TextButton (TRANS (entry.caption)));
        button->addListener (this);
        button->setWantsKeyboardFocus (true);
        toolboxCommands.add (entry.command);
        slots.add ({});
    }
    // Added after the loop, so that no button shares its index.
    toolboxCommands.add (commandWithoutButton);
    slots.add ({});

    toolboxViewport.setScrollBarsShown (true, false);
    addAndMakeVisible (toolboxViewport);
    // The true hands the new toolbox component to the viewport, which deletes it.
    toolboxViewport.setViewedComponent (new toolbox (toolboxButtons), true);
}

//==============================================================================
stranka Prenosnica::ownerOf (int partnerId) const
{
    const int id = partnerId < 2 ? CompanyRecord::getPodjetje().id : partnerId;
    SQLtoXml own;
    return PregledBazeStranka::getStrankaDetails (&own, id);
}

void Prenosnica::showPartners()
{
    if (kupecField != nullptr)
        kupecField->setStranka (kupec);
    if (prejemnikField != nullptr)
        prejemnikField->setStranka (prejemnik);
}

// The recorded receiving id is cleared before skladisceValue is set to 0. The change that follows
// then finds both equal in valueChanged and ends there. The transfer mode is left as it is.
void Prenosnica::resetSkladisca()
{
    constexpr const char* tag = "Prenosnica::resetSkladisca";
    MostrelLog::write (tag, "resetiramo skladisca");
    skladiscePrejemnika.id = 0;
    skladisceIzdajatelja.id = 0;
    kupec.id = 0;
    prejemnik.id = 0;
    head.kupecracun = 0;
    head.kupecdostava = 0;
    showPartners();
    if (auto* grid = getGrid())
        grid->setSkladisceprejemnika (0);
    skladisceValue = 0;
    if (skladisceChoice != nullptr)
        skladisceChoice->refresh();
    MostrelLog::write (tag, "koncano");
}

// Tests a warehouse in stages: a valid id, then the receiver's ownership, then the rules of the
// transfer mode. The argument's konsig id decides the owner, so the caller must pass it filled in
// along with the id.
bool Prenosnica::preveriSkladisce (skladisce warehouse)
{
    constexpr const char* tag = "Prenosnica::preveriSkladisce";
    if (warehouse.id <= 0)
    {
        MostrelLog::writeFormatted (tag, "ERROR: napacen id:%d", warehouse.id);
        return false;
    }

    const int lines = tableitems != nullptr ? tableitems->getNumPostavk() : 0;
    // On an empty note this also clears a receiving warehouse that was already chosen. The
    // comparisons below then find only zeros and refuse nothing, and the user chooses the receiver
    // after the first line.
    if (lines < 1)
        resetSkladisca();

    // Only a partner transfer turns an owner of 0 or 1 into the company's id. In a warehouse
    // transfer the raw value stays below 2 and cannot match a receiver of 2 or more, which is what
    // lets stock move between two of the company's own warehouses.
    int owner = warehouse.konsig.id;
    if (medStrankama && owner < 2)
        owner = CompanyRecord::getPodjetje().id;

    const int receiver = prejemnik.id;
    if (receiver >= 2 && owner == receiver)
    {
        MostrelLog::writeFormatted (tag, "Zavrnemo konsig skladisca:%d id prejemnika:%d sta enaka, stranka:%d",
                                    warehouse.konsig.id, receiver, owner);
        return false;
    }

    // With issuing warehouse 3 and receiving warehouse 4, a lot from 5 is refused by the first
    // test because all lines must leave 3, and a lot from 4 by the second where no issuing
    // warehouse is recorded. An id of 0 switches its test off.
    if (!medStrankama)
    {
        if (skladisceIzdajatelja.id > 0 && skladisceIzdajatelja.id != warehouse.id)
        {
            MostrelLog::writeFormatted (tag, "Zavrnemo skladisca:%d ker je razlicno od id izdajatelja:%d nista enaka",
                                        warehouse.id, skladisceIzdajatelja.id);
            return false;
        }
        if (skladiscePrejemnika.id > 0 && skladiscePrejemnika.id == warehouse.id)
        {
            MostrelLog::writeFormatted (tag, "Zavrnemo skladisca:%d ker je enako id prejemnika:%d nista enaka",
                                        warehouse.id, skladiscePrejemnika.id);
            return false;
        }
    }

    // The first line decides the issuer, so there is nothing to compare yet and the owner of its
    // warehouse is taken over.
    if (lines < 1)
    {
        kupec = ownerOf (warehouse.konsig.id);
        showPartners();
        updateKupec (nullptr);
        return true;
    }

    // Here the owner counts, not the warehouse: with issuer 7, lots from two different warehouses
    // of partner 7 pass and one from a warehouse of partner 9 is refused.
    if (medStrankama && kupec.id > 0 && kupec.id != owner)
    {
        MostrelLog::writeFormatted (tag, "Zavrnemo konsig skladisca:%d id izdajatelja:%d nista enaka",
                                    warehouse.konsig.id, kupec.id);
        return false;
    }
    return true;
}

//==============================================================================
void Prenosnica::valueChanged (juce::Value& value)
{
    // JUCE passes listeners a Value that need not be the same object as the member, so the sources
    // are compared instead of the addresses.
    if (!value.refersToSameSourceAs (skladisceValue))
    {
        Racun::valueChanged (value);
        return;
    }

    constexpr const char* tag = "Prenosnica::valueChanged";
    const int chosen = (int) skladisceValue.getValue();
    const int current = skladiscePrejemnika.id;
    MostrelLog::writeFormatted (tag, "******************** v_sklid: %d trenutno:%d", chosen, current);
    // Ends the calls caused by this class itself, such as setting the value back to current after
    // a refusal or to 0 in a reset. Without it such a call would run through the checks and look
    // up the partner again.
    if (chosen == current)
    {
        MostrelLog::writeFormatted (tag, "returning because are equal %d", chosen);
        return;
    }

    // Holds in both transfer modes. The recorded warehouse is still the old one here, so current
    // is the value to go back to.
    if (skladisceIzdajatelja.id > 0 && chosen == skladisceIzdajatelja.id)
    {
        showMessage (2, TRANS ("Prenosnica"), TRANS ("prenosnica_skladisce_problem3"), this);
        skladisceValue = current;
        return;
    }

    const auto konsig = skladisceChoice != nullptr ? skladisceChoice->getKonsig (skladisceValue) : stranka();
    // With lines present the issuer is fixed, so a receiving warehouse of the same owner would
    // make the note a transfer from a partner to itself. With issuer 7, a warehouse whose
    // consignment partner is 7 is refused. Ids below 2 are first turned into the company's id, as
    // ownerOf does, so that both sides compare alike.
    if (medStrankama && tableitems != nullptr && tableitems->getNumPostavk() >= 1)
    {
        const int owner = konsig.id < 2 ? CompanyRecord::getPodjetje().id : konsig.id;
        if (owner == kupec.id)
        {
            if (!showMessage (2, TRANS ("Prenosnica"), TRANS ("prenosnica_skladisce_problem2"), this))
                return;
            skladisceValue = current;
            if (auto* grid = getGrid())
                grid->setSkladisceprejemnika (current);
            if (skladisceChoice != nullptr)
                skladisceChoice->refresh();
            MostrelLog::writeFormatted (tag, "B returning because are wrong %d Setting it to %d", chosen,
                                        (int) skladisceValue.getValue());
            return;
        }
    }

    // The choice is accepted from here on: the warehouse is recorded, the grid is told, and the
    // receiver partner is derived from the warehouse's owner.
    skladiscePrejemnika.id = chosen;
    skladiscePrejemnika.ime = skladisceChoice != nullptr ? skladisceChoice->getText (skladisceValue) : juce::String();
    if (auto* grid = getGrid())
        grid->setSkladisceprejemnika (chosen);
    prejemnik = ownerOf (konsig.id);
    showPartners();
    updateKupec (nullptr);
}

void Prenosnica::setStrankaIDN (const stranka&, int)
{
    showPartners();
}

void Prenosnica::setEditInsert (bool edit)
{
    Racun::setEditInsert (edit);
    if (skladisceChoice != nullptr)
        skladisceChoice->setEnabled (edit);

    // The partners follow from the warehouses, whatever the mode.
    if (kupecField != nullptr)
        kupecField->setEnabled (false);
    if (prejemnikField != nullptr)
        prejemnikField->setEnabled (false);
}

void Prenosnica::reloadRacun (int id)
{
    constexpr const char* tag = "Prenosnica::reloadRacun";
    Racun::reloadRacun (id);
    // The warehouses are looked up through the movements under glavna. Below 2 there are none to
    // look up, and the warehouses and the transfer mode are not touched here.
    if (head.glavna < 2)
        return;

    SQLtoXml own;
    const int receiving = own.sqlQueryOneInt (movedWarehouseQuery (intoWarehouse, head.id));
    if (own.isOk() && receiving > 0)
    {
        MostrelLog::write (tag, "dobil sem skladisce prejemnika id:" + juce::String (receiving));
        // Only the value is set. JUCE delivers the change later, and valueChanged then records the
        // warehouse and its owner, by which time the issuing warehouse and the mode below are
        // restored too.
        skladisceValue = receiving;
        if (skladisceChoice != nullptr)
            skladisceChoice->refresh();
        if (auto* grid = getGrid())
            grid->setSkladisceprejemnika (receiving);
    }
    else
    {
        skladiscePrejemnika.id = 0;
    }

    const int issuing = own.sqlQueryOneInt (movedWarehouseQuery (outOfWarehouse, head.id));
    if (own.isOk() && issuing > 0)
    {
        // The issuing warehouse has no Value or field of its own, so its id and name are stored
        // directly.
        skladisceIzdajatelja.id = issuing;
        skladisceIzdajatelja.ime =
            own.sqlQueryOneString ("SELECT ime FROM skladisce WHERE id=" + juce::String (issuing));
        MostrelLog::write (tag, "dobil sem skladisce izdajatelja id:" + juce::String (issuing)
                                    + " ime:" + skladisceIzdajatelja.ime);
    }
    else
    {
        skladisceIzdajatelja.id = 0;
    }

    // For a loaded note the stored partners replace the mode given to the constructor: 7 and 9
    // mean a partner transfer, 7 and 7 a warehouse transfer.
    medStrankama = head.kupecdostava != head.kupecracun;
}

//==============================================================================
void Prenosnica::buttonClicked (juce::Button* button)
{
    constexpr const char* tag = "Prenosnica::buttonClicked";
    const int index = toolboxButtons.indexOf (dynamic_cast<juce::TextButton*> (button));
    if (index < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: buttons index -1");
        return;
    }

    // One child window at a time: while any is open, a click on any toolbox button only brings
    // that window to the front. Lines therefore cannot be deleted from the toolbox while a plan is
    // open for picking.
    for (int i = 0; i < slots.size(); ++i)
        if (auto* open = dynamic_cast<juce::Component*> (openWindowOf (i)))
        {
            MostrelLog::writeFormatted (tag, "okno idx %d je se odprto", i);
            open->toFront (true);
            return;
        }

    switch (toolboxCommands[index])
    {
        // Both commands open the same warehouse plan and differ only in the slot that remembers
        // it. The plan's own buttons are set up before the launch.
        case commandDodajArtikel:
        case commandDodajDrugo:
            clearButtons();
            addButton (TRANS ("Close"), WindowCommand::close, true, false);
            addButton (TRANS ("Edit"), WindowCommand::edit, true, false);
            addButton (TRANS ("Select"), WindowCommand::select, false, true);
            slots.set (index, MostrelWindow::launchNormal (TRANS ("DodajDrugo"), std::make_unique<SkladisceViewer>(),
                                                           this, this));
            break;
        // A free line comes from no stored lot, so it goes straight to the grid without a
        // warehouse check.
        case commandDodajProsto:
            if (tableitems != nullptr)
                tableitems->insertAction (commandDodajProsto, TRANS ("ident_DodajProsto"), TRANS ("opis_DodajProsto"));
            break;
        case commandDeletePostavko:
            if (tableitems != nullptr)
                tableitems->deleteAction();
            break;
        case commandDeletePostavkoVse:
            if (tableitems != nullptr)
                tableitems->deleteAllAction();
            break;
        case commandCorrectInvoice:
            correctNote();
            break;
        default:
            MostrelLog::writeFormatted (tag, "ERROR: ActionType %d not recognized", toolboxCommands[index]);
            break;
    }
}

void Prenosnica::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "Prenosnica::changeListenerCallback";
    // The sender is known only as a broadcaster, so its window is searched among the open ones to
    // find the slot and, with it, the command that opened it.
    int index = -1;
    for (int i = 0; i < slots.size(); ++i)
        if (auto* window = openWindowOf (i);
            window != nullptr && source == static_cast<juce::ChangeBroadcaster*> (window))
            index = i;
    if (index < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: mwindows index -1");
        return;
    }

    if (toolboxCommands[index] == commandWithoutButton)
    {
        // The print dialog: once it is done, an issued note that is only
        // waiting for its print reports to its opener.
        if (childWindow.get() == openWindowOf (index))
            childWindow = nullptr;
        setCommandWindow (index, nullptr);
        if (auto* own = MostrelWindowAction::window; own != nullptr && own->getExitValue() == WindowCommand::ok)
            notifyMWindowListener();
        return;
    }

    // Cannot be null here, because the search above found the sender in this very slot.
    auto* window = slots[index].get();
    const int exitValue = window->getExitValue();
    const int command = toolboxCommands[index];
    if (exitValue == WindowCommand::close)
    {
        // Emptying the slot lets the toolbox buttons act again; buttonClicked would otherwise
        // still see an open window.
        slots.set (index, nullptr);
        return;
    }
    // Other exit values, such as that of the Edit button, fall through and leave both the plan and
    // its slot as they are.
    if (exitValue == WindowCommand::select && (command == commandDodajArtikel || command == commandDodajDrugo))
    {
        MostrelLog::write (tag, "artikel select action");
        addPickedLot (index, *window);
    }
}

void Prenosnica::addPickedLot (int slot, MWindow& planWindow)
{
    auto* viewer = dynamic_cast<SkladisceGUI*> (planWindow.getWindowAction());
    auto* plan = viewer != nullptr ? viewer->getPlan() : nullptr;
    // A window without a plan, or a plan marked empty, adds nothing and stays open without a
    // message.
    if (plan == nullptr || plan->empty)
        return;

    if (!takeLot (plan->getSelectedHramba(), plan->getSkladisce()))
    {
        // The plan stays open for another lot.
        showMessage (2, TRANS ("Prenosnica"), TRANS ("prenosnica_skladisce_problem"), this);
        return;
    }

    MostrelLog::write ("Prenosnica::changeListenerCallback", "closing window");
    // The slot is cleared before the window closes, so a report that the window still sends
    // matches no slot and cannot add the lot twice.
    slots.set (slot, nullptr);
    planWindow.closeMW();
}

bool Prenosnica::takeLot (const Hramba& lot, const skladisce& shown)
{
    if (tableitems == nullptr || !preveriSkladisce (lot.skladisce))
        return false;

    // Must follow preveriSkladisce, which clears the issuing warehouse on an empty note. The first
    // line thus records the warehouse shown on the plan, and later lines keep it, even when a
    // partner transfer takes a lot from another warehouse of the same owner.
    if (skladisceIzdajatelja.id <= 0)
        skladisceIzdajatelja = shown;
    // The grid is handed the lot first and then inserts the line with the note's head.
    tableitems->setIDN (lot, 1);
    tableitems->insertArtikel (head);
    return true;
}

void Prenosnica::prepareToClose()
{
    auto& settings = SettingsStore::current();
    // Both values are read from head, so an entry that has not reached head is not stored.
    settings.setValue (DocumentSettingKeys::prenosnicaNacindostave, head.nacindostave);
    settings.setValue (DocumentSettingKeys::prenosnicaZaporedna, head.zaporedna);
}
