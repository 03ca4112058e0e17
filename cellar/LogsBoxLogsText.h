#pragma once

#include "LogsBox.h"

class LogsBoxThread;

/**
    The text area of the journal tab: the laid-out lines of one page. It reads
    the page's rows, hands them to a loader thread that builds the lines, and
    lays out whatever the loader hands over. A left click on "Next Page" or
    "Prev Page" moves one page and reloads; a double click reloads.

    Owns at most one loader thread; every reload stops and replaces it.
    Message thread only, except setText, which the loader calls while it holds
    the message-manager lock.
*/
class LogsBox::LogsText : public juce::Component
{
public:
    /** Takes the owner's size. */
    explicit LogsText (LogsBox& owner);

    /** Stops the loader thread first; returns promptly even while it runs. */
    ~LogsText() override;

    /** Reads the page at the current offset and starts a new loader for it. */
    void reload();

    /** Lays the lines out and keeps the areas of the page lines; called by the
        loader with the message-manager lock held. */
    void setText (const juce::StringArray& lines, const std::vector<PageLineArea>& areas,
                  const juce::Array<int>& kinds);

    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    //==============================================================================
    /** The index of the page's first journal row (newest first). */
    int getRowOffset() const noexcept { return rowOffset; }
    int getPageSize() const noexcept { return pageSize; }

    /** The lines and kinds handed over last, as shown. */
    const juce::StringArray& getLines() const noexcept { return lines; }
    const juce::Array<int>& getKinds() const noexcept { return kinds; }

    /** The clickable lines of the page, in line order. */
    const std::vector<PageLineArea>& getPageLineAreas() const noexcept { return areas; }

    /** Whether the last hand-over had at least one line. */
    bool hasLines() const noexcept { return linesShown; }

    /** Whether a loader is still building the page. */
    bool isLoading() const;

    /** Pixels between the edge and the text. */
    static constexpr int margin = 3;

private:
    LogsBox& owner;
    int rowOffset = 0;
    int pageSize = 15;
    juce::TextLayout layout;
    std::vector<PageLineArea> areas;
    std::unique_ptr<LogsBoxThread> loader;
    bool linesShown = false;
    juce::StringArray lines;
    juce::Array<int> kinds;

    JUCE_DECLARE_NON_COPYABLE (LogsText)
};
