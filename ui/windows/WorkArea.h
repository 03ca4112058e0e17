#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <vector>

/**
    Where a top-level window may stand: the part of a monitor that the window
    manager leaves to windows (without its panels and docks), and the one
    fitting every window of the program gets from it when it opens.

    The toolkit's own user area is the monitor's whole area on X11, so a
    window fitted to it lies partly under a panel. The manager's work area
    (_NET_WORKAREA of the current desktop) is read from the X server each
    time and cut to the monitor; where there are several monitors, whose
    one work area is the box around them all less the panels, each is its
    own area less the panels along its edges (their struts). Without a
    manager, or one that announces none, the monitor's whole area is the
    work area. Message thread only.
*/
class WorkArea
{
public:
    /** The work area of the monitor that holds most of the rectangle (in
        the toolkit's logical pixels), or of the main monitor when none
        does; empty when there is no display at all. */
    static juce::Rectangle<int> around (juce::Rectangle<int> area);

    /** The inside of a window that with its frame lies whole in the work
        area: the size asked, cut where frame and inside do not fit, at the
        place asked when the whole frame lies in the work area there, else
        centred in it. An empty work area leaves the window as asked. */
    static juce::Rectangle<int> fit (juce::Rectangle<int> inside, juce::BorderSize<int> frame,
                                     juce::Rectangle<int> workArea);

    /** fit() on the work area of the monitor the window stands on. */
    static juce::Rectangle<int> fitOnDisplay (juce::Rectangle<int> inside, juce::BorderSize<int> frame);

    /** The space a panel reserves, as the manager is told it: the widths
        of its bands along the left, right, top and bottom edge of the whole
        screen, then the first and last pixel each band runs along (left,
        right: rows; top, bottom: columns). */
    using Strut = std::array<int, 12>;

    /** A monitor's area (in the X server's pixels) less the bands of the
        panels that reach it, on a screen of that size. */
    static juce::Rectangle<int> lessStruts (juce::Rectangle<int> monitor, juce::Point<int> screen,
                                            const std::vector<Strut>& struts);

private:
    struct Panels
    {
        juce::Point<int> screen;
        std::vector<Strut> struts;
    };

    /** The manager's work area in the X server's pixels, when it announces one. */
    static std::optional<juce::Rectangle<int>> announcedWorkArea();

    /** The screen's size and the struts of the windows the manager keeps, when a manager runs. */
    static std::optional<Panels> announcedPanels();
};
