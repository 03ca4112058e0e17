#pragma once

#include "ui/windows/MainScreens.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

/**
    The journal tab of the main window: the journal page by page, newest first,
    15 rows a page, each row one line with the operation, the user who posted it
    and the row's description, under one heading per day, with clickable
    "Prev Page" and "Next Page" lines.

    The page's rows are read on the message thread when the page is reloaded;
    the descriptions are built on a background thread with its own connection
    (LogsBoxThread) and the text grows line by line as they arrive. The main
    window reloads the tab after screens that post to the journal.

    Owns its viewport and the text area shown in it. Message thread only.
*/
class LogsBox : public juce::Component, public MainScreens::Reloadable
{
public:
    /** What a line of the text is; only these kinds are shown. Kinds above 4
        are the clickable page lines. */
    enum LineKind
    {
        heading = 1,
        error = 2,
        journalRow = 3,
        nextPage = 5,
        prevPage = 6
    };

    /** Where a clickable line lies in the text area: the index of the line as it
        was handed over, its rectangle in the text area's coordinates, its kind. */
    struct PageLineArea
    {
        int line = 0;
        juce::Rectangle<int> area;
        int kind = 0;
    };

    class LogsText;

    /** 800 by 600 pixels, with the text area in a viewport; loads nothing yet. */
    LogsBox();
    ~LogsBox() override;

    /** Reloads the page shown (keeping its offset). */
    void reload() override;

    /** The text area (owned by the box). */
    LogsText* getLogsText() const noexcept { return text.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Viewport viewport;
    std::unique_ptr<LogsText> text;
    std::optional<juce::Colour> background;

    JUCE_DECLARE_NON_COPYABLE (LogsBox)
};
