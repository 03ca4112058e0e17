/*
 * Supplies only the two text keys and a maker that builds a new Obveznost for each window; the
 * base class does the rest.
 */
#include "ObveznostButtonPropertyComponent.h"

#include "Obveznost.h"

ObveznostButtonPropertyComponent::ObveznostButtonPropertyComponent (const juce::String& caption,
                                                                    juce::Component* parent)
    : NewDocumentButtonPropertyComponent (caption, parent, "Obveznosti", "Obveznost",
                                          [] { return std::make_unique<Obveznost>(); })
{
}
