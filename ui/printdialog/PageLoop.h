#pragma once

#include "myPrint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    The pages of one layout call: runs the layout once a page until it says it
    is done, begins every further page on the drawing target, and places the
    blocks the layout hands it into what is left of the page.

    The same layout counts the pages (no target: nothing is drawn and no page
    is asked for) and draws them, so both passes break at the same places. A
    block refused by an empty page would be refused by every page: it is drawn
    cut at the foot of that page instead, so every layout ends. Message thread
    only; one object lives for one call.
*/
class PageLoop
{
public:
    /** tag names the layout in the log lines; area is the printable area of a
        page, device the target that measures (always given), target the one
        that draws (null in the counting pass). */
    PageLoop (const char* tag, juce::Rectangle<int> area, myPrint* device, myPrint* target);

    /** Calls layOutPage at the start of every page until it answers true;
        returns the number of pages. */
    int run (const std::function<bool()>& layOutPage);

    /** A block: draws on the given target (null: measures only) into the area
        and takes its height off the top; false, drawing nothing, when it does
        not fit. */
    using Block = std::function<bool (myPrint* target, juce::Rectangle<int>& area)>;

    /** Places the block at the top of the free area; false when it does not fit
        there and the page must break. what names the block in the log. */
    bool place (const char* what, const Block& block);

    /** Cuts int(0.05 x the free height) off the bottom of the free area and
        prints the company line and "page n/total" there. The page's content
        begins below what stands above the free area now. */
    void footer (juce::Font& font, int pageTotal);

    /** The company header (myPrint::printHeader) as a block. */
    bool header (juce::Font& font);

    /** The document title (myPrint::printTitle) as a block. */
    bool title (juce::Font& font, const juce::String& text);

    /** From now on an empty page begins at the top of the free area: for a
        block drawn on every page before the content, as a page header. */
    void beginContent() noexcept { contentTop = free.getY(); }

    /** True while nothing of the content stands on this page. */
    bool isEmptyPage() const noexcept { return free.getY() == contentTop; }

    /** Takes the free area down to y, never below its foot. */
    void takeTo (int y) { free.setTop (juce::jmin (free.getBottom(), y)); }

    /** Takes the rest of the page. */
    void takeAll() { free.setTop (free.getBottom()); }

    int getPage() const noexcept { return page; }
    bool isCounting() const noexcept { return target == nullptr; }
    const char* getTag() const noexcept { return tag; }
    juce::Rectangle<int> getArea() const noexcept { return area; }
    myPrint* getDevice() const noexcept { return device; }
    myPrint* getTarget() const noexcept { return target; }

    /** The free part of the current page. */
    juce::Rectangle<int> free;

private:
    const char* tag;
    juce::Rectangle<int> area;
    myPrint* device;
    myPrint* target;
    int page = 0;
    int contentTop = 0;

    JUCE_DECLARE_NON_COPYABLE (PageLoop)
};
