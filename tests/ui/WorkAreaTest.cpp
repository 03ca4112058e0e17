#include "ui/WorkArea.h"

#include <gtest/gtest.h>

// The fitting every window gets, on a work area of 1366x728 below a panel
// of 40 at the top and a frame of a title bar and thin sides.
TEST (WorkAreaFitting, theSizeIsCutToTheWorkAreaAndThePlaceKeptOnlyWhenTheFrameLiesWhollyInIt)
{
    const juce::Rectangle<int> work (0, 40, 1366, 728);
    const juce::BorderSize<int> frame (24, 2, 3, 2);
    struct Case
    {
        const char* what;
        juce::Rectangle<int> asked, expected;
    };
    const Case cases[] = {
        {"whole with its frame: as asked", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"the frame's corner at the work area's", {2, 64, 800, 600}, {2, 64, 800, 600}},
        {"the title bar under the panel: centred", {2, 50, 800, 600}, {283, 114, 800, 600}},
        {"the frame's bottom under the screen: centred", {100, 200, 800, 566}, {283, 131, 800, 566}},
        {"too tall: cut by the frame and centred", {35, 0, 1300, 900}, {33, 64, 1300, 701}},
        {"too large both ways", {40, 20, 1800, 1000}, {2, 64, 1362, 701}},
        {"on another screen's place: centred", {-3000, -3000, 400, 300}, {483, 264, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (WorkArea::fit (c.asked, frame, work), c.expected) << c.what;

    EXPECT_EQ (WorkArea::fit ({-50, -50, 900, 700}, frame, {}), juce::Rectangle<int> (-50, -50, 900, 700))
        << "no work area known: as asked";
    EXPECT_EQ (WorkArea::fit ({10, 10, 900, 700}, {}, {0, 0, 800, 600}), juce::Rectangle<int> (0, 0, 800, 600))
        << "no frame: the inside fills the work area";
}
