/*
 * Carries out the browser's commands: opening, creating, deleting and paying documents, and
 * reacting when a window it opened ends. A document window is held in childWindow, a button's
 * window in buttonWindows at the same index as its command in buttonCommands. While either holds a
 * live window, buttonAction and cellClicked do nothing. When a window ends, changeListenerCallback
 * looks for it in those two places, reloads the list where needed and clears the place, which
 * makes the browser usable again. Paying and deleting read the stored state afresh before they act
 * on a listed row.
 */
#include "PregledBazeRacun.h"

#include "ui/windows/WindowCommand.h"
#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "invoices/Racun.h"
#include "invoices/RacunPlacaj.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    // The first two are values of a document's type (tip), the last two of its status. The scales
    // are separate, so a constant must only be compared with its own kind.
    constexpr int deliveryNote = 6;
    constexpr int quotation = 1;
    constexpr int cancelled = 26;
    constexpr int paid = 60;

    // The document kinds a combined filter code stands for when a document is made.
    int singleType (int tip)
    {
        // Filter code 3 becomes type 0 and 13 becomes 10. payAction needs this as much as
        // insertAction: it goes on only for types 0, 2, 10 and 12, so an unreduced 3 would end
        // there without paying.
        if (tip == 3)
            return 0;
        if (tip == 13)
            return 10;
        return tip;
    }

    PregledBazeRacun::DocumentMaker& prenosnicaMaker()
    {
        // Being local to the function, the maker is constructed at the first call, so it can be
        // installed at any point of program start. It is shared by all browsers and empty until
        // set, so callers test it before use.
        static PregledBazeRacun::DocumentMaker maker;
        return maker;
    }

    PregledBazeRacun::DocumentMaker& pRacunMaker()
    {
        static PregledBazeRacun::DocumentMaker maker;
        return maker;
    }

    juce::String idList (const juce::Array<int>& ids)
    {
        // Ids 4 and 7 give "(4,7)". An empty array would give "()", which an SQL IN does not
        // accept, so the caller must pass at least one id.
        juce::StringArray texts;
        for (int id : ids)
            texts.add (juce::String (id));
        return "(" + texts.joinIntoString (",") + ")";
    }
} // namespace

void PregledBazeRacun::setPrenosnicaMaker (DocumentMaker maker)
{
    prenosnicaMaker() = std::move (maker);
}

void PregledBazeRacun::setPRacunMaker (DocumentMaker maker)
{
    pRacunMaker() = std::move (maker);
}

//==============================================================================
bool PregledBazeRacun::isBusy() const
{
    if (childWindow != nullptr)
        return true;
    // The entries are weak references: one becomes null when its window is deleted, or when
    // changeListenerCallback clears it, and no longer counts.
    for (auto& window : buttonWindows)
        if (window != nullptr)
            return true;
    return false;
}

bool PregledBazeRacun::buttonAction (int command)
{
    if (isBusy())
        return true;

    MostrelLog::write ("PregledBazeRacun::buttonAction", "inside PregledBaze");
    switch (command)
    {
        case WindowCommand::close:
            return cancelAction();
        case WindowCommand::ok:
            return okAction();
        case WindowCommand::cancelAsking:
            return cancelActionAsk();
        case WindowCommand::edit:
            // okAction and cancelAction set this flag to true. The commands that keep the browser
            // open clear it first, so no earlier value remains.
            closeWindow = false;
            return editAction();
        case WindowCommand::remove:
            closeWindow = false;
            return deleteAction();
        case WindowCommand::insert:
            closeWindow = false;
            return insertAction();
        case WindowCommand::print:
            closeWindow = false;
            return printAction();
        default:
            break;
    }
    MostrelLog::write ("PregledBazeRacun::buttonAction", "PAZI ta gumb nima nobene povezave. Preveri ce imas "
                                                         "tipkasko napako ali naredi nov buttnAction");
    return false;
}

