#pragma once

#include "PregledBazeDrzava.h"

#include "ui/browser/SpecialTableButtonPropertyComponent.h"

/**
    A form row whose button opens the country browser: in edit mode for
    editing (Close, Edit, Delete, Insert), otherwise for choosing (Close,
    Print, Editing, hidden Select). A click on a country in the choosing window
    takes it into slot 1, shows its name on the button and closes the window;
    Editing switches to the editing window and back after a Save. While a
    window is open the button brings it to the front. Message thread only.
*/
class DrzavaTableButtonPropertyComponent : public SpecialTableButtonPropertyComponent,
                                           public PregledBazeDrzava::Listener
{
public:
    /** parent: the component over which the browser opens (not owned);
        editMode 1 opens for editing, 0 for choosing. */
    DrzavaTableButtonPropertyComponent (const juce::String& label, const juce::String& buttonText,
                                        const juce::String& tableName, juce::Component* parent, int editMode);

    /** Stores the country and shows its name on the button. */
    void setIDN (const drzava& record, int which) override;

private:
    void openList (bool editing) override;

    /** Takes the chosen country into slot 1 (the window stays when none is chosen). */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;
};
