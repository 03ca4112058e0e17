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

    /** Makes the bytes the whole contents of the file, which is readable by
        the user alone from its first byte: they go into a new file of mode
        0600 beside it (a hidden name of its own), are synced and then renamed
        over it, so that the file holds at every moment its old contents or
        the new ones. On a failure the file is left as it was and the new one
        removed. */
    static juce::Result writeFile (const juce::File& file, const void* data, size_t size);

    /** The text, as UTF-8, made the whole contents of the file as above. */
    static juce::Result writeFile (const juce::File& file, const juce::String& text);

    /** Writes every byte to the open descriptor, going on where a signal cut a
        write short. False on the first error; errno tells which. */
    static bool writeAll (int fd, const void* data, size_t size);
};
