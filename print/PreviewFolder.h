#pragma once

#include <juce_core/juce_core.h>

/**
    The folder that print previews and receipt texts are written into: the
    folder of the setting "tempfolder" when it names one by an absolute path,
    otherwise the user's own preview folder. The user's folder is kept private
    (mode 0700) and made when it is missing, so previews of invoices never land
    in a folder that other users can read. Any thread.
*/
class PreviewFolder
{
public:
    /** The user's own preview folder: $XDG_CACHE_HOME/Mostrel/previews, or
        ~/.cache/Mostrel/previews; not made by this call. */
    static juce::File getDefault();

    /** The folder to write previews into now. The user's own folder is made
        (mode 0700) when it is missing; when it cannot be made private, none is
        given (an empty File) and nothing is written. A folder that the
        setting names is taken as it is. */
    static juce::File get();

    /** Makes the folder with mode 0700 when it is missing and narrows a wider
        mode; fails when the path is a symbolic link, not a folder, or not the
        user's own. */
    static juce::Result makePrivate (const juce::File& folder);
};
