/*
 * Lists chosen documents with their totals and payments, lets the user change what was paid, and
 * books the changes when the table is saved. createQERTable turns the browser's rows into ids, and
 * whereIds makes the condition that finishes the list query. Clicks and edits live in the row
 * attributes until okAction calls bookRows, which collects the rows marked "modified", runs
 * bookRow on them inside one locked section, commits, and then lets renewRow reread them. The
 * Backup attributes carry the figures as last read from the database, and the reversal works from
 * those rather than from the edited ones. They must therefore change only after a commit.
 */
#include "QERTable.h"

#include "RowAmount.h"

#include "data/session/LockedSection.h"
#include "data/values/DateTime.h"
#include "data/values/Decimal.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "invoices/DocumentAmounts.h"
#include "invoices/RacunPlacaj.h"

namespace
{
    constexpr const char* qerTableTag = "QERTable";

    // A row without the attribute counts as unchanged. renewRow relies on that: it removes the
    // attribute to take a booked row out of the next Save.
    bool isModified (const juce::XmlElement& row)
    {
        return row.getBoolAttribute ("modified", false);
    }

    /** Whether an amount is anything but nothing (cents below a millionth do not exist). */
    bool isSet (Decimal amount)
    {
        return !amount.isZero();
    }
} // namespace

//==============================================================================
const juce::String& QERTable::getListQuery()
{
    using U = DocumentAmounts::UnknownMethod;
    // The text ends right after the joins so that a condition from whereIds can be appended. The
    // paid amount and the payment date are selected twice, once for editing and once under a
    // Backup name, so a row knows both the new and the stored figure. placaj comes from a constant
    // 0, so rows start unflagged. The left joins keep documents that have no register, partner or
    // country.
    static const juce::String text =
        "SELECT r.id AS id,r.glavna AS glavna,r.tip AS tip,r.kupecracun AS kupecracun,r.status AS status,"
        "pp.oznakapp AS oznakapp,b.oznaka AS Blagajna,r.leto AS Leto,r.zaporedna AS Zaporedna,r.oznaka AS oznaka,"
        "r.datum AS Datum,s1.ime AS Kupec,"
        + DocumentAmounts::getTotalExpression (U::asMethod0)
        + " AS Skupaj,r.placanavrednost AS Placano,r.datumplacila AS DatumPlacila,r.sklic AS sklic,"
          "drzava.id AS drzavaid,drzava.eu AS drzavaeu,"
          "IF(r.tip=0 OR r.tip=2,r.datumopravila,r.datumprejeto) AS datumddv,0 AS placaj,"
          "r.placanavrednost AS PlacanoBackup,r.datumplacila AS DatumPlacilaBackup,r.seznamplacil AS seznamplacil "
          "FROM racun AS r"
          " LEFT JOIN blagajna AS b ON b.id=r.blagajna LEFT JOIN stranka AS s1 ON s1.id=r.kupecracun"
          " LEFT JOIN fubprem AS pp ON pp.id=r.fubprem LEFT JOIN drzava ON drzava.id=s1.drzava";
    return text;
}

const ColumnSpec& QERTable::getLayout()
{
    // The two number lists have one entry for each name in the second list, twelve in each, so a
    // column added there needs a number in both. The names in the first list have no such entries,
    // but bookRow still reads several of them from the row, among them tip, PlacanoBackup and
    // seznamplacil.
    static const ColumnSpec layout ("izdaniracuni_",
                                    {"id", "glavna", "tip", "kupecracun", "status", "drzavaid", "drzavaeu", "datumddv",
                                     "PlacanoBackup", "DatumPlacilaBackup", "seznamplacil"},
                                    {"oznakapp", "Blagajna", "Leto", "Zaporedna", "oznaka", "Datum", "Kupec", "Skupaj",
                                     "Placano", "DatumPlacila", "sklic", "placaj"},
                                    {2, 2, 20, 20, 2, 22, 6, 11, 11, 24, 2, 25},
                                    {5, 5, 5, 5, 15, 15, 25, 15, 15, 15, 15, 8});
    return layout;
}

