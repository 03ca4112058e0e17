#pragma once

#include "ArtikelRecord.h"

#include <vector>

/**
    How a screen takes the articles handed to it: slots numbered from 1, each
    holding an article (the empty one at first). A picker stores its choice
    with setIDN (article, 1); both forms of setIDN end in the storing one, so
    a screen that overrides it sees every choice. Message thread only.
*/
class ArtikelListener
{
public:
    /** One slot holding the empty article (id -1). */
    ArtikelListener();
    virtual ~ArtikelListener();

    /** Copies the article and stores the copy through the storing setIDN
        (the override, when a screen has one); null stores nothing. */
    virtual void setIDN (const artikel* article, int which);

    /** Stores a copy of the article in slot which (from 1); outside the slots
        nothing changes and an error is logged. */
    virtual void setIDN (const artikel& article, int which);

    /** A copy of slot 1, or the empty article when there is no slot. */
    artikel getArtikel() const;

private:
    std::vector<artikel> slots;
};
