#pragma once

// Xlib's macros (None, Status, Window...) clash with JUCE's names, so only the
// files compiled alone, outside the unity batches, include this; each defines
// JUCE_GUI_BASICS_INCLUDE_XHEADERS before its first JUCE header.
#ifndef JUCE_GUI_BASICS_INCLUDE_XHEADERS
#error "define JUCE_GUI_BASICS_INCLUDE_XHEADERS before the first JUCE header"
#endif
#include <juce_gui_basics/juce_gui_basics.h>

/** The toolkit's own X connection, or null before the toolkit has opened it (or
    on a system without a display): every X call of the program goes through it,
    so that its requests and events stay in order with the toolkit's own. */
inline ::Display* toolkitDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}
