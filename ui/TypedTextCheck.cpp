/*
 * Refuses texts that StorableText does not take, either directly through accept(), which also
 * shows the reason, or behind a Value that storableInto() makes for a row's editor.
 */
#include "TypedTextCheck.h"

#include "CheckedValueSource.h"
#include "ui/Dialogs.h"
#include "data/StorableText.h"

bool TypedTextCheck::accept (const juce::String& field, const juce::String& typed, juce::Component* shownOver)
{
    const auto storable = StorableText::check (field, typed);
    if (storable.wasOk())
        return true;

    showMessageAsync (2, TRANS ("Napaka"), storable.getErrorMessage(), shownOver);
    return false;
}

juce::Value TypedTextCheck::storableInto (const juce::Value& value, juce::Component* row)
{
    juce::Component::SafePointer<juce::Component> shownOver (row);
    // The first function only judges, with a void var as refusal; the second runs accept() for its
    // message and drops the result.
    return juce::Value (new CheckedValueSource (
        value,
        [] (const juce::String& typed) { return StorableText::isStorable (typed) ? juce::var (typed) : juce::var(); },
        [shownOver] (const juce::String& typed)
        { accept (shownOver != nullptr ? shownOver->getName() : juce::String(), typed, shownOver.getComponent()); }));
}
