#pragma once

#include "ui/browser/ColumnSpec.h"

/**
    The harvest report: one row per harvest intake with its grower, plot,
    variety, date, the mass taken in, the volume poured into the vessel and the
    yield in percent. Its query and layout are built once and read-only after.
*/
class TrgatevPorocilo
{
public:
    /** The SELECT without WHERE: tid, kmgmid, naziv, parcela, sorta, datum,
        masa, volumen, ratio, opomba, pid, parid, sid; an intake whose wine went
        into several vessels gives one row per movement into a vessel. */
    static const juce::String& sqlTemplate();

    /** Headers "porocilo_trgatevporocilo_" + column; the ids are hidden; masa
        and volumen are totalled, and the total ratio is volumen over masa. */
    static const ColumnSpec& columnSpec();
};
