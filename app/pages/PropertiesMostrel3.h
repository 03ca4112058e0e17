#pragma once

#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/ValButtonPropertyComponent.h"

#include <memory>
#include <optional>

class MainContentComponent;
class UpdateCheck;

/**
    The main window's "O programu" page: the program's version beside a button
    that looks on the update feed (setting `update_feed_url`) whether a newer
    version has been published and tells the user what it found. Nothing is
    ever downloaded. Message thread only.
*/
class PropertiesMostrel3 : public juce::Component
{
public:
    /** mainContent: the main window's content (not owned). */
    explicit PropertiesMostrel3 (MainContentComponent& mainContent);
    ~PropertiesMostrel3() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MostrelPropertyPanel& getPanel() noexcept { return panel; }

    /** The version row: the program's version, read-only, and the button of the
        update check. */
    class UpdateButton : public ValButtonPropertyComponent
    {
    public:
        /** value: the value that shows the version (shared). */
        explicit UpdateButton (const juce::Value& value);
        ~UpdateButton() override;

        /** The translation of "update_button_action". */
        juce::String getButtonText() const override;

        /** Starts a check of the feed against this version; while one runs, a
            click does nothing. Its result is shown in a box: the newer version,
            that this one is the newest, or that the feed could not be read. */
        void buttonClicked() override;

        /** The check started by the last click, or null. */
        UpdateCheck* getCheck() const noexcept { return check.get(); }

    private:
        std::unique_ptr<UpdateCheck> check;
    };

private:
    MainContentComponent& mainContent;
    MostrelPropertyPanel panel;
    std::optional<juce::Colour> background;
};
