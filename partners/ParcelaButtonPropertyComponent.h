#pragma once

#include "records/parcela.h"
#include "ui/browser/TableButtonPropertyComponent.h"

/**
    A form row whose button shows the chosen plot's name and opens the plot
    browser: for choosing (one click takes a plot), and from there for editing
    (a plot saved there is taken too). When the owner is a VinoListener the
    plot goes into the wine of its slot 1; other owners read the choice with
    getParcela. While the browser window is open the button brings it to the
    front. Message thread only.
*/
class ParcelaButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    /** buttonText: shown until a plot is chosen (callers pass the translated
        "Izberi parcelo"); owner: the component over which the browser opens
        (not owned). */
    ParcelaButtonPropertyComponent (const juce::String& buttonText, const juce::String& propertyName,
                                    juce::Component* owner);

    /** The chosen plot's name, or the text given at construction. */
    juce::String getButtonText() const override;

    /** Takes a plot (chosen, or preset by the owner): the button shows its
        name, or the translated "Izberi parcelo" for an id of 0 or less; a
        VinoListener owner gets it in the wine of slot 1 when it differs. */
    void setIDN (const parcela& record);

    /** A copy of the chosen plot (id -1 until one is chosen). */
    parcela getParcela() const { return chosen; }

private:
    void openList (bool editing) override;

    /** Takes the selected plot; Select closes the window also without one,
        and the row keeps the plot it had. */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    parcela chosen;
    juce::String buttonText;
    int slot = 1;
};
