#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;

/**
    The tabs of the main window, along the top: "Logs" (the journal viewer),
    "Settings" (the general settings page), "Uporabnik" and "O programu" (the
    company and program pages). The tabs whose content another subsystem makes
    (MainScreens) show an empty page with a disabled tab until it is registered.

    The tab bar is twice as deep as the label font of the current look. Owns
    every tab content. Message thread only.
*/
class MostrelTabbedComponent : public juce::TabbedComponent
{
public:
    explicit MostrelTabbedComponent (MainContentComponent& mainContent);
    ~MostrelTabbedComponent() override;

    void lookAndFeelChanged() override;

    /** The journal tab's content, or null. */
    juce::Component* getJournalBox() const { return journalBox.getComponent(); }

    /** The tab keys in order. */
    static const juce::StringArray& getTabKeys();

private:
    MainContentComponent& mainContent;
    juce::Component::SafePointer<juce::Component> journalBox;
};
