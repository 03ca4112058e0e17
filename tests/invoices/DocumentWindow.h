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

    /** Gives the window a notes row over its notes value, as the notes panel holds one. */
    IzjavaValButton& addNotesRow()
    {
        notesRow = std::make_unique<IzjavaValButton> (besedilo, "Opombe", this);
        izjava = notesRow.get();
        return *notesRow;
    }

    using Racun::besedilo;
    using Racun::head;
    using Racun::kupec;
    using Racun::m_terjatevobveznost;

private:
    std::unique_ptr<IzjavaValButton> notesRow;
};
