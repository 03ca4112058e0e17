#pragma once

#include "NewDocumentButtonPropertyComponent.h"

/** The settings row that opens a new claim (`Terjatev`) in a document window of its
    own; the button reads the translated "Terjatve". Message thread only. */
class TerjatevButtonPropertyComponent : public NewDocumentButtonPropertyComponent
{
public:
    /** parent: the component over which the window opens (not owned). */
    TerjatevButtonPropertyComponent (const juce::String& caption, juce::Component* parent);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TerjatevButtonPropertyComponent)
};
