#pragma once

#include "FiscalMessage.h"
#include "InvoiceData.h"
#include "IzjavaValButton.h"
#include "RacunRecord.h"

#include "data/values/DateTime.h"
#include "data/session/TableLocks.h"
#include "partners/DDVVrstica.h"
#include "partners/StrankaListener.h"
#include "records/stranka.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CalendarButtonPropertyComponent;
class MostrelPropertyPanel;
class MySQLtoXml;
class NacinDostave;
class NacinPlacila;
class DocumentPrintValues;
class PagedPrint;
class PregledBazePostavka;
class RacunStatus;
class ChoiceList;
class SQLtoXml;
class StrankaValButton;

/**
    The document window of every invoice-like document: it holds one document
    head (`racun`) and the line grid whose data object is its only database
    connection, and it gives the document its sequence number, label, delivery-
    note number and payment reference. The editor window and the other document
    windows build their fields, grid and buttons on this class.

    The static members work without a window, each on a connection of its own.
    Message thread only.
*/
class Racun : public juce::Component,
              public juce::Value::Listener,
              public MostrelWindowAction,
              public MostrelWindowSetup,
              public juce::Button::Listener,
              public StrankaListener
{
public:
    /** The document query: the 33 head columns in the order of the fields of
        `racun`, `skupaj` being the document's total with VAT by its method
        (DocumentAmounts). The caller appends " WHERE " and a condition. It names
        "racun AS r", "blagajna AS b", "fubprem AS pp", "nacinplacila AS np" and
        the tables that DocumentAmounts' expressions read, which a lock held
        while it runs must list. */
    static const juce::String& documentQuery();

    /** The short head query (tip, leto, oznakapp, blagajna, zaporedna, oznaka);
        the document id follows it as a decimal number. */
    static const char* const headQuery;

    /** The editor window of a document, 800 x 800, filled. Mode 14 opens the
        stored document id, read-only from status 20 on; any other mode makes a
        new document of that type, a copy of the head and lines of document id
        when id is above 0, else one with the remembered delivery method
        ("Racun:nacindostave", 5 when none) and payment method 5. */
    Racun (int id, int mode);

    /** A window without fields, grid or buttons, for the document windows that
        build their own. Mode 14 opens a stored document (whether it is a claim
        or liability is then asked of the database once); any other mode is the
        type of a new document, which counts as an ordinary one. */
    explicit Racun (int mode);
    ~Racun() override;

    //==============================================================================
    /** Reads document id (mode 14), or prepares the new document of the mode's
        type, copied from document id when it is above 0; fills the fields, the
        date and partner pickers and the line grid, sets the edit mode and asks
        for a new title. A stored document that cannot be read is reported
        ("Cannot retrieve invnum from database!"): with an id below 1 the window
        stays unfilled, with an id that has no row it becomes read-only. A
        document still editable (status below 20) shows the next free number of
        its series. */
    virtual void reloadRacun (int id);

    /** Enables or disables the fields and the line grid's editing, and shows the
        line buttons in edit mode, the correction button (and for an invoice the
        cancel button) outside it. Lays the window out again when the mode changed. */
    virtual void setEditInsert (bool edit);

    /** With a data object: reads the buyer and the delivery recipient of the
        head into the window and its pickers (a partner without a row gives the
        empty record, id -1). Without one: takes the partners just chosen into the
        head, with the buyer's discount (`racun_popust_mode` 1 the document's,
        else every line's), payment term and VAT treatment; an invoice's
        recipient becomes the buyer unless one was chosen. */
    virtual void updateKupec (MySQLtoXml* connection);

    /** A partner picker chose partner for slot which (1 the buyer, 2 the
        delivery recipient). */
    void setStrankaIDN (const stranka& partner, int which) override;

    /** Takes an edit of a field into the head (renumbering after a change of
        type or year, refusing a year outside 1 to 2499) and turns the line
        grid's totals into the total fields. */
    void valueChanged (juce::Value& value) override;

    /** A toolbox button was clicked (derived windows pass on the buttons they
        do not handle): the article and wine pickers, the free lines of kinds 5
        to 7 and 101 to 118, deleting one or all lines, correcting (122) and
        cancelling (123) the issued document. While a picker is open it is
        only brought to the front. */
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    /** The button bar's commands: 1 issues, 0 cancels, 2 cancels with a
        question, 4 saves and 8 prints (both refused with a message in a
        correction); any other command tells the opener. While a picker of the
        toolbox is open no command runs. */
    bool buttonAction (int command) override;

    /** A picker or the print dialog reported: Select adds the picked lot's
        line, the wine form's result its wine line, Edit replaces the warehouse
        plan by the received-goods window; Close forgets the window. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Outside a correction: closes the window. In a correction: reloads the
        stored lines and posts their stock again as the issue did, in one locked
        section; the window closes only when that succeeded (otherwise false
        with "ne morem vrniti zalog", and nothing moved). */
    bool cancelAction() override;

    /** In edit mode, when the document was changed since it was loaded or last
        saved, asks "cancel edit question" first; anything but Yes keeps the
        window open. */
    bool cancelActionAsk() override;

    /** Cancels the issued document. A fiscal invoice (type 0) becomes a new
        credit note (type 2, status 10, next number of its series, the lines
        copied as new lines) that okAction issues; the cancelled invoice keeps
        its row, and the source id names it. Any other document gets its stock
        undone and status 26 in one locked section, stored whole or not at
        all; stock that cannot go back is told in a box of its own. Refused
        with "storniranje glavne knjige problem" when the document has no id
        or journal row, or when a step failed. */
    virtual juce::Result storno();

    /** Opens the received-goods window (SkladiscePrejeti) as an ordinary
        document window of parent, reporting to listener; the window manager
        owns it. */
    static MWindow* launchSkladiscePrejeti (const juce::String& title, Racun* parent, juce::ChangeListener* listener);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Names the document window after the label, and, where the window has a
        status field, " (", the status text and ")". */
    void updateTitle();

    //==============================================================================
    /** The column of line and correction buttons. It shows the window's buttons
        (the window owns them) one row apart in creation order, the hidden ones
        leaving no gap, and keeps the height of all of them. */
    class toolbox : public juce::Component
    {
    public:
        explicit toolbox (const juce::OwnedArray<juce::TextButton>& buttons);

        /** Five label rows and 10 pixels. */
        int getPreferredWidth() const;

        void resized() override;

    private:
        const juce::OwnedArray<juce::TextButton>& buttons;

        JUCE_DECLARE_NON_COPYABLE (toolbox)
    };

    /** The payment dialog of an issued document and the operations that record
        and reverse its payments (RacunPlacaj.h). */
    class Placaj;

    /** The mode of a window that opens a stored document. */
    static constexpr int storedDocumentMode = 14;

    /** The toolbox commands: the line buttons, 119 and 120 delete one or all lines,
        122 correct, 123 cancel; 124 has no button here. */
    enum ToolboxCommand
    {
        commandDodajArtikel = 2,
        commandDodajDrugo = 3,
        commandDodajVino = 4,
        commandDodajStoritev = 5,
        commandDodajProsto = 6,
        commandSamoobdavcitev = 7,
        commandDeletePostavko = 119,
        commandDeletePostavkoVse = 120,
        commandCorrectInvoice = 122,
        commandCancelInvoice = 123,
        commandWithoutButton = 124
    };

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
        "Racun:nacindostave", "Racun:zaporedna"). Called while the window closes;
        a correction still open then posts the stored lines' stock again as
        Cancel does (a failure is shown and logged with the label). Derived
        windows that override it call it. */
    void prepareToClose() override;

    /** The next sequence number of the series of that type (0 with 2, 10 with 12,
        any other type alone) for the head's year, premises and register: one more
        than the highest number of a document of the series that is being or has
        been issued or was cancelled (status 20 and above), 1 when there is none.
        Runs on the given data object, or on a connection of its own when none is
        given. Issuing takes the number once more under its table locks. */
    int getNextZaporedna (int type, MySQLtoXml* connection);

    //==============================================================================
    /** The Save command: outside edit mode it shows "Racuna ni mogoce urejati"
        and returns true without writing; otherwise it runs save() and shows
        its result. */
    virtual bool saveAction();

    /** Writes the document to the database in one locked section on the line
        grid's data object (inside the caller's section when one is open there):
        the head (inserted at the first save, which gives the document its id and,
        when its number was taken meanwhile, a new number, label and delivery-note
        number), then the lines with the lots prepareForSaving gives them, then
        reloads the lines. A stored document whose status another workstation
        changed since the editor read it is refused ("Racun je bil medtem
        spremenjen") with nothing written; otherwise its payment columns are
        written as they are stored. Any refused statement fails the save
        ("Napaka pri shranjevanju racuna" and the server's text): nothing of it is
        stored and the head and the lines stay as they were, flags included.
        After a save, lines short of stock fail with "artiklov ni na zalogi"
        (not for a claim or liability). A failure's text is the one the user
        is shown. */
    juce::Result save();

    /** Adds to the data object's write-lock list every table and alias that
        save names there. Locks nothing. */
    static void addSaveLockTables (TableLocks& tables);

    /** Issues the document (the OK command): checks the head and the lines,
        refuses a closed period, asks whether it is paid, then in one locked
        section on the line grid's data object takes the number of the series,
        saves, builds the VAT breakdown and the fiscal message, flags the row,
        books the journal row and the stock and writes label, reference and
        status. The section is stored whole or not at all: on any failure the
        editor gets back what it showed before OK and no number is used up.
        After the commit it confirms the message, writes the e-invoice and
        records the full payment. With m_correctmode set it re-issues a stored
        document under its journal row, then leaves correction and edit mode.
        True on success or after a refusal shown as a box; false with the
        error text stored. */
    bool okAction() override;

    /** Fills the fiscal record of the document and has the fiscal service
        build its message on the grid's locked data object; with
        referenceRequired the newest fiscal record of the source document is
        its reference, and without one the answer is false at once. On a
        refusal of the service both boxes are shown and the editor holds no
        message and no QR drawing. Either refusal leaves its reason in
        fiscalRefusal. */
    bool davcno_preveri (bool referenceRequired);

    /** Sends the message built by davcno_preveri and takes its EOR. False when
        there is no message to send or the send failed (then both boxes are
        shown and the message and the QR drawing are gone). */
    bool davcno_potrdi();

    /** Writes the e-invoice of the issued document (payment method 6) through
        FiscalService::writeEInvoice: the company, the buyer and the recipient,
        the VAT breakdown of the issue, the notes and the label. A failure
        carries the writer's translated cause and shows nothing: the issue
        tells it beside what it stored. */
    juce::Result pripraviERacun();

    //==============================================================================
    /** The printed document on pages of area: company header, buyer and
        recipient, title and details on the first page, the line grid's table,
        then totals beside the VAT breakdown, payment reference, fiscal codes
        with the QR symbol, notes and the issuing user. Draws only on target
        (the counting pass gives none and pageTotal -1); returns the pages. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    /** The delivery note of an issued invoice: its head and lines without any
        price column, and the signatures, at a fixed spacing of 2 points that
        the options "border" and "space" do not change. As printReport. */
    int printDobavnica (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                        int pageTotal);

    /** Prints "ncopies" copies of the document (the window's own layout) in
        the language "lang", then for an invoice (`tip` 0) "dobavnica" delivery
        notes, through a PostScript target of the settings. An issued invoice
        printed on paper stores its raised copy count once the target reports
        the document saved. True only when pages were printed and saved. */
    bool printAction (MostrelPrintSettings& settings) override;

    /** Opens the print dialog of the document's type ("PrintDialogRacun:tip"
        and the type) with the document's label as title and file name. */
    bool printAction() override;

    /** The footer of a printed page (myPrint::getFooterText). */
    static juce::String getFooterText (int pageNumber, int pageTotal, bool withCompanyData);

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
    void createFields();
    void createToolbox();

    // The head rows and panels that the editor, the received invoice and the
    // cash register share.
    /** The type (one of types), the year and the label (read-only unless
        labelEditable) rows. */
    void addDocumentRows (juce::Array<juce::PropertyComponent*>& rows, const ChoiceList& types, bool labelEditable);

    /** The document date and the date of service rows, then the third date:
        thirdSlot 3 the due date, 4 the date received. */
    void addDateRows (juce::Array<juce::PropertyComponent*>& rows, const juce::String& thirdCaption, int thirdSlot);
    void createTotalsPanel();
    void createNotesPanel();
    /** Shown, never taken into the document: only a payment or an issue may
        change a document's status. */
    void createStatusPanel();
    void createPaymentNotesPanel();
    void readHead (int id, bool& rowRead);
    void prepareNewDocument();
    void renumber();
    void takeTotals (juce::Value& value);
    void takeYear();
    void takeType();
    void takeDiscount();

    /** The buyer and recipient block of the printed documents, drawn on the
        first page only. */
    bool printBuyerBlock (PagedPrint& layout, int checkpoint, int border);

    // The bands of the printed invoice, each placed whole or left for the
    // next page; false breaks the page.
    bool printTitleBands (PagedPrint& layout, int border);
    bool printTotalBands (PagedPrint& layout, MostrelPrintSettings& settings, int border, DocumentPrintValues& values);
    bool printPaymentBands (PagedPrint& layout, int border, DocumentPrintValues& values);
    bool printNoteBands (PagedPrint& layout, float notesFont, int border);
    bool printDobavnicaDetails (PagedPrint& layout, int checkpoint);

    /** The three columns of details under a printed document's title, at 10
        points from one top 2 x border below the free area's: each function
        fills its column at x, a third of the free width wide. Placed with
        2 x border below (4 x border needed). */
    using DetailColumn = std::function<void (int x, int width)>;
    bool printDetailColumns (PagedPrint& layout, int checkpoint, int border, const DetailColumn& first,
                             const DetailColumn& middle, const DetailColumn& last);

    /** The order number (when there is one) and the delivery method, as lines of a details column. */
    void addOrderAndDelivery (PagedPrint& layout, int x, int width);

    /** The captions and the amounts above the amount to pay: with a discount
        the discount and the totals after it, else the totals. */
    juce::StringArray getTotalLabels() const;
    juce::StringArray getTotalValues() const;

    /** A stored date in the translated date format. */
    static juce::String formatPrintDate (const juce::String& stored);

    /** The company's place, or the text saying it is missing. */
    static juce::String getPrintPlace();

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

    /** The breakdown and fiscal codes that a print of all its copies reads once;
        null outside such a print, when each printReport reads its own. */
    DocumentPrintValues* printValues = nullptr;

    /** The buyer (the invoice customer); empty with id 0 until one is chosen or loaded. */
    stranka kupec;

    /** The notes text (`besedilo`) as the notes row edits it. */
    juce::Value besedilo;

    /** The notes row, owned by the window's notes panel; null while the window has none. */
    juce::Component::SafePointer<IzjavaValButton> izjava;

    /** The delivery recipient; empty with id 0 until one is chosen or loaded. */
    stranka prejemnik;

    /** The `metoda_obracuna` setting at construction: the method of a new or editable document. */
    int metoda_obracuna = 1;

    /** The title is rebuilt by the next paint. */
    bool updateTitleFlag = false;

    /** The correction flag of issuing and the commands. */
    bool m_correctmode = false;

    /** The status of the stored row when the editor last read or wrote it. */
    int storedStatus = 0;

    /** The edit mode last set by setEditInsert. */
    bool editing = true;

    /** What of the document the user chooses and a save stores, as one text:
        the head's choices and label, its dates as their fields show them, and
        every line's article, stock, VAT, texts, quantity, price and discount. */
    juce::String userContent() const;

    /** Takes the document as it now stands for the one loaded or last saved;
        a window that fills in more after the load calls it again. */
    void rememberUserContent();

    /** Whether the user changed the document since it was loaded or last saved. */
    bool changedSinceSaved() const;

    /** userContent() when the document was loaded or last saved. */
    juce::String savedContent;

    /** The document that the last load read (the source of a copy). */
    int sourceId = 0;

    /** When the document was issued; the construction time until then. */
    DateTime issueTime;

    /** The VAT breakdown of kinds 1, 2 and 3 that issuing fills. */
    DDVVrstica ddvVrstica1, ddvVrstica2, ddvVrstica3;

    /** The fiscal steps' texts. */
    juce::String fiscalId, zoi, eor;

    /** Why the last fiscal pre-check refused the document, as the user is
        told; empty when it did not. */
    juce::String fiscalRefusal;

    /** The QR symbol of the last fiscal message, painted in the toolbox column. */
    std::unique_ptr<juce::Drawable> qrCode;

    /** The fiscal message of the issue under way, from its pre-check to its
        confirmation; at most one. */
    std::unique_ptr<FiscalMessage> fiscalMessage;

    //==============================================================================
    /** The panels; each owns its fields. Null in a window built without fields. */
    std::unique_ptr<MostrelPropertyPanel> headPanel, buyerPanel, orderPanel, totalsPanel, notesPanel, statusPanel,
        paymentNotesPanel;

    /** The field widgets, owned by their panels; any may be absent. */
    juce::Component::SafePointer<juce::PropertyComponent> tipField, letoField, zaporednaField, oznakaField,
        narocilnicaField, dobavnicaField, popustField, statusField, placanavrednostField, datumplacilaField,
        seznamplacilField, opombaplacilaField, sklicField;
    juce::Component::SafePointer<CalendarButtonPropertyComponent> datumField, datumopravilaField, datumvaluteField,
        datumprejetoField;
    juce::Component::SafePointer<StrankaValButton> kupecField, prejemnikField;
    juce::Component::SafePointer<NacinDostave> nacindostaveField;
    juce::Component::SafePointer<NacinPlacila> nacinplacilaField;
    juce::Component::SafePointer<RacunStatus> statusChoice;
    juce::Component::SafePointer<juce::PropertyComponent> vsotaField, vsotaDDVField, finalField;

    /** The values of the fields. */
    juce::Value tipValue, letoValue, zaporednaValue, oznakaValue, sklicValue, dobavnicaValue, narocilnicaValue,
        nacindostaveValue, nacinplacilaValue, kupecValue, prejemnikValue, popustValue, statusValue,
        placanavrednostValue, datumplacilaValue, seznamplacilValue, opombaplacilaValue;

    /** The shown totals: "Total", "Vat" and "Final". */
    juce::Value vsotaText, vsotaDDVText, finalText;

    /** The line grid's four totals (shared with it) and the net and VAT after
        the discount as texts with two decimals that printing and issuing read. */
    juce::Value vsota, vsotaDDV, vsotaPopust, vsotaPopustDDV;
    juce::Value vsotaPopustText, vsotaPopustDDVText;

    //==============================================================================
    /** The toolbox buttons in creation order, the command of each at the same
        index of the command list (one more command, 124, follows), and the
        child-window slots, one per command. */
    juce::OwnedArray<juce::TextButton> toolboxButtons;
    juce::Array<int> toolboxCommands;
    juce::Viewport toolboxViewport;

    /** The child-window slots, one per entry of the command list: the picker a
        toolbox button opened (the print dialog in the slot of 124), empty when
        none. Kept apart from childWindows, whose entries leave the list as
        their windows close. */
    juce::Array<juce::WeakReference<MWindow>> commandWindows;

    /** The slot holding that window, or -1. */
    int findCommandWindow (juce::ChangeBroadcaster* source) const;

    /** The first slot holding an open window, or -1. */
    int firstOpenCommandWindow() const;

    /** Puts the window into slot index (null empties it). */
    void setCommandWindow (int index, MWindow* window);

    /** The layout rectangles of the last resized. */
    juce::Rectangle<int> workingArea, headerStrip, gridArea, bottomStrip, toolboxColumn, paymentStrip;

