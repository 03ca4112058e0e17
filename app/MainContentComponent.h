#pragma once

#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

class IntroScreen;
class MostrelTabbedComponent;

/**
    The content of the main window: eleven buttons that open the program's
    screens in two columns at the bottom, the tabbed area with the journal and
    the settings pages above them, and the intro panel over everything until its
    logo is clicked.

    It is the opener of the screens it launches: it declares their buttons, is
    their parent (they close with it) and hears their change messages. At most
    one of its screens is open at a time; a click while one is open brings that
    one to the front. A button whose screen is not registered (MainScreens) is
    disabled. Message thread only.
*/
class MainContentComponent : public juce::Component,
                             public juce::Button::Listener,
                             public MostrelWindowAction,
                             public MostrelWindowSetup
{
public:
    /** One button of the main window: caption key, screen id, window title key
        and the declarations (label key, command) of the screen's button bar. */
    struct ScreenButton
    {
        const char* caption;
        int screenId;
        const char* title;
        std::vector<std::pair<const char*, int>> declarations;
    };

    static const std::vector<ScreenButton>& getScreenButtons();

    /** The index of the button that opens the screen with that id, or -1. */
    static int buttonIndexOf (int screenId);

    MainContentComponent();
    ~MainContentComponent() override;

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Reloads the journal tab when it is there. */
    void reloadLogs();

    /** Removes the intro panel (a click on its logo) and reloads the journal. */
    void closeIntroScreen();

    //==============================================================================
    int getNumButtons() const noexcept { return buttons.size(); }
    juce::TextButton* getButton (int index) const { return buttons[index]; }
    MWindow* getOpenWindow (int index) const { return openWindows[index].get(); }
    MostrelTabbedComponent* getTabbedArea() const noexcept { return tabbedArea.get(); }
    IntroScreen* getIntroScreen() const noexcept { return intro.get(); }

private:
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Array<int> screenIds;
    juce::Array<juce::WeakReference<MWindow>> openWindows;
    juce::TooltipWindow tooltipWindow{nullptr, 700};
    std::unique_ptr<IntroScreen> intro;
    std::unique_ptr<MostrelTabbedComponent> tabbedArea;

    JUCE_DECLARE_NON_COPYABLE (MainContentComponent)
};
