#pragma once

#include <juce_core/juce_core.h>

/**
    One country of table `drzava`: partners, vineyard plots and documents refer
    to it by id, and its short code and EU flag decide domestic, EU or export
    treatment. A plain value, copied into and out of screens.
*/
class drzava
{
public:
    /** The empty record: id -1, empty texts, both flags false. */
    drzava() = default;

    /** The record of a result row (attributes "id", "ime", "kratica", "eu",
        "active"; a missing id reads as 0); without a row the empty record. */
    static drzava fromXml (const juce::XmlElement* row);

    /** Equal when id, name, code and both flags are equal. */
    bool operator== (const drzava& other) const;
    bool operator!= (const drzava& other) const { return !(*this == other); }

    int id = -1;
    juce::String kratica;
    juce::String ime;
    bool eu = false;
    bool active = false;
};
