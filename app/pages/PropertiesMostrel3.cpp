/*
 * Shows the running program's version in a one-row panel and starts the update check from that
 * row's button. A click creates an UpdateCheck, passes it the feed setting, the version and two
 * callbacks, and keeps it in the row until a later click replaces it. The answer arrives through
 * the callbacks and ends in a message box.
 */
#include "PropertiesMostrel3.h"

#include "app/AppSettingKeys.h"
#include "app/MainContentComponent.h"
#include "app/MostrelApplication.h"
#include "app/UpdateCheck.h"
#include "ui/windows/Dialogs.h"
#include "data/settings/SettingsStore.h"

namespace
{
    constexpr float buttonShare = 0.4f;
    constexpr int versionLength = 200;
} // namespace

PropertiesMostrel3::PropertiesMostrel3 (MainContentComponent& content) : mainContent (content)
{
    setOpaque (false);
    addAndMakeVisible (panel);
    panel.addProperties ({new UpdateButton (juce::Value())});
}

PropertiesMostrel3::~PropertiesMostrel3()
{
    panel.clear();
}

void PropertiesMostrel3::paint (juce::Graphics& g)
{
    // Looked up at the first paint and kept, so a colour changed afterwards does not reach this
    // page.
    if (!background.has_value())
        background = findColour (juce::TabbedComponent::backgroundColourId);
    g.fillAll (*background);
}

void PropertiesMostrel3::resized()
{
    panel.setBounds (getLocalBounds().reduced (4));
}

//==============================================================================
PropertiesMostrel3::UpdateButton::UpdateButton (const juce::Value& value)
    : ValButtonPropertyComponent (value, TRANS ("update_button"), versionLength, false, buttonShare, true)
{
    setText (MostrelApplication::programVersion);
    setReadOnly();
    refresh();
}

PropertiesMostrel3::UpdateButton::~UpdateButton() = default;

juce::String PropertiesMostrel3::UpdateButton::getButtonText() const
{
    return TRANS ("update_button_action");
}

void PropertiesMostrel3::UpdateButton::buttonClicked()
{
    if (check != nullptr && !check->hasFinished())
        return;

    // The callbacks may run after the row is gone: the pointer then gives null, and the title is
    // copied so that neither reads the row.
    juce::Component::SafePointer<juce::Component> self (this);
    const auto title = TRANS ("update_button");
    check = std::make_unique<UpdateCheck>();
    const bool started = check->start (
        SettingsStore::current().getValue (AppSettingKeys::updateFeedUrl), MostrelApplication::programVersion,
        [self] (const juce::String& newer)
        { showMessage (3, TRANS ("UPDATE_Title"), UpdateCheck::noticeText (newer), self.getComponent()); },
        [self, title] (bool feedWasRead)
        {
            if (feedWasRead)
                showMessage (3, title, TRANS ("UPDATE_UpToDate"), self.getComponent());
            else
                showMessage (2, title, TRANS ("UPDATE_Failed"), self.getComponent());
        });
    // Dropping the check makes getCheck() null again and lets the next click past the guard above.
    if (!started)
    {
        check.reset();
        showMessage (2, title, TRANS ("UPDATE_Failed"), this);
    }
}
