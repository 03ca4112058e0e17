#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A JUCE choice row turns every empty choice text into a separator, so a
    record whose label is empty could not be chosen at all. The choice rows
    over code lists (qualities, bottle models, warehouses) call this once
    after construction: every such separator becomes an item with an empty
    text and the id of its choice (position + 1), so it is offered, can be
    chosen and writes its value like the others. Message thread only.
*/
void offerEmptyChoices (juce::ChoicePropertyComponent& row);

/**
    Rebuilds the items of a choice row of a subclass that implements getIndex
    and setIndex itself from its current choices (a list read again), empty
    texts offered as by offerEmptyChoices, and shows the row's index. JUCE
    builds such a row's items only once, at its first refresh. Message thread
    only.
*/
void reloadChoiceItems (juce::ChoicePropertyComponent& row);
