#pragma once

#include <juce_core/juce_core.h>

/**
    Where a statement import reports its progress: the import worker, whose
    progress window shows the fraction and the status line.

    Banka::saveNakazila calls it on the thread that imports, once per
    entry of the file, stored or found stored before: the fraction, then the
    status line; and asks between entries, while reading and while storing,
    whether the user wants to stop.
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

    /** Whether the import is to stop now (the user pressed Cancel). */
    virtual bool shouldStop() { return false; }
};
