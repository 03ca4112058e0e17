#pragma once

#include "records/sorta.h"

/**
    The typing of a vessel's wine (a row of table `tipizacija`): the variety,
    vintage and quality declared for it. A vessel counts as typed when the
    variety's id is greater than 1; typing row 1 stands for no typing. A plain
    value; every change of typing is a new row, so old rows are the vessel's
    history.
*/
class tipizacija
{
public:
    /** Whether the typing declares a variety (an id of 1 or less does not). */
    bool isTyped() const noexcept { return sorta.id > 1; }

    /** -1 before the typing is read or stored. */
    int id = -1;
    /** The journal row that created it. */
    int glavna = 0;
    /** The declared variety: its id, name and colour are used. */
    ::sorta sorta;
    int letnik = 0;
    /** The quality's key in table `kvaliteta`; -1 when none is set. */
    int kvalitetaid = -1;
    /** The quality's label (`kvaliteta.oznaka`). */
    juce::String kvalitetaoznaka;
    /** The vessel it belongs to. */
    int posoda = 0;
};
