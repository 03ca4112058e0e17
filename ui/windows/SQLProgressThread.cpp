#include "SQLProgressThread.h"
#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"

#include <mysql.h>

namespace
{
    // The whole result is in memory once the fetch returns; the count after it
    // only gives the window a moment to show progress and a Cancel that works.
    // It is paced in this many steps whatever the size, not per row, so a long
    // result does not sit behind the window for minutes.
    constexpr int walkSteps = 20;
    constexpr int waitPerStepMs = 5;
} // namespace

SQLProgressThread::SQLProgressThread (const juce::String& sql, juce::Component* centreAround, MySQLtoXml* db)
    : juce::ThreadWithProgressWindow (TRANS ("Loading"), true, true, 10000, TRANS ("Cancel"), centreAround),
      database (db), query (sql)
{
    setStatusMessage (TRANS ("Preparing"));
    addListener (this);
}

SQLProgressThread::~SQLProgressThread()
{
    stopThread (10000);
    removeListener (this);
}

void SQLProgressThread::exitSignalSent()
{
    // Cancel while the server still works on the query: ask the server to stop
    // it, so the fetch returns and the worker ends instead of being killed.
    if (!fetching.load() || connectionId.load() == 0)
        return;

    MySQLtoXml killer;
    killer.sqlQueryNA ("KILL QUERY " + juce::String ((juce::int64) connectionId.load()), true);
}

void SQLProgressThread::run()
{
    static constexpr const char* tag = "SQLProgressThread::run";
    mysql_thread_init();

    setProgress (-1.0);
    setStatusMessage (TRANS ("Preparing"));

    if (database == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni baze");
        mysql_thread_end();
        return;
    }

    if (threadShouldExit())
    {
        setProgress (-1.0);
        setStatusMessage (TRANS ("Finishing"));
        mysql_thread_end();
        return;
    }

    connectionId = database->getConnectionId();
    fetching = true;
    result = database->sqlFetch (query);
    fetching = false;

    if (result == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni vrnilo podatkov");
        mysql_thread_end();
        return;
    }

    auto* dataElement = result->getChildByName ("DATA");
    total = dataElement != nullptr ? dataElement->getNumChildElements() : 0;
    walked = 0;

    const int step = juce::jmax (1, (total + walkSteps - 1) / walkSteps);
    while (walked < total)
    {
        walked = juce::jmin (total, walked + step);
        setProgress ((double) walked / (double) total);
        setStatusMessage (TRANS ("Loading") + " " + juce::String (walked) + "/" + juce::String (total));

        if (threadShouldExit())
        {
            MostrelLog::write (tag, "Exit called");
            break;
        }
        wait (waitPerStepMs);
        if (threadShouldExit())
        {
            MostrelLog::write (tag, "Exit called after wait");
            break;
        }
    }

    setProgress (-1.0);
    setStatusMessage (TRANS ("Finishing"));
    mysql_thread_end();
}

juce::XmlElement* SQLProgressThread::runQuery (MySQLtoXml& data, const juce::String& sql, juce::Component* centreAround)
{
    static constexpr const char* tag = "SQLtoXml::sqlQuery";
    MostrelLog::write (tag, "beginning");
    if (sql.isEmpty())
        return nullptr;

    data.ok = false;
    if (!data.checkconnection())
        return nullptr;

    auto worker = std::make_unique<SQLProgressThread> (sql, centreAround, &data);
    if (!worker->runThread())
    {
        MostrelLog::write (tag, "exited here");
        return nullptr;
    }

    MostrelLog::write (tag, "runThread returned true");
    auto tree = worker->takeResult();
    worker.reset();

    // A failed fetch leaves no current result, as the query without a window does.
    data.attachData (std::move (tree));
    if (data.getRoot() == nullptr)
        return nullptr;

    if (data.getNumRows() <= 0)
        MostrelLog::write (tag, "no data loaded");
    data.ok = true;
    MostrelLog::write (tag, "done");
    return data.getRoot();
}
