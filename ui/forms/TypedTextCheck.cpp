/*
 * Both ways in rest on StorableText::check. accept turns a failed check into a call to
 * TypedRows::refuse, and storableInto wraps a Value so that each typed text meets the same rule
 * before it is written.
 */
#include "TypedTextCheck.h"

#include "CheckedValueSource.h"
#include "TypedRows.h"
#include "data/session/StorableText.h"

bool TypedTextCheck::accept (const juce::String& field, const juce::String& typed, juce::Component* shownOver,
                             int maxChars)
{
    const auto storable = StorableText::check (field, typed, maxChars);
    if (storable.wasOk())
        return true;

    TypedRows::refuse (shownOver, storable.getErrorMessage());
    return false;
}

juce::Value TypedTextCheck::storableInto (const juce::Value& value, juce::Component* row, int maxChars)
{
    // The returned Value can outlive the row, so the report holds a SafePointer and falls back to
    // an empty name.
    juce::Component::SafePointer<juce::Component> shownOver (row);
    return juce::Value (new CheckedValueSource (
        value,
        [maxChars] (const juce::String& typed)
        { return StorableText::check ({}, typed, maxChars).wasOk() ? juce::var (typed) : juce::var(); },
        [shownOver, maxChars] (const juce::String& typed) {
            accept (shownOver != nullptr ? shownOver->getName() : juce::String(), typed, shownOver.getComponent(),
                    maxChars);
        }));
}
