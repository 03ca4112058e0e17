/*
 * Hands fixed swatches to the base in display order; status 30 comes twice, first with its own
 * text, then with the table's name.
 */
#include "RStatusColorsRacun.h"

RStatusColorsRacun::RStatusColorsRacun()
{
    namespace C = juce::Colours;
    addEntries ({
        {10, C::blue, 0.4f},
        {20, C::blue, 0.3f},
        {30, C::red, 0.2f, "RacunStatus_vroku"},
        {30, C::red, 0.5f},
        {50, C::red, 0.4f},
        {60, C::green, 0.3f},
        {26, C::grey, 0.3f},
        {40, C::red, 0.5f},
        {41, C::purple, 0.5f},
        {51, C::purple, 0.45f},
        {61, C::purple, 0.2f},
    });
}
