/*
 * Reads the chosen statement files on a worker thread, stores them one after another and tells the
 * user what became of each. run() makes two passes, reading first and storing second, and leaves
 * its findings in results and izpisekIds. threadComplete() then takes both up on the message
 * thread for the summary box, the payment offers and the browser's selection. A file that is
 * refused does not hold up the others, while a cancel leaves both passes at once through
 * Banka::Cancelled.
 */
#include "BankaProgressThread.h"

#include "BIzpisek.h"
#include "PaymentMatching.h"
#include "PaymentOffer.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/session/SQLtoXml.h"

#include <algorithm>

#include <memory>

namespace
{
    // The worker must never be stopped half way through a file: a cancel
    // waits for it without a time limit.
    constexpr int waitForWorkerToEnd = -1;
} // namespace

BankaProgressThread::BankaProgressThread (const juce::StringArray& files, juce::Component* c)
    : juce::ThreadWithProgressWindow (TRANS ("ImportBank"), true, true, waitForWorkerToEnd, TRANS ("Cancel"), c),
      paths (files), component (c)
{
    // One result per path, in the same order: run() uses the same index for paths, results and
    // what it read.
    for (const auto& path : paths)
        results.push_back ({juce::File::createFileWithoutCheckingPath (path).getFileName()});
    setStatusMessage (TRANS ("ImportBank_getting"));
}

BankaProgressThread::~BankaProgressThread()
{
    // The worker uses this object's members, so it must have ended before they are destroyed.
    stopThread (waitForWorkerToEnd);
}

void BankaProgressThread::run()
{
    static constexpr const char* tag = "BankaProgressThread::run";
    // A negative value makes the bar show activity without a share, as the total is not known
    // until every file is read.
    setProgress (-1.0);

    // Each file is parsed once; what was read is stored afterwards, so that
    // the bar can count the entries of all files.
    std::vector<std::unique_ptr<Banka>> read (paths.size());
    int total = 0;
    try
    {
        for (int i = 0; i < paths.size(); ++i)
        {
            if (shouldStop())
                throw Banka::Cancelled();
            auto& result = results[(size_t) i];
            setStatusMessage (TRANS ("ImportBank_getting") + ": " + result.name);
            MostrelLog::write (tag, "Berem datoteko " + paths[i]);
            try
            {
                // A refused file leaves its slot null and adds nothing to the total: files of 10
                // entries, a refusal and 5 entries give 15.
                read[(size_t) i] = std::make_unique<Banka> (paths[i], this);
                total += read[(size_t) i]->getEntryCount();
            }
            catch (const myexceptions::BankaException& e)
            {
                const auto message = juce::String::fromUTF8 (e.what());
                MostrelLog::write (tag, "TUKAJ:" + message);
                refuse (result, myexceptions::myException::translateMessage (message));
            }
        }
        MostrelLog::write (tag, "skupaj nakazil " + juce::String (total));

        // Files chosen together are stored by the days of their statements,
        // so that a payment is always stored, and offered, before the
        // reversal that a later day's file brings.
        std::vector<int> order ((size_t) paths.size());
        for (int i = 0; i < paths.size(); ++i)
            order[(size_t) i] = i;
        // A refused file has an empty day and sorts to the front, where the storing loop skips it.
        // Days are compared as text: with 2024-03-05, a refusal and 2024-03-04 the order becomes
        // 1, 2, 0. The stable sort keeps files of one day as chosen.
        const auto firstDay = [&read] (int i)
        { return read[(size_t) i] != nullptr ? read[(size_t) i]->getFirstDay() : juce::String(); };
        std::stable_sort (order.begin(), order.end(), [&] (int a, int b) { return firstDay (a) < firstDay (b); });

        setProgress (0.0);
        // Runs on through all files, as saveNakazila advances it by reference: with a total of 15
        // and a first file of 10 entries, the second file starts from 10/15.
        int counter = 0;
        for (int i : order)
        {
            auto& banka = read[(size_t) i];
            if (banka == nullptr)
                continue;
            if (shouldStop())
                throw Banka::Cancelled();
            auto& result = results[(size_t) i];
            MostrelLog::write (tag, "Uvazam IZBRAN IZPISEK iz datoteke " + paths[i]);
            try
            {
                // pageClaims is shared by all files of this import, so that equal entries on two
                // pages of one statement count as two even when the pages come in separate files.
                // A failed result and a BankaException both end as a refusal of this file alone.
                if (const auto stored = banka->saveNakazila (counter, total, this, &pageClaims); stored.failed())
                {
                    refuse (result, stored.getErrorMessage());
                    continue;
                }
            }
            catch (const myexceptions::BankaException& e)
            {
                refuse (result, myexceptions::myException::translateMessage (juce::String::fromUTF8 (e.what())));
                continue;
            }
            result.outcome = Outcome::stored;
            result.transactions = banka->getTransactionCount();
            result.added = banka->getNewCount();
            result.known = banka->getKnownCount();
            result.newPartners = banka->getNewPartners();
            result.leftOut = banka->getLeftOut();
            result.unknownAccounts = banka->getUnknownAccounts();
            // Two files holding pages of one statement give the same id twice; sortByDate() drops
            // the repeat.
            for (int id : banka->getIzpisekIds())
                if (id > 0)
                    izpisekIds.add (id);
            banka.reset();
        }
    }
    catch (const Banka::Cancelled&)
    {
        MostrelLog::write (tag, "preklicano");
        cancelled = true;
        // Files already stored or refused keep their outcome; only those not settled yet, the one
        // being stored included, become cancelled.
        for (auto& result : results)
            if (result.outcome == Outcome::notImported)
                result.outcome = Outcome::cancelled;
    }
    // Done after a cancel too, since files stored before it still have their payments offered.
    sortByDate (izpisekIds);
    setStatusMessage (getSummary());
}

