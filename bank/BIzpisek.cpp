/*
 * Lists bank statements with their account, its owner and its bank, and opens the transactions of
 * a chosen one. The date setters collect conditions, getPogoj() joins them and adds the row limit,
 * and reloadData() runs the template query with the result, so the dates must be set before the
 * reload. While childWindow is set no second transactions window opens; changeListenerCallback()
 * hands it to reloadAfterChild() when a window reports.
 */
#include "BIzpisek.h"

#include "ui/windows/WindowCommand.h"
#include "PregledBazeTransakcija.h"

#include "data/values/DateTime.h"
#include "ui/windows/MostrelWindow.h"

// WHERE 0 matches no row, so the browser starts empty until reloadData() runs.
BIzpisek::BIzpisek (juce::Component* openerComponent)
    : PregledBaze (getQueryTemplate() + " WHERE 0", 0, getLayout()), opener (openerComponent)
{
    setName ("BIzpisek");
    printSettings.setDefaults ("BIzpisek");
    printSettings.setOptions ({.headerLines = 1, .fontSizeTable = 10});

    auto& header = table.getHeader();
    header.setSortColumnId (3, false);
    header.setStretchToFitActive (false);
    header.setColumnVisible (6, false);
    header.setColumnVisible (8, false);
}

BIzpisek::~BIzpisek() = default;

const juce::String& BIzpisek::getQueryTemplate()
{
    // LEFT JOIN keeps a statement whose account, owner or bank has no row. The table stranka is
    // joined twice: s is the account's owner, bs the bank's own entry, which holds its name.
    static const juce::String text =
        "SELECT bi.id AS id,bi.oznaka AS oznaka,bi.datum AS datum,bi.datumuvoza AS datumuvoza,s.ime AS stranka,"
        "i.iban AS iban,bs.ime AS banka,b.swift AS swift FROM bizpisek AS bi LEFT JOIN iban AS i ON i.id=bi.iban "
        "LEFT JOIN stranka AS s ON s.id=i.stranka LEFT JOIN banka AS b ON b.id=i.banka "
        "LEFT JOIN stranka AS bs ON bs.id=b.stranka";
    return text;
}

const ColumnSpec& BIzpisek::getLayout()
{
    static const ColumnSpec layout ("bizpisek_", {"id"},
                                    {"oznaka", "datum", "datumuvoza", "stranka", "iban", "banka", "swift"},
                                    {2, 22, 22, 6, 3, 6, 2}, {10, 15, 15, 25, 15, 25, 10});
    return layout;
}

void BIzpisek::setStartDate (const juce::String& date)
{
    // Each call appends a piece: unless conditions is emptied first, an earlier start still
    // applies beside the new one.
    conditions.add ("datum>='" + MySQLtoXml::escapeString (date) + "'");
    PorociloPogoj::setStartDate (date);
}

void BIzpisek::setEndDate (const juce::String& date)
{
    conditions.add ("datum<'" + MySQLtoXml::escapeString (date) + "'");
    PorociloPogoj::setEndDate (date);
}

juce::String BIzpisek::getPogoj()
{
    const auto pieces = PorociloPogoj::getPogoj();
    // Without the "1" an empty condition list would leave WHERE with no expression after it, which
    // is not valid SQL.
    return (pieces.isEmpty() ? juce::String ("1") : pieces) + getLimit();
}

void BIzpisek::reloadData()
{
    const auto format = juce::translate ("%Y-%m-%d");
    title = juce::translate ("bizpisek_porocilo");
    if (startDate.isNotEmpty())
        title << juce::translate ("Porocilo_od") << DateTime (startDate).time.formatted (format);
    // An end of 2024-06-01 00:00:00 is cut to 2024-06-01, and the title names 2024-05-31, the last
    // day listed.
    if (endDate.isNotEmpty())
    {
        // Counted back from the day's noon: a day of a daylight-saving change is not 24 hours long.
        const auto last = DateTime (endDate.substring (0, 10)).time - juce::RelativeTime::days (1);
        title << juce::translate ("Porocilo_do") << last.formatted (format);
    }

    sqlQuery (getQueryTemplate() + " WHERE " + getPogoj());
    showRows();
}

void BIzpisek::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    clickToEdit (rowNumber, columnId, e, [this] { launchTransakcije(); });
}

void BIzpisek::pickRow (int rowNumber, juce::XmlElement* row)
{
    PregledBaze::pickRow (rowNumber, row);
    table.selectRow (rowNumber);
}

bool BIzpisek::launchTransakcije()
{
    auto* row = getSelectedRow();
    if (childWindow != nullptr || row == nullptr)
        return true;

    // Each opening adds the three buttons anew, so those of the previous one must go first.
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close, true, false);
    addButton (TRANS ("Edit"), WindowCommand::edit, true, false);
    addButton (TRANS ("Search"), WindowCommand::ok, true, false);
    const int id = row->getStringAttribute ("id").getIntValue();
    childWindow = MostrelWindow::launchNormal (TRANS ("Preglej Transakcijo"),
                                               std::make_unique<PregledBazeTransakcija> (id, 1), opener, this);
    return true;
}

void BIzpisek::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* closed = dynamic_cast<MWindow*> (source);
    // A broadcast from anything but a window says nothing about the transactions and belongs to
    // the base class.
    if (closed == nullptr)
    {
        MostrelWindowSetup::changeListenerCallback (source);
        return;
    }

    reloadAfterChild (childWindow, source, false);
}
