#pragma once

#include <functional>

/**
    Which data objects hold table locks in a section opened on the message
    thread.

    A box that waits for the user inside such a section would keep its tables
    locked until it was closed, and every other connection's work on them would
    stall behind it. So the user interface keeps its boxes back while any
    section holds (ui/HeldMessages), and is told when the last one has given
    its locks back. Message thread only; a section opened on another thread
    holds nothing back, as no box it could show is in its way.
*/
class SectionHolds
{
public:
    /** A locked section of the owner (any object, the key of its section) has
        taken its locks; a second begin of the same owner counts once. */
    static void begin (const void* owner);

    /** The owner's section has given its locks back; after the last one the
        release callback runs. Nothing for an owner that had not begun. */
    static void end (const void* owner);

    /** Whether a section holds now. */
    static bool isHolding();

    /** What runs when the last section has ended (an empty function: nothing).
        Installed by the user interface. */
    static void setOnRelease (std::function<void()> callback);
};
