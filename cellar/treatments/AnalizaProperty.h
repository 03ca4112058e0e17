#pragma once

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/forms/ValButtonPropertyComponent.h"

/**
    The general settings page's row of the analyses: a decision filter typed
    beside a button that opens the list of analyses (with Close, Export and
    Print) filtered by it, or every analysis when the filter is empty. At most
    one list window at a time: while it is open the button brings it to the
    front. Message thread only.
*/
class AnalizaProperty : public ValButtonPropertyComponent, public MostrelWindowSetup
{
public:
    /** filter: the typed decision filter (shared); owner: not owned. */
    AnalizaProperty (const juce::Value& filter, const juce::String& label, juce::Component* owner);
    ~AnalizaProperty() override;

    void buttonClicked() override;

    /** The translated "Analiza_Login". */
    juce::String getButtonText() const override;

    /** Opens the list of analyses. */
    virtual void launchSelect();

    /** The same as launchSelect: the list has no editing. */
    virtual void launchEdit();

    /** Close forgets the list's window, so the next click opens a new one. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::Value filter;
    juce::Component::SafePointer<juce::Component> owner;
};
