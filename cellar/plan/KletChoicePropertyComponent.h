#pragma once

#include "KletRecord.h"
#include "records/ListedChoicePropertyComponent.h"

#include <memory>

/**
    A form row that chooses a cellar among all of them, deleted ones too,
    behind a first entry "Not selected" (0): its Value holds the chosen
    cellar's id. The list is read when the row is made and again whenever
    cellars are stored while it is open. The reports use it. Message thread
    only.
*/
class KletChoicePropertyComponent : public ListedChoicePropertyComponent
{
public:
    /** A new row labelled label, bound to value, over the cellars read on a
        connection of its own (a failed query offers only "Not selected"). The
        caller owns the row. */
    static std::unique_ptr<KletChoicePropertyComponent> loadAndCreate (const juce::Value& value,
                                                                       const juce::String& label);

    ~KletChoicePropertyComponent() override;

    /** The chosen entry's text; empty when none is chosen (logged). */
    juce::String getText() const;

    /** The chosen cellar: the Value as its id, the entry's text as its name,
        not active. "Not selected" gives id 0. */
    ::klet getKlet() const;

private:
    KletChoicePropertyComponent (const juce::Value& value, const juce::String& label);

    juce::Array<Entry> readEntries() override;
};
