/*
 * Lets a settings row take a tax number in a loose form and keep it in the normalised one.
 * isValid() accepts a text only when FiscalSetUpRules::softwareSupplier() gives it back unchanged,
 * so valueChanged() rewrites the typed text to that form before the base class handles it.
 */
#include "SoftwareSupplierPropertyComponent.h"
#include "fiscal/FiscalSetUpRules.h"

SoftwareSupplierPropertyComponent::SoftwareSupplierPropertyComponent()
    : MostrelText2PropertyComponent (settingKey, TRANS ("furs_software_supplier_row"), false)
{
}

bool SoftwareSupplierPropertyComponent::isValid (const juce::Value& value)
{
    const auto text = value.toString();
    return text.isEmpty() || FiscalSetUpRules::softwareSupplier (text) == text;
}

juce::String SoftwareSupplierPropertyComponent::getErrorText (const juce::Value&)
{
    return TRANS ("furs_software_supplier_wrong");
}

void SoftwareSupplierPropertyComponent::valueChanged (juce::Value& changed)
{
    if (changed.refersToSameSourceAs (getValue()))
    {
        // The number in the form it is stored in comes back here and is stored.
        const auto typed = getValue().toString();
        const auto number = FiscalSetUpRules::softwareSupplier (typed);
        // An empty result means that no number could be made of the text, which then goes to the
        // base class as typed. The rewriting ends as soon as number equals typed.
        if (number.isNotEmpty() && number != typed)
        {
            getValue() = number;
            return;
        }
    }
    MostrelText2PropertyComponent::valueChanged (changed);
}