juce::String QERTable::whereIds (const juce::Array<int>& ids)
{
    // The list query has no condition of its own, so an empty list must give one that matches
    // nothing; an empty text here would load the whole document table.
    if (ids.isEmpty())
        return " WHERE 0";
    if (ids.size() == 1)
        return " WHERE r.id=" + juce::String (ids.getFirst());

    // Ids 4 and 7 give " WHERE r.id IN (4,7)". The values are integers, so they need no quoting.
    juce::StringArray list;
    for (auto id : ids)
        list.add (juce::String (id));
    return " WHERE r.id IN (" + list.joinIntoString (",") + ")";
}

std::unique_ptr<QERTable> QERTable::createQERTable (PregledBaze* browser)
{
    juce::Array<int> ids;
    // A missing browser is logged but is not fatal: the ids stay empty and the table is built
    // without rows, so the caller gets an object in either case.
    if (browser == nullptr)
    {
        MostrelLog::write ("QERTable::createQERTable", "ERROR: ni podane tabele");
    }
    else
    {
        const auto selected = browser->getTable().getSelectedRows();
        const int count = browser->getNumRows();
        for (int i = 0; i < count; ++i)
        {
            // An empty selection switches the filter off, so all listed rows are taken; otherwise
            // rows outside the selection are passed over.
            if (!selected.isEmpty() && !selected.contains (i))
                continue;
            if (auto* row = browser->getRow (i))
            {
                // The id is read as text because it may be missing or not a number. Text without
                // leading digits reads as 0, and the test for at least 1 drops it.
                const auto text = row->getStringAttribute ("id");
                if (text.isNotEmpty() && text.getIntValue() >= 1)
                    ids.add (text.getIntValue());
            }
        }
    }
    return std::make_unique<QERTable> (getListQuery() + whereIds (ids));
}

//==============================================================================
QERTable::QERTable (const juce::String& finishedSql) : PregledBaze (finishedSql, 1, getLayout())
{
    setName ("QERTable");
    auto& header = table.getHeader();
    // The second argument false means descending, so the highest Zaporedna stands first.
    header.setSortColumnId (getColumnIdForAttributeName ("Zaporedna"), false);
    for (auto* name : {"oznakapp", "Blagajna", "Leto", "Zaporedna", "sklic"})
    {
        // Column ids in a JUCE header start at 1, so a result of 0 or less is treated as a column
        // that is not there.
        const int id = getColumnIdForAttributeName (name);
        if (id > 0 && header.isColumnVisible (id))
            header.setColumnVisible (id, false);
    }
    // Columns keep their own widths instead of being squeezed into the width of the window.
    header.setStretchToFitActive (false);
    searchColumn = "oznaka";
}

QERTable::~QERTable() = default;

//==============================================================================
juce::Component* QERTable::refreshComponentForCell (int rowNumber, int columnId, bool, juce::Component* existing)
{
    const auto* row = getRow (rowNumber);
    if (row == nullptr || SQLtoXml::isDeleted (row))
    {
        // JUCE hands over the old cell component with this call. Whoever returns something else
        // must delete it, or it leaks; the same holds for the exit at the end of the method. The
        // editable branch passes it on to getEditableCell instead.
        delete existing;
        return nullptr;
    }

    const auto name = getAttributeNameForColumnId (columnId);
    if ((name == "Placano" || name == "DatumPlacila") && isEditing())
        return getEditableCell (existing, this, rowNumber, columnId);

    delete existing;
    return nullptr;
}

MostrelNumberPropertyComponent::Limits QERTable::numberRangeFor (const juce::String& column,
                                                                 const juce::XmlElement* row) const
{
    MostrelNumberPropertyComponent::Limits limits;
    if (column == "Placano" && row != nullptr)
    {
        // The sign of the document's type picks which side of zero is closed. Zero itself stays
        // allowed on both sides, and it has a use: bookRow then reverses the old payment and
        // records no new one.
        if (Racun::Placaj::getSign (row->getStringAttribute ("tip").getIntValue()) > 0)
            limits.lowest = 0.0;
        else
            limits.highest = 0.0;
    }
    return limits;
}

