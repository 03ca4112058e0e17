#include "QRacun.h"

#include "ui/look/LookAndFeel_Mostrel.h"

QRacun::qatoolbox::qatoolbox (const juce::Array<QButton*>& quickButtons, QRacun& screen)
    : buttons (quickButtons), columnWidth (5 * (getLabelRowHeight() + 2)), owner (screen)
{
    for (auto* button : buttons)
        addAndMakeVisible (button);
}

void QRacun::qatoolbox::resized()
{
    const int rowHeight = getLabelRowHeight() + 2;
    columnWidth = 5 * rowHeight;

    int shown = 0;
    for (auto* button : buttons)
        if (button->isVisible())
            ++shown;

    const auto area = owner.getQuickButtonArea();
    int rows = juce::jmax (1, area.getHeight() / rowHeight);
    int columns = (shown + rows - 1) / rows;
    // The viewport scrolls only up and down: columns beyond its width could
    // never be reached, so the buttons they would hold go into more rows,
    // beside the scroll bar that these then need.
    if (columns * columnWidth > area.getWidth())
    {
        const auto* viewport = findParentComponentOfClass<juce::Viewport>();
        const int scrollBar = viewport != nullptr ? viewport->getScrollBarThickness() : 0;
        const int width = area.getWidth() - scrollBar;
        columns = juce::jmax (1, width / columnWidth);
        rows = (shown + columns - 1) / columns;
        // A single column narrower than a button is wide: the buttons as
        // wide as it is, their captions cut, but each of them in reach.
        if (columns == 1)
            columnWidth = juce::jlimit (rowHeight, columnWidth, width);
    }

    // setSize calls resized again only when the size changes; the second call
    // then finds the same size and places the buttons.
    setSize (columns * columnWidth, rows * rowHeight);

    int cell = 0;
    for (auto* button : buttons)
    {
        if (!button->isVisible())
            continue;
        const int c = cell / rows, r = cell % rows;
        button->setBounds (2 + c * columnWidth, 2 + r * rowHeight, juce::jmax (0, columnWidth - 4),
                           juce::jmax (0, rowHeight - 4));
        ++cell;
    }
}
