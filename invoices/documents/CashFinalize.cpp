/*
 * Shows the cash tables of one type, premises and register for a period, and stores the period's
 * totals as a `zakljucek` row. startValue and endValue carry the period: the constructor sets
 * both, a picked end date changes the second, and reload hands them to the tables. okAction asks
 * the user, lets writeClosing read the tables again under lock, sum and insert, and goes on to
 * printing only when the row is stored.
 */
#include "CashFinalize.h"

#include "invoices/documents/DocumentSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "ui/windows/WindowCommand.h"

#include "CashTabbedComponent.h"

#include "data/session/LockedSection.h"
#include "data/values/Decimal.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "invoices/ClosingPeriod.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"
#include "ui/browser/Statistika.h"

#include <regex>

namespace
{
    const SettingKey& keyStartDate = DocumentSettingKeys::cashFinalizeStartdate;
    const SettingKey& keyEndDate = DocumentSettingKeys::cashFinalizeEnddate;
    constexpr const char* printPrefix = "printblagajna";
    constexpr int printFlags = 15;
    constexpr int commandReload = 1;

    juce::String sqlNow()
    {
        return juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H:%M:%S");
    }

    /** Every table a query names after FROM or JOIN, as "table" or "table AS
        alias": a locked section must lock each name the query uses. */
    juce::StringArray tablesReadBy (const juce::String& sql)
    {
        // "FROM racun AS r JOIN postavka" gives "racun AS r" and "postavka". A subquery's bracket
        // after FROM does not match, but the FROM inside it does. Aliases must be written with AS
        // to be recognised.
        static const std::regex name (R"(\b(?:FROM|JOIN)\s+([A-Za-z_]\w*)(?:\s+AS\s+([A-Za-z_]\w*))?)",
                                      std::regex::icase);
        juce::StringArray tables;
        const auto text = sql.toStdString();
        for (std::sregex_iterator it (text.begin(), text.end(), name), end; it != end; ++it)
        {
            juce::String table ((*it)[1].str());
            if ((*it)[2].matched)
                table << " AS " << (*it)[2].str();
            // A name the query uses twice is listed once.
            tables.addIfNotAlreadyThere (table);
        }
        return tables;
    }

    // A table without a statistics bar or item counts as zero, so it adds nothing to the closing's
    // totals.
    Decimal statistic (PregledBaze& table, const char* name)
    {
        auto* bar = table.getStatistika();
        auto* item = bar != nullptr ? bar->getStatsItem() : nullptr;
        return item != nullptr ? Decimal::fromText (item->getStringAttribute (name)) : Decimal();
    }
} // namespace

CashFinalize::CashFinalize (int mode, int premisesId, int registerId)
    : tip (mode), poslovni (premisesId), blagajna (registerId)
{
    constexpr const char* tag = "CashFinalize::CashFinalize";
    setName ("CashFinalize");

    tabs = std::make_unique<CashTabbedComponent> (mode, premisesId, registerId);
    addAndMakeVisible (*tabs);

    auto& settings = SettingsStore::current();
    auto start = std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Start date"), this, 1);
    setCalendarDate (*start, settings.getValue (keyStartDate, "1970-12-01 12:00:00"));
    start->setEnabled (false);
    MostrelLog::writeFormatted (tag, "nalozeno startdate:%s", start->getDateTime().toSqlString().toRawUTF8());

    auto end = std::make_unique<CalendarButtonPropertyComponent> (TRANS ("End date"), this, 2);
    setCalendarDate (*end, settings.getValue (keyEndDate, sqlNow()));

    // The raw pointers are taken before release() gives the pickers to the panel, which owns them
    // from then on. They are valid only until the panel is cleared.
    startPicker = start.get();
    endPicker = end.get();
    panel.addSection ({}, {start.release(), end.release()});
    addAndMakeVisible (panel);

    // setSize calls resized at once, and that uses the tabs and the panel, so both must exist by
    // now.
    setSize (800, 800);

    // The remembered dates only fill the calendars; the period is always the
    // one after the last closing, up to now.
    startValue = zadnjiDatumZakljucka (tip, poslovni, blagajna);
    setCalendarDate (*startPicker, startValue.toString());
    endValue = sqlNow();
    setCalendarDate (*endPicker, endValue.toString());

    reload();

    // From here on a change of the end calendar arrives in valueChanged. The start calendar has no
    // such link, since the user is not meant to change it.
    pickedEndValue.referTo (endPicker->getDateValue());
    pickedEndValue.addListener (this);
    startPicker->setPopupEnabled (false);
}

CashFinalize::~CashFinalize()
{
    // The listener goes first, so no change is reported to a half-destroyed window. Clearing the
    // panel deletes the pickers, and startPicker and endPicker must not be used after it.
    pickedEndValue.removeListener (this);
    tabs.reset();
    buttons.clear();
    panel.clear();
}

bool CashFinalize::isOpen (const racun& document, SQLtoXml* data)
{
    return ClosingPeriod::isOpen (document, data);
}

