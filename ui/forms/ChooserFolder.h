#pragma once

#include <juce_core/juce_core.h>

/**
    Where a file chooser of one purpose (a backup, a restore, a statement
    import) starts: the folder last used for that purpose while it still
    exists, else the user's home. The program's working folder is where it was
    started from, which the user never chose. Kept in the user settings.
    Message thread only.
*/
class ChooserFolder
{
public:
    /** The folder to start a chooser of that purpose in. */
    static juce::File startFor (const juce::String& purpose);

    /** Remembers the folder of a chosen file (or the chosen folder itself) for
        that purpose; nothing for no file. */
    static void remember (const juce::String& purpose, const juce::File& chosen);
};
