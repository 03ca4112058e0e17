#pragma once

#include "ui/MostrelButtonPropertyComponent.h"
#include "ui/MostrelWindowSetup.h"

/**
    The settings row that opens a new liability (`Obveznost`) in a document window
    of its own. It holds at most one window: while that is open a click brings
    it to the front; once it ended (exit value 0, 1, 2, 4 or 8) the next click
    opens a new document. Message thread only.
*/
class ObveznostButtonPropertyComponent : public MostrelButtonPropertyComponent, public MostrelWindowSetup
{
public:
    /** parent: the component over which the window opens (not owned). */
    ObveznostButtonPropertyComponent (const juce::String& caption, juce::Component* parent);

    void buttonClicked() override;

    /** The translated "Obveznosti". */
    juce::String getButtonText() const override;

    /** Forgets the window when it reports one of the exit values that end it. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::Component::SafePointer<juce::Component> parentComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObveznostButtonPropertyComponent)
};
