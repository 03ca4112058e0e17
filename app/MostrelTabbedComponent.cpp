/*
 * Fills the tab bar at construction, one tab for each key and in key order, and keeps its colours
 * and depth in step with the look. The settings page is made here, while the other pages come from
 * makers that MainScreens is asked for once, during construction.
 */
#include "MostrelTabbedComponent.h"

#include "MainContentComponent.h"
#include "ui/windows/MainScreens.h"
#include "PropertiesMostrel.h"

#include "ui/look/LookAndFeel_Mostrel.h"

// Each key is both the name looked up in MainScreens and the text translated for the tab. The
// first position must stay the journal, because the constructor takes page 0 as journalBox.
const juce::StringArray& MostrelTabbedComponent::getTabKeys()
{
    static const juce::StringArray keys{NEEDS_TRANS ("Logs"), NEEDS_TRANS ("Settings"), NEEDS_TRANS ("Uporabnik"),
                                        NEEDS_TRANS ("O programu")};
    return keys;
}

MostrelTabbedComponent::MostrelTabbedComponent (MainContentComponent& content)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), mainContent (content)
{
    setName ("MostrelTabbedComponent");
    setOutline (1);

    const auto background = findColour (juce::TabbedComponent::backgroundColourId);
    int firstEnabled = -1;

    for (int i = 0; i < getTabKeys().size(); ++i)
    {
        const auto& key = getTabKeys()[i];
        std::unique_ptr<juce::Component> page;
        bool available = true;

        if (key == "Settings")
        {
            page = std::make_unique<PropertiesMostrel> (&mainContent);
        }
        else if (auto maker = MainScreens::getTab (key))
        {
            page = maker (mainContent);
        }

        if (page == nullptr)
        {
            page = std::make_unique<juce::Component>();
            available = false;
        }

        if (i == 0)
            journalBox = page.get();

        addTab (juce::translate (key), background, page.release(), true);
        if (auto* tab = getTabbedButtonBar().getTabButton (i))
            tab->setEnabled (available);
        if (available && firstEnabled < 0)
            firstEnabled = i;
    }

    // Without a maker for "Logs", tab 0 is disabled and the component opens on tab 1, "Settings".
    if (firstEnabled >= 0)
        setCurrentTabIndex (firstEnabled, false);
}

MostrelTabbedComponent::~MostrelTabbedComponent()
{
    // The journal goes first: its loader may still be talking to the tab.
    if (auto* journal = journalBox.getComponent())
    {
        // Searches by component, not by a remembered index; -1 means the journal is no longer a
        // tab.
        const int index = [this, journal]
        {
            for (int i = 0; i < getNumTabs(); ++i)
                if (getTabContentComponent (i) == journal)
                    return i;
            return -1;
        }();
        if (index >= 0)
            removeTab (index);
    }
}

void MostrelTabbedComponent::lookAndFeelChanged()
{
    juce::TabbedComponent::lookAndFeelChanged();

    const auto background = findColour (juce::TabbedComponent::backgroundColourId);
    for (int i = 0; i < getNumTabs(); ++i)
    {
        // Only the current tab's page is a child component, so the hidden pages must be told here.
        if (auto* content = getTabContentComponent (i))
            content->sendLookAndFeelChange();
        setTabBackgroundColour (i, background);
    }

    // The cast cuts the fraction: a font height of 15.7 gives 31.
    const int depth = (int) (2.0f * getScaledLabelFont (1.0f).getHeight());
    if (depth != getTabBarDepth())
    {
        setTabBarDepth (depth);
        resized();
    }
}