private:
    bool writeHead (SQLtoXml& data, bool& changedMeanwhile);
    bool writeLines (int documentId);
    std::unique_ptr<juce::XmlElement> makeHeadRow() const;
    void renumberBeforeInsert (SQLtoXml& data);
    bool readStoredPayments (SQLtoXml& data, bool& changedMeanwhile);
    void showHeadNumber();

    /** The locked section of okAction, from the lock to the commit; on a
        refusal it rolls the section back and discards a message built in it.
        A document answered paid gets its payment in the same section. */
    juce::Result bookIssue (bool odbijDDV, bool paid);

    /** The stock, label, reference and status of the document's type. */
    juce::Result bookByType (SQLtoXml& data, const juce::String& label, const juce::String& reference);

    /** What follows the commit: confirmation, e-invoice, the ending. A
        failed confirmation or e-invoice is told in a box of its own and the
        issue ends as a confirmed one does, print included: the document is
        issued. */
    bool finishIssue (bool paid);

    /** The box of an issued document whose confirmation failed: what was
        stored (issued; paid, or the refund of a credit note, recorded) and that
        the resend confirms it. */
    juce::String unconfirmedText (bool paid) const;

    /** The box of an issued invoice whose e-invoice could not be written: what
        was stored (issued; paid when it was) and the reason of the writer. */
    juce::String eInvoiceNotWrittenText (bool paid, const juce::String& reason) const;

    /** Takes the next number of the series when the head's one was issued meanwhile. */
    void renumberAtIssue (SQLtoXml& data);

    /** The fiscal record of the document, the issue time and the breakdown rows. */
    void fillFiscalRecord (InvoiceData& record) const;

    void openArticlePicker (int slot);
    void openWinePicker (int slot);
    void addFreeLine (int kind);
    void takePickedLot (int slot, MWindow& picker);
    void takePickedWine (int slot, MWindow& picker);
    void correctDocument();
    void cancelDocument();
    bool stornoFiscal();
    bool stornoOther();

    /** The label of a credit note issued for the invoice, found through the
        fiscal records it references (confirmed or not); empty when it has
        none. Runs on data, which may hold the issue's locks. */
    static juce::String creditNoteOf (int invoiceId, MySQLtoXml& data);
    /** Undo or post again the document's stock in a locked section of their
        own (or the caller's); refused with "ne morem vrniti zalog". */
    juce::Result undoStock();
    juce::Result repostStock();
    void repostOnClose();

    /** The correction command undid the document's stock, which must go back
        unless OK re-issues it (which leaves correction mode). */
    bool correctionStockUndone = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Racun)
};
