#pragma once

#include "ui/forms/ValButtonPropertyComponent.h"

/** A button row that does nothing when clicked and always shows "...". */
struct PlainButtonRow : ValButtonPropertyComponent
{
    using ValButtonPropertyComponent::ValButtonPropertyComponent;
    void buttonClicked() override {}
    juce::String getButtonText() const override { return "..."; }
};
