/*
 * Builds, totals, books and prints a payment reminder over a filtered copy of the invoice
 * browser's list. The constructor clones the list, keeps the selected invoices, fills the panels
 * and then loads partners and amounts. Typed interest and costs come back through valueChanged,
 * which keeps toPay in step with the texts shown. OK books through the table's own data object and
 * then opens the same print dialog as Print. entryWindows remembers that dialog and holds back
 * commands while it is open; changeListenerCallback frees the slot and, after an OK, tells the
 * opener.
 */
#include "Opomin.h"

#include "ui/windows/WindowCommand.h"
#include "cellar/Glavna.h"
#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "partners/PregledBazeStranka.h"
#include "partners/StrankaValButton.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/forms/RTextPropertyComponent.h"
#include "ui/browser/PregledBaze.h"

#include <set>

namespace
{
    // Header column ids are the positions of the columns in the document
    // browser's list query.
    constexpr int oznakaColumn = 15, datumColumn = 18, rokColumn = 20, kupecColumn = 23, skupajColumn = 30,
                  placanoColumn = 31;

    constexpr int buyers = 8;
    constexpr int maxLabelChars = 200;

    /** A typed amount: its row holds only cents it read whole, or nothing (no amount). */
    Decimal typedAmount (const juce::Value& text)
    {
        return Decimal::fromText (text.toString());
    }

    Decimal rowAmount (const juce::XmlElement& row, const char* column)
    {
        return Decimal::fromText (row.getStringAttribute (column));
    }
} // namespace

