#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MostrelWindowAction;

/**
    What the main window can open: the screens behind its buttons (by screen
    id), the contents of its tabs other than the settings page (by tab key) and
    the rows of the settings page that belong to other subsystems (by row key).
    A tab's maker is given the main window's content, which it may keep.

    The folders that build those screens register them here before the main
    window is made (the program does it at start; a test may do it itself). A
    button, tab or row with nothing registered is shown and disabled.
    Message thread only.
*/
class MainScreens
{
public:
    using ScreenMaker = std::function<std::unique_ptr<MostrelWindowAction>()>;
    using TabMaker = std::function<std::unique_ptr<juce::Component> (juce::Component& mainContent)>;
    using RowMaker = std::function<std::unique_ptr<juce::PropertyComponent> (juce::Component* parent)>;

    /** A tab content that the main window reloads after screens that post to the
        journal (the journal viewer implements it). */
    class Reloadable
    {
    public:
        virtual ~Reloadable() = default;
        virtual void reload() = 0;
    };

    static void setScreen (int screenId, ScreenMaker maker);
    static ScreenMaker getScreen (int screenId);

    static void setTab (const juce::String& tabKey, TabMaker maker);
    static TabMaker getTab (const juce::String& tabKey);

    /** Row makers hand over a new row, for the settings panel to own. */
    static void setSettingsRow (const juce::String& rowKey, RowMaker maker);
    static RowMaker getSettingsRow (const juce::String& rowKey);

    /** Forgets every registration. */
    static void clear();
};
