#pragma once

#include "ui/forms/MostrelButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

/**
    A form row whose button opens a table browser over one table in a window of
    its own: the select window (Close, Editing, and a hidden Select that the
    browser's Return key or click sends) or the editable one (Cancel, Save,
    Edit, Delete, Insert). Editing and Save switch between the two, as in every
    PickerRow. Domain pickers derive from it, open their own list (openList)
    and take the chosen row in deliverPick.

    At most one picker window at a time: while it is open the button brings it
    to the front; the row's going closes it. Message thread only.
*/
class TableButtonPropertyComponent : public MostrelButtonPropertyComponent, public PickerRow
{
public:
    /** parent: the component over whose window the picker opens (not owned).
        editable not 0: the button opens the editable browser at once.
        differences: where the row answers its list otherwise (PickerRow::Differences). */
    TableButtonPropertyComponent (const juce::String& propertyName, const juce::String& tableName,
                                  juce::Component* parent, int editable, int differences = usual);

    void buttonClicked() override;
    juce::String getButtonText() const override;

    const juce::String& getTableName() const noexcept { return tableName; }

protected:
    /** In the editable window Cancel in place of Close, or without Save
        when listStoresEachEdit. */
    void declareButtons (bool editing) override;

    /** A browser over the whole table, titled with the table's name. */
    void openList (bool editing) override;

    juce::Component::SafePointer<juce::Component> parentComponent;
    juce::String tableName;
    int editable = 0;

    /** A row whose editable list stores every edit at once sets it: that
        window has Close, Select (the row just added is selected), Edit,
        Delete and Insert. */
    bool listStoresEachEdit = false;
};
