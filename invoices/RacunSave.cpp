#include "Racun.h"

#include "DocumentAmounts.h"

#include "CalendarSqlDate.h"
#include "PregledBazePostavka.h"

#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

#include <vector>

namespace
{
    const char* const saveFailure = "Napaka pri shranjevanju racuna";

    /** What a line was before the save touched it, to give it back when the save fails. */
    struct LineBefore
    {
        juce::XmlElement* row = nullptr;
        juce::String racun, link;
        bool modified = false;
    };

    std::vector<LineBefore> rememberLines (const SQLtoXml& grid)
    {
        std::vector<LineBefore> lines;
        for (auto* row : grid.getRows())
            lines.push_back ({row, row->getStringAttribute ("racun"), row->getStringAttribute ("link"),
                              row->hasAttribute ("modified")});
        return lines;
    }

    void restoreLines (SQLtoXml& grid, const std::vector<LineBefore>& lines)
    {
        // The rollback put back the rows the section took out and the flags of
        // the rows it wrote; what the save itself set on them goes back here.
        for (auto& line : lines)
        {
            if (grid.indexOfRow (line.row) < 0)
                continue;
            line.row->setAttribute ("racun", line.racun);
            line.row->setAttribute ("link", line.link);
            if (!line.modified && !SQLtoXml::isInserted (line.row))
                line.row->removeAttribute ("modified");
        }
    }
} // namespace

void Racun::addSaveLockTables (TableLocks& tables)
{
    // The head's own writes and reads, the document query that gives the
    // head's columns (with the subqueries of its total) and the claim
    // memo's query; then the lines' writes, their lots and their reload.
    for (auto* name :
         {"racun", "postavka", "racun AS r", "blagajna AS b", "fubprem AS pp", "nacinplacila AS np", "glavna AS g"})
        tables.addWriteLock (name);
    for (const auto& name : DocumentAmounts::getTables())
        tables.addWriteLock (name);
    PregledBazePostavka::addLockTables (tables, PregledBazePostavka::LockedOperation::prepareForSaving);
    PregledBazePostavka::addLockTables (tables, PregledBazePostavka::LockedOperation::reload);
}

std::unique_ptr<juce::XmlElement> Racun::makeHeadRow() const
{
    auto row = MySQLtoXml::createRow();
    auto set = [&row] (const char* name, const juce::String& value) { row->setAttribute (name, value); };
    set ("id", juce::String (head.id));
    set ("glavna", juce::String (head.glavna));
    set ("leto", juce::String (head.leto));
    set ("zaporedna", juce::String (head.zaporedna));
    set ("tip", juce::String (head.tip));
    set ("blagajnaid", juce::String (head.blagajnaid));
    set ("blagajna", head.blagajna);
    set ("oznaka", head.oznaka);
    set ("dobavnica", head.dobavnica);
    set ("narocilnica", head.narocilnica);
    set ("datum", head.datum);
    set ("datumopravila", head.datumopravila);
    set ("datumvalute", head.datumvalute);
    set ("datumprejeto", head.datumprejeto);
    set ("avtor", juce::String (head.avtor));
    set ("kupecracun", juce::String (head.kupecracun));
    set ("nacinplacilafurs", head.nacinplacilafurs ? "1" : "0");
    set ("nacinplacila", juce::String (head.nacinplacila));
    set ("kupecdostava", juce::String (head.kupecdostava));
    set ("nacindostave", juce::String (head.nacindostave));
    set ("popust", head.popust.toSqlText());
    set ("besedilo", head.besedilo);
    set ("status", juce::String (head.status));
    set ("placanavrednost", head.placanavrednost.toSqlText());
    set ("datumplacila", head.datumplacila);
    set ("seznamplacil", head.seznamplacil);
    set ("opombaplacila", head.opombaplacila);
    set ("skupaj", head.skupaj.toSqlText());
    set ("fubprem", juce::String (head.fubprem));
    set ("oznakapp", head.oznakapp);
    set ("sklic", head.sklic);
    set ("metoda", juce::String (head.metoda));
    set ("kopija", juce::String (head.kopija));
    return row;
}

void Racun::showHeadNumber()
{
    zaporednaValue = head.zaporedna;
    oznakaValue = head.oznaka;
    dobavnicaValue = head.dobavnica;
    placanavrednostValue = head.placanavrednost.toDisplayString2();
    datumplacilaValue = head.datumplacila;
    seznamplacilValue = head.seznamplacil;
    opombaplacilaValue = head.opombaplacila;
    updateTitleFlag = true;
}

void Racun::renumberBeforeInsert (SQLtoXml& data)
{
    static constexpr const char* tag = "Racun::saveAction";
    const int next = getNextZaporedna (head.tip, &data);
    if (next == head.zaporedna)
        return;

    MostrelLog::write (tag, "stara oznaka:" + head.oznaka + " dobavnica:" + head.dobavnica);
    const auto oldText = getDobavnica (head);
    head.zaporedna = next;
    head.oznaka = getOznaka (head, true);
    const auto newText = getDobavnica (head);
    if (oldText.isNotEmpty())
        head.dobavnica = head.dobavnica.replace (oldText, newText);
    showHeadNumber();
    MostrelLog::write (tag, "nova oznaka:" + head.oznaka + " dobavnica:" + head.dobavnica);
}

