#pragma once

#include "Racun.h"

#include "data/values/Decimal.h"

class SQLtoXml;

/**
    The payment dialog of one issued document, and the operations through which
    every payment and reversal of a document passes: the dialog, the issue of a
    document declared paid, the quick payment table and the bank transactions.

    The operations keep `placanavrednost`, `seznamplacil`, `datumplacila`,
    `opombaplacila` and `status` of the `racun` row in step with the amount due
    (the document's total by its VAT method, or its net amount for a received
    invoice whose VAT is deducted on payment). Each payment, reversal or
    recomputation is one locked section: the row is read and written inside it,
    so two workstations paying one document at once are served one after the
    other and neither payment is lost, and a bank payment and the link of its
    transaction are stored together or not at all. A caller that holds a
    locked section of its own (issuing in correction mode, the quick payment
    table) passes its data object; its lock list must then hold the names
    addLocks adds. Such an operation never shows a box while it holds a lock
    of its own.

    Types 0 and 10 count positive, every other type negative: a credit note is
    paid with negative amounts, and every comparison is made after multiplying
    by that sign. Only issued documents (status 30 and above) take payments.

    Every operation reports its outcome as one result, a refusal with the text
    the user is shown; a window action given to it is only the component its
    boxes come up over. None of them asks the user anything: a screen asks
    before it calls. Message thread only
    (the operations without a window action or result message run on any
    thread, each on its own connection).
*/
class Racun::Placaj : public juce::Component, public MostrelWindowAction, public juce::Value::Listener
{
public:
    /** Builds the dialog from a row of the document list ("id", "Skupaj", "DDV",
        "tip", "oznaka", "oznakapp", "Blagajna", "Zaporedna") and reads the
        payment columns of the document. No row, an id below 1 or a failed read
        leaves the amounts empty (and logged); Save then refuses. */
    explicit Placaj (const juce::XmlElement* row);
    ~Placaj() override;

    /** Opens the dialog for the row in a document window titled "PayRacun"
        with the buttons "Close" and "Save"; the opener is told when it closes. */
    static MWindow* launch (const juce::XmlElement* row, juce::Component* parent, MostrelWindowSetup& opener);

    /** Save: applies a corrected "Stara placila" as a payment or reversal of the
        difference, then records the new payment; true closes the window. A
        refusal keeps it open with the reason as the error text. */
    bool okAction() override;

    /** Close: saves nothing. */
    bool cancelAction() override;

    /** Follows edits of "Stara placila" and "Placana vrednost". */
    void valueChanged (juce::Value& value) override;

    /** What is still to pay: the total less the paid total (less the VAT when it
        is deducted on payment), never of the sign opposite to the document's. */
    Decimal updateZaplacilo();

    /** The change to give back when "Placana vrednost" exceeds "Za placilo",
        with the sign opposite to the document's; else 0. */
    Decimal getZaVracilo();

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    /** Records one payment of amount (in the document's sign). The caller fills
        `id`, `tip`, `skupaj`, `datumplacila` and `opombaplacila`; the status,
        paid total, payment list and label are read from the database into the
        record. With showResult a box over the action's component says whether
        the document is now paid. A refusal's text is the one the user is shown. */
    static juce::Result recordPayment (racun& document, Decimal amount, bool showResult, MostrelWindowAction* action,
                                       SQLtoXml* lockedSection = nullptr);

    /** Reverses (subtracts) amount from the paid total; the same contract. A
        reversal above the paid total is refused. */
    static juce::Result reversePayment (racun& document, Decimal amount, bool showResult, MostrelWindowAction* action,
                                        SQLtoXml* lockedSection = nullptr);

    /** The amount due (not less what is paid): the record's `skupaj`, or the net
        amount of the amount query when VAT is deducted on payment. */
    static Decimal getZaPlacat (const racun& document, MySQLtoXml* connection);

    /** Whether VAT is deducted on payment: a received document (10 or 12) of a
        company registered for VAT, from a registered partner of another EU
        country. */
    static bool getOdbijDDV (int racunId, MySQLtoXml* connection);

    /** Recomputes and writes the status of an issued document from its paid
        total and amount due; a document not found or not issued is refused. */
    static juce::Result updateRacunStatus (int racunId, SQLtoXml* lockedSection = nullptr);