bool PregledBazeRacun::okAction()
{
    MostrelLog::write ("PregledBazeRacun::okAction", "sem tukaj");
    // Set before the notification, so that a listener reading the flag during the call already
    // finds it true.
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool PregledBazeRacun::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

//==============================================================================
void PregledBazeRacun::declareDocumentButtons()
{
    // The buttons are rebuilt from nothing each time, otherwise every opened document would add
    // another set. Callers do this before openDocumentWindow.
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::cancelAsking, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    addButton (TRANS ("SavePostavko"), WindowCommand::save, true, false);
    addButton (TRANS ("ZakljuciRacun"), WindowCommand::ok, true, false);
}

void PregledBazeRacun::openDocumentWindow (std::unique_ptr<MostrelWindowAction> window)
{
    // A null window comes from makeDocument when no maker is installed. childWindow then stays as
    // it was and the browser does not become busy.
    if (window == nullptr)
        return;
    childWindow = MostrelWindow::launchNormal (TRANS ("Racun"), std::move (window), this, this);
}

std::unique_ptr<MostrelWindowAction> PregledBazeRacun::makeDocument (bool received, int id, int mode) const
{
    if (!received)
        return std::make_unique<Racun> (id, mode);

    // An empty std::function tests as false; calling it would throw std::bad_function_call.
    if (auto& maker = pRacunMaker())
        return maker (id, mode);
    MostrelLog::write ("PregledBazeRacun::makeDocument", "WARNING: no received-invoice window to open");
    return nullptr;
}

bool PregledBazeRacun::editAction()
{
    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        setErrorMessage (TRANS ("Racun ni izbran"));
        return false;
    }

    declareDocumentButtons();
    const int id = row->getIntAttribute ("id", 0);
    // The type is read from the row and not from the filter, so a delivery note listed among other
    // types still opens in its own window.
    if (izdani && row->getIntAttribute ("tip", 0) == deliveryNote)
    {
        if (auto& maker = prenosnicaMaker())
            openDocumentWindow (maker (id, Racun::storedDocumentMode));
        else
            MostrelLog::write ("PregledBazeRacun::editAction", "WARNING: no delivery-note window to open");
        return true;
    }

    openDocumentWindow (makeDocument (!izdani, id, Racun::storedDocumentMode));
    return true;
}

bool PregledBazeRacun::insertAction()
{
    constexpr const char* tag = "PregledBazeRacun::insertAction";
    MostrelLog::write (tag, "inside insert action");
    declareDocumentButtons();

    auto* row = getSelectedRow();
    // Without a selected row the source id is 0, which skips the question below and makes an empty
    // document.
    int source = row != nullptr ? row->getIntAttribute ("id", 0) : 0;
    MostrelLog::write (tag, "after racun 1");
    const int tip = singleType (filter.tip);
    MostrelLog::write (tag, "after racun 2");
    MostrelLog::write (tag, "after racun 3");
    if (source > 0)
    {
        // Answer 0 abandons the command, 2 makes an empty document, and anything else copies. With
        // row id 57 selected, Yes keeps source at 57 and No sets it to 0.
        switch (askYesNoCancel (1, TRANS ("Racun"), TRANS ("Prenesi podatke racuna v nov?"), this))
        {
            case 0:
                return true;
            case 2:
                source = 0;
                break;
            default:
                MostrelLog::writeFormatted (tag, "nov dokument se bo nalozil iz id:%d", source);
                break;
        }
    }
    MostrelLog::write (tag, "after racun 4");
    MostrelLog::write (tag, "inside insert action before racun");

    auto document = makeDocument (!izdani, source, tip);
    MostrelLog::write (tag, "after racun");
    openDocumentWindow (std::move (document));
    MostrelLog::write (tag, "after racun and then");
    return true;
}

//==============================================================================
bool PregledBazeRacun::deleteAction()
{
    const auto selection = table.getSelectedRows();
    if (selection.isEmpty())
    {
        setErrorMessage (TRANS ("Racun ni izbran"));
        return false;
    }

    // Every selected row is checked before the question is asked, and a single issued or cancelled
    // one refuses the whole selection. This uses the listed values; deleteStored checks the stored
    // ones.
    for (int i = selection.size(); --i >= 0;)
        if (auto* row = getRow (selection[i]))
        {
            const int status = row->getIntAttribute ("status", 0);
            if (status >= 30 || status == cancelled)
            {
                setErrorMessage (TRANS ("Izdanih racunov ne brisemo"));
                return false;
            }
        }

    if (!deleteActionAsk ("oznaka"))
    {
        setErrorMessage (TRANS ("Napaka pri brisanju"));
        return false;
    }

    // Gathered from the flags on all listed rows, not from the selection, and only ids above 0 go
    // into the SQL.
    juce::Array<int> ids;
    for (auto* row : getRows())
        if (SQLtoXml::isDeleted (row) && row->getIntAttribute ("id", 0) > 0)
            ids.add (row->getIntAttribute ("id"));

    // The emptiness test comes first, so deleteStored is never called with an empty list. The
    // reload follows whatever the result, so the list shows what is really stored, including
    // documents whose deletion was refused.
    const bool deleted = !ids.isEmpty() && showResult (deleteStored (ids));
    reload();
    updateTableContent();
    return deleted;
}

