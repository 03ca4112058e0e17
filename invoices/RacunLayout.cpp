/*
 * Lays out the invoice window and draws what its child panels do not. resized cuts strips off one
 * shrinking rectangle: header, bottom, payment strip, then the button column, with the grid taking
 * the rest, so the order of the cuts decides which strips span the full width. paint uses the
 * column found there to place the QR code, and brings the title up to date when updateTitleFlag is
 * set. The toolbox sizes itself to its buttons and tells resized how wide it would like to be.
 */
#include "Racun.h"

#include "PregledBazePostavka.h"
#include "RacunStatus.h"

#include "data/system/MostrelLog.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    /** From this status on the window shows the payment strip. */
    constexpr int firstPaidStatus = 50;

    // A panel not yet created counts as 0, so it drops out of the maximum taken over its
    // neighbours.
    int contentHeight (const std::unique_ptr<MostrelPropertyPanel>& panel)
    {
        return panel != nullptr ? panel->getTotalContentHeight() : 0;
    }

    void place (const std::unique_ptr<MostrelPropertyPanel>& panel, juce::Rectangle<int> area)
    {
        if (panel != nullptr)
            panel->setBounds (area);
    }
} // namespace

void Racun::resized()
{
    MostrelLog::write ("Racun::resized", "entering");
    const int w = getWidth(), h = getHeight();
    workingArea = getLocalBounds();

    // As tall as the tallest of the three panels, but at most a quarter of the window: at h = 800,
    // content of 150 gives 150 and content of 260 gives 200.
    const int headerHeight =
        juce::jmin (juce::jmax (contentHeight (buyerPanel), contentHeight (headPanel), contentHeight (orderPanel)),
                    (int) (0.25 * h));
    auto lower = workingArea;
    headerStrip = lower.removeFromTop (headerHeight);
    {
        auto strip = headerStrip;
        // Both side widths are fractions of the whole window, and the buyer panel gets what is
        // left: at w = 1000 that is 200, 400 and 400.
        place (headPanel, strip.removeFromLeft ((int) (0.2 * w)));
        place (orderPanel, strip.removeFromRight ((int) (0.4 * w)));
        place (buyerPanel, strip);
    }

    bottomStrip = lower.removeFromBottom (
        juce::jmin (juce::jmax (contentHeight (notesPanel), contentHeight (totalsPanel)), (int) (0.2 * h)));
    {
        auto strip = bottomStrip;
        place (notesPanel, strip.removeFromLeft ((int) (0.7 * w)));
        place (totalsPanel, strip);
    }

    if (head.status >= firstPaidStatus)
    {
        paymentStrip = lower.removeFromBottom (
            juce::jmin (juce::jmax (contentHeight (paymentNotesPanel), contentHeight (statusPanel)), (int) (0.17 * h)));
        auto strip = paymentStrip;
        place (paymentNotesPanel, strip.removeFromRight ((int) (0.6 * paymentStrip.getWidth())));
        place (statusPanel, strip);
    }
    else
    {
        // Panels laid out at a higher status would keep their old bounds over the grid, so they
        // are shrunk to nothing.
        paymentStrip = {};
        place (paymentNotesPanel, {});
        place (statusPanel, {});
    }

    // Null when the viewport shows no toolbox; the column then falls back to a fifth of the width.
    auto* box = dynamic_cast<toolbox*> (toolboxViewport.getViewedComponent());
    // The buttons keep their whole captions, with room for the scroll bar the
    // column shows when they do not fit its height, up to a third of the
    // window; a fifth cut "Briši vse postavke" to "Briši vse posta".
    const int fifth = (int) (0.2 * w);
    toolboxColumn = lower.removeFromRight (
        box != nullptr ? juce::jmin (w / 3, box->getPreferredWidth() + toolboxViewport.getScrollBarThickness())
                       : fifth);
    toolboxViewport.setBounds (toolboxColumn);
    if (box != nullptr)
    {
        // A change of size runs toolbox::resized, which replaces this height with the one its
        // buttons need.
        box->setBounds (toolboxColumn);
        if (box->getBounds() == toolboxColumn) // not resized, but buttons may have been shown or hidden
            box->resized();
    }

    // Whatever the strips and the column left over.
    gridArea = lower;
    if (tableitems != nullptr)
        tableitems->setBounds (gridArea);
    MostrelLog::write ("Racun::resized", "done");
}

void Racun::paint (juce::Graphics& g)
{
    // Setting the flag and repainting is enough to refresh the title.
    if (updateTitleFlag)
        updateTitle();

    // Children paint after their parent, so buttons reaching the foot of the column cover the
    // code.
    if (qrCode != nullptr)
        qrCode->drawWithin (g, toolboxColumn.reduced (4).toFloat(),
                            juce::RectanglePlacement::xMid | juce::RectanglePlacement::yBottom, 1.0f);
}

void Racun::updateTitle()
{
    if (auto* documentWindow = dynamic_cast<MostrelWindow*> (window))
    {
        auto title = head.oznaka;
        if (statusChoice != nullptr)
            title << " (" << statusChoice->getText (head.status) << ")";
        documentWindow->setName (title);
    }
    // Cleared even when the window is of another type, so paint does not try again each time.
    updateTitleFlag = false;
}

//==============================================================================
Racun::toolbox::toolbox (const juce::OwnedArray<juce::TextButton>& windowButtons) : buttons (windowButtons)
{
    // Adding a button as a child does not take ownership; the array passed in still owns it.
    for (auto* button : buttons)
        addAndMakeVisible (button);
}

int Racun::toolbox::getPreferredWidth() const
{
    // Five rows wide, or as wide as the widest caption ("Briši vse postavke").
    const int r = getLabelRowHeight();
    // With r = 20 the minimum is 110; a caption needing 140 raises it to 144, the 4 being the
    // 2-pixel margins that resized leaves on both sides. Hidden buttons do not count.
    int widest = 0;
    for (auto* button : buttons)
        if (button->isVisible())
            widest = juce::jmax (widest, button->getBestWidthForHeight (juce::jmax (r - 2, 0)) + 4);
    return juce::jmax (5 * r + 10, widest);
}

void Racun::toolbox::resized()
{
    MostrelLog::write ("Racun::toolbox::resized", "inside");
    const int r = getLabelRowHeight();
    // setSize calls resized again if the size differs; the nested call finds it unchanged, which
    // ends the recursion. The height counts hidden buttons too: six at r = 20 give 132.
    setSize (getPreferredWidth(), (r + 2) * buttons.size());

    int y = 2;
    // Hidden buttons take no row, so the visible ones close up and the spare height stays at the
    // bottom.
    for (auto* button : buttons)
        if (button->isVisible())
        {
            button->setBounds (2, y, juce::jmax (getPreferredWidth() - 4, 0), juce::jmax (r - 2, 0));
            y += r + 2;
        }
    MostrelLog::write ("Racun::toolbox::resized", "done");
}
