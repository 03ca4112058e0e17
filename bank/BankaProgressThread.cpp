#include "BankaProgressThread.h"

#include "BIzpisek.h"
#include "PregledBazeTransakcija.h"

#include "ui/Dialogs.h"
#include "data/MostrelLog.h"
#include "data/MyExceptions.h"

namespace
{
    // The worker must never be stopped half way through a file: a cancel
    // waits for it without a time limit.
    constexpr int waitForWorkerToEnd = -1;
} // namespace

BankaProgressThread::BankaProgressThread (const juce::StringArray& files, juce::Component* c, int wait)
    : juce::ThreadWithProgressWindow (TRANS ("ImportBank"), true, true, waitForWorkerToEnd, TRANS ("Cancel"), c),
      paths (files), component (c), entryWait (wait)
{
    setStatusMessage (TRANS ("ImportBank_getting"));
}

BankaProgressThread::~BankaProgressThread()
{
    stopThread (waitForWorkerToEnd);
}

void BankaProgressThread::run()
{
    setProgress (-1.0);
    setStatusMessage (TRANS ("ImportBank_preparing"));
    try
    {
        int total = 0;
        for (const auto& path : paths)
        {
            if (threadShouldExit())
                return;
            MostrelLog::write ("BankaProgressThread::run", "Stejem nakazila v datoteki " + path);
            total += Banka::steviloNakazil (path);
            MostrelLog::write ("BankaProgressThread::run", "skupaj nakazil " + juce::String (total));
        }

        setProgress (0.0);
        int counter = 0;
        for (const auto& path : paths)
        {
            if (threadShouldExit())
                return;
            MostrelLog::write ("BankaProgressThread::run", "Uvazam IZBRAN IZPISEK iz datoteke " + path);
            Banka banka (path);
            if (const auto stored = banka.saveNakazila (counter, total, this, entryWait); stored.failed())
            {
                showFailure (stored.getErrorMessage());
                return;
            }
            for (int id : banka.getIzpisekIds())
                if (id > 0)
                    izpisekIds.add (id);
        }
    }
    catch (const myexceptions::BankaException& e)
    {
        const auto message = juce::String::fromUTF8 (e.what());
        MostrelLog::write ("BankaProgressThread::run", "TUKAJ:" + message);
        showFailure (myexceptions::myException::translateMessage (message));
    }
}

void BankaProgressThread::showFailure (const juce::String& text)
{
    errorText = text;
    error = true;
    setStatusMessage (errorText);
}

void BankaProgressThread::threadComplete (bool userPressedCancel)
{
    const auto title = TRANS ("ImportBank");
    if (userPressedCancel)
    {
        showMessage (2, title, TRANS ("ImportBank_canceled"), component);
        return;
    }
    if (error)
    {
        showMessage (2, title, errorText, component);
        return;
    }

    showMessage (3, title, TRANS ("ImportBank_ok"), component);
    for (int id : izpisekIds)
    {
        PregledBazeTransakcija matching (id, 0);
        matching.okAction();
    }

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

void BankaProgressThread::waitAfterEntry (int milliseconds)
{
    if (milliseconds > 0)
        wait (milliseconds);
}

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
