#pragma once

#include "records/ListedChoicePropertyComponent.h"
#include "records/skladisce.h"

#include <memory>
#include <vector>

/**
    A form row that chooses a warehouse: its Value holds the chosen
    warehouse's id, 0 for the first entry, the translated "Not selected".
    Each entry also knows its warehouse's consignment partner (only the id).
    The warehouses are offered in the order the server returns them, under
    their names trimmed of blanks: those in use, a deactivated one only while
    it is the row's value, so that a record stored there still shows it (or
    every one, for a note that moves stock out of any). The list is read when
    the row is made and again whenever warehouses are stored while it is
    open. Message thread only.
*/
class SkladisceChoicePropertyComponent : public ListedChoicePropertyComponent
{
public:
    /** Which warehouses the row offers. */
    enum class Offered
    {
        inUse,
        all
    };

    /** A new row labelled name, bound to value, over the warehouses read on a
        connection of its own; a failed query offers "Not selected" alone. The
        caller owns the row. */
    static std::unique_ptr<SkladisceChoicePropertyComponent>
    loadAndCreate (juce::Value& value, const juce::String& name, Offered offered = Offered::inUse);

    /** The name of the entry of that warehouse id; empty (and logged) when none. */
    juce::String getText (const juce::Value& id) const;

    /** The partner of the entry of that warehouse id; a partner with id -1
        (and a log line) when none. */
    stranka getKonsig (const juce::Value& id) const;

    /** The chosen warehouse: the row's id, the entry's name and partner. */
    skladisce getSkladisce() const;

    /** Chooses the warehouse of that id and shows it. */
    void setSkladisceID (const juce::Value& id);

private:
    SkladisceChoicePropertyComponent (juce::Value& value, const juce::String& name, Offered offered);

    juce::Array<Entry> readEntries() override;

    const Offered offered;
    std::vector<stranka> partners;
};
