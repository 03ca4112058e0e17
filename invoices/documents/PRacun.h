#pragma once

#include "invoices/Racun.h"

/**
    The received invoice (document types 10 and 12): a supplier's invoice
    entered into the program on the invoice editor. Its form names the supplier
    where an issued invoice names its customer (`kupecracun`), carries the
    supplier's label, payment reference and delivery-note number and the date
    the invoice was received, and has no delivery method, recipient or order
    section; its line buttons add the expense kinds. Loading, totals, saving,
    issuing, payment and correction are the editor's.

    The status and payment rows are shown as the editor shows them and never
    taken into the document: only a payment or an issue changes them.

    Owned by its window's button bar; message thread only.
*/
class PRacun : public Racun
{
public:
    /** Mode 14 opens the stored document id; 10 or 12 starts a new received
        document of that type, a copy of document id when id is above 0. A new
        one without a source gets payment method 5; every received document
        gets delivery method 5. */
    PRacun (int id, int mode);
    ~PRacun() override;

    /** As the editor's, and a stored document still editable keeps the label
        and delivery-note number the supplier gave it. */
    void reloadRacun (int id) override;

    /** The supplier's label and payment reference go into the document; the
        other fields are the editor's. */
    void valueChanged (juce::Value& value) override;

    /** An expense button adds a line of its kind, with the translated
        "ident_" and "opis_" texts of the kind, and sets the lines' VAT again;
        the other buttons are the editor's. */
    void buttonClicked (juce::Button* button) override;

    /** Remembers type, payment method, delivery method and sequence number
        under "PRacun:" keys; the editor's "Racun:" keys stay as they are. */
    void prepareToClose() override;

    /** The printed received invoice: company header, buyer and supplier
        blocks, title and details on the first page, the line table, the totals
        beside the VAT breakdown, the notes and the issuing user. Draws only on
        target (the counting pass gives none and pageTotal -1); returns the
        number of pages. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    /** The expense line kinds, whose buttons add a line of their own. */
    static constexpr int firstExpenseKind = 101, lastExpenseKind = 118;

    /** The buyer of a received invoice as its print names it: the company,
        as the partner text shows a partner with its country. */
    static juce::String getBuyerText();

protected:
    /** The supplier's block and the buyer's (the company) of the first page. */
    bool printPartnerBlocks (PagedPrint& layout, int checkpoint);

    /** The dates, numbers, payment method and state below the title. */
    bool printDetails (PagedPrint& layout);

private:
    void createReceivedFields();
    void createReceivedToolbox();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PRacun)
};