    /** The same with the VAT-deduction answer read beforehand, for a caller
        whose locked section cannot also name the partner and country tables. */
    static juce::Result updateRacunStatus (int racunId, bool odbijDDV, SQLtoXml* lockedSection);

    /** Records the whole amount due as one payment dated now, without a box. */
    static juce::Result placajVse (int racunId, SQLtoXml* lockedSection = nullptr);

    //==============================================================================
    /** What a bank transaction pays on a document of that type: the credit less
        the debit for issued documents (0 and 2), the debit less the credit
        otherwise. */
    static Decimal transactionAmount (int tip, Decimal dobro, Decimal breme);

    /** Books a payment the user agreed to, of the document the transaction's
        reference named (as the amount query read it: its `id`, `tip` and
        `skupaj` count), and links the
        transaction to it, both or neither; refused with "nakazilo ze
        zabelezeno" when the transaction is linked by then. Asks nothing; on
        success a box over resultOver says whether the document is now paid. */
    static juce::Result bookMatchedPayment (int transakcijaId, racun document, Decimal amount,
                                            const juce::String& datum, juce::Component* resultOver,
                                            SQLtoXml* lockedSection = nullptr);

    /** The same for a bank's reversal the user agreed to: takes amount back
        from the paid total, the reversal staying linked to the document so it
        is never offered again. */
    static juce::Result bookMatchedReversal (int transakcijaId, racun document, Decimal amount,
                                             const juce::String& datum, juce::Component* resultOver,
                                             SQLtoXml* lockedSection = nullptr);

    /** Links the transaction to a document chosen by hand (only its `id`
        counts), paying it what the transaction pays, without a question or a
        result box. */
    static juce::Result linkTransaction (int transakcijaId, racun document, Decimal dobro, Decimal breme,
                                         const juce::String& datum, SQLtoXml* lockedSection = nullptr);

    /** Takes back what the transaction paid on the document and unlinks the
        transaction; ok at once for a document id below 1. */
    static juce::Result unlinkTransaction (int transakcijaId, racun document, Decimal dobro, Decimal breme,
                                           const juce::String& datum, SQLtoXml* lockedSection = nullptr);

    //==============================================================================
    /** Adds what the operations read and write to a lock list: `racun`, the
        aliases of the amount query and of the VAT-deduction query, `fuinvoice`,
        and `transakcija` for the bank forms. */
    static void addLocks (TableLocks& tables, bool bank);

    /** The amount query: every column of the document with its VAT
        (`znesekddv`) and net amount (`znesek`) by its method; the condition
        follows. */
    static juce::String getAmountQuery();

    /** The condition of the amount query for a document id, in quotes or not. */
    static juce::String whereId (int racunId, bool quoted);

    /** The condition for a payment reference: an empty one matches nothing;
        an SI or RF reference matches the stored ones that read the same
        without blanks and separators (comparableSklic), any other text the
        stored ones equal to it. */
    static juce::String whereSklic (const juce::String& sklic);

    /** +1 for types 0 and 10, -1 for the others. */
    static int getSign (int tip) noexcept { return tip == 0 || tip == 10 ? 1 : -1; }

    /** Whether the paid total covers the amount due: the same cent, or more, in
        the document's sign. */
    static bool covers (Decimal paid, Decimal due, int tip);

private:
    static juce::Result updateRacunStatusWith (int racunId, const bool* odbijDDV, SQLtoXml* lockedSection);
    void buildFields();
    static Decimal readAmount (const juce::Value& value);
    static Decimal readAmount (const juce::String& text);
    /** "Placana vrednost" in the document's sign. */
    Decimal paidNow() const;

    racun current, loaded;
    Decimal documentVat;
    bool odbijDDV = false;
    juce::String title;
    bool firstPaint = false;

    std::unique_ptr<MostrelPropertyPanel> panel;
    juce::Component::SafePointer<CalendarButtonPropertyComponent> datumField;
    juce::Value skupajValue, staraPlacilaValue, zaPlaciloValue, placanoValue, zaVraciloValue, opombaValue, seznamValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Placaj)
};
