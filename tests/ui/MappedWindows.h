#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/**
    Watches, from a connection of its own, the top-level windows the X server
    maps from now on, as a user sees them come up: each window a manager took
    over (framed), with the size it had when it was mapped.
*/
class MappedWindows
{
public:
    MappedWindows();
    ~MappedWindows();

    struct Mapping
    {
        unsigned long window;
        juce::Rectangle<int> size; ///< at its mapping, the origin left out
    };

    /** The windows mapped so far, in their order. Reads what the server has sent. */
    std::vector<Mapping> mapped();

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
