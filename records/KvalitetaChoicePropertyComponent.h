#pragma once

#include "ListedChoicePropertyComponent.h"

#include <memory>

/**
    A form row that chooses a wine quality (table `kvaliteta`): its Value
    holds the chosen quality's id. Every quality is offered, in the order the
    server returns them, under its label trimmed of blanks (also an empty
    one). The list is read when the row is made and again whenever qualities
    are stored while it is open (the code list's own window edits them), the
    chosen id staying chosen. The batch form, the
    vessel forms, the wine stock forms and the cellar-operation editors use
    it. Message thread only.
*/
class KvalitetaChoicePropertyComponent : public ListedChoicePropertyComponent
{
public:
    /** A new row labelled name, bound to value, over the qualities read on a
        connection of its own; a failed query gives a row without items. The
        caller owns the row. */
    static std::unique_ptr<KvalitetaChoicePropertyComponent> loadAndCreate (juce::Value& value,
                                                                            const juce::String& name);

    /** The id of the chosen quality; -1 (with a warning in the log) when the
        Value holds no loaded id. */
    int getID() const;

private:
    KvalitetaChoicePropertyComponent (juce::Value& value, const juce::String& name);

    juce::Array<Entry> readEntries() override;
};
