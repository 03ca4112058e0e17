#include "Racun.h"

#include "PregledBazePostavka.h"

#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"

#include <functional>
#include <vector>

namespace
{
    using Operation = PregledBazePostavka::LockedOperation;

    constexpr int cancelledStatus = 26;
    constexpr int creditNoteStatus = 10;
    constexpr int creditNoteType = 2;

    bool receivesStock (int tip)
    {
        return tip == 2 || tip == 10;
    }
    bool issuesStock (int tip)
    {
        return tip == 0 || tip == 6 || tip == 12;
    }

    /** Runs work on the grid's data object in one locked section over the
        tables of the operations (and `racun` for a status statement), so that
        the movements and the status are stored whole or not at all. A failed
        section leaves the server as it was and the lines are read again. */
    juce::Result runLocked (PregledBazePostavka& grid, const std::vector<Operation>& operations, bool withHead,
                            const std::function<juce::Result()>& work)
    {
        TableLocks tables;
        for (auto operation : operations)
            PregledBazePostavka::addLockTables (tables, operation);
        if (withHead)
            tables.addWriteLock ("racun");

        // Inside a caller's section the work belongs to that section. A refused
        // lock fails every statement of the work; work that gives up leaves the
        // section without its commit, so nothing of what moved is stored.
        auto done = juce::Result::ok();
        bool joined = false;
        {
            LockedSection section (grid, tables);
            joined = section.isJoined();
            done = work();
            if (done.wasOk() && !section.commit())
                done = juce::Result::fail (TRANS ("Napaka pri knizenju racuna") + "\n" + grid.getLastError());
        }
        if (joined)
            return done;

        if (done.failed())
        {
            MostrelLog::write ("Racun::runLocked", "ERROR: zaloge niso premaknjene, nic ni shranjeno");
            grid.reloadPostavke();
        }
        return done;
    }
} // namespace

//==============================================================================
juce::Result Racun::undoStock()
{
    const auto refused = juce::Result::fail (TRANS ("ne morem vrniti zalog"));
    if (tableitems == nullptr)
        return refused;
    auto& grid = *tableitems;
    const int glavna = head.glavna;

    // Received goods are always taken back: the engine refuses when they are no
    // longer there, and so the correction or storno is refused too, rather than
    // booking them in a second time at the re-issue.
    auto undone = juce::Result::ok();
    if (receivesStock (head.tip))
        undone = runLocked (grid, {Operation::vzemi}, false, [&] { return grid.vzemiZaloge (glavna); });
    else if (issuesStock (head.tip))
        undone = runLocked (grid, {Operation::vrni}, false, [&] { return grid.vrniZaloge (glavna); });
    return undone.wasOk() ? undone : refused;
}

juce::Result Racun::repostStock()
{
    const auto refused = juce::Result::fail (TRANS ("ne morem vrniti zalog"));
    if (tableitems == nullptr)
        return refused;
    auto& grid = *tableitems;
    const int glavna = head.glavna;
    const bool claim = jeTerjatevObveznost (head);

    if (claim || head.tip == 1)
    {
        grid.reloadPostavke();
        return juce::Result::ok();
    }

    std::function<juce::Result()> post;
    Operation operation;
    if (issuesStock (head.tip))
    {
        operation = Operation::razknjizi;
        post = [&] { return grid.razknjiziZaloge (glavna); };
    }
    else if (receivesStock (head.tip))
    {
        operation = Operation::vknjizi;
        post = [&] { return grid.vknjiziZaloge (glavna); };
    }
    else
    {
        MostrelLog::writeFormatted ("Racun::cancelAction", "ERROR: tip racuna %d ne pozna zalog", head.tip);
        return refused;
    }

    // The stored lines, not the edited ones, go back into stock.
    const auto reposted = runLocked (grid, {Operation::reload, operation}, false,
                                     [&]
                                     {
                                         grid.reloadPostavke();
                                         return grid.getRoot() != nullptr ? post() : refused;
                                     });
    return reposted.wasOk() ? reposted : refused;
}

//==============================================================================
juce::Result Racun::storno()
{
    MostrelLog::writeFormatted ("Racun::storno", "id:%d glavna:%d", head.id, head.glavna);
    if (head.id < 1 || head.glavna < 1)
        return juce::Result::fail (TRANS ("storniranje glavne knjige problem"));
    if (head.nacinplacilafurs && head.tip == 0)
    {
        // The credit note's issue says why it was refused.
        setErrorMessage ({});
        if (stornoFiscal())
            return juce::Result::ok();
        auto text = TRANS ("storniranje glavne knjige problem");
        if (getErrorMessage().isNotEmpty())
            text << "\n" << getErrorMessage();
        return juce::Result::fail (text);
    }
    return stornoOther() ? juce::Result::ok() : juce::Result::fail (TRANS ("storniranje glavne knjige problem"));
}

