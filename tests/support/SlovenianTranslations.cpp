/*
 * Parses the Slovenian file into JUCE's current mappings, which own the released object until
 * another set or null replaces it.
 */
#include "SlovenianTranslations.h"

#include "data/settings/MostrelLanguage.h"

void SlovenianTranslations::SetUp()
{
    const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("slovensko.txt");
    juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (file.loadFileAsString()).release());
}

void SlovenianTranslations::TearDown()
{
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}
