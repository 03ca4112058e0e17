#pragma once

#include <juce_core/juce_core.h>

/**
    Where a statement import reports its progress: the import worker, whose
    progress window shows the fraction and the status line.

    Banka::saveNakazila calls it on the thread that imports, once per
    transaction of the file (an entry, or each payment of a batch entry),
    stored or found stored before: the fraction, then the status line, then
    the wait.
*/
class BankaProgress
{
public:
    virtual ~BankaProgress() = default;

    /** The share of all entries done, from 0 to 1; negative when the total is
        not known. */
    virtual void setImportProgress (double fraction) = 0;

    /** The line that names the entry just handled. */
    virtual void setImportStatus (const juce::String& text) = 0;

    /** Waits up to that many milliseconds so that the line can be read; ends
        early when the worker is notified (as when the user cancels). */
    virtual void waitAfterEntry (int milliseconds) = 0;
};
