#pragma once

#include "data/settings/SettingKey.h"
#include "ui/forms/MostrelPropertyPanel.h"

#include <map>
#include <optional>

/**
    The general settings page of the main window's "Settings" tab: eight
    closed sections (look of the program, printing, the database with backup
    and restore, the fiscal service, the business register, document modes,
    e-invoices, and the code-list editors). Every row writes its settings key
    the moment its value changes; the look-and-feel is switched at once.

    The page owns the program's look-and-feel from the moment it is built: the
    one start-up installed (installStartLook) and each one it makes after that.
    Message thread only.
*/
class PropertiesMostrel : public juce::Component, private juce::Value::Listener
{
public:
    /** parent: the main window's content, whose look the page switches (not owned). */
    explicit PropertiesMostrel (juce::Component* parent);
    ~PropertiesMostrel() override;

    /** Installs a kind of look (1 the program's own, 2 LookAndFeel_V3, 3 V2,
        4 V1) as the default and on the parent and its children; false, with
        nothing changed, for another kind. */
    bool changeLookAndFeel (int kind);

    void paint (juce::Graphics&) override;
    void resized() override;

    MostrelPropertyPanel& getPanel() noexcept { return panel; }
    juce::LookAndFeel* getCurrentLook() const noexcept { return currentLook.get(); }

    /** The values behind the page's own choices, by settings key. */
    juce::Value& getValue (const SettingKey& key);

    /** Start-up hands the program's look to the page to come; it is the default
        look until then. A look no page took is deleted by releaseStartLook. */
    static void installStartLook (std::unique_ptr<juce::LookAndFeel> look);
    static void releaseStartLook();

    /** The page's section titles in order. */
    static const juce::StringArray& getSectionKeys();

private:
    void valueChanged (juce::Value&) override;
    void addSections();

    juce::Component* parent;
    MostrelPropertyPanel panel;
    std::map<SettingKey, juce::Value> values;
    std::unique_ptr<juce::LookAndFeel> currentLook;
    std::optional<juce::Colour> background;
};
