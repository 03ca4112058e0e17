#include "Prenosnica.h"

#include "cellar/Glavna.h"
#include "cellar/ItemTransfer.h"
#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "invoices/PregledBazePostavkaPrenos.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

namespace
{
    /** The journal operation of a delivery note. */
    constexpr int noteOperation = 17;
    constexpr int beingIssued = 20, issued = 30;
    constexpr int commandSave = 4, commandPrint = 8;

    constexpr int answerYes = 1;

    /** A failed issue with its reason: the grid's own (a wine line) or the server's. */
    juce::Result postingFailure (const juce::String& reason)
    {
        return juce::Result::fail (TRANS ("Napaka pri izdaji prenosnice") + "\n" + reason);
    }
} // namespace

void Prenosnica::addNoteLockTables (TableLocks& tables)
{
    // The head and lines as a save names them (with the line reload that the
    // return runs), the journal, the lot movements, and the closing periods
    // that no closing may change while a document is issued.
    addSaveLockTables (tables);
    Glavna::addLockTables (tables);
    ItemTransfer::addLockTables (tables);
    PregledBazePostavka::addLockTables (tables, PregledBazePostavka::LockedOperation::reload);
    tables.addWriteLock ("artikel");
    tables.addWriteLock ("zakljucek");
}

juce::Result Prenosnica::runLocked (const std::function<juce::Result (SQLtoXml&)>& steps)
{
    auto& data = static_cast<SQLtoXml&> (*tableitems);
    TableLocks tables;
    addNoteLockTables (tables);

    // A refused lock fails every step; steps that give up leave the section
    // without its commit, which rolls back what the steps before wrote.
    LockedSection section (data, tables);
    const auto done = steps (data);
    if (done.failed())
        return done;
    return section.commit() ? done : postingFailure (data.getLastError());
}

//==============================================================================
juce::String Prenosnica::receivingProblem() const
{
    const auto* grid = getGrid();
    const int receiving = grid != nullptr ? grid->getSkladisceprejemnika() : 0;
    if (receiving < 1 || skladiscePrejemnika.id != receiving)
        return TRANS ("prenosnica ni skladisca prejemnika");

    // A reopened note that was never issued knows no issuing warehouse: its
    // lines say where they come from.
    if (receiving == skladisceIzdajatelja.id)
        return TRANS ("prenosnica_skladisce_problem3");
    for (auto* line : grid->getRows())
        if (!SQLtoXml::isDeleted (line) && line->getIntAttribute ("skladisce") == receiving)
            return TRANS ("prenosnica_skladisce_problem3");
    return {};
}

juce::Result Prenosnica::postNote (bool newJournalRow)
{
    static constexpr const char* tag = "Prenosnica::okAction";
    auto* grid = getGrid();
    auto after = head;
    const juce::String where = " WHERE id=" + juce::String (head.id);

    const auto posted = runLocked (
        [&] (SQLtoXml& data)
        {
            auto failed = [&data] { return postingFailure (data.getLastError()); };

            // Issued, corrected or deleted elsewhere since this window saved it.
            const int status = data.sqlQueryOneInt ("SELECT status FROM racun" + where);
            if (!data.isOk() || status != storedStatus)
            {
                MostrelLog::writeFormatted (tag, "ERROR: status prenosnice je %d, pricakovan %d", status, storedStatus);
                return juce::Result::fail (TRANS ("Racun je bil medtem spremenjen"));
            }

            if (newJournalRow)
            {
                // Another workstation may have issued a note of the series since
                // this one was numbered.
                const int next = getNextZaporedna (after.tip, &data);
                if (!data.isOk() || next < 1)
                    return failed();
                if (next != after.zaporedna)
                {
                    after.zaporedna = next;
                    after.dobavnica = getDobavnica (after);
                    if (!data.sqlQueryNA ("UPDATE racun SET zaporedna=" + juce::String (next) + ", dobavnica='"
                                          + escapeSQL (after.dobavnica) + "'" + where))
                        return failed();
                }

                if (!data.sqlQueryNA ("UPDATE racun SET status=" + juce::String (beingIssued) + where))
                    return juce::Result::fail (TRANS ("Napaka pri zaklepanju racuna"));

                const auto date = datumField != nullptr ? datumField->getDateTime() : DateTime (after.datum);
                Glavna journal;
                after.glavna = journal.vknjizi (&data, date, noteOperation, {});
                if (after.glavna < 1
                    || !data.sqlQueryNA ("UPDATE racun SET glavna=" + juce::String (after.glavna) + where))
                    return failed();
            }
            else if (!data.sqlQueryNA ("UPDATE racun SET kopija=0" + where))
                return failed();

            if (const auto moved = grid->razknjiziZaloge (after.glavna); moved.failed())
                return postingFailure (moved.getErrorMessage());

            after.oznaka = getOznaka (after, true);
            after.sklic = getSklic (after);
            after.status = issued;
            if (!data.sqlQueryNA ("UPDATE racun SET oznaka='" + escapeSQL (after.oznaka) + "', sklic='"
                                  + escapeSQL (after.sklic) + "', status='" + juce::String (issued) + "'" + where))
                return failed();
            return juce::Result::ok();
        });

    if (posted.failed())
    {
        MostrelLog::write (tag, "ERROR: prenosnica ni izdana");
        return posted;
    }

    if (!newJournalRow)
        after.kopija = 0;
    head = after;
    storedStatus = issued;
    zaporednaValue = head.zaporedna;
    oznakaValue = head.oznaka;
    sklicValue = head.sklic;
    statusValue = head.status;
    return juce::Result::ok();
}

