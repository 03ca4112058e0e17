#pragma once

#include "tipizacija.h"

/**
    Which typing a vessel gets when wine is entered into it or a wine in it is
    corrected. Both stock forms ask it, so a vessel is typed the same way
    whichever of them wrote to it.
*/
class TipizacijaOdlocitev
{
public:
    /** What the form holds when it saves. */
    struct Vhod
    {
        /** The vessel's typing before the save. */
        ::tipizacija stara;
        /** Whether the user opened the typing section. */
        bool odprta = false;
        /** The typing variety picked in the form. */
        ::sorta sorta;
        /** The typing vintage as typed. */
        juce::String letnik;
        /** The quality chosen in the form. */
        int kvalitetaid = 2;
        /** How many other varieties lie in the vessel with a volume above 0. */
        int drugeSorte = 0;
    };

    /** The typing the vessel gets, or the translation key of why the save is
        refused (then the typing is of no use). An id of -1 asks for a new
        typing row. */
    struct Izid
    {
        bool ok() const noexcept { return napaka.isEmpty(); }

        ::tipizacija tipizacija;
        juce::String napaka;
    };

    static Izid odloci (const Vhod& vhod);
};
