#include "BarCheck.h"

BarCheck::Check& BarCheck::installed()
{
    // A function's own static: the forms kit installs its check while the
    // library's statics are made, in an order no one chooses.
    static Check check;
    return check;
}

void BarCheck::install (Check check)
{
    installed() = std::move (check);
}

bool BarCheck::rowsTookTheirTexts (juce::Component& window)
{
    return !installed() || installed() (window);
}
