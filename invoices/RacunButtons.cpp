/*
 * Turns clicks on the toolbox buttons of the invoice editor into changes to its lines or to the
 * whole document. buttonClicked finds the command that shares the button's index, then adds a free
 * line, opens a picker, deletes through tableitems, or hands over to correctDocument or
 * cancelDocument. Those two read the same head fields, run their refusals before asking the user,
 * and change the document's state only after a yes. Progress and early stops go to the log under
 * one tag.
 */
#include "Racun.h"

#include "ClosingPeriod.h"
#include "PregledBazePostavka.h"

#include "data/session/SQLtoXml.h"
#include "ui/windows/Dialogs.h"
#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"

namespace
{
    constexpr const char* buttonClickedTag = "Racun::buttonClicked";

    constexpr int firstExpenseKind = 101, lastExpenseKind = 118;
    // Used as a threshold: status 30 and above counts as issued, 29 does not.
    constexpr int issuedStatus = 30;

    /** The exit value of the editor's window after a storno, so that the opener refreshes. */
    constexpr int stornoExitValue = 12;

    // Both ranges include their ends, so 101 and 118 match while 100 and 119 fall outside the
    // second one. The first range relies on the order of the command enumerators: one inserted
    // between its two ends becomes a free line and never reaches the switch in buttonClicked.
    bool isFreeLineKind (int kind)
    {
        return (kind >= Racun::commandDodajStoritev && kind <= Racun::commandSamoobdavcitev)
               || (kind >= firstExpenseKind && kind <= lastExpenseKind);
    }

    // Takes the untranslated key and translates it here, which is why callers wrap their literals
    // in NEEDS_TRANS instead of TRANS.
    void refuse (juce::Component* over, const char* key)
    {
        showMessage (3, TRANS ("Opozorilo"), TRANS (key), over);
    }
} // namespace

void Racun::buttonClicked (juce::Button* button)
{
    // While a command window is open every toolbox click ends here, whichever button was pressed,
    // and the open window comes to the front.
    if (const int open = firstOpenCommandWindow(); open >= 0)
    {
        MostrelLog::writeFormatted (buttonClickedTag, "okno idx:%d je se odprto", open);
        if (auto* picker = dynamic_cast<juce::Component*> (commandWindows.getReference (open).get()))
            picker->toFront (true);
        return;
    }

    // A button that is not a TextButton casts to null and is looked up as such. The index found
    // also selects the command, so toolboxButtons and toolboxCommands must stay in the same order.
    const int index = toolboxButtons.indexOf (dynamic_cast<juce::TextButton*> (button));
    if (index < 0)
    {
        MostrelLog::write (buttonClickedTag, "FATAL ERROR: buttons index -1");
        return;
    }
    const int command = toolboxCommands[index];
    MostrelLog::write (buttonClickedTag, "command:" + juce::String (command));
    if (tableitems == nullptr)
    {
        MostrelLog::write (buttonClickedTag, "ERROR:tableitems ni dolocen");
        return;
    }

    if (isFreeLineKind (command))
    {
        addFreeLine (command);
        MostrelLog::write (buttonClickedTag, "konec akcij");
        return;
    }

    switch (command)
    {
        case commandDodajArtikel:
        case commandDodajDrugo:
            openArticlePicker (index);
            break;
        case commandDodajVino:
            openWinePicker (index);
            break;
        case commandDeletePostavko:
            tableitems->deleteAction();
            break;
        case commandDeletePostavkoVse:
            tableitems->deleteAllAction();
            break;
        case commandCorrectInvoice:
            correctDocument();
            // Returns instead of breaking because correctDocument and cancelDocument write the
            // closing log entry themselves, and only when they succeed.
            return;
        case commandCancelInvoice:
            cancelDocument();
            return;
        default:
            MostrelLog::writeFormatted (buttonClickedTag, "ERROR: ActionType %d not recognized", command);
            return;
    }
    MostrelLog::write (buttonClickedTag, "konec akcij");
}

// Builds two translation keys from the caption of the kind: a caption "abc" gives "opis_abc" and
// "ident_abc". JUCE returns the key itself when no translation exists, so a new kind needs both
// entries or the raw key ends up in the line. urediDDV runs only if the insert succeeded.
void Racun::addFreeLine (int kind)
{
    const auto name = vrstePostavkChoices().getCaptionFor (kind);
    const auto opis = juce::translate ("opis_" + name);
    const auto ident = juce::translate ("ident_" + name);
    if (tableitems->insertAction (kind, ident, opis))
        urediDDV();
}

