#pragma once

#include "invoices/PregledBazePostavka.h"
#include "invoices/Racun.h"

/**
    A document window as the editor windows build one on Racun: the test sets
    its head, claim memo and line grid the way a derived window does.
*/
class DocumentWindow : public Racun
{
public:
    /** A window that opens the stored document id (claim memo not yet known). */
    explicit DocumentWindow (int id) : Racun (14) { head.id = id; }

    /** Gives the window a line grid of its document. */
    void addLineGrid() { tableitems = std::make_unique<PregledBazePostavka> (this, head.id); }

    PregledBazePostavka* getLineGrid() const { return tableitems.get(); }

    using Racun::head;
    using Racun::m_terjatevobveznost;
};
