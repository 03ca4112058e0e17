#pragma once

#include <juce_core/juce_core.h>

/**
    Files that hold what only the user may read (invoices on their way to the
    printer, fiscal messages, the program's log): folders of mode 0700, files
    of mode 0600, whatever the process's umask. Any thread.
*/
class PrivateFiles
{
public:
    /** Makes the folder, and any missing parent, with mode 0700; narrows the
        mode of one that exists to 0700. Fails when the path is not a folder
        or the folder is not the user's own. */
    static juce::Result makeFolder (const juce::File& folder);

    /** Creates the file empty with mode 0600 when it is missing; narrows the
        mode of one that exists to 0600. False when neither can be done. */
    static bool makeFile (const juce::File& file);
};
