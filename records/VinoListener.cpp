/*
 * Keeps two wine slots for a screen, checking the slot number both when storing and when reading.
 */
#include "VinoListener.h"

#include "data/system/MostrelLog.h"

VinoListener::VinoListener() : slots (2) {}

VinoListener::~VinoListener() = default;

void VinoListener::setIDN (const vino& wine, int which)
{
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("PregledBazeVino::Listener::setIDN", "ERROR idn is wrong");
        return;
    }
    slots[(size_t) which - 1] = wine;
}

vino VinoListener::getVino (int which) const
{
    // Unlike in setIDN, a wrong slot number is not logged here.
    if (which < 1 || which > (int) slots.size())
        return {};
    return slots[(size_t) which - 1];
}