bool Racun::stornoFiscal()
{
    static constexpr const char* tag = "Racun::storno";

    sourceId = head.id;
    head.id = 0;
    head.glavna = 0; // the credit note gets its own journal row when it is issued
    head.status = creditNoteStatus;
    head.tip = creditNoteType;
    tipValue = head.tip;
    statusValue = head.status;

    if (izjava != nullptr)
        izjava->dodajKlavzuloPopravek();
    head.besedilo = besedilo.toString();

    head.zaporedna = getNextZaporedna (creditNoteType, nullptr);
    head.oznaka = getOznaka (head, true);
    head.dobavnica = {};

    head.seznamplacil = {};
    head.datumplacila = {};
    head.opombaplacila = {};
    head.placanavrednost = Decimal();
    showHeadNumber();
    MostrelLog::write (tag, "dobropis " + head.oznaka + " za racun " + juce::String (sourceId));

    if (tableitems != nullptr)
    {
        tableitems->setEditMode (1);
        tableitems->kopirajPostavke (0);
        tableitems->nastaviTipRacuna (creditNoteType);
        tableitems->updateTableContent();
    }
    updateTitleFlag = true;
    repaint();

    editing = true;
    okAction();
    editing = false;
    if (tableitems != nullptr)
        tableitems->setEditMode (0);

    // What was stored counts, not what the steps after the commit answered: a
    // credit note that was issued and whose confirmation or print failed is
    // issued, and told as such, never reported as a storno to try again.
    return head.id > 0 && head.tip == creditNoteType && head.status >= 30;
}

juce::String Racun::creditNoteOf (int invoiceId, MySQLtoXml& data)
{
    // Every fiscal record of the invoice, the resends' included, may be the
    // one a credit note references. Each table is named once per statement, so
    // that a connection holding the issue's locks may run them.
    const auto records =
        data.sqlQueryOneString ("SELECT GROUP_CONCAT(id) FROM fuinvoice WHERE racunid=" + juce::String (invoiceId))
            .retainCharacters ("0123456789,");
    if (records.isEmpty())
        return {};
    return data.sqlQueryOneString (
        "SELECT COALESCE(NULLIF(racun.oznaka, ''), racun.id) FROM fuinvoice INNER JOIN racun ON "
        "fuinvoice.racunid=racun.id WHERE racun.tip="
        + juce::String (creditNoteType) + " AND fuinvoice.ReferenceInvoiceIdentifier IN (" + records
        + ") ORDER BY racun.id LIMIT 1");
}

bool Racun::stornoOther()
{
    static constexpr const char* tag = "Racun::storno";
    if (tableitems == nullptr)
        return false;
    auto& grid = *tableitems;

    const int glavna = head.glavna;
    const auto statusSql =
        "UPDATE racun SET status=" + juce::String (cancelledStatus) + " WHERE id=" + juce::String (head.id);
    bool stockFailed = false;

    std::vector<Operation> operations;
    std::function<juce::Result()> moveStock = [] { return juce::Result::ok(); };
    if (receivesStock (head.tip))
    {
        operations = {Operation::vzemi};
        moveStock = [&] { return grid.vzemiZaloge (glavna); };
    }
    else if (issuesStock (head.tip))
    {
        operations = {Operation::vrni};
        moveStock = [&] { return grid.vrniZaloge (glavna); };
    }

    const auto done = runLocked (grid, operations, true,
                                 [&]
                                 {
                                     auto moved = moveStock();
                                     stockFailed = moved.failed();
                                     if (moved.wasOk() && !grid.sqlQueryNA (statusSql, true))
                                         moved = juce::Result::fail (TRANS ("storniranje glavne knjige problem"));
                                     return moved;
                                 });

    if (done.failed())
    {
        MostrelLog::write (tag, "ERROR: racun " + head.oznaka + " ni storniran");
        if (stockFailed)
            showMessage (2, TRANS ("Opozorilo"), TRANS ("ne morem vrniti zalog"), this);
        return false;
    }

    head.status = cancelledStatus;
    storedStatus = cancelledStatus;
    statusValue = head.status;
    updateTitleFlag = true;
    repaint();
    return true;
}
