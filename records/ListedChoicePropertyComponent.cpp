/*
 * Maps between a position in the row and the record id in the bound Value, using choices and ids
 * as parallel lists that must keep the same length and order. The constructor reads no entries, so
 * reload() has to run once before the row can offer any. After that, edits of a watched table
 * reload the lists, and changes of the Value only refresh the display.
 */
#include "ListedChoicePropertyComponent.h"

#include "ChoiceRowItems.h"

ListedChoicePropertyComponent::ListedChoicePropertyComponent (const juce::Value& value, const juce::String& name,
                                                              const juce::StringArray& watched)
    : MostrelChoicePropertyComponent (name), tables (watched)
{
    chosen.referTo (value);
    chosen.addListener (this);
    ListEdits::addListener (this);
}

ListedChoicePropertyComponent::~ListedChoicePropertyComponent()
{
    ListEdits::removeListener (this);
    chosen.removeListener (this);
}

void ListedChoicePropertyComponent::reload()
{
    choices.clear();
    ids.clear();
    for (auto& entry : readEntries())
    {
        choices.add (entry.text);
        ids.add (entry.id);
    }
    reloadChoiceItems (*this);
}

void ListedChoicePropertyComponent::setIndex (int index)
{
    // The id is stored, not the position: with ids 7 and 9, index 1 writes 9. This is why a choice
    // survives a reload that moves its entry.
    chosen = juce::isPositiveAndBelow (index, ids.size()) ? ids[index] : juce::var();
}

int ListedChoicePropertyComponent::getIndex() const
{
    return indexOf (chosen.getValue());
}

int ListedChoicePropertyComponent::indexOf (const juce::var& id) const
{
    // The Value may hold the id as a number or as text (a setting, a row).
    for (int i = 0; i < ids.size(); ++i)
        if (ids.getReference (i) == id)
            return i;
    return -1;
}

void ListedChoicePropertyComponent::listEdited (const juce::String& table)
{
    if (tables.contains (table))
        reload();
}

void ListedChoicePropertyComponent::valueChanged (juce::Value&)
{
    refresh();
}
