/*
 * Runs the editor's button commands and its closing. buttonAction first looks for a command window
 * that is still open and, if there is none, sends the command code to the ok, cancel, save or
 * print action. Cancelling a correction has to post the document's stock back before the window
 * may close, and repostOnClose does the same for a window closed without OK or Cancel. Whether
 * Cancel asks first depends on userContent, a text of the head and lines that is compared with the
 * one rememberUserContent kept.
 */
#include "Racun.h"

#include "CalendarSqlDate.h"
#include "PregledBazePostavka.h"

#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"

namespace
{
    constexpr int editorCancel = 0, editorOk = 1, editorCancelAsk = 2, editorSave = 4, editorPrint = 8;
} // namespace

//==============================================================================
int Racun::findCommandWindow (juce::ChangeBroadcaster* source) const
{
    if (source == nullptr)
        return -1;
    // The window is compared through its ChangeBroadcaster base, the type of the source pointer.
    // An emptied slot is skipped, and -1 means that no slot matches.
    for (int i = 0; i < commandWindows.size(); ++i)
        if (auto* w = commandWindows.getReference (i).get();
            w != nullptr && source == static_cast<juce::ChangeBroadcaster*> (w))
            return i;
    return -1;
}

int Racun::firstOpenCommandWindow() const
{
    for (int i = 0; i < commandWindows.size(); ++i)
        if (commandWindows.getReference (i).get() != nullptr)
            return i;
    return -1;
}

void Racun::setCommandWindow (int index, MWindow* w)
{
    if (index < 0)
        return;
    // Empty slots are added until the index exists, so the window lands at exactly that place.
    // With 3 slots and index 5, three are added and the sixth is set.
    while (commandWindows.size() <= index)
        commandWindows.add ({});
    commandWindows.set (index, w);
}

//==============================================================================
bool Racun::buttonAction (int command)
{
    static constexpr const char* tag = "Racun::buttonAction";

    // While a command window is open no command runs: that window comes to the front, and true
    // tells the caller the click was dealt with.
    if (const int open = firstOpenCommandWindow(); open >= 0)
    {
        MostrelLog::writeFormatted (tag, "okno idx:%d je se odprto", open);
        if (auto* picker = dynamic_cast<juce::Component*> (commandWindows.getReference (open).get()))
            picker->toFront (true);
        return true;
    }

    switch (command)
    {
        case editorOk:
            return okAction();
        case editorCancel:
            return cancelAction();
        case editorCancelAsk:
            return cancelActionAsk();
        case editorPrint:
            if (m_correctmode)
            {
                showMessage (3, TRANS ("Opozorilo"), TRANS ("v correctmode print ne dela"), this);
                return true;
            }
            return printAction();
        case editorSave:
            if (m_correctmode)
            {
                showMessage (3, TRANS ("Opozorilo"), TRANS ("v correctmode save ne dela"), this);
                return true;
            }
            return saveAction();
        default:
            break;
    }

    notifyMWindowListener();
    MostrelLog::write (tag, "edit what inherits from MostrelWindowAction::buttonAction");
    return true;
}

//==============================================================================
bool Racun::cancelAction()
{
    static constexpr const char* tag = "Racun::cancelAction";
    if (!m_correctmode)
    {
        setCloseWindow (true);
        notifyMWindowListener();
        return true;
    }

    MostrelLog::write (tag, "moramo spraviti nazaj");
    // When the stock cannot be posted back, the window stays open and the correction mode stays
    // on, so Cancel can be tried again.
    const bool reposted = showResult (repostStock());
    setCloseWindow (reposted);
    if (!reposted)
        return false;

    // With these flags cleared, repostOnClose returns at once and the stock is not posted back a
    // second time.
    m_correctmode = false;
    correctionStockUndone = false;
    setEditInsert (false);
    notifyMWindowListener();
    return true;
}

juce::String Racun::userContent() const
{
    juce::StringArray parts;
    for (int value : {head.tip, head.leto, head.zaporedna, head.kupecracun, head.kupecdostava, head.nacinplacila,
                      head.nacindostave})
        parts.add (juce::String (value));
    parts.addArray ({head.oznaka, head.dobavnica, head.narocilnica, head.popust.toSqlText(), head.besedilo});
    parts.add (CalendarSqlDate::of (datumField.getComponent(), head.datum));
    parts.add (CalendarSqlDate::of (datumopravilaField.getComponent(), head.datumopravila));
    parts.add (CalendarSqlDate::of (datumvaluteField.getComponent(), head.datumvalute));
    parts.add (CalendarSqlDate::of (datumprejetoField.getComponent(), head.datumprejeto));

    // Numbers by value: the grid writes its cells back in its own format.
    if (tableitems != nullptr)
        for (const auto* row : tableitems->getRows())
        {
            // Marking a line as deleted may leave its cells as they were, so the mark itself is
            // part of the text and counts as a change.
            parts.add (SQLtoXml::isDeleted (row) ? "deleted" : "line");
            // Read as numbers, "1.5" and "1.50" give the same text, so a mere change of format is
            // not an edit.
            for (auto* column : {"artikel", "link", "ddvid", "atip", "Kolicina", "Cena", "R", "Popust"})
                parts.add (juce::String (row->getDoubleAttribute (column)));
            for (auto* column : {"Ident", "Naziv", "EM"})
                parts.add (row->getStringAttribute (column));
        }
    // The separator keeps neighbouring values apart: without it, "1" and "23" would read the same
    // as "12" and "3".
    return parts.joinIntoString ("\x1f");
}

void Racun::rememberUserContent()
{
    savedContent = userContent();
}

bool Racun::changedSinceSaved() const
{
    return userContent() != savedContent;
}

bool Racun::cancelActionAsk()
{
    // The question warns of changes that would be lost; a document as it was
    // loaded or saved has none, and an issued one is read-only.
    if (editing && changedSinceSaved())
    {
        // The editor may be deleted while the question is open. The pointer is then null, and no
        // member may be touched.
        juce::Component::SafePointer<Racun> alive (this);
        const int answer = askYesNoCancel (1, TRANS ("Cancel"), TRANS ("cancel edit question"), this);
        if (alive == nullptr)
            return false;
        // An answer other than 1 keeps the editor open with its changes, and cancelAction does not
        // run.
        if (answer != 1)
        {
            setCloseWindow (false);
            return true;
        }
    }
    return cancelAction();
}

void Racun::repostOnClose()
{
    if (!m_correctmode || !correctionStockUndone)
        return;

    // Closed by the title bar, its opener or the program: the document was
    // issued before the correction undid its stock, so its stock goes back.
    static constexpr const char* tag = "Racun::prepareToClose";
    MostrelLog::write (tag, "moramo spraviti nazaj");
    // Cleared before the posting, so a second call does nothing, even when this posting fails.
    m_correctmode = false;
    correctionStockUndone = false;
    const auto reposted = repostStock();
    if (reposted.wasOk())
        return;

    MostrelLog::write (tag, "ERROR: zaloge racuna " + head.oznaka + " niso vrnjene");
    showMessage (2, TRANS ("Opozorilo"), reposted.getErrorMessage() + "\n" + head.oznaka, nullptr);
}
