#pragma once

#include "TipizacijaOdlocitev.h"
#include "PosodaRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Books new wine stock into one vessel: a journal row of operation 26, the
    wine of the triple (plot, variety, vintage), its movement into the vessel,
    the vessel's typing and a `starovino` row, all in one locked section. The
    first failure ends it and nothing of it is stored, so no intake is ever
    recorded without its stock.
*/
class VnosZalogPosting
{
public:
    /** What the stock form hands over. */
    struct Vnos
    {
        /** The vessel as the form read it; re-read under the lock. */
        ::posoda posoda;
        int parcela = 1;
        int sorta = 0;
        int letnik = 0;
        double kolicina = 0;
        juce::String opomba;
        /** The typing as the form holds it; the count of other varieties is
            taken under the lock. */
        TipizacijaOdlocitev::Vhod tipizacija;
    };

    /** Posts the entry. On success the vessel of the entry holds the new typing
        and the increased stock; a failure carries the translated reason. A changed vessel is handed to owner (a
        PosodaListener) in slot 1. */
    static juce::Result vknjizi (Vnos& vnos, juce::Component* owner);
};