void QERTable::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& event)
{
    // The cell is selected on a single click too; what follows needs a double click.
    selectCell (rowNumber, columnId);
    if (event.getNumberOfClicks() < 2)
        return;

    auto* row = getRow (rowNumber);
    if (row == nullptr || getAttributeNameForColumnId (columnId) != "placaj")
        return;

    // This must return before the single toggle below, or the clicked row would be inverted twice
    // and end up as it was.
    if (event.mods.isShiftDown() && event.mods.isCtrlDown())
    {
        invertPlacaj();
        return;
    }

    // The row is marked as modified together with the flag, because bookRows looks at that mark
    // and not at placaj when it collects its rows.
    row->setAttribute ("placaj", row->getIntAttribute ("placaj") != 0 ? 0 : 1);
    MySQLtoXml::setModified (row);
    updateTableContent();
    repaint();
}

void QERTable::invertPlacaj()
{
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row))
            continue;
        // A row without the attribute counts as not flagged and so becomes "1".
        const bool set = row->hasAttribute ("placaj") && row->getStringAttribute ("placaj").getIntValue() != 0;
        row->setAttribute ("placaj", set ? "0" : "1");
        MySQLtoXml::setModified (row);
    }
    updateTableContent();
    repaint();
}

//==============================================================================
bool QERTable::okAction()
{
    // A save reports only its own failure, not that of a save before it.
    setErrorMessage ({});
    const bool saved = showResult (bookRows());
    // The redraw comes after the booking because a successful one has written the stored figures
    // into the rows. When the Save fails the method leaves here with the window still open, so the
    // user can correct the row and save again.
    updateTableContent();
    if (!saved)
        return false;

    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

juce::Result QERTable::bookRows()
{
    // Filled by walking the rows backwards, so booking runs from the last row to the first.
    juce::Array<juce::XmlElement*> changed;
    const auto rows = getRows();
    for (int i = (int) rows.size(); --i >= 0;)
    {
        auto* row = rows[(size_t) i];
        if (row != nullptr && !SQLtoXml::isDeleted (row) && isModified (*row))
            changed.add (row);
    }
    MostrelLog::write (qerTableTag, "nasel " + juce::String (changed.size()) + " sprememb.");
    if (changed.isEmpty())
        return juce::Result::ok();

    // Booking reads the payment date with the stored-text reading, which
    // takes today for what it cannot read: a row holding a text that is not a
    // date (its cell refuses one) stops the Save before anything is reversed.
    for (auto* row : changed)
        if (const auto date = row->getStringAttribute ("DatumPlacila");
            date.isNotEmpty() && !DateTime::fromTypedText (date).has_value())
            return juce::Result::fail (getHeaderText ("DatumPlacila") + ": " + TRANS ("ni datum") + " \"" + date
                                       + "\"");

    // One Save is one posting: the reversals and payments of every changed
    // row share one locked section, so a refused row leaves none of the rows
    // before it booked, and the next Save books them all once.
    SQLtoXml data;
    // The tables to lock are gathered first, since the section takes them when it is created. It
    // lives until the end of the method, so an early return leaves it without a commit and rolls
    // back what was written.
    TableLocks tables;
    Racun::Placaj::addLocks (tables, false);
    LockedSection section (data, tables);
    if (!section.isLocked())
        return juce::Result::fail (TRANS ("Ni uspelo shraniti placila"));

    // The first refused row ends the loop. Its reason becomes the result of the whole Save, and
    // the rows booked before it are undone with the section.
    for (auto* row : changed)
        if (const auto booked = bookRow (*row, data); booked.failed())
            return booked;

    if (!section.commit())
        return juce::Result::fail (TRANS ("Ni uspelo shraniti placila"));

    // Rows are renewed only once the commit has succeeded. After a failure they keep their marks
    // and their Backup figures, so the next Save starts from the same state.
    for (auto* row : changed)
        renewRow (*row, data, row->getStringAttribute ("id").getIntValue());
    return juce::Result::ok();
}

juce::Result QERTable::bookRow (juce::XmlElement& row, SQLtoXml& data)
{
    // The document is put together from the row, without another query. At first it carries the
    // old payment date, which belongs to the payment being reversed.
    racun document;
    document.id = row.getStringAttribute ("id").getIntValue();
    document.tip = row.getStringAttribute ("tip").getIntValue();
    document.skupaj = RowAmount::of (row, "Skupaj");
    document.datumplacila = row.getStringAttribute ("DatumPlacilaBackup");
    document.opombaplacila = {};
    document.seznamplacil = row.getStringAttribute ("seznamplacil");
    document.oznaka = row.getStringAttribute ("oznaka");

    auto amount = RowAmount::of (row, "Placano");
    const auto loaded = RowAmount::of (row, "PlacanoBackup");
    DateTime datum;
    datum = row.getStringAttribute ("DatumPlacila");
    // The flag wins over a typed amount: with a total of 120 and 50 typed into Placano, a flagged
    // row pays 120.
    if (row.getStringAttribute ("placaj").getIntValue() == 1)
        amount = document.skupaj;

    // The reversal and the new payment join the Save's section: when the
    // payment is refused, the document keeps what it had paid.
    auto booked = juce::Result::ok();
    // With 50 loaded and 120 entered, 50 is reversed and then 120 is recorded, not the difference
    // of 70. With nothing loaded the reversal is skipped; with 0 entered only the reversal runs.
    if (isSet (loaded))
        booked = Racun::Placaj::reversePayment (document, loaded, false, this, &data);
    if (booked.wasOk() && isSet (amount))
    {
        // The new date is set after the reversal, which had to see the old one.
        document.datumplacila = datum.toSqlString();
        booked = Racun::Placaj::recordPayment (document, amount, false, this, &data);
    }

    if (booked.failed())
        MostrelLog::write (qerTableTag,
                           "racun " + juce::String (document.id) + " ni placan: " + booked.getErrorMessage());
    return booked;
}

void QERTable::renewRow (juce::XmlElement& row, SQLtoXml& data, int id)
{
    // The booked figures become the loaded ones: a later Save reverses what
    // was booked here, not what the table first read.
    data.sqlQuery ("SELECT placanavrednost,datumplacila,seznamplacil,status FROM racun WHERE id=" + juce::String (id));
    if (auto* fresh = data.getRow (0))
    {
        // placanavrednost and datumplacila each feed two columns, so the edited and the loaded
        // figure start out equal again. After 120 was booked both read 120, and a later change to
        // 100 reverses 120.
        for (auto [column, source] :
             {std::pair{"Placano", "placanavrednost"}, std::pair{"PlacanoBackup", "placanavrednost"},
              std::pair{"DatumPlacila", "datumplacila"}, std::pair{"DatumPlacilaBackup", "datumplacila"},
              std::pair{"seznamplacil", "seznamplacil"}, std::pair{"status", "status"}})
            row.setAttribute (column, fresh->getStringAttribute (source));
    }
    else
    {
        MostrelLog::write (qerTableTag, "ERROR: racun " + juce::String (id) + " ni prebran po placilu");
    }
    // This also runs when the reread found no row: the payment is already committed, and a row
    // still marked would be booked again by the next Save.
    row.setAttribute ("placaj", "0");
    row.removeAttribute ("modified");
}

//==============================================================================
bool QERTable::cancelActionAsk()
{
    int modified = 0;
    for (auto* row : getRows())
        if (!SQLtoXml::isDeleted (row) && isModified (*row))
            ++modified;

    // The table may be deleted while the question is on the screen. The safe pointer then turns
    // null, and the method leaves without touching a member.
    juce::Component::SafePointer<QERTable> alive (this);
    const bool leave = modified == 0 || askYesNoCancel (1, TRANS ("Cancel"), TRANS ("cancel edit question"), this) == 1;
    if (alive == nullptr)
        return false;
    if (leave)
    {
        setCloseWindow (true);
        notifyMWindowListener();
    }
    else
    {
        setCloseWindow (false);
    }
    // True is returned for both answers; whether the window closes is told by the close flag set
    // above.
    return true;
}
