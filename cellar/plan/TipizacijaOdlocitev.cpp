#include "TipizacijaOdlocitev.h"

TipizacijaOdlocitev::Izid TipizacijaOdlocitev::odloci (const Vhod& vhod)
{
    Izid izid;

    if (vhod.odprta)
    {
        if (vhod.sorta.id < 2)
        {
            izid.napaka = NEEDS_TRANS ("Tipizacija problem sorta");
            return izid;
        }

        if (vhod.letnik.isEmpty())
        {
            izid.napaka = NEEDS_TRANS ("Tipizacija problem ni letnika");
            return izid;
        }

        auto& nova = izid.tipizacija;
        nova.sorta = vhod.sorta;
        nova.letnik = vhod.letnik.getIntValue();
        nova.kvalitetaid = vhod.kvalitetaid;
        nova.id = -1;

        // Only an unchanged declaration keeps its row; any change is history.
        const auto& stara = vhod.stara;
        if (stara.id > 1 && stara.sorta.id == nova.sorta.id && stara.letnik == nova.letnik
            && stara.kvalitetaid == nova.kvalitetaid)
            nova.id = stara.id;

        return izid;
    }

    // A vessel that holds another variety must be declared, or its content
    // would be shown as a variety it is not.
    if (vhod.drugeSorte > 0)
    {
        izid.napaka = NEEDS_TRANS ("Tipizacija ni izbrana");
        return izid;
    }

    izid.tipizacija.id = vhod.stara.sorta.id == 1 ? vhod.stara.id : 1;
    return izid;
}
