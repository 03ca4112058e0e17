#pragma once

#include <juce_core/juce_core.h>

/** Installs a translation table made from the given entries for one test and
    leaves an empty table behind. */
struct ScopedTranslations
{
    explicit ScopedTranslations (const juce::String& fileText)
    {
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (fileText, true));
    }

    ~ScopedTranslations() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
};