bool Prenosnica::okAction()
{
    static constexpr const char* tag = "Prenosnica::okAction";
    setCloseWindow (false);
    setErrorMessage ({});

    auto* grid = getGrid();
    if (grid == nullptr)
    {
        setErrorMessage (TRANS ("Manjka tabela postavk"));
        return false;
    }
    if (grid->getNumPostavk() < 1)
    {
        setErrorMessage (TRANS ("Racun ni postavk"));
        return false;
    }
    if (!m_correctmode && storedStatus >= beingIssued)
    {
        setErrorMessage (TRANS ("Racuna ni mogoce ponovno izdati"));
        return false;
    }
    if (!editing)
    {
        setErrorMessage (TRANS ("Racuna ni mogoce urejati"));
        return false;
    }
    if (const auto problem = receivingProblem(); problem.isNotEmpty())
    {
        // Issuing on would give the note its number, journal row and status
        // while nothing moved.
        MostrelLog::writeFormatted (tag, "ERROR: skladisce prejemnika:%d izdajatelja:%d", skladiscePrejemnika.id,
                                    skladisceIzdajatelja.id);
        setErrorMessage (problem);
        return false;
    }
    if (head.kupecracun < 2 || head.kupecdostava < 2)
    {
        setErrorMessage (TRANS ("Racun ni kupca"));
        return false;
    }

    // The note is stored as it is shown before the posting, so a posting
    // that fails leaves a saved note to issue again rather than lines that
    // exist only in the window.
    if (!showResult (save()) || !showResult (postNote (!m_correctmode)))
        return false;

    m_correctmode = false;
    setEditInsert (false);
    updateTitle();
    MostrelLog::write (tag, "prenosnica izdana: " + head.oznaka);
    notifyMWindowListener();
    return true;
}

//==============================================================================
void Prenosnica::correctNote()
{
    static constexpr const char* tag = "Prenosnica::correctNote";
    if (askYesNoCancel (1, TRANS ("okno correct racun"), TRANS ("zelis correct racun?"), this) != answerYes)
        return;

    if (head.glavna < 2 || getGrid() == nullptr)
    {
        MostrelLog::writeFormatted (tag, "ERROR: napaka pri correct racuna, glavna id:%d", head.glavna);
        return;
    }

    const int journal = head.glavna;
    auto* grid = getGrid();
    if (runLocked ([grid, journal] (SQLtoXml&) { return grid->vrniZaloge (journal); }).failed())
    {
        showMessage (2, TRANS ("Opozorilo"), TRANS ("ne morem vrniti zalog"), this);
        return;
    }

    MostrelLog::writeFormatted (tag, "zaloge prenosnice vrnjene, glavna id:%d", journal);
    m_correctmode = true;
    setEditInsert (true);
}

bool Prenosnica::cancelAction()
{
    static constexpr const char* tag = "Prenosnica::cancelAction";
    if (!m_correctmode || getGrid() == nullptr)
        return Racun::cancelAction();

    // The lines as stored were moved before the correction began: they go
    // back where they were.
    auto* grid = getGrid();
    grid->reloadPostavke();
    grid->updateTableContent();
    const int journal = head.glavna;
    const auto reposted = runLocked (
        [grid, journal] (SQLtoXml&)
        {
            const auto moved = grid->razknjiziZaloge (journal);
            return moved.wasOk() ? moved : postingFailure (moved.getErrorMessage());
        });
    if (!showResult (reposted))
    {
        MostrelLog::write (tag, "ERROR: zaloge prenosnice niso ponovno knjizene");
        return false;
    }

    m_correctmode = false;
    setEditInsert (false);
    return Racun::cancelAction();
}

bool Prenosnica::cancelActionAsk()
{
    if (!m_correctmode)
        return Racun::cancelActionAsk();

    setCloseWindow (false);
    if (askYesNoCancel (1, TRANS ("Cancel"), TRANS ("cancel edit question"), this) != answerYes)
        return true;
    return cancelAction();
}

bool Prenosnica::buttonAction (int command)
{
    if (m_correctmode && (command == commandSave || command == commandPrint))
    {
        const auto text =
            command == commandSave ? TRANS ("v correctmode save ne dela") : TRANS ("v correctmode print ne dela");
        showMessage (2, TRANS ("Message"), text, this);
        return true;
    }
    if (command == commandSave)
        return saveAction();
    return Racun::buttonAction (command);
}
