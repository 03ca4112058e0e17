/*
 * Keeps the cellar handed to a screen in a one-element vector: the setter checks a slot number
 * counted from 1, the getter returns a copy.
 */
#include "KletListener.h"

#include "data/system/MostrelLog.h"

KletListener::KletListener() : kleti (1) {}

KletListener::~KletListener() = default;

void KletListener::setKletIDN (::klet cellar, int which)
{
    if (which < 1 || which > (int) kleti.size())
    {
        MostrelLog::write ("KletListener::setKletIDN", "ERROR klet is wrong");
        return;
    }
    kleti[(size_t) which - 1] = std::move (cellar);
}

::klet KletListener::getKlet() const
{
    return kleti.empty() ? ::klet() : kleti.front();
}
