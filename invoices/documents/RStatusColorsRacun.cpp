#include "RStatusColorsRacun.h"

RStatusColorsRacun::RStatusColorsRacun()
{
    juce::StringArray names;
    juce::Array<int> ids;
    loadStatusNames (names, ids);
    auto name = [&] (int status) { return getStatusName (names, ids, status); };

    namespace C = juce::Colours;
    addEntry (10, tint (C::blue, 0.4f), name (10));
    addEntry (20, tint (C::blue, 0.3f), name (20));
    addEntry (30, tint (C::red, 0.2f), TRANS ("RacunStatus_vroku"));
    addEntry (30, tint (C::red, 0.5f), name (30));
    addEntry (50, tint (C::red, 0.4f), name (50));
    addEntry (60, tint (C::green, 0.3f), name (60));
    addEntry (26, tint (C::grey, 0.3f), name (26));
    addEntry (40, tint (C::red, 0.5f), name (40));
    addEntry (41, tint (C::purple, 0.5f), name (41));
    addEntry (51, tint (C::purple, 0.45f), name (51));
    addEntry (61, tint (C::purple, 0.2f), name (61));
}