bool Racun::readStoredPayments (SQLtoXml& data, bool& changedMeanwhile)
{
    static constexpr const char* tag = "Racun::saveAction";
    const auto stored =
        data.sqlFetch ("SELECT status,placanavrednost,datumplacila,seznamplacil,opombaplacila FROM racun WHERE id="
                       + juce::String (head.id));
    const auto* rows = stored != nullptr ? stored->getChildByName ("DATA") : nullptr;
    const auto* row = rows != nullptr ? rows->getChildByName ("ITEM") : nullptr;
    if (row == nullptr)
    {
        MostrelLog::write (tag, "ERROR: racuna " + juce::String (head.id) + " ni v bazi");
        return false;
    }

    const int status = row->getIntAttribute ("status");
    if (status != storedStatus)
    {
        // Issued, cancelled or paid on another workstation: the editor's copy
        // would put the old state back.
        MostrelLog::writeFormatted (tag, "ERROR: status racuna je %d, urejamo pa racun s statusom %d", status,
                                    storedStatus);
        changedMeanwhile = true;
        return false;
    }

    // Payments are booked on their own rows of the head while a correction is
    // open: keep what is stored.
    head.placanavrednost = Decimal::fromText (row->getStringAttribute ("placanavrednost"));
    head.datumplacila = row->getStringAttribute ("datumplacila");
    head.seznamplacil = row->getStringAttribute ("seznamplacil");
    head.opombaplacila = row->getStringAttribute ("opombaplacila");
    return true;
}

bool Racun::writeHead (SQLtoXml& data, bool& changedMeanwhile)
{
    static constexpr const char* tag = "Racun::saveAction";
    auto columns = data.sqlFetch (documentQuery() + " WHERE 0");
    if (columns == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ne morem dobiti stolpcev od racuna");
        return false;
    }
    SQLtoXml headRow (std::move (columns));

    head.datum = CalendarSqlDate::of (datumField.getComponent(), head.datum);
    head.datumopravila = CalendarSqlDate::of (datumopravilaField.getComponent(), head.datumopravila);
    head.datumvalute = CalendarSqlDate::of (datumvaluteField.getComponent(), head.datumvalute);
    head.datumprejeto = CalendarSqlDate::of (datumprejetoField.getComponent(), head.datumprejeto);

    const bool inserting = head.id <= 0;
    if (inserting)
        renumberBeforeInsert (data);
    else if (!readStoredPayments (data, changedMeanwhile))
        return false;

    auto* row = headRow.appendRow (makeHeadRow());
    if (row == nullptr)
        return false;

    if (inserting)
    {
        SQLtoXml::setInserted (row);
        const auto sql = headRow.getSaveInsertedSQL ("id");
        if (sql.isEmpty() || !data.sqlQueryNA (sql, true))
            return false;
        const int id = data.lastInsertedID();
        if (id < 1)
            return false;
        head.id = id;
        return true;
    }

    // Under the lock the row read above is still there, so the UPDATE meets it.
    SQLtoXml::setModified (row);
    const auto sql = headRow.getSaveModifiedSQL ("id");
    return sql.isNotEmpty() && data.sqlQueryNA (sql, true);
}

bool Racun::writeLines (int documentId)
{
    if (tableitems == nullptr || tableitems->getColumns() == nullptr)
        return true;

    auto& grid = *tableitems;
    grid.nastaviRacun (documentId);
    grid.prepareForSaving();
    return grid.saveInserted ("id", false) >= 0 && grid.saveModified (juce::StringArray ("id")) >= 0
           && grid.saveDeleted ("id") >= 0;
}

bool Racun::saveAction()
{
    setCloseWindow (false);

    if (!editing)
    {
        showMessage (2, TRANS ("Message"), TRANS ("Racuna ni mogoce urejati"), this);
        return true;
    }
    return showResult (save());
}

juce::Result Racun::save()
{
    static constexpr const char* tag = "Racun::saveAction";
    if (letoValue.toString().trim().isEmpty())
        return juce::Result::fail (TRANS ("Vrednost za letnik naj bo med 0 in 2500"));
    // A value's listeners hear of a typed text a moment after the click that
    // saves: the head takes its typed rows as they stand.
    for (auto* typed : {&letoValue, &dobavnicaValue, &narocilnicaValue, &oznakaValue, &sklicValue})
        valueChanged (*typed);

    SQLtoXml own;
    SQLtoXml& data = tableitems != nullptr ? static_cast<SQLtoXml&> (*tableitems) : own;
    const auto headBefore = head;
    const auto linesBefore = tableitems != nullptr ? rememberLines (*tableitems) : std::vector<LineBefore>();

    bool changedMeanwhile = false;
    bool stored = false;
    juce::String serverText;
    {
        // Inside the section the save joins it; a refused lock fails
        // every statement of the save.
        TableLocks tables;
        addSaveLockTables (tables);
        LockedSection section (data, tables);
        stored = writeHead (data, changedMeanwhile) && writeLines (head.id);
        serverText = data.getLastError();

        // Nothing of a failed save may be stored, in our section or in the
        // caller's; a head changed meanwhile was not written, and the caller's
        // section goes on. The section ends before the lines are put back.
        if (stored || changedMeanwhile)
            stored = section.commit() && stored;
    }

    if (!stored)
    {
        head = headBefore;
        showHeadNumber();
        if (tableitems != nullptr)
            restoreLines (*tableitems, linesBefore);

        MostrelLog::write (tag, "ERROR: racun ni shranjen");
        if (changedMeanwhile)
            return juce::Result::fail (TRANS ("Racun je bil medtem spremenjen"));
        return juce::Result::fail (TRANS (saveFailure) + "\n" + serverText);
    }

    storedStatus = head.status;
    showHeadNumber();
    if (tableitems == nullptr)
    {
        rememberUserContent();
        return juce::Result::ok();
    }

    // Stored now, even when the stock check below fails.
    tableitems->reloadPostavke();
    rememberUserContent();
    if (!jeTerjatevObveznost (head) && tableitems->preveriZaloge() > 0)
        return juce::Result::fail (TRANS ("artiklov ni na zalogi"));

    tableitems->updateTableContent();
    tableitems->repaint();
    return juce::Result::ok();
}
