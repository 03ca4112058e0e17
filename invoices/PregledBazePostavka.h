#pragma once

#include "DocumentAmounts.h"
#include "RacunRecord.h"
#include "data/session/TableLocks.h"

#include "cellar/plan/PosodaListener.h"
#include "records/SkladisceListener.h"
#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"
#include "warehouse/Hramba.h"

class LockedSection;
class Racun;
class WineTransfer;

/**
    The line grid of a document: a table browser over the lines (table
    `postavka`) of one document, with its own data object, on which the document
    editor takes its table locks and runs the stock postings of the lines.

    Its result columns, and so its header column ids, are those of the line
    query: 1 "id", 2 "racun", 3 "artikel", 4 "link", 5 "ddvid", 6 "zaloga",
    7 "atip", 8 "Ident", 9 "Naziv", 10 "Kolicina", 11 "EM", 12 "Cena", 13 "R",
    14 "DDV", 15 "Vrednost", 16 "Popust", 17 "VrednostPopust", 18 "rtip",
    19 "skladisce", 20 "kosovnica". "link" is the stored lot (kinds 2 and 3) or
    the vessel (kind 4) a line takes its stock from, "kosovnica" that lot's kit.

    A line flagged "deleted" stays in the grid until saving and is not live.
    Quantities carry the sign of their document type: negative or zero on
    types 2 and 12, positive or zero on every other (popraviPredznake).

    Every refresh recomputes each live line's `Vrednost` and the document's
    four totals by its calculation method (DocumentAmounts), and publishes them
    in the four shared values, which the editor's total fields refer to. The
    VAT members re-assign the lines' VAT ids by the buyer's and the seller's
    VAT status; a line they change is flagged modified, so the next save writes
    its new VAT id. Message thread only.
*/
class PregledBazePostavka : public PregledBaze,
                            public Hramba::Listener,
                            public PosodaListener,
                            public SkladisceListener,
                            public MostrelWindowSetup
{
public:
    /** The line query; the document id follows it as a decimal number. It names
        "postavka AS p", "artikel AS a", "ddv AS d", "racun AS r", "hramba AS h1"
        to "hramba AS h4" and "zaloga AS z", which a lock held while it runs must list. */
    static const char* const lineQuery;

    /** Loads the lines of the document. The owner (not owned, may be null) is the
        document the lines belong to; without one the grid keeps to racunId. */
    PregledBazePostavka (Racun* owner, int racunId);
    ~PregledBazePostavka() override;

    /** The number of live lines. */
    int getNumPostavk() const;

    //==============================================================================
    /** Adds a line of the current stored lot (setIDN) to the document of that
        head and opens the editor on its quantity. Nothing is added while the
        grid holds no loaded result. */
    void insertArtikel (const racun& head);

    /** Adds a wine line: the current lot's article (a wine article) from the
        current vessel (setPosodaIDN), of the quantity chosen in the wine form,
        valued at the article's price in cents; opens the editor on its
        quantity. Nothing is added while the grid holds no loaded result. */
    void insertVino (const racun& head, double kolicina);

    /** Adds a free line of that kind (article 1, no stock) with the code and
        description texts, at the VAT id of the setting
        "ProstoAddArtikel:ddvizdelka" (by default the first active general
        rate) and that id's rate; opens the editor on its code. False, with
        nothing added, while the grid holds no loaded result. */
    bool insertAction (int kind, const juce::String& ident, const juce::String& opis);
    using PregledBaze::insertAction;

    /** Flags the selected line deleted after asking, or restores a deleted one
        without asking. False when no line is selected or the user declined. */
    bool deleteAction() override;

    /** Flags every line deleted after asking; false on an empty grid or when
        the user declined. */
    bool deleteAllAction();

    /** Writes the document id into every line; the live ones are flagged
        modified (an inserted line stays inserted). No refresh. */
    void nastaviRacun (int id);

    /** Turns every line into a new line of that document (key "0", flagged
        inserted while live), so that saving writes copies and leaves the
        lines they came from as they are. */
    void kopirajPostavke (int id);

    /** Reloads the lines of the document (the owner's id, or the grid's own
        without an owner); the rows and their flags are replaced, and on an
        editable grid of a stored document the quantities take the sign of
        their type and the stock is checked. */
    virtual void reloadPostavke();

    /** Loads the lines of document sourceId as new lines of the owner's document:
        each gets the key "0", the owner's id and type, and is flagged inserted;
        while the grid is editable their quantities then take the sign of that
        type. Nothing is written; the source's lines stay as they are. */
    virtual void prenesiPostavke (int sourceId);

    /** Gives every live line the document type (`rtip`), flagging the lines it
        changes, and then the quantity sign of that type. */
    void nastaviTipRacuna (int tip);

    /** Gives every live line the discount (`R`, in percent), flagging the lines
        it changes, and refreshes the totals. */
    void nastaviPopust (double popust);

    /** While the grid is editable: turns the quantity of every live line whose
        sign does not fit its document type (negative or zero on types 2 and 12,
        positive or zero on every other), flags it modified and refreshes the
        totals when one changed. Returns the number of lines changed. */
    int popraviPredznake();

    /** The quantity sign of one row by its `rtip`; true when it changed the
        row (which it then flags modified). Rows of any grid, editable or not. */
    bool popraviPredznak (juce::XmlElement& row);

    /** The amount of one line before the document discount: Cena times
        Kolicina less the line discount R (percent), in cents; a missing
        attribute counts as 0. */
    static Decimal izracunajVrednost (const juce::XmlElement& row);

    /** The stock postings of the lines under the journal row id (above 0), on
        this grid's data object, so that they run inside the table locks a
        caller holds on it (its lists from addLockTables). Article lines (kinds
        2 and 3) move counts of their stored lots, wine lines (kind 4) volumes
        of the wines in their vessels; free lines move nothing. Each returns
        ok when every line was posted. A posting stops at its first failed
        movement and fails, its text the grid's own reason or the server's (by
        default "Napaka pri knizenju racuna"); the caller then leaves its locked
        section without the commit, so nothing of the posting is stored.

        razknjiziZaloge takes the lines out (types 0, 6 and 12; the minus
        quantities of type 12 leave as positive amounts); a wine line leaves its
        vessel in the proportions of the wines there, in exact hundredths
        (Razdelitev), the largest taking what the rounded shares of the others
        leave and no wine giving more than it holds. vknjiziZaloge brings them in
        (types 2 and 10; type 2 turned positive): a line without a known lot
        goes into its article's lot of the line's warehouse and kit, made when
        missing; a wine article made of child articles brings in each child's
        amount of its wine and deactivates the vessel's wine articles when the
        vessel holds another variety, any other wine goes in by the present
        proportions. A wine line whose `zaloga` is 0, or a vessel without wine
        rows, refuses a proportional movement.

        vrniZaloge and vzemiZaloge undo the journal row's movements of each lot
        (once, with the sum of its lines' counts) and each vessel, then reload
        the lines. vrniZaloge refuses before anything moves when a wine line's
        article is out of use; vzemiZaloge refuses when a lot no longer holds
        what came in. */
    virtual juce::Result vrniZaloge (int glavna);
    virtual juce::Result vzemiZaloge (int glavna);
    virtual juce::Result razknjiziZaloge (int glavna);
    virtual juce::Result vknjiziZaloge (int glavna);

    /** The stock check of one line: flags it "nizaloge" and returns false when
        the stock does not cover it, else clears the flag. A wine line whose
        article went out of use is short of stock; otherwise, except on types 2
        and 10 and on a claim or liability, the live lines of the same article
        from the same lot or vessel together must not need more than the line's
        `zaloga` (the negative quantities of type 12 counted as positive). Free
        lines are never short. A null row is covered. */
    bool preveriZaloge (juce::XmlElement* row);

    /** The stock check of every refresh: checks every live line and returns
        the number short of stock. */
    virtual int preveriZaloge();

    /** Gives every live article line without a known lot the lot of its
        article and kit in its warehouse (made, inactive, when there is none)
        and flags it modified. A line whose lot cannot be had is logged and
        left as it is. */
    void prepareForSaving();

    /** The operations of the grid whose statements a caller's table locks must cover. */
    enum class LockedOperation
    {
        razknjizi,
        vknjizi,
        vrni,
        vzemi,
        prepareForSaving,
        preveri,
        reload
    };

    /** Adds to the data object's write-lock list every table and alias that
        operation names on the grid's data object: its own names, the lists of
        the movement engine it drives and, for the reversals, those of the line
        query that reloads the lines. Locks nothing. */
    static void addLockTables (TableLocks& tables, LockedOperation operation);

    /** The id of the document whose lines the grid shows. */
    int getRacunId() const noexcept;

    /** A copy of the owning document's head; without an owner the empty head
        with id 0 and the method the grid read from `metoda_obracuna`. */
    racun getRacun() const;

    /** The sign rule, the totals, the stock check and the refresh of the
        table's rows, in this order. */
    void updateTableContent() override;

    /** Hands a stored lot over; slot 1 becomes the lot the next article or
        wine line is made of. */
    void setIDN (const Hramba& lot, int which) override;
    using Hramba::Listener::setIDN;

    /** Hands a vessel over; slot 1 becomes the vessel of the next wine line. */
    void setPosodaIDN (posoda vessel, int which) override;

    //==============================================================================
    /** Recomputes `Vrednost` of every live line (its amount before the document
        discount, in cents) and the four totals by the document's method (0, 1
        or 2). Any other method logs an ERROR line and leaves the lines and the
        totals as they were. */
    virtual void recalculateVsota();

    /** The same by method 0: each line's VAT rounded on its own. */
    void recalculateVsotaPoStarem();

    /** The same by method 1: the VAT of the rounded line amounts, rounded once. */
    void recalculateVsotaPoPostavkah();

    /** The same by method 2: per VAT id the VAT of the summed amounts, rounded. */
    void recalculateVsotaPoOsnovah();

    /** The totals of the last recalculation. */
    const DocumentAmounts::Totals& getTotals() const noexcept { return totals; }

    /** The nets after the document discount, each rounded to cents, of the
        live lines of a self-taxed supply (kind 7) that carry no VAT: the buyer
        pays their VAT. */
    Decimal getReverseChargeNet() const;

    /** The VAT percentages of the live lines, each once, in the order they
        first appear. */
    std::vector<Decimal> getVatRates() const;

    /** The four totals as texts with two decimals and a point, each changed by
        every recalculation. Windows make values of their own refer to them. */
    juce::Value vsota, vsotaDDV, vsotaPopust, vsotaPopustDDV;

    //==============================================================================
    /** Moves every live line with a VAT id to the first active rate of the
        seller not registered for VAT (kind 6), of a sale outside the EU (kind
        5) or of a sale to a registered buyer in another EU country (kind 4). A
        line of a domestic kind (3 or below, or an unknown id) first remembers
        its id in "ddvid_old". Without an active rate of the kind a line gets
        VAT id -1. The moved lines are flagged modified. */
    void urediDDVniZavezanec();
    void urediDDVizvenEU();
    void urediDDVEU();

    /** Gives every live line of a foreign kind (4 or above) a domestic rate
        again: the one it remembers in "ddvid_old", else its article's VAT id,
        else none (VAT id 0, which preveriDDV reports). Each such line is
        flagged modified. */
    void urediDDVLokalno();

    /** Whether the lines may be issued as to VAT: every live line has a VAT id
        of 1 or above; lines of a delivery note (`rtip` 6) need none. True for a
        grid without lines. */
    bool preveriDDV();

    /** The owning document, or null. */
    Racun* getOwner() const noexcept { return owner; }

    /** The cell editors, all only while the grid is editable and never on a
        deleted line or on "Vrednost": the VAT chooser on "DDV", text cells on
        "Kolicina", "Cena" and "R", and on the other shown columns of a free
        line (article 1). */
    juce::Component* refreshComponentForCell (int row, int columnId, bool isRowSelected,
                                              juce::Component* existing) override;

    /** A click on the remembered row forgets it and deselects the grid; a
        double click on an editable grid opens the editor of the cell. */
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;

    /** A line's discount "R" is a share of its price: 0 to 100 %. */
    MostrelNumberPropertyComponent::Limits numberRangeFor (const juce::String& column,
                                                           const juce::XmlElement* row) const override;

    /** Recomputes the row's Vrednost (izracunajVrednost); never a Select. */
    void returnKeyPressed (int row) override;

    /** Lines short of stock get a red ground while the grid is editable. */
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;

protected:
    /** The lines not flagged deleted, in grid order. */
    juce::Array<juce::XmlElement*> getLivePostavke() const;

    /** A failed stock posting: the server's text, or "Napaka pri knizenju racuna". */
    juce::Result stockFailure() const;

    /** The commit of a posting's section, or its failure. */
    juce::Result commitPosting (LockedSection& section) const;

private:
    int applySignRule();
    void appendNewLine (std::unique_ptr<juce::XmlElement> line, const char* editorColumn);
    void recalculateBy (int metoda);
    void moveLinesToKind (int tip);
    void setRate (juce::XmlElement& row, int rowIndex, int ddvid);
    bool isClaimDocument() const;
    juce::Result failPosting (const char* tag, const char* text);
    bool moveWineByShares (WineTransfer&, int smer, const juce::XmlElement& line, Decimal q, const char* tag);
    bool moveWineOfArticle (WineTransfer&, const juce::XmlElement& line, Decimal q, const char* tag);
    juce::Result reverseLines (int glavna, bool outPosting, const char* tag);

    Racun* owner = nullptr;
    Hramba currentHramba;
    posoda currentPosoda;
    int racunId = 0;
    int metoda = 1;
    DocumentAmounts::Totals totals;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledBazePostavka)
};
