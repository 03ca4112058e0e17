#include "ui/windows/WorkArea.h"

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

// Two monitors side by side, 1920x1080 and a 1366x768 laptop screen at its
// right, with panels on one of them: each monitor loses only the bands of
// the panels along its own edges.
TEST (WorkAreaFitting, eachMonitorLosesOnlyThePanelsAlongItsOwnEdges)
{
    const juce::Rectangle<int> large (0, 0, 1920, 1080), laptop (1920, 0, 1366, 768);
    const juce::Point<int> screen (3286, 1080);
    using S = WorkArea::Strut;
    struct Case
    {
        const char* what;
        std::vector<S> struts;
        juce::Rectangle<int> large, laptop;
    };
    const Case cases[] = {
        {"no panel", {}, large, laptop},
        {"a bottom panel of 40 on the laptop, its band from the screen's bottom",
         {S{0, 0, 0, 1080 - 768 + 40, 0, 0, 0, 0, 0, 0, 1920, 3285}},
         large,
         {1920, 0, 1366, 728}},
        {"a top panel of 30 over the large one only",
         {S{0, 0, 30, 0, 0, 0, 0, 0, 0, 1919, 0, 0}},
         {0, 30, 1920, 1050},
         laptop},
        {"a dock of 48 on the left and one of 60 on the right",
         {S{48, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}, S{0, 60, 0, 0, 0, 0, 0, 767, 0, 0, 0, 0}},
         {48, 0, 1872, 1080},
         {1920, 0, 1306, 768}},
        {"a strut over the whole screen", {S{0, 0, 0, 1080, 0, 0, 0, 0, 0, 0, 0, 3285}}, large, laptop},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (WorkArea::lessStruts (large, screen, c.struts), c.large) << c.what;
        EXPECT_EQ (WorkArea::lessStruts (laptop, screen, c.struts), c.laptop) << c.what;
    }
}
