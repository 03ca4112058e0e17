/*
 * Keeps one replaceable function through which install, isInstalled and create share the row
 * maker.
 */
#include "SkladisceRowFactory.h"

SkladisceRowFactory::Maker& SkladisceRowFactory::maker()
{
    // Built on first use, so install works even during static initialisation elsewhere.
    static Maker installed;
    return installed;
}

void SkladisceRowFactory::install (Maker newMaker)
{
    maker() = std::move (newMaker);
}

bool SkladisceRowFactory::isInstalled()
{
    return static_cast<bool> (maker());
}

std::unique_ptr<juce::PropertyComponent>
SkladisceRowFactory::create (const juce::String& buttonText, const juce::String& caption, juce::Component* owner)
{
    if (!maker())
        return nullptr;
    return maker() (buttonText, caption, owner);
}
