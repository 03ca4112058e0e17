#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/**
    Opens a file with the program the desktop associates with it (xdg-open),
    started with an argument list and never through a shell, so a file name
    is only ever a file name.

    The call returns once the opener has started; it does not wait for the
    viewer. When the opener then ends without showing the file (no viewer for
    its kind, or a viewer that failed), a box on the message thread says so
    and names the file. Message thread only.
*/
class DesktopViewer
{
public:
    /** Starts the opener for the file; fails when the file does not exist or
        the opener cannot be started. */
    static juce::Result open (const juce::File& file);

    /** Replaces the real opener (tests record the call instead of showing a
        viewer); an empty function puts the real one back. */
    using Opener = std::function<juce::Result (const juce::File&)>;
    static void setOpener (Opener opener);

private:
    static Opener& installedOpener();
    static juce::Result startOpener (const juce::File& file);
};
