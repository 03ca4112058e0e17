/*
 * Gives the base its texts and a factory that builds a new claim form on each call.
 */
#include "TerjatevButtonPropertyComponent.h"

#include "Terjatev.h"

TerjatevButtonPropertyComponent::TerjatevButtonPropertyComponent (const juce::String& caption, juce::Component* parent)
    : NewDocumentButtonPropertyComponent (caption, parent, "Terjatve", "Terjatev",
                                          [] { return std::make_unique<Terjatev>(); })
{
}
