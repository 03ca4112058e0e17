/*
 * Connects the picker row to the warehouse plan: one method sets the window's buttons for plan or
 * editor, the other carries the shown warehouse back to the parent and the button.
 */
#include "SkladisceButtonPropertyComponent.h"
#include "SkladisceGUI.h"

#include "data/system/MostrelLog.h"
#include "records/SkladisceListener.h"

SkladisceButtonPropertyComponent::SkladisceButtonPropertyComponent (const juce::String& text, const juce::String& label,
                                                                    juce::Component* parentComponent)
    : ArtikelButtonPropertyComponent ("SkladisceButtonPropertyComponent::changeListenerCallback", text, label,
                                      parentComponent, TRANS ("Skladisce"), "skladisce")
{
}

void SkladisceButtonPropertyComponent::declareButtons (bool editing)
{
    // Cleared first, because the same window changes between plan and editor and would otherwise
    // collect both sets.
    clearButtons();
    addButton (TRANS ("Close"), exitClosed, true, false);
    if (editing)
        addButton (TRANS ("Save"), exitSaved, true, false);
    else
        addButton (TRANS ("Editing"), exitEdit, true, false);
    addButton (TRANS ("Select"), exitSelect, true, false);
}

bool SkladisceButtonPropertyComponent::takePick (MWindow& window)
{
    if (auto* screen = screenOf (window))
    {
        const auto warehouse = screen->getSkladisce();
        // A parent that is no SkladisceListener gets no warehouse, but the button still shows the
        // name.
        if (auto* listener = dynamic_cast<SkladisceListener*> (parent.getComponent()))
            listener->setSkladisceIDN (warehouse, slot);
        buttonText = warehouse.ime;
    }
    else
    {
        // Without a plan the old name is removed from the button; the listener is not told.
        MostrelLog::write (tag, "ni izbranega skladisca");
        buttonText = {};
    }
    refresh();
    return true;
}