juce::String CashFinalize::zadnjiDatumZakljucka (int type, int premisesId, int registerId)
{
    return ClosingPeriod::zadnjiDatumZakljucka (type, premisesId, registerId);
}

//==============================================================================
void CashFinalize::reload()
{
    if (tabs == nullptr)
        return;

    const auto start = startValue.toString(), end = endValue.toString();
    for (int i = 0; i < tabs->getNumContents(); ++i)
    {
        auto* table = tabs->getContent (i);
        // Only tables that take report conditions receive the period; the others are reloaded as
        // they are. The old conditions are dropped first, so that an earlier period is not carried
        // along.
        if (auto* condition = dynamic_cast<PorociloPogoj*> (table))
        {
            condition->conditions.clear();
            MostrelLog::write ("CashFinalize::reload", "using calendars");
            if (start.isNotEmpty())
                condition->setStartDate (start);
            if (end.isNotEmpty())
                condition->setEndDate (end);
        }
        table->reloadData();
    }
}

void CashFinalize::updateTableContent()
{
    if (tabs != nullptr)
        for (int i = 0; i < tabs->getNumContents(); ++i)
            tabs->getContent (i)->getTable().updateContent();
    repaint();
}

void CashFinalize::valueChanged (juce::Value& value)
{
    // Compared by source, because two Value objects that share one source are still different
    // objects.
    if (!value.refersToSameSourceAs (pickedEndValue))
        return;

    endValue = endPicker->getDateTime().toSqlString();
    const auto now = juce::Time::getCurrentTime();
    DateTime end;
    end = endValue.toString();
    // The period may not end in the future: at 14:00 a picked 18:00 is cut back to 14:00 once the
    // message is confirmed, and the tables are then read for the shorter period.
    if (now < end.time)
    {
        if (!showMessage (2, TRANS ("Opozorilo"), TRANS ("Obdobje ne sme biti daljse od sedaj"), this))
            return;
        endValue = now.formatted ("%Y-%m-%d %H:%M:%S");
    }
    reload();
}

//==============================================================================
bool CashFinalize::buttonAction (int command)
{
    switch (command)
    {
        case WindowCommand::ok:
            return okAction();
        case WindowCommand::close:
            return cancelAction();
        case WindowCommand::print:
            return printAction();
        default:
            break;
    }
    MostrelLog::write ("CashFinalize::buttonAction", "PAZI ta gumb nima nobene povezave. Preveri ce imas tipkasko "
                                                     "napako ali naredi nov buttnAction");
    return false;
}

bool CashFinalize::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool CashFinalize::okAction()
{
    if (tabs == nullptr)
        return true;

    bool anyRows = false;
    // One table with rows is enough; only when all are empty is there nothing to close.
    for (int i = 0; i < tabs->getNumContents(); ++i)
        anyRows = anyRows || tabs->getContent (i)->getNumRows() > 0;

    if (!anyRows)
    {
        showMessage (3, TRANS ("Finalizing"), TRANS ("Zakljucek je prazen"), this);
        return cancelAction();
    }
    // The window may be deleted while the question is open, so no member may be touched before
    // this pointer has been tested.
    juce::Component::SafePointer<CashFinalize> alive (this);
    const int answer = askYesNoCancel (1, TRANS ("Finalizing"), TRANS ("Zelis zakljuciti Zakljucek?"), this);
    if (alive == nullptr)
        return false;
    // Any answer but 1 closes the window and writes nothing.
    if (answer != 1)
        return cancelAction();

    // Printing is tried only after the row is stored. printAction answers true on every path, so
    // the result tells whether the closing was written, not whether it was printed.
    const bool written = showResult (writeClosing());
    const bool result = written && printAction();
    closeWindow = false;
    return result;
}

