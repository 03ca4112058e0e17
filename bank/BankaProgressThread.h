#pragma once

#include "BankaProgress.h"
#include "Banka.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class BIzpisek;

/**
    The import of the statement files the user chose, behind a modal progress
    window with Cancel.

    The worker first counts the entries of every file (a file that cannot be
    read ends the import before anything is written), then imports the files
    in order, one Banka each, and records the id of every statement stored.
    Cancel is looked at between files only: the file being written is always
    finished, and the window waits for the worker without a time limit, since
    a worker cut off would leave a locked section half written.

    When the worker has ended, the message thread tells the user how it went
    and, after a complete import, runs the payment matching over every
    recorded statement and has the statement browser in the component select
    the first of them at its next reload.

    Made, run (runThread) and released by its owner on the message thread.
*/
class BankaProgressThread : public juce::ThreadWithProgressWindow, public BankaProgress
{
public:
    /** files are full paths; component is centred on and told about the
        outcome. entryWait is what the window waits after each entry so that
        its line can be read. */
    BankaProgressThread (const juce::StringArray& files, juce::Component* component,
                         int entryWait = Banka::entryWaitMilliseconds);
    ~BankaProgressThread() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    // BankaProgress, on the worker thread.
    void setImportProgress (double fraction) override;
    void setImportStatus (const juce::String& text) override;
    void waitAfterEntry (int milliseconds) override;

    /** The ids of the statements stored, in file order and within a file in
        its order (a file imported before gives its statements' ids again).
        Read after the worker ended. */
    const juce::Array<int>& getIzpisekIds() const noexcept { return izpisekIds; }

    bool hasError() const noexcept { return error; }
    const juce::String& getErrorText() const noexcept { return errorText; }

    /** The statement browser in the component's tree (the component itself or
        one inside it), or null. */
    static BIzpisek* findStatementBrowser (juce::Component* component);

private:
    /** Ends the import with that text for the user. */
    void showFailure (const juce::String& text);

    juce::StringArray paths;
    juce::Component::SafePointer<juce::Component> component;
    const int entryWait;
    juce::Array<int> izpisekIds;
    std::atomic<bool> error{false};
    juce::String errorText;

    JUCE_DECLARE_NON_COPYABLE (BankaProgressThread)
};
