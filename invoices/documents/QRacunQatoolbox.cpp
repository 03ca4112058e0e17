#include "QRacun.h"

#include "ui/LookAndFeel_Mostrel.h"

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

    const int rows = juce::jmax (1, owner.getQuickButtonArea().getHeight() / rowHeight);
    const int columns = (shown + rows - 1) / rows;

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