//==============================================================================
void Racun::correctDocument()
{
    MostrelLog::writeFormatted (buttonClickedTag, "nacin placila %d", head.nacinplacila);
    const bool claim = jeTerjatevObveznost (head);

    // For tip 0 or 2 that is not a claim, status 30 without nacinplacilafurs passes, while status
    // 29 or a set nacinplacilafurs is refused. Tip 1 and claims skip this test.
    if ((head.tip == 0 || head.tip == 2) && !claim && (head.nacinplacilafurs || head.status < issuedStatus))
    {
        refuse (this, NEEDS_TRANS ("FURS correct"));
        return;
    }
    if (!ClosingPeriod::isOpen (head))
    {
        refuse (this, NEEDS_TRANS ("CashFinalize correct"));
        return;
    }

    // Tip 1 is tested first, so its wording wins even when the document is also a claim.
    const char* question = head.tip == 1 ? NEEDS_TRANS ("zelis correct predracun?")
                           : claim       ? NEEDS_TRANS ("zelis correct terjatev?")
                                         : NEEDS_TRANS ("zelis correct racun?");
    const char* title = head.tip == 1 ? NEEDS_TRANS ("okno correct predracun") : NEEDS_TRANS ("okno correct racun");
    // The editor can be deleted while the question is open. The SafePointer then turns null, and
    // returning at once keeps the code below from touching members of a destroyed object.
    juce::Component::SafePointer<Racun> alive (this);
    if (askYesNoCancel (2, TRANS (title), TRANS (question), this) != 1 || alive == nullptr)
        return;

    if (head.glavna < 1)
    {
        MostrelLog::writeFormatted (buttonClickedTag, "ERROR: napaka pri correct racuna, glavna id:%d", head.glavna);
        return;
    }

    // Claims skip undoStock and count as successful. A failure leaves before the mode flags are
    // set, so the editor stays in its previous mode.
    if (const auto undone = claim ? juce::Result::ok() : undoStock(); undone.failed())
    {
        showMessage (2, TRANS ("Opozorilo"), undone.getErrorMessage(), this);
        return;
    }

    m_correctmode = true;
    correctionStockUndone = true;
    setEditInsert (true);
    MostrelLog::write (buttonClickedTag, "konec akcij");
}

void Racun::cancelDocument()
{
    if (head.status >= issuedStatus && head.glavna < 1)
    {
        MostrelLog::writeFormatted (buttonClickedTag, "ERROR: napaka pri correct racuna, glavna id:%d", head.glavna);
        return;
    }
    if (jeTerjatevObveznost (head))
    {
        refuse (this, NEEDS_TRANS ("Storno terjatev obveznost"));
        return;
    }
    if (!ClosingPeriod::isOpen (head))
    {
        refuse (this, NEEDS_TRANS ("CashFinalize correct"));
        return;
    }
    // Issued documents with glavna below 1 have already left above. With nacinplacilafurs set,
    // only tip 0 gets past this point.
    if (head.glavna < 1 || head.status < issuedStatus || (head.nacinplacilafurs && head.tip != 0))
    {
        refuse (this, NEEDS_TRANS ("FURS storno"));
        return;
    }
    // An invoice is cancelled once: a second credit note would refund the sale again.
    if (head.nacinplacilafurs)
    {
        SQLtoXml data;
        // An empty text means no credit note was found. Otherwise it replaces %s after
        // translation, so the lookup still uses the fixed key.
        if (const auto note = creditNoteOf (head.id, data); note.isNotEmpty())
        {
            showMessage (3, TRANS ("Opozorilo"), TRANS ("Racun ze storniran").replace ("%s", note), this);
            return;
        }
    }

    const char* question =
        head.nacinplacilafurs ? NEEDS_TRANS ("zelis storno FURS racun?") : NEEDS_TRANS ("zelis storno racun?");
    // The editor may go while the question waits: nothing is cancelled then.
    juce::Component::SafePointer<Racun> alive (this);
    if (askYesNoCancel (2, TRANS ("okno storno racun"), TRANS (question), this) != 1 || alive == nullptr)
        return;

    if (const auto cancelled = storno(); cancelled.failed())
    {
        showMessage (2, TRANS ("Opozorilo"), cancelled.getErrorMessage(), this);
        return;
    }

    // Reached only after a successful storno. The exit value is set before the listener is
    // notified, and the notification goes out even without a window.
    if (window != nullptr)
        window->setExitValue (stornoExitValue);
    notifyMWindowListener();
    MostrelLog::write (buttonClickedTag, "konec akcij");
}