// Lets the server order the ids and drops repeats on the way: 7, 5, 7 becomes 5, 7 when 5 has the
// earlier date. If the query fails, the ids stay in the order they were stored, each once.
void BankaProgressThread::sortByDate (juce::Array<int>& ids)
{
    if (ids.size() < 2)
        return;
    juce::StringArray list;
    for (int id : ids)
        list.add (juce::String (id));
    SQLtoXml database;
    const auto tree =
        database.sqlFetch ("SELECT id FROM bizpisek WHERE id IN (" + list.joinIntoString (",") + ") ORDER BY datum,id");
    juce::Array<int> sorted;
    if (tree != nullptr)
        if (const auto* rows = tree->getChildByName ("DATA"))
            for (const auto* row : rows->getChildIterator())
                sorted.add (row->getStringAttribute ("id").getIntValue());
    // A statement the read missed keeps its place after the others.
    for (int id : ids)
        sorted.addIfNotAlreadyThere (id);
    ids.swapWith (sorted);
}

// Settles one file as refused and raises the error flag, which threadComplete() looks at when it
// picks the kind of box.
void BankaProgressThread::refuse (FileResult& result, const juce::String& text)
{
    result.outcome = Outcome::refused;
    result.reason = text.trim();
    error = true;
    setStatusMessage (result.name + ": " + result.reason);
}

juce::String BankaProgressThread::getSummary() const
{
    int stored = 0;
    for (const auto& r : results)
        stored += r.outcome == Outcome::stored ? 1 : 0;

    juce::String text;
    // The order of the tests matters: a cancel is the headline only when nothing was stored. Of
    // three files with one stored and two cancelled, the text says partly; with none stored and no
    // cancel, failed.
    if (stored == 0 && cancelled)
        text = TRANS ("ImportBank_canceled");
    else if (stored == (int) results.size())
        text = TRANS ("ImportBank_ok");
    else if (stored > 0)
        text = TRANS ("ImportBank_partly");
    else
        text = TRANS ("ImportBank_failed");

    for (const auto& r : results)
    {
        text << "\n" << r.name << ": ";
        switch (r.outcome)
        {
            case Outcome::stored:
                text << TRANS ("ImportBank_file_stored") << " " << r.transactions << ", "
                     << TRANS ("ImportBank_file_new") << " " << r.added << ", " << TRANS ("ImportBank_file_known")
                     << " " << r.known;
                if (r.leftOut > 0)
                    text << ", " << TRANS ("ImportBank_file_left_out") << " " << r.leftOut;
                if (!r.newPartners.isEmpty())
                    text << ", " << TRANS ("ImportBank_file_new_partners") << " "
                         << r.newPartners.joinIntoString ("; ");
                if (!r.unknownAccounts.isEmpty())
                    text << ", " << TRANS ("ImportBank_file_unknown_account") << " "
                         << r.unknownAccounts.joinIntoString ("; ");
                break;
            case Outcome::refused:
                text << TRANS ("ImportBank_file_refused") << " " << r.reason;
                break;
            case Outcome::cancelled:
                text << TRANS ("ImportBank_file_cancelled");
                break;
            // The outcome a file starts with, seen when the summary is asked for before run() has
            // settled that file.
            case Outcome::notImported:
                text << TRANS ("ImportBank_file_not_imported");
                break;
        }
    }
    return text;
}

void BankaProgressThread::threadComplete (bool userPressedCancel)
{
    const auto title = TRANS ("ImportBank");
    // Both signs of a cancel are needed: pressed after the worker's last look, Cancel sets
    // userPressedCancel but leaves cancelled false, although every file may be stored.
    const bool whole = !userPressedCancel && !cancelled && !error;
    juce::Component::SafePointer<juce::Component> alive (component);
    const bool overWindow = component != nullptr;
    showMessage (whole ? 3 : 2, title, getSummary(), component);
    // Its window gone while the box was up, nothing is offered over it; an
    // import without a window offers its payments all the same.
    if (overWindow && alive == nullptr)
        return;

    // Every stored file is offered for payment, whatever became of the others.
    for (int id : izpisekIds)
        PaymentOffer::run (id, PaymentMatching::storedTransactions (id), component);

    // Runs before runThread() returns, so the row is set by the time
    // BankaManager::importStatements() reloads. The first id is that of the earliest statement.
    if (auto* browser = findStatementBrowser (component); browser != nullptr && !izpisekIds.isEmpty())
        browser->setReferencedRow ("id", juce::String (izpisekIds.getFirst()));
}

void BankaProgressThread::setImportProgress (double fraction)
{
    setProgress (fraction);
}

void BankaProgressThread::setImportStatus (const juce::String& text)
{
    setStatusMessage (text);
}

// Cancel only raises the thread's exit flag; the worker ends by itself once Banka or run() asks
// here and throws Cancelled.
bool BankaProgressThread::shouldStop()
{
    return threadShouldExit();
}

// Searches depth first, the component before its children, and gives the first browser met.
BIzpisek* BankaProgressThread::findStatementBrowser (juce::Component* c)
{
    if (c == nullptr)
        return nullptr;
    if (auto* browser = dynamic_cast<BIzpisek*> (c))
        return browser;
    for (auto* child : c->getChildren())
        if (auto* browser = findStatementBrowser (child))
            return browser;
    return nullptr;
}
