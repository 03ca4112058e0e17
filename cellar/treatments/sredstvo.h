#pragma once

#include <juce_core/juce_core.h>

/**
    One treatment agent of table `sredstvo`: a product that the treatment kinds
    record as used on a wine. Its type bits say for which kinds it is offered
    (bit 1 sweetening, 2 fining, 4 yeasts ... 256 maceration, 512 none). A
    deleted agent stays in the table with `active` 0, so the treatments that
    name it keep their reference. A plain value, copied into forms and slots.
*/
class sredstvo
{
public:
    /** The empty record: id -1, empty texts, no type bits, inactive. */
    sredstvo() = default;

    /** The one-line text of the agent: empty for an id of 0 or less; else the
        label, then the description in brackets when there is one, cut to its
        first 10 characters and "..." when it has 14 or more. */
    juce::String getText() const;

    /** -1 for no agent. */
    int id = -1;
    juce::String oznaka;
    juce::String opis;
    int tip = 0;
    bool active = false;
};
