/*
 * Lays out lists of block heights on pages 100 units high and checks where the page breaks fall.
 * Each list runs twice: first without a target, to count the pages with nothing drawn, then with
 * one, where the recorded calls must show the same page count and one rectangle per block.
 */
#include "RecordingTarget.h"

#include "tests/support/LogCapture.h"
#include "ui/printdialog/PageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    /** A block of that height that draws one rectangle. */
    PageLoop::Block blockOf (int height)
    {
        return [height] (myPrint* to, juce::Rectangle<int>& free)
        {
            // A block as high as the rest still fits: 30, 30 and 40 fill a page of 100 exactly.
            if (free.getHeight() < height)
                return false;
            const auto taken = free.removeFromTop (height);
            if (to != nullptr)
                to->fillRect (taken.toFloat());
            return true;
        };
    }

    int layOut (const std::vector<int>& heights, myPrint* device, myPrint* target)
    {
        PageLoop pages ("PageLoopTest", {0, 0, 100, 100}, device, target);
        // Kept outside the callback and not advanced when a block is refused, so the next call
        // offers that same block again: 60, 60, 30 breaks before the second 60, and 60 + 30 share
        // page two.
        size_t next = 0;
        return pages.run (
            [&]
            {
                for (; next < heights.size(); ++next)
                    if (!pages.place ("a block", blockOf (heights[next])))
                        return false;
                return true;
            });
    }
} // namespace

TEST (PageLoopTest, aBlockGoesWholeOntoTheNextPageAndOneNoPageHoldsIsCut)
{
    struct Case
    {
        const char* name;
        std::vector<int> heights;
        int pages;
        bool cut;
    };
    const Case cases[] = {
        {"blocks that fit share a page", {30, 30, 40}, 1, false},
        {"a block that does not fit the rest starts the next page", {60, 60, 30}, 2, false},
        {"a block taller than a page is cut on a page of its own", {50, 150, 20}, 3, true},
        {"the first block taller than a page", {150}, 1, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<juce::String> calls;
        RecordingTarget device (calls);
        LogCapture log;

        const int counted = layOut (c.heights, &device, nullptr);
        EXPECT_TRUE (calls.empty()) << "the counting pass draws nothing";
        EXPECT_EQ (counted, c.pages);

        EXPECT_EQ (layOut (c.heights, &device, &device), counted);
        EXPECT_EQ (std::count (calls.begin(), calls.end(), "rect"), (long) c.heights.size());
        // Breaks are numbered from 1 and the last page has none after it: three pages record "new
        // 1" and "new 2", but not "new 3".
        for (int page = 1; page < c.pages; ++page)
            EXPECT_NE (std::find (calls.begin(), calls.end(), "new " + juce::String (page)), calls.end()) << page;
        EXPECT_EQ (std::find (calls.begin(), calls.end(), "new " + juce::String (c.pages)), calls.end());
        EXPECT_EQ (log.contains ("a block does not fit an empty page, cut"), c.cut);
    }
}
