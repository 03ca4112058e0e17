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
