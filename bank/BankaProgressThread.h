#pragma once

#include "BankaProgress.h"
#include "Banka.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

class BIzpisek;

/**
    The import of the statement files the user chose, behind a modal progress
    window with Cancel.

    The worker reads every file once (a file that cannot be read is refused
    on its own; the others go on), then stores the files it read in the
    order of their statements' first days (of one day in the order chosen),
    one Banka each, each in its own locked section, and records the id of
    every statement stored. Cancel is looked at between entries while reading
    and while storing: the file being stored is rolled back and the files
    after it are left alone. The window waits for the worker without a time
    limit, since a worker cut off would leave a locked section half written.

    When the worker has ended, the message thread shows one box that names
    every file with what became of it ("preklican" only when nothing was
    stored), offers the payments of every recorded statement's stored
    transactions over the component (PaymentOffer) and has the statement
    browser in the component select the first of them at its next reload.

    Made, run (runThread) and released by its owner on the message thread.
*/
class BankaProgressThread : public juce::ThreadWithProgressWindow, public BankaProgress
{
public:
    /** What became of one chosen file. */
    enum class Outcome
    {
        stored,
        refused,
        cancelled,
        notImported
    };

    struct FileResult
    {
        juce::String name;
        Outcome outcome = Outcome::notImported;
        /** The refusal's text, translated. */
        juce::String reason;
        /** The transactions read, of them those stored now and those found
            stored before, and the entries left out as not booked. */
        int transactions = 0, added = 0, known = 0, leftOut = 0;
        /** The partners added for payers no partner was found of. */
        juce::StringArray newPartners;
        /** The statements left out for an account not registered, "label: account". */
        juce::StringArray unknownAccounts;
    };

    /** files are full paths; component is centred on and told about the outcome. */
    BankaProgressThread (const juce::StringArray& files, juce::Component* component);
    ~BankaProgressThread() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    // BankaProgress, on the worker thread.
    void setImportProgress (double fraction) override;
    void setImportStatus (const juce::String& text) override;
    bool shouldStop() override;

    /** The ids of the statements stored, by their dates, of one date in the
        order they were stored (a file imported before gives its statements'
        ids again). Read after the worker ended. */
    const juce::Array<int>& getIzpisekIds() const noexcept { return izpisekIds; }

    /** One result per chosen file, in their order; read after the worker ended. */
    const std::vector<FileResult>& getResults() const noexcept { return results; }

    /** Whether a file was refused. */
    bool hasError() const noexcept { return error; }

    /** The final box's text: a line of what happened, then one line per file. */
    juce::String getSummary() const;

    /** The statement browser in the component's tree (the component itself or
        one inside it), or null. */
    static BIzpisek* findStatementBrowser (juce::Component* component);

private:
    void refuse (FileResult& result, const juce::String& text);
    /** Puts the statements in the order of their dates, the earlier stored first. */
    static void sortByDate (juce::Array<int>& ids);

    juce::StringArray paths;
    juce::Component::SafePointer<juce::Component> component;
    juce::Array<int> izpisekIds;
    std::vector<FileResult> results;
    Banka::PageClaims pageClaims;
    std::atomic<bool> error{false}, cancelled{false};

    JUCE_DECLARE_NON_COPYABLE (BankaProgressThread)
};
