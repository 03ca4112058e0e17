#include "RStatusColorsPrenosnica.h"

RStatusColorsPrenosnica::RStatusColorsPrenosnica()
{
    juce::StringArray names;
    juce::Array<int> ids;
    loadStatusNames (names, ids);
    auto name = [&] (int status) { return getStatusName (names, ids, status); };

    namespace C = juce::Colours;
    addEntry (10, tint (C::blue, 0.4f), name (10));
    addEntry (20, tint (C::blue, 0.3f), name (20));
    addEntry (30, tint (C::green, 0.3f), TRANS ("RacunStatus_prenosnicaizdana"));
    addEntry (26, tint (C::grey, 0.3f), name (26));
}
