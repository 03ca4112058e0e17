/*
 * Hands fixed swatches to the base; status 30 brings its own text instead of the table's name.
 */
#include "RStatusColorsPrenosnica.h"

RStatusColorsPrenosnica::RStatusColorsPrenosnica()
{
    namespace C = juce::Colours;
    addEntries ({
        {10, C::blue, 0.4f},
        {20, C::blue, 0.3f},
        {30, C::green, 0.3f, "RacunStatus_prenosnicaizdana"},
        {26, C::grey, 0.3f},
    });
}
