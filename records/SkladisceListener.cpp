/*
 * Keeps copies of the warehouses handed to a screen in a vector sized once, at construction.
 */
#include "SkladisceListener.h"

#include "data/system/MostrelLog.h"

// A negative count becomes 0, so every store is refused and getSkladisce gives the empty
// warehouse.
SkladisceListener::SkladisceListener (int numSlots) : slots ((size_t) juce::jmax (0, numSlots)) {}

SkladisceListener::~SkladisceListener() = default;

void SkladisceListener::setSkladisceIDN (const skladisce& record, int which)
{
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("SkladisceListener::setSkladisceIDN", "ERROR skladisce is wrong");
        return;
    }
    slots[(size_t) which - 1] = record;
}

skladisce SkladisceListener::getSkladisce() const
{
    if (slots.empty())
        return {};
    return slots.front();
}
