#pragma once

#include "data/session/ListEdits.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"

/**
    A form row that chooses one of the records of another screen's table
    (warehouses, cellars, article types, qualities): its Value holds the
    chosen record's id. A subclass reads the entries; the row reads them when
    it is made and again whenever rows of its tables are stored while it is
    open (the records' own window edits them), the chosen id staying chosen.
    Empty texts are offered as entries (see offerEmptyChoices). Message thread
    only.
*/
class ListedChoicePropertyComponent : public MostrelChoicePropertyComponent,
                                      private ListEdits::Listener,
                                      private juce::Value::Listener
{
public:
    ~ListedChoicePropertyComponent() override;

    /** Reads the entries again and offers them. */
    void reload();

    /** The Value becomes the id of entry index; outside the entries a void value. */
    void setIndex (int index) override;

    /** The entry whose id the Value holds (as a number or as text); -1 when none. */
    int getIndex() const override;

protected:
    /** value: bound to the row; tables: those whose stored rows it reads again. */
    ListedChoicePropertyComponent (const juce::Value& value, const juce::String& name, const juce::StringArray& tables);

    /** One entry offered: its text and the id it stands for. */
    struct Entry
    {
        juce::String text;
        juce::var id;
    };

    /** The entries to offer now, in their order; called by reload. */
    virtual juce::Array<Entry> readEntries() = 0;

    /** The entry of that id, -1 when none. */
    int indexOf (const juce::var& id) const;

    juce::Value chosen;
    juce::Array<juce::var> ids;

private:
    void listEdited (const juce::String& table) override;
    void valueChanged (juce::Value&) override;

    const juce::StringArray tables;
};