juce::Result PregledBazeRacun::deleteStored (const juce::Array<int>& ids)
{
    // The heads are read again under the lock: a document issued or journalled
    // on another workstation since the list was loaded is not deleted under it.
    // Its lines go with it, as the lines' foreign key asks.
    SQLtoXml data;
    // Both tables are named because both are written below. Every failure returns before the
    // commit.
    LockedSection section (data, {"racun", "postavka"});
    if (!section.isLocked())
        return juce::Result::fail (TRANS ("Napaka pri brisanju"));

    const auto list = idList (ids);
    auto heads = data.sqlFetch ("SELECT id, status, glavna FROM racun WHERE id IN " + list);
    // A failed read counts as a refusal, so nothing is deleted on unknown state. One refused head
    // is enough: stored statuses 0 and 30 together refuse both documents. An id no longer stored
    // yields no head and does not refuse the others.
    bool refused = heads == nullptr;
    if (heads != nullptr)
        if (auto* rows = heads->getChildByName ("DATA"))
            for (auto* head : rows->getChildIterator())
                refused = refused || head->getIntAttribute ("status", 0) >= cancelled
                          || head->getIntAttribute ("glavna", 0) > 0;

    if (refused)
    {
        MostrelLog::write ("PregledBazeRacun::deleteAction", "WARNING: izdanih racunov ne brisemo " + list);
        return juce::Result::fail (TRANS ("Izdanih racunov ne brisemo"));
    }

    // If deleting the lines fails, the && skips the heads, and the test below then skips the
    // commit.
    const bool ok = data.sqlQueryNA ("DELETE FROM postavka WHERE racun IN " + list)
                    && data.sqlQueryNA ("DELETE FROM racun WHERE id IN " + list);
    if (!ok || !section.commit())
        return juce::Result::fail (TRANS ("Napaka pri brisanju"));
    return juce::Result::ok();
}

//==============================================================================
MWindow* PregledBazeRacun::payAction()
{
    constexpr const char* tag = "PregledBazeRacun::payAction";
    auto* row = getSelectedRow();
    if (row == nullptr)
    {
        showMessage (2, TRANS ("Racun"), TRANS ("Racun ni izbran"), this);
        return nullptr;
    }
    const int id = row->getIntAttribute ("id", 0);
    if (id < 1)
    {
        showMessage (2, TRANS ("Racun"), TRANS ("Racun ni veljaven"), this);
        return nullptr;
    }

    // The listed status may be old: another workstation may have paid or
    // issued it, and the paid total may have changed without its status.
    if (Racun::Placaj::updateRacunStatus (id).wasOk())
    {
        SQLtoXml data;
        data.sqlQuery (getListQuery (" WHERE r.id=" + juce::String (id)));
        // The fresh values are copied into the listed element itself, so row stays valid and the
        // list holds them too. If the query finds nothing, the old values are used.
        if (auto* fresh = data.getRow (0))
        {
            *row = *fresh;
            MostrelLog::write (tag, "racun posodobljen id:" + juce::String (id));
        }
    }

    const int status = row->getIntAttribute ("status", 0);
    const int tip = singleType (filter.tip);

    if (tip == quotation)
    {
        if (askYesNoCancel (1, TRANS ("Racun"), TRANS ("Racun placaj predracun"), this) != 1)
            return nullptr;
        declareDocumentButtons();
        // Mode 0 makes a new document of type 0 filled from the quotation's id; the quotation
        // itself is not opened. Nothing is paid yet, hence the null result.
        openDocumentWindow (std::make_unique<Racun> (id, 0));
        return nullptr;
    }

    if (tip != 0 && tip != 2 && tip != 10 && tip != 12)
        return nullptr;

    // Status 30 goes straight to the dialog and 60 asks first whether to go on. Status 26 is
    // turned away below, and a lower one such as 0 is offered for editing.
    if (status > cancelled)
    {
        if (status >= paid && askYesNoCancel (1, TRANS ("Racun"), TRANS ("Racun ze placan?"), this) != 1)
            return nullptr;

        // The dialog is the pay button's window, not the current child: the
        // browser reloads after it only when something was paid.
        auto previousChild = childWindow;
        auto* window = Racun::Placaj::launch (row, this, *this);
        // changeListenerCallback compares with childWindow first. If the dialog stayed there, its
        // end would take the document branch and reload even when nothing was paid.
        childWindow = previousChild;
        return window;
    }

    // A cancelled document is never paid, nor opened again for editing.
    if (status == cancelled)
    {
        showMessage (2, TRANS ("Racun"), TRANS ("Racun ni izdan"), this);
        return nullptr;
    }

    if (askYesNoCancel (1, TRANS ("Racun"), TRANS ("Racun ni izdan, odprem?"), this) != 1)
        return nullptr;
    declareDocumentButtons();
    // Only types 0, 2, 10 and 12 get this far, so 10 and above means a received document.
    openDocumentWindow (makeDocument (tip >= 10, id, Racun::storedDocumentMode));
    return nullptr;
}

