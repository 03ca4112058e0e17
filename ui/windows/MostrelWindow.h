#pragma once

#include "MWindow.h"
#include "data/settings/SettingKey.h"

#include <memory>
#include <optional>

class Gumbi;
class MostrelWindowAction;

/**
    The top-level document window of every screen: its content is the button
    bar (Gumbi) with the screen inside it. An ordinary window is owned by its
    launch record, which the window manager deletes after the window finished;
    a modal one by the GUI framework's modal manager. The window's position is
    kept in the settings under its title + ":pos". Message thread only.
*/
class MostrelWindow : public juce::DocumentWindow, public MWindow
{
public:
    /** Builds the window for the screen (the bar owns the screen) and shows it
        at the stored position and size, or centred at the bar's starting size:
        never smaller than its buttons need (Gumbi's minimum) and whole on the
        display, frame included. */
    MostrelWindow (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen, juce::Component* parent);
    ~MostrelWindow() override;

    /** Opens the screen in an ordinary window registered with the window
        manager. parent is the opener's screen component (or null): the window
        closes with it. listener is the opener: as a MostrelWindowSetup its
        declarations become the buttons, and it receives the change messages. */
    static MostrelWindow* launchNormal (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                                        juce::Component* parent, juce::ChangeListener* listener);

    /** The same for a modal window (the print dialog); returns at once without a
        nested message loop. */
    static MostrelWindow* launchModal (const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                                       juce::Component* parent, juce::ChangeListener* listener);

    /** The settings key of a window title's position. */
    static SettingKey positionKey (const juce::String& title) { return SettingKey::composed (title, "pos"); }

    /** The key the window's place is kept under, fixed when it opened (a
        title that changes later does not move it); none before that. */
    const std::optional<SettingKey>& getPlaceKey() const noexcept { return placeKey; }

    int getExitValue() override;
    void setExitValue (int exitValue) override;
    bool hasButton (int command) override;
    void closeMW() override;
    MostrelWindowAction* getWindowAction() override;
    juce::Button* getButton (int index) override;

    void closeButtonPressed() override;
    void moved() override;

    Gumbi* getButtonBar() const;
    juce::Component* getParentScreen() const { return parent.getComponent(); }
    const juce::String& getTitle() const noexcept { return title; }

private:
    enum class Kind
    {
        normal,
        modal
    };
    static MostrelWindow* launch (Kind kind, const juce::String& title, std::unique_ptr<MostrelWindowAction> screen,
                                  juce::Component* parent, juce::ChangeListener* listener);

    /** Puts the window where the stored state says, at least as large as its
        buttons need and whole on the display. */
    void restorePosition (const juce::String& state);

    /** The window state to keep under its place key: where it stands, or
        where it is being kept while the manager takes it over. */
    juce::String placeToStore();

    /** Keeps the window at least as large as its buttons need. */
    void limitToButtons();

    juce::Component::SafePointer<juce::Component> parent;
    juce::String title;
    std::optional<juce::Point<int>> intendedPosition;
    // The place the window asked for (stored or its starting one) and the
    // one it was given whole on the work area; only a place it was moved or
    // resized to since is the user's to store.
    juce::Rectangle<int> askedPlace, fittedPlace;
    std::optional<SettingKey> placeKey;
};