juce::Result CashFinalize::writeClosing()
{
    constexpr const char* tag = "CashFinalize::writeClosing";

    // The totals must be those of the documents stored when the row goes in:
    // the tables are read again on the locked connection itself (a table's own
    // connection would wait behind an issue that waits for this section).
    TableLocks tables{"zakljucek"};
    // The locks are gathered before the section opens, because MySQL refuses a table or alias that
    // was not named when the locks were taken.
    for (int i = 0; i < tabs->getNumContents(); ++i)
        for (auto& table : tablesReadBy (tabs->getContent (i)->sql))
            tables.addReadLock (table);

    SQLtoXml closing;
    // The error text is read when fail is called, not here, so call it right after the step that
    // failed.
    auto fail = [&closing]
    { return juce::Result::fail (TRANS ("Zakljucka ni mogoce zapisati") + "\n" + closing.getLastError()); };

    // Declared after closing and so destroyed before it: the section ends while its connection
    // still exists.
    LockedSection section (closing, tables);
    if (!section.isLocked())
    {
        MostrelLog::write (tag, "ERROR: tabel zakljucka ni mogoce zakleniti");
        return fail();
    }

    Decimal skupaj, placano;
    bool stored = true;
    for (int i = 0; i < tabs->getNumContents() && stored; ++i)
    {
        auto& table = *tabs->getContent (i);
        if (table.sql.isEmpty())
            continue;
        // Run on closing, the connection that holds the locks, and not through the table's own
        // reload.
        auto rows = closing.sqlFetch (table.sql);
        if (rows == nullptr)
        {
            stored = false;
            break;
        }
        // The fresh rows go into the visible table, so the user sees what is being summed. The
        // selection is dropped because it belonged to the old rows.
        table.attachData (std::move (rows));
        table.clearSelection();
        table.selectedText = {};
        table.updateTableContent();
        // The statistics are read only after the table has taken the new rows. Two tables with a
        // "Skupaj" of 120.50 and 30.00 give a znesek of 150.50.
        if (table.getNumRows() > 0)
        {
            skupaj += statistic (table, "Skupaj");
            placano += statistic (table, "Placano");
        }
    }

    if (stored)
    {
        const int author = SettingsStore::current().getIntValue (PartnerSettingKeys::uporabnikId, 1);
        juce::String sql ("INSERT INTO zakljucek(tip,avtor,poslovni,blagajna,znesek,placano,datum,opomba) VALUES(");
        // datum gets the end of the period, not the moment of writing.
        sql << tip << "," << author << "," << poslovni << "," << blagajna << "," << skupaj.toString2() << ","
            << placano.toString2() << ",'" << MySQLtoXml::escapeString (endValue.toString()) << "','')";
        stored = closing.sqlQueryNA (sql);
    }
    // A failed read or insert skips the commit, and a failed commit is reported like any other
    // failure.
    return stored && section.commit() ? juce::Result::ok() : fail();
}

bool CashFinalize::printAction()
{
    if (tabs == nullptr || tabs->getNumTabs() == 0)
        return true;
    // One print dialog at a time: a second request leaves the open one alone and still counts as
    // handled.
    if (childWindow != nullptr)
    {
        MostrelLog::write ("CashFinalize::printAction", "print okno je se odprto");
        return true;
    }
    if (launchPrintDialog (this, printFlags, printPrefix) == nullptr)
        return true;
    if (auto* dialog = getPrintDialog())
    {
        auto& settings = dialog->getSettings();
        settings.setOptions ({.paperSize = 1, .title = "blagajna", .printName = "blagajna"});
    }
    return true;
}

void CashFinalize::prepareToClose()
{
    // Saves the dates as the calendars show them, for the next window's pickers.
    auto& settings = SettingsStore::current();
    settings.setValue (keyStartDate, startPicker->getDateTime().toSqlString());
    settings.setValue (keyEndDate, endPicker->getDateTime().toSqlString());
}

//==============================================================================
void CashFinalize::buttonClicked (juce::Button* button)
{
    constexpr const char* tag = "CashFinalize::buttonClicked";
    for (auto& open : buttonWindows)
    {
        // A reference whose window is gone gives null and is passed over. While one of these
        // windows is open, a click on any button only brings it to the front.
        if (auto* window = dynamic_cast<juce::Component*> (open.get()))
        {
            MostrelLog::write (tag, "okno " + window->getName() + " je se odprto");
            window->toFront (true);
            return;
        }
    }

    const int index = buttons.indexOf (button);
    if (index < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: index of buttons -1");
        return;
    }
    // commands runs parallel to buttons, so a button's index also finds its command; the two must
    // be filled in the same order.
    if (commands[index] == commandReload)
    {
        reload();
        updateTableContent();
    }
}

void CashFinalize::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "CashFinalize::changeListenerCallback";
    auto* window = dynamic_cast<MWindow*> (source);
    // The null test matters: with a foreign source and no child window both pointers would be null
    // and compare equal.
    if (window != nullptr && window == childWindow.get())
    {
        MostrelLog::write (tag, "sem bal");
        // Written with this-> because the local window hides the member of the same name.
        if (this->window != nullptr && this->window->getExitValue() == WindowCommand::ok)
            notifyMWindowListener();
        childWindow = nullptr;
        return;
    }

    const int index = buttonWindows.indexOf (juce::WeakReference<MWindow> (window));
    if (index < 0)
        MostrelLog::write (tag, "FATAL ERROR: index of mwindow -1");
    else
        MostrelLog::writeFormatted (tag, "index at:%d", index);
}

//==============================================================================
void CashFinalize::resized()
{
    innerArea = getLocalBounds().reduced (8);
    innerArea.setSize (juce::jmax (0, innerArea.getWidth()), juce::jmax (0, innerArea.getHeight()));
    auto column = innerArea;
    // At 800 by 800 the inner area is 784 by 784: the tabs take 627 pixels of the width and the
    // panel's column keeps 157.
    tabArea = column.removeFromRight ((int) (innerArea.getWidth() * 0.8));
    panelArea = column;
    // Capped at 0.7 of the height, here 548, so at least 236 pixels remain for the panel however
    // long its content is.
    const int strip = juce::jmin (panel.getTotalContentHeight(), (int) (column.getHeight() * 0.7));
    panelArea.removeFromBottom (strip);
    panel.setBounds (panelArea);
    tabs->setBounds (tabArea);
}
