#pragma once

#include "racun.h"

#include "ui/MostrelWindowAction.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MySQLtoXml;
class PregledBazePostavka;

/**
    The document window of every invoice-like document: it holds one document
    head (`racun`) and the line grid whose data object is its only database
    connection, and it gives the document its sequence number, label, delivery-
    note number and payment reference. The editor window and the other document
    windows build their fields, grid and buttons on this class.

    The static members work without a window, each on a connection of its own.
    Message thread only.
*/
class Racun : public juce::Component, public MostrelWindowAction
{
public:
    /** The document query: the 33 head columns in the order of the fields of
        `racun`. The caller appends " WHERE " and a condition. It names
        "racun AS r", "blagajna AS b", "fubprem AS pp", "nacinplacila AS np",
        "postavka AS pos" and "ddv", which a lock held while it runs must list. */
    static const char* const documentQuery;

    /** The short head query (tip, leto, oznakapp, blagajna, zaporedna, oznaka);
        the document id follows it as a decimal number. */
    static const char* const headQuery;

    /** A window without fields, grid or buttons, for the document windows that
        build their own. Mode 14 opens a stored document (whether it is a claim
        or liability is then asked of the database once); any other mode is the
        type of a new document, which counts as an ordinary one. */
    explicit Racun (int mode);
    ~Racun() override;

    /** The id of the head; -1 or 0 while the document is not stored. */
    int getId() const noexcept { return head.id; }

    /** A copy of the head the window holds. */
    racun getRacun() const { return head; }

    //==============================================================================
    /** The document query of that document as a result tree owned by the caller,
        or null when the query failed. Runs on the line grid's data object when
        the window has a grid (the grid's rows stay as they are), else on a
        connection of its own. */
    std::unique_ptr<juce::XmlElement> selectRacun (int racunId);

    /** Whether the document is a claim or liability (its journal row has
        operation 33). Answers from the window's memo when it is known; otherwise
        asks the database once through the line grid's data object and remembers
        the answer. Every case it cannot decide (no stored id, no grid) logs an
        ERROR line and answers false. */
    bool jeTerjatevObveznost (const racun& document);

    /** Remembers the head's type, payment method, delivery method and sequence
        number in the settings ("Racun:tip", "Racun:nacinplacila",
        "Racun:nacindostave", "Racun:zaporedna"). Called while the window closes. */
    void prepareToClose() override;

    /** The next sequence number of the series of that type (0 with 2, 10 with 12,
        any other type alone) for the head's year, premises and register: one more
        than the highest number of a document of the series that is being or has
        been issued or was cancelled (status 20 and above), 1 when there is none.
        Runs on the given data object, or on a connection of its own when none is
        given. Issuing takes the number once more under its table locks. */
    int getNextZaporedna (int type, MySQLtoXml* connection);

    //==============================================================================
    /** The head of a stored document read by the short head query on a
        connection of its own: `tip`, `leto`, `oznakapp`, `blagajna`, `zaporedna`
        and `oznaka`; `id` stays -1 and every other field keeps its default.
        Without a row (or when the query fails) the empty head. */
    static racun getRacunDetails (int racunId);

    /** The printable label. Full: "oznakapp-blagajna-zaporedna" ("PP1-B2-15").
        Otherwise the translated name of the document type followed by ": ", or
        an empty text for a type without a name. */
    static juce::String getOznaka (const racun& document, bool full);

    /** The payment reference by the setting `sklic_mode` (default 1): 1 the SI00
        reference of year and sequence number, 10 the RF creditor reference of the
        first 19 characters of the full label. Any other mode logs an ERROR line
        and gives an empty text. */
    static juce::String getSklic (racun document);

    /** The delivery-note number: the full label while the setting
        `racun_dobavnica_mode` is 1 (its default), else the head's `dobavnica`
        as typed. */
    static juce::String getDobavnica (racun document);

    /** The title line of a printed delivery note: the translated "Dobavnica",
        ": " and the head's `dobavnica`. */
    static juce::String getDobavnicaNaslov (racun document);

protected:
    /** The document being edited. */
    racun head;

    /** 14 for a stored document, else the type of the new document. */
    int mode = 0;

    /** Whether the document is a claim or liability: 0 not yet known, 1 an
        ordinary document, 2 a claim or liability (the claim and liability
        windows set 2 after construction). */
    int m_terjatevobveznost = 0;

    /** The line grid, owned by the window; absent until a window makes one. */
    std::unique_ptr<PregledBazePostavka> tableitems;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Racun)
};
