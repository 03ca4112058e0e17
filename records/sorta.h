#pragma once

#include <juce_core/juce_core.h>

/**
    One grape variety of table `sorta`: wines, vessel typings, batches and the
    harvest refer to it by id. Variety 1 stands for no variety, and an id below
    1 for none at all. A plain value, copied into and out of screens.

    The record has no constructor of its own (its name field carries the name of
    the class), so the empty record is simply a default-made one.
*/
class sorta
{
public:
    /** The record of a row of the variety table: "id", "barva" and "tip" as the
        whole number their text starts with (0 when missing), "sorta" and
        "okrajsano" as they stand, "active" true when its text starts with 1, t,
        T, y or Y. Without a row the empty record. */
    static ::sorta fromXml (const juce::XmlElement* row);

    /** Equal when all six fields are equal. */
    bool operator== (const ::sorta& other) const;
    bool operator!= (const ::sorta& other) const { return !(*this == other); }

    /** -1 in the empty record. */
    int id = -1;
    /** The variety's name. */
    juce::String sorta;
    juce::String okrajsano;
    /** ARGB colour; a value without an alpha byte is drawn opaque. */
    int barva = 0;
    /** 0 red, 1 white; any other value is neither. */
    int tip = 0;
    bool active = false;
};
