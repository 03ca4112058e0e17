#pragma once

#include "NewDocumentButtonPropertyComponent.h"

/** The settings row that opens a new liability (`Obveznost`) in a document window of its
    own; the button reads the translated "Obveznosti". Message thread only. */
class ObveznostButtonPropertyComponent : public NewDocumentButtonPropertyComponent
{
public:
    /** parent: the component over which the window opens (not owned). */
    ObveznostButtonPropertyComponent (const juce::String& caption, juce::Component* parent);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObveznostButtonPropertyComponent)
};