// The order of the steps matters: the filter runs before the customers are compared, so only
// chosen invoices count; the comparison runs before showColumns and loadKupec, which read its
// result; setSize comes last, so resized lays out panels that already have their rows.
Opomin::Opomin (PregledBaze* browser) : StrankaListener (2)
{
    constexpr const char* tag = "Opomin::Opomin";
    setName ("Opomin");

    if (browser == nullptr)
        MostrelLog::write (tag, "ERROR: ni podane tabele racunov");
    else
        table = browser->Clone ({});

    if (table != nullptr)
    {
        filterSelection (*browser);

        // The scan starts at the last row and stops at the first different customer; a row without
        // kupecracun counts as customer 1. With customers 7, 7, 9, first becomes 9, the next 7
        // differs, and severalCustomers is true before the remaining row is read.
        int first = 0;
        const auto& rows = table->getRows();
        for (auto it = rows.rbegin(); it != rows.rend() && !severalCustomers; ++it)
        {
            const int customer = (*it)->getIntAttribute ("kupecracun", 1);
            if (it == rows.rbegin())
                first = customer;
            else
                severalCustomers = customer != first;
        }
        showColumns();
    }

    // Head, customer, recipient.
    juce::Array<juce::PropertyComponent*> head;
    MostrelPropertyPanel::addRow (
        head, std::make_unique<MostrelTextPropertyComponent> (oznaka, TRANS ("opomin_oznaka"), maxLabelChars, false));
    const auto now = juce::Time::getCurrentTime();
    auto* date = MostrelPropertyPanel::addRow (
        head, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Opomin date"), this, 1));
    auto* due = MostrelPropertyPanel::addRow (
        head, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Opomin valuta"), this, 2));
    date->setDateTime (now);
    due->setDateTime (now);
    dateCalendar = date;
    dueCalendar = due;
    headPanel.addProperties (head);

    juce::Array<juce::PropertyComponent*> buyer, recipient;
    kupecRow = MostrelPropertyPanel::addRow (
        buyer, std::make_unique<StrankaValButton> (buyers, kupecText, TRANS ("Kupec"), this, 1, 1));
    prejemnikRow = MostrelPropertyPanel::addRow (
        recipient, std::make_unique<StrankaValButton> (buyers, prejemnikText, TRANS ("Prejemnik"), this, 2, 2));
    kupecPanel.addProperties (buyer);
    prejemnikPanel.addProperties (recipient);

    // Amounts: only interest and costs are typed.
    obresti = juce::String();
    stroski = juce::String();
    juce::Array<juce::PropertyComponent*> amounts;
    // The flag picks the kind of row: true makes an editable decimal row with typedLimits, false a
    // disabled one that only shows its text. Copies of a juce::Value share one source, so a later
    // assignment to skupaj or zaPlacilo reaches its row on screen.
    const std::tuple<juce::Value*, const juce::String, bool> amountRows[] = {
        {&skupaj, TRANS ("izdaniracuni_Skupaj"), false},
        {&placano, TRANS ("izdaniracuni_Placano"), false},
        {&obresti, TRANS ("obresti"), true},
        {&stroski, TRANS ("stroski opomina"), true},
        {&zaPlacilo, TRANS ("Print_Racun_topay"), false}};
    // Interest and costs are added to what the customer owes: cents without a sign.
    const MostrelNumberPropertyComponent::Limits typedLimits{2, 0.0, std::nullopt, false};
    for (auto& [value, label, typed] : amountRows)
    {
        auto row = typed ? std::make_unique<RTextPropertyComponent> (
                       *value, label, MostrelNumberPropertyComponent::Kind::decimal, typedLimits)
                         : std::make_unique<RTextPropertyComponent> (*value, label);
        MostrelPropertyPanel::addRow (amounts, std::move (row))->setEnabled (typed);
    }
    amountsPanel.addProperties (amounts);

    juce::Array<juce::PropertyComponent*> notes, text;
    MostrelPropertyPanel::addRow (notes, std::make_unique<BesediloButton> (opombe, TRANS ("Opombe"), this));
    MostrelPropertyPanel::addRow (text, std::make_unique<BesediloButton> (besedilo, TRANS ("Besedilo opomina"), this));
    notesPanel.addProperties (notes);
    textPanel.addProperties (text);

    for (auto* panel : {&headPanel, &kupecPanel, &prejemnikPanel, &amountsPanel, &notesPanel, &textPanel})
        addAndMakeVisible (*panel);
    if (table != nullptr)
        addAndMakeVisible (*table);

    // entryWindows needs one slot per entry of childKinds, because an index found in one is used
    // in the other. An empty slot means the print dialog is not open.
    entryWindows.add ({});
    obresti.addListener (this);
    stroski.addListener (this);

    loadKupec();
    recalculateTotal();
    setSize (800, 800);
    MostrelLog::write (tag, "exiting");
}

Opomin::~Opomin()
{
    obresti.removeListener (this);
    stroski.removeListener (this);
    table.reset();
    MostrelLog::write ("Opomin::~Opomin", "in the destructor of Opomin");
    // This deletes the rows while the window's values still exist. The raw pointers dateCalendar,
    // dueCalendar, kupecRow and prejemnikRow point at those rows and must not be used afterwards.
    for (auto* panel : {&headPanel, &kupecPanel, &prejemnikPanel, &amountsPanel, &notesPanel, &textPanel})
        panel->clear();
}

void Opomin::filterSelection (PregledBaze& browser)
{
    constexpr const char* tag = "Opomin::Opomin";
    const auto selection = browser.getTable().getSelectedRows();
    if (selection.isEmpty())
        return;

    // The selection is by row number in the browser, so it is turned into ids and the clone is
    // filtered by those. With invoices 12, 14 and 15 listed and the first and last selected, the
    // clone loses 14. A row without a positive id is removed even when it was selected.
    std::set<int> chosen;
    for (int i = browser.getNumRows(); --i >= 0;)
    {
        auto* row = browser.getRow (i);
        if (row == nullptr || !selection.contains (i))
            continue;
        const int id = row->getIntAttribute ("id", 0);
        if (id >= 1)
        {
            chosen.insert (id);
            MostrelLog::write (tag, "BEFORE: row id:" + juce::String (id) + " is selected");
        }
    }

    table->removeRows (
        [&chosen, tag] (const juce::XmlElement& row)
        {
            const int id = row.getIntAttribute ("id", 0);
            if (id < 1 || chosen.count (id) == 0)
                return true;
            MostrelLog::write (tag, "AFTER: row id:" + juce::String (id) + " is selected");
            return false;
        });
    table->getTable().deselectAllRows();
    table->updateTableContent();
}

void Opomin::showColumns()
{
    table->hideAllColumns();
    auto& header = table->getTable().getHeader();
    const int all = header.getNumColumns (false);
    // The customer column appears only when the list mixes customers; otherwise the customer panel
    // already names the shared one. Ids beyond the number of columns are skipped, so a shorter
    // list does no harm here.
    for (int id : {oznakaColumn, datumColumn, rokColumn, kupecColumn, skupajColumn, placanoColumn})
    {
        if (id == kupecColumn && !severalCustomers)
            continue;
        if (id <= all && !header.isColumnVisible (id))
            header.setColumnVisible (id, true);
    }
    header.setSortColumnId (datumColumn, true);
    header.setStretchToFitActive (true);
}

//==============================================================================
void Opomin::resized()
{
    const int w = getWidth(), h = getHeight();
    auto free = getLocalBounds();

    // Each strip is capped so that the table keeps some room. At 800 by 800 the top gets at most
    // 200, split into 160 for the head, 320 for the customer and 320 for the recipient. The text
    // strip and the bottom strip get at most 160 each, which leaves the table at least 280.
    const int headRows = juce::jmax (headPanel.getTotalContentHeight(), kupecPanel.getTotalContentHeight(),
                                     prejemnikPanel.getTotalContentHeight());
    auto top = free.removeFromTop (juce::jmin ((int) (0.25 * h), headRows));
    headPanel.setBounds (top.removeFromLeft ((int) (0.2 * w)));
    prejemnikPanel.setBounds (top.removeFromRight ((int) (0.4 * w)));
    kupecPanel.setBounds (top);

    const int strip = juce::jmin (
        (int) (0.2 * h), juce::jmax (notesPanel.getTotalContentHeight(), amountsPanel.getTotalContentHeight()));
    auto bottom = free.removeFromBottom (strip);
    notesPanel.setBounds (bottom.removeFromLeft ((int) (0.7 * w)));
    amountsPanel.setBounds (bottom);
    textPanel.setBounds (free.removeFromTop (strip));

    if (table != nullptr)
        table->setBounds (free);
}

//==============================================================================
void Opomin::loadKupec()
{
    // Partner 1 is also the default for a missing id below, so a mixed, empty or absent list and a
    // row without partner ids all end there.
    kupec.id = 1;
    prejemnik.id = 1;
    if (!severalCustomers && table != nullptr)
    {
        const auto& rows = table->getRows();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        {
            if (SQLtoXml::isDeleted (*it))
                continue;
            kupec.id = (*it)->getIntAttribute ("kupecracun", 1);
            prejemnik.id = (*it)->getIntAttribute ("kupecdostava", 1);
            break;
        }
    }

    SQLtoXml data;
    updateKupec (&data);
}

void Opomin::updateKupec (SQLtoXml* connection)
{
    auto* customerRow = dynamic_cast<StrankaValButton*> (kupecRow);
    auto* recipientRow = dynamic_cast<StrankaValButton*> (prejemnikRow);

    if (connection == nullptr)
    {
        if (prejemnik.id <= 0 && kupec.id > 0)
        {
            prejemnik = kupec;
            recipientRow->setStranka (prejemnik);
        }
        return;
    }

    if (kupec.id > 0)
    {
        kupec = PregledBazeStranka::getStrankaDetails (connection, kupec.id);
        customerRow->setStranka (kupec);
    }
    if (prejemnik.id > 0)
    {
        prejemnik = prejemnik.id == kupec.id ? kupec : PregledBazeStranka::getStrankaDetails (connection, prejemnik.id);
        recipientRow->setStranka (prejemnik);
    }
}

void Opomin::setStrankaIDN (const stranka& record, int which)
{
    // The base class takes in the pick before the two slots are read back; in the other order
    // kupec and prejemnik would still hold the earlier partners. The null connection then only
    // fills a recipient that has no id.
    StrankaListener::setStrankaIDN (record, which);
    kupec = getStranka (1);
    prejemnik = getStranka (2);
    updateKupec (nullptr);
}

//==============================================================================
void Opomin::recalculateTotal()
{
    if (table == nullptr)
        return;

    // Deleted rows stay in the list and are skipped here as in book, so the totals shown match the
    // lines stored. Invoices of 100 and 50 with 30 paid, interest 2.50 and costs 5 give 5 + 150 -
    // 30 + 2.50 = 127.50.
    total = {};
    paid = {};
    for (auto* row : table->getRows())
    {
        if (SQLtoXml::isDeleted (row))
            continue;
        total += rowAmount (*row, "Skupaj");
        paid += rowAmount (*row, "Placano");
    }

    const auto interest = typedAmount (obresti);
    const auto costs = typedAmount (stroski);
    toPay = costs + total - paid + interest;

    // The numbers stay cached beside these texts because valueChanged reuses them without summing
    // the table again. Rewriting obresti and stroski can call valueChanged once more, which then
    // finds their final form.
    skupaj = total.toDisplayString2();
    placano = paid.toDisplayString2();
    zaPlacilo = toPay.toDisplayString2();
    obresti = interest.toDisplayString2();
    stroski = costs.toDisplayString2();
}

void Opomin::valueChanged (juce::Value& value)
{
    // The Value handed to a listener may be a copy, so it is recognised by its source and not by
    // its address.
    if (!value.refersToSameSourceAs (obresti) && !value.refersToSameSourceAs (stroski))
        return;

    // Every change recomputes what is due; the text is rewritten only while
    // it is not in its two-decimal form, so the rewrite's own change stops here.
    if (value.toString() != typedAmount (value).toDisplayString2())
    {
        recalculateTotal();
        return;
    }

    // The text is already in its final form, so only the amount due is worked out, from the cached
    // total and paid. If costs go from 0 to 5 with 120 due, toPay becomes 125; an unchanged sum
    // writes nothing.
    const auto due = typedAmount (stroski) + total - paid + typedAmount (obresti);
    if (due != toPay)
    {
        toPay = due;
        zaPlacilo = toPay.toDisplayString2();
    }
}

//==============================================================================
bool Opomin::buttonAction (int command)
{
    const int index = childKinds.indexOf (printEntry);
    if (index >= 0 && entryWindows[index] != nullptr)
    {
        MostrelLog::writeFormatted ("Opomin::buttonAction", "okno idx:%d je se odprto", index);
        return true;
    }

    switch (command)
    {
        case WindowCommand::close:
            return MostrelWindowAction::cancelAction();
        case WindowCommand::ok:
            return okAction();
        case WindowCommand::cancelAsking:
            return cancelActionAsk();
        case WindowCommand::print:
            return printAction();
        default:
            break;
    }
    notifyMWindowListener();
    MostrelLog::write ("Opomin::buttonAction", "edit what inherits from MostrelWindowAction::buttonAction");
    return true;
}

bool Opomin::cancelActionAsk()
{
    juce::Component::SafePointer<Opomin> alive (this);
    const bool stay = changed && askYesNoCancel (1, TRANS ("Cancel"), TRANS ("cancel edit question"), this) != 1;
    if (alive == nullptr)
        return false;
    if (stay)
    {
        closeWindow = false;
        return true;
    }
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool Opomin::okAction()
{
    constexpr const char* tag = "Opomin::okAction";
    if (table == nullptr)
    {
        setErrorMessage (TRANS ("Manjka tabela postavk"));
        MostrelLog::write (tag, "ERROR: Manjka tabela postavk");
        return false;
    }

    if (!showResult (book()))
    {
        closeWindow = false;
        return false;
    }

    MostrelLog::writeFormatted (tag, "na koncu status ans:%s", "true");
    const bool printed = printAction();
    // The window has to outlive this call, because the print dialog reports back to it and
    // changeListenerCallback tells the opener only then.
    closeWindow = false;
    return printed;
}

// The journal row, the reminder and its invoice rows are one locked section:
// a statement refused on the way rolls all of them back, so a failed OK
// leaves nothing behind and the next OK books the reminder once.
juce::Result Opomin::book()
{
    constexpr const char* tag = "Opomin::okAction";
    operationDate = DateTime();

    // The invoice table doubles as the data object, so the lock, the journal entry, the inserts
    // and lastInsertedID all go through the same one.
    SQLtoXml& data = *table;
    auto fail = [] (const char* key) { return juce::Result::fail (TRANS (key)); };
    TableLocks tables;
    Glavna::addLockTables (tables);
    tables.addWriteLock ("opomin");
    tables.addWriteLock ("opominpostavke");
    LockedSection section (data, tables);
    if (!section.isLocked())
        return fail ("Napaka pri shranjevanju opomina");

    Glavna journal;
    const int glavna = journal.vknjizi (&data, operationDate, 35, {});
    if (glavna <= 0)
        return fail ("Napaka pri shranjevanju opomina");

    // Label, notes and reminder text are typed freely and go through escapeString, since a bare
    // quote in them would end the SQL literal. Amounts use toString2, not the display form the
    // rows show.
    juce::String sql ("INSERT INTO opomin(glavna,oznaka,stroski,obresti,datum,rok,opomba1,opomba2) VALUES(");
    sql << glavna << ",'" << MySQLtoXml::escapeString (oznaka.toString()) << "','" << typedAmount (stroski).toString2()
        << "','" << typedAmount (obresti).toString2() << "','" << dateCalendar->getDateTime().toSqlString() << "','"
        << dueCalendar->getDateTime().toSqlString() << "','" << MySQLtoXml::escapeString (opombe.toString()) << "','"
        << MySQLtoXml::escapeString (besedilo.toString()) << "')";
    if (!data.sqlQueryNA (sql, true))
        return fail ("Napaka pri shranjevanju opomina");

    // The id is read before the next insert can replace it. If it is not positive, stored starts
    // false, the loop is skipped and the booking fails.
    const int reminder = data.lastInsertedID();
    bool stored = reminder > 0;
    const auto& rows = table->getRows();
    for (auto it = rows.rbegin(); stored && it != rows.rend(); ++it)
    {
        if (SQLtoXml::isDeleted (*it))
            continue;
        juce::String line ("INSERT INTO opominpostavke(opomin,racun,znesek,placano) VALUES(");
        line << reminder << ",'" << (*it)->getIntAttribute ("id", 0) << "','" << rowAmount (**it, "Skupaj").toString2()
             << "','" << rowAmount (**it, "Placano").toString2() << "')";
        stored = data.sqlQueryNA (line, true);
    }
    if (!stored)
    {
        MostrelLog::write (tag, "ERROR: the reminder's invoices were not stored; nothing of it is kept");
        return fail ("Napaka pri shranjevanju opomina2");
    }

    if (!section.commit())
        return fail ("Napaka pri shranjevanju opomina");
    return juce::Result::ok();
}

//==============================================================================
juce::String Opomin::getReminderTitle() const
{
    const auto label = oznaka.toString();
    return label.isEmpty() ? TRANS ("Opomin title") : TRANS ("Opomin title") + " " + label;
}

bool Opomin::printAction()
{
    const int index = childKinds.indexOf (printEntry);
    if (index < 0)
    {
        MostrelLog::write ("Opomin::printAction", "FATAL ERROR: AT_Print index -1");
        return true;
    }

    constexpr int printFlags = 79;
    auto* dialogWindow = launchPrintDialog (this, printFlags, "PrintDialogOpomin");
    if (dialogWindow != nullptr)
        if (auto* dialog = getPrintDialog())
        {
            dialog->getSettings().setOptions ({.title = "opomin", .printName = getReminderTitle()});
        }

    // A null window is stored too and leaves the slot free. A real one makes buttonAction ignore
    // commands and lets changeListenerCallback find the slot again.
    entryWindows.set (index, dialogWindow);
    return true;
}

void Opomin::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* ended = dynamic_cast<MWindow*> (source);
    if (ended == nullptr)
        return;

    const int index = entryWindows.indexOf (juce::WeakReference<MWindow> (ended));
    if (index < 0)
    {
        MostrelLog::write ("Opomin::changeListenerCallback", "FATAL ERROR: mwindows index -1");
        return;
    }

    // The slot and childWindow are cleared before the opener is told, because it may close this
    // window in response.
    entryWindows.set (index, nullptr);
    if (childWindow.get() == ended)
        childWindow = nullptr;
    // printEntry is 1, the same number as the exit value of OK, so this comparison tells a dialog
    // opened by OK from one opened by Print, whose 8 does not match.
    if (window != nullptr && window->getExitValue() == childKinds[index])
        notifyMWindowListener();
}
