/*
 * Opens the shared article form on a stored lot by copying its values into the controls.
 */
#include "SkladisceEditArtikel.h"

#include "cellar/treatments/SerijaButtonPropertyComponent.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"

SkladisceEditArtikel::SkladisceEditArtikel (const Hramba& held) : SkladisceAddArtikel (true, false)
{
    // Slot 1 is set before it is read back, because save() later compares against what it holds.
    Hramba::Listener::setIDN (held, 1);
    lot = getHramba();
    setSkladisce (held.skladisce);

    ime = held.artikel.ime;
    tip = held.artikel.tip.id;
    enota = held.artikel.enota.id;
    kolicina = doubleToIntString (held.stevilo);
    cena = formatNumber2 (held.artikel.cena);
    ddv = held.artikel.ddv.id;
    // A batch id of 1 or less leaves the batch row unset.
    if (held.serija.id > 1)
        batchRow->setSerija (held.serija);
}
