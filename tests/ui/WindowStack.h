#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The program's showing windows in the order the X server stacks them, the
    one on top first (the server's order, not JUCE's list of desktop windows). */
std::vector<juce::Component*> windowsFrontFirst();

/** The program's window the manager says is active (the root's
    _NET_ACTIVE_WINDOW), or null when it names none of them. */
juce::Component* managersActiveWindow();

/** Runs the messages until the window manager has answered for a new window
    as the program waits for it: the window framed and mapped, its place
    keeper and the front keeper done. A bound of fifteen seconds ends a wait
    for a manager that never answers; a window shown in time ends it at once.
    Returns whether the manager answered. */
bool waitUntilShown (juce::Component* window);
