#pragma once

#include "SkladisceInput.h"

#include "partners/StrankaListener.h"

class MostrelWindow;

/**
    The form that creates a warehouse or, made with the edit flag, changes
    one: a name no other warehouse carries, and, for a consignment warehouse,
    the partner whose goods it holds (stored as `konsig`; 1 stands for none).
    Creating a warehouse under the name of a deactivated one brings that row
    back instead of making a second one. Message thread only.
*/
class SkladisceAdd : public SkladisceInput, public StrankaListener
{
public:
    /** edit: the form changes the warehouse given to setSkladisce. */
    explicit SkladisceAdd (bool edit);

    /** Opens a new-warehouse form in an ordinary window under parent, with
        listener as the opener; returns the window. */
    static MostrelWindow* launch (const juce::String& title, juce::Component* parent, juce::ChangeListener* listener);

    /** Loads a warehouse into the form. */
    void setSkladisce (const skladisce& warehouse);

    /** The picked partner: a partner of id 2 or more makes the warehouse a
        consignment one, any other an own one. */
    void setStrankaIDN (const stranka& partner, int which) override;

    /** Writes the row inside one locked section: a failure with the reason
        when the name is empty or taken, a consignment warehouse has no partner,
        or the server refused the write. */
    juce::Result save() override;

    bool isEditing() const noexcept { return edit; }

private:
    bool edit;
};
