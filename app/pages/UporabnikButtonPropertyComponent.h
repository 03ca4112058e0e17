#pragma once

#include "partners/StrankaButtonPropertyComponent.h"

/**
    The settings row of the user in whose name the program works: its button
    shows the setting `uporabnik` (or "Click to select...") and opens the
    browser of the program's own side (the company and its users, kind 1) for
    choosing. A user taken there is written to `uporabnik:id`, `uporabnik` and
    `uporabnik:tax` (the tax number without a country prefix), and the window
    that holds the row (the main window) is titled "Mostrel (" + name + ")".

    At most one browser window at a time. Message thread only.
*/
class UporabnikButtonPropertyComponent : public StrankaButtonPropertyComponent
{
public:
    /** component: the one over which the browser opens (not owned). */
    explicit UporabnikButtonPropertyComponent (juce::Component* component);

private:
    /** Stores the selected user in the settings and names the main window
        after it; without a selected user the window stays open. */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;
};
