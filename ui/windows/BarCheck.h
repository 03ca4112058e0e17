#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    What the button bar asks of a window before any button but the closing
    ones acts: whether the window's rows took every text typed into them.

    The rows and their checks belong to the forms kit, which stands on the
    windows: it installs its check here (TypedRows::commitAll) as the library
    loads, so every bar has it without a start-up step. Without an installed
    check every button acts. Message thread only.
*/
class BarCheck
{
public:
    /** True when the window's content may be acted on; false when a row
        refused its typed text (it has told the user why). */
    using Check = std::function<bool (juce::Component& window)>;

    /** Installs the check (an empty function removes it). */
    static void install (Check check);

    /** The installed check's answer for the window, or true without one. */
    static bool rowsTookTheirTexts (juce::Component& window);

private:
    static Check& installed();
};
