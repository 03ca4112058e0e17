#pragma once

#include "IzjavaValButton.h"
#include "racun.h"

#include "records/stranka.h"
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
        `racun`, `skupaj` being the document's total with VAT by its method
        (DocumentAmounts). The caller appends " WHERE " and a condition. It names
        "racun AS r", "blagajna AS b", "fubprem AS pp", "nacinplacila AS np" and
        the six tables of DocumentAmounts' derived tables, which a lock held
        while it runs must list. */
    static const juce::String& documentQuery();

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
    /** Gives the lines the VAT of the document's buyer, for the issued kinds
        (`tip` 0, 1 and 2) only: a company registered for VAT by the buyer
        (urediDDVPoKupcu); a company that is not moves every line to the rate
        of a seller not registered for VAT and leaves the notes alone. Called
        when the buyer changes and after lines were added. */
    void urediDDV();

    /** The buyer's part of urediDDV: a home buyer, or one of another EU country
        not registered for VAT, gets domestic rates and neither clause 1 nor 2;
        a buyer outside the EU the export rate and clause 2; a registered buyer
        of another EU country the intra-EU rate and clause 1. Then the grid is
        refreshed. Nothing without a buyer (id below 1), a grid or lines. */
    void urediDDVPoKupcu();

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

    /** The SQL condition that a document's VAT date compares as condition
        says with datum: the date of service for the issued and other issued
        invoices (types 0 and 2), the date received for received documents (10
        and 12), the document date for delivery notes and quotations (6 and 1);
        documents of other types never match. prefix is the table alias of
        `racun` (or empty for bare column names). condition must be one of "=",
        "<", "<=", ">" and ">=", datum a "%Y-%m-%d" or "%Y-%m-%d %H:%M:%S" text
        of a real date; anything else logs an ERROR line and gives "0", a
        condition that matches nothing. Any thread. */
    static juce::String getSqlDatumDDV (const juce::String& condition, const juce::String& datum,
                                        const juce::String& prefix);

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

    /** The buyer (the invoice customer); empty with id 0 until one is chosen or loaded. */
    stranka kupec;

    /** The notes text (`besedilo`) as the notes row edits it. */
    juce::Value besedilo;

    /** The notes row, owned by the window's notes panel; null while the window has none. */
    juce::Component::SafePointer<IzjavaValButton> izjava;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Racun)
};
