/*
 * Places a FolderButton inside a settings row and hands it the row's own value, so typed and
 * chosen folders end up in the same setting.
 */
#include "MostrelFolderPropertyComponent.h"

#include "FolderButton.h"

MostrelFolderPropertyComponent::MostrelFolderPropertyComponent (const SettingKey& key, const juce::String& caption,
                                                                float buttonFraction)
    : SettingsPropertyComponent (key, false, false)
{
    setInnerComponent (std::make_unique<FolderButton> (getValue(), caption, buttonFraction));
}