//==============================================================================
void PregledBazeRacun::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    if (!isBusy())
        clickToEdit (rowNumber, columnId, e);
}

void PregledBazeRacun::pickRow (int rowNumber, juce::XmlElement* row)
{
    PregledBaze::pickRow (rowNumber, row);
    // row is dereferenced, so a caller must pass a real element. The reference is kept by document
    // id, not by row position.
    setReferencedRow ("id", row->getStringAttribute ("id"));
}

void PregledBazeRacun::dropPickedRow()
{
    PregledBaze::dropPickedRow();
    setReferencedRow ("id", {});
}

void PregledBazeRacun::returnKeyPressed (int)
{
    MostrelLog::write ("PregledBazeRacun::returnKeyPressed", "return key pressed");
}

juce::Component* PregledBazeRacun::refreshComponentForCell (int, int, bool, juce::Component* existing)
{
    // No cell has a component of its own: the browser paints every cell.
    jassert (existing == nullptr);
    juce::ignoreUnused (existing);
    return nullptr;
}

void PregledBazeRacun::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "PregledBazeRacun::changeListenerCallback";
    auto* window = dynamic_cast<MWindow*> (source);
    if (window == nullptr)
        return;

    if (window == childWindow.get())
    {
        const int exitValue = window->getExitValue();
        // Only these two exit values close the window from here, but the reload below follows any
        // exit value. childWindow is cleared last, so the browser counts as busy until the list is
        // loaded.
        if (exitValue == WindowCommand::ok || exitValue == WindowCommand::contentChanged)
            window->closeMW();
        reload();
        updateTableContent();
        childWindow = nullptr;
        return;
    }

    const int index = buttonWindows.indexOf (juce::WeakReference<MWindow> (window));
    if (index < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: mwindows index -1");
        return;
    }

    // The two arrays run in parallel, so they must be filled in the same order.
    const int command = buttonCommands[index];
    MostrelLog::writeFormatted (tag, "index at:%d", command);
    const int exitValue = window->getExitValue();
    if (command == 3)
    {
        if (exitValue != WindowCommand::close)
        {
            reload();
            updateTableContent();
        }
        // The slot is emptied, not removed: removal would shift the later entries away from their
        // commands.
        buttonWindows.set (index, nullptr);
    }
    else if (command >= 4 && command <= 7)
    {
        if (exitValue == WindowCommand::ok)
            window->closeMW();
        buttonWindows.set (index, nullptr);
    }
}

void PregledBazeRacun::setTipPrenosnica()
{
    // Both are set because insertAction and payAction read filter.tip directly, while a
    // juce::Value tells its listeners only later, through the message loop.
    filter.tip = deliveryNote;
    tipValue = deliveryNote;
    if (tipChoice != nullptr)
        tipChoice->setEnabled (false);
}
