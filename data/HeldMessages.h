#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Keeps message boxes back while the program holds table locks.

    A box waits for the user, and a locked section that showed one would keep
    its tables locked until the box was closed: every other connection's work
    on those tables, on this workstation or another, would stall behind it.
    So while a locked section opened on the message thread is open, showMessage
    hands its box here; when the last such section has given its locks back,
    the boxes are shown in the order they came. A question cannot wait for its
    answer: it is asked before the locks are taken (a question asked inside a
    section is logged as an error). Message thread only; a section opened on
    another thread holds nothing back, as no box it could show is in its way.
*/
class HeldMessages
{
public:
    /** A locked section of the owner (any object, the key of its section) has
        taken its locks; a second begin of the same owner counts once. */
    static void begin (const void* owner);

    /** The owner's section has given its locks back; after the last one the
        held boxes are shown. Nothing for an owner that had not begun. */
    static void end (const void* owner);

    /** Whether boxes are being held now. */
    static bool isHolding();

    /** Keeps the box for later when holding and returns true; false (the
        caller shows it) when not. */
    static bool hold (int iconKind, const juce::String& title, const juce::String& text, juce::Component* over);
};
