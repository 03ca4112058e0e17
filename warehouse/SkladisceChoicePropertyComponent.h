#pragma once

#include "records/skladisce.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"

#include <memory>
#include <vector>

/**
    A form row that chooses a warehouse: its Value holds the chosen
    warehouse's id, 0 for the first entry, the translated "Not selected".
    Each entry also knows its warehouse's consignment partner (only the id).
    The warehouses in use are offered in the order the server returns them,
    under their names trimmed of blanks; a deactivated one only while it is
    the row's value, so that a record stored there still shows it. The list is
    read once, when the row is made. Message thread only.
*/
class SkladisceChoicePropertyComponent : public MostrelChoicePropertyComponent
{
public:
    /** A new row labelled name, bound to value, over the warehouses read on a
        connection of its own; a failed query offers "Not selected" alone. The
        caller owns the row. */
    static std::unique_ptr<SkladisceChoicePropertyComponent> loadAndCreate (juce::Value& value,
                                                                            const juce::String& name);

    /** A row over the given entries (texts, warehouse ids and partners, all
        parallel), bound to value. */
    SkladisceChoicePropertyComponent (juce::Value& value, const juce::String& name, const juce::StringArray& texts,
                                      const juce::Array<juce::var>& ids, const std::vector<stranka>& partners);

    /** The name of the entry of that warehouse id; empty (and logged) when none. */
    juce::String getText (const juce::Value& id) const;

    /** The partner of the entry of that warehouse id; a partner with id -1
        (and a log line) when none. */
    stranka getKonsig (const juce::Value& id) const;

    /** The chosen warehouse: the row's id, the entry's name and partner. */
    skladisce getSkladisce() const;

    /** Chooses the warehouse of that id and shows it. */
    void setSkladisceID (const juce::Value& id);

    void setIndex (int index) override;
    int getIndex() const override;

private:
    int indexOf (const juce::var& id) const;

    juce::Value chosen;
    juce::Array<juce::var> ids;
    std::vector<stranka> partners;
};
