/*
 * Collects the rates to offer from DDV and passes them to the base class as two lists, texts and
 * ids, in which the same position means the same rate.
 */
#include "DDVChoicePropertyComponent.h"

#include "DDV.h"

#include "data/system/MostrelLog.h"

DDVChoicePropertyComponent::DDVChoicePropertyComponent (const juce::Value& value, const juce::String& name,
                                                        const juce::StringArray& texts,
                                                        const juce::Array<juce::var>& ids)
    : MostrelChoicePropertyComponent (value, name, texts, ids)
{
}

std::unique_ptr<DDVChoicePropertyComponent> DDVChoicePropertyComponent::loadAndCreate (juce::Value& value,
                                                                                       const juce::String& name)
{
    auto* table = DDV::getInstance();
    if (table == nullptr)
    {
        MostrelLog::write ("DDVChoicePropertyComponent::loadAndCreate", "ERROR: ni singletona DDV");
        return nullptr;
    }

    juce::StringArray texts{TRANS ("Not selected")};
    juce::Array<juce::var> ids{0};
    // Read once, when the row is made: with rates 3 and 5 both deleted and the Value at 3, only 3
    // is added to the active ones.
    const int current = (int) value.getValue();
    for (int i = 0; i < table->getNumEntries(); ++i)
    {
        if (table->isActive (i) || table->getID (i) == current)
        {
            texts.add (table->getLabel (i));
            ids.add (table->getID (i));
        }
    }

    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<DDVChoicePropertyComponent> (new DDVChoicePropertyComponent (value, name, texts, ids));
}
