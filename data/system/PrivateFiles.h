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
    /** Makes the folder, and any missing parent, with mode 0700. A folder
        that exists is narrowed to 0700 only when it is one of the program's
        own (its settings, data and cache folders under MostrelPaths, and what
        lies below them); any other is left as it stands, and so is a folder
        given as a symbolic link, which is followed only as resolveTarget
        follows one and must pass checkFolder as it stands. Fails, changing
        nothing, when the path is not a folder, belongs to another user, is
        the home folder or one above it, is world-writable or sticky (/tmp),
        or is a folder of another kind that others can write: no private file
        is kept there. */
    static juce::Result makeFolder (const juce::File& folder);

    /** Whether a private file may be written into the folder as it stands:
        the user's own, not the home folder or one above it, not sticky, and
        writable by no one else (write by the user's own private group, the
        group named as the user with no other member, is the user's). The
        reason otherwise. */
    static juce::Result checkFolder (const juce::File& folder);

    /** Creates the file empty with mode 0600 when it is missing; narrows the
        mode of one that exists to 0600. False when neither can be done. */
    static bool makeFile (const juce::File& file);

    /** Makes the bytes the whole contents of the file, which is readable by
        the user alone from its first byte: they go into a new file of mode
        0600 beside it (a hidden name of its own), are synced and then renamed
        over it, so that the file holds at every moment its old contents or
        the new ones. On a failure the file is left as it was and the new one
        removed.

        Only a file is written: a regular file is replaced and a missing one
        made; a symbolic link is followed to the file it names, which is then
        replaced (or made) beside itself, but only a link of the user's own in
        a folder no one else can write (see resolveTarget); a device, FIFO, socket or folder at
        the target is refused and left alone. The file's folder must pass
        checkFolder. */
    static juce::Result writeFile (const juce::File& file, const void* data, size_t size);

    /** Where a file written whole goes: the file itself, or what its
        symbolic links name at the end; a failure for anything there but a
        regular file or nothing (a device, FIFO, socket or folder), and for a
        link that belongs to another user or stands in a folder that others
        (its group included) can write, naming the link. Every folder on the
        way is walked as well: a link among them is followed only when it
        is the user's or the system's, in a folder no one else can write. */
    static juce::Result resolveTarget (const juce::File& file, juce::File& target);

    /** The text, as UTF-8, made the whole contents of the file as above. */
    static juce::Result writeFile (const juce::File& file, const juce::String& text);

    /** Writes every byte to the open descriptor, going on where a signal cut a
        write short. False on the first error; errno tells which. */
    static bool writeAll (int fd, const void* data, size_t size);
};
