#pragma once

#include "TipizacijaOdlocitev.h"
#include "PosodaRecord.h"

#include "records/vino.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Books the correction of one wine in one vessel: the wine row rewritten, the
    quantity difference as a stock entry (operation 26, `starovino`) or a
    write-off (operation 31, `razknjizenjevino`), or, when the wine was moved
    to another vessel, a transfer (operation 6) of its old quantity out of the
    vessel it lay in and of the new quantity into the other; then the vessel's
    typing and its price. All in one locked section: the first failure ends it
    and nothing of it is stored.
*/
class UrediZalogPosting
{
public:
    /** What the correction form hands over. */
    struct Popravek
    {
        /** The vessel the wine lay in when the form opened. */
        ::posoda odprta;
        /** The vessel as chosen in the form (the old state of its typing). */
        ::posoda posoda;
        /** The wine as the form read it: its id and its quantity in odprta. */
        ::vino vinoOdprto;
        /** The wine as corrected: variety, vintage, plot and quantity. */
        ::vino vino;
        juce::String opomba;
        /** The typing as the form holds it; the count of other varieties is
            taken under the lock. */
        TipizacijaOdlocitev::Vhod tipizacija;
    };

    /** The operation a correction posts: 26 more, 31 less, none (0) equal in
        the same vessel; 6 into another vessel. Quantities are compared in
        hundredths of a litre. */
    static int opravilo (const Popravek& popravek);

    /** Posts the correction; a failure carries the translated reason. A vessel that changed since the form read it is
       handed to owner (a PosodaListener) in slot 1 when it is the chosen one. */
    static juce::Result shrani (Popravek& popravek, juce::Component* owner);
};
