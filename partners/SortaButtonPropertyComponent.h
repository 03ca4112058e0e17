#pragma once

#include "records/sorta.h"
#include "ui/browser/TableButtonPropertyComponent.h"

/**
    A form row whose button shows the chosen variety's name and opens the
    variety browser: for choosing (a click or Return takes a variety), and from
    there for editing (a variety saved there is taken too). The choice goes to
    the owner's slot of the row's number when the owner is a SortaListener,
    and into the variety of the wine in that slot when the owner is a
    VinoListener. While the browser window is open the button brings it to the
    front. Message thread only.
*/
class SortaButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    /** buttonText: shown until a variety is chosen (callers pass the translated
        "Izberi sorto"); owner: the component over which the browser opens (not
        owned) and that receives the choice; slot: the owner's slot it fills. */
    SortaButtonPropertyComponent (const juce::String& buttonText, const juce::String& propertyName,
                                  juce::Component* owner, int slot);

    /** The chosen variety's name, or the text given at construction. */
    juce::String getButtonText() const override;

    /** Takes a variety (chosen, or preset by the owner): the button shows its
        name, or the translated "Izberi sorto" for an id of 1 or less, and the
        owner is told as above. */
    virtual void setIDN (const sorta& record);

    /** A copy of the chosen variety (id -1 until one is chosen). */
    sorta getSorta() const { return chosen; }

    int getSlot() const noexcept { return slot; }

protected:
    void openList (bool editing) override;

    /** Takes the selected variety; Select closes the window also without one. */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    int slot;
    sorta chosen;
    juce::String buttonText;
};
