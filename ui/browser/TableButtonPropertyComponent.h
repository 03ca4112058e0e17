#pragma once

#include "ui/MostrelButtonPropertyComponent.h"
#include "ui/MostrelWindowSetup.h"

/**
    A form row whose button opens a table browser over one table in a window of
    its own: the select window (Close, Editing, and a hidden Select that the
    browser's Return key or click sends) or the editable one (Cancel, Save,
    Edit, Delete, Insert). Editing and Save switch between the two. Domain
    pickers derive from it and take the chosen row in changeListenerCallback
    with callback_getSelectedRow.

    At most one picker window at a time: while it is open the button brings it
    to the front. Message thread only.
*/
class TableButtonPropertyComponent : public MostrelButtonPropertyComponent, public MostrelWindowSetup
{
public:
    /** parent: the component over whose window the picker opens (not owned).
        editable not 0: the button opens the editable browser at once. */
    TableButtonPropertyComponent (const juce::String& propertyName, const juce::String& tableName,
                                  juce::Component* parent, int editable);

    /** Closes a picker window that is still open. */
    ~TableButtonPropertyComponent() override;

    void buttonClicked() override;
    juce::String getButtonText() const override;

    /** Opens the select browser over the whole table. */
    virtual void launchSelect();

    /** Opens the editable browser over the whole table. */
    virtual void launchEdit();

    /** Switches modes on Editing / Edit (3) and Save (4); forgets the window on Close (0). */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    const juce::String& getTableName() const noexcept { return tableName; }

protected:
    /** Brings an open picker window to the front; false when none is open. */
    bool bringWindowToFront();

    juce::Component::SafePointer<juce::Component> parentComponent;
    juce::String tableName;
    int editable = 0;
};
