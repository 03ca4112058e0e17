#pragma once

#include "invoices/Racun.h"

class DocumentPrintValues;
class myPOS;

/**
    The quick cash register: the invoice editor on one new issued invoice,
    arranged for selling over the counter. A compact head panel sits at the top
    left; the rest of the top strip is a grid of quick buttons, each holding
    the lines of a usual sale. A click adds those lines to the document; rows
    dragged from a table browser onto a button become its lines. The buttons,
    the buyer and the recipient are remembered from one opening to the next
    ("QRacun:" keys). Printing writes a 42-character receipt on the receipt
    printer or into a text preview.

    Issuing, saving, line editing, totals and VAT are the editor's. Owned by
    its window's button bar; message thread only.
*/
class QRacun : public Racun
{
public:
    /** A new unsaved invoice paid by method 2 and delivered by method 5, with
        the remembered buyer and recipient and `nqbuttons` quick buttons (20
        when not set) read from the settings. */
    QRacun();
    ~QRacun() override;

    //==============================================================================
    /** One quick button: the rows of a table browser it was given ("ITEM"
        children of a "DATA" element, as dragged), captioned with their names. */
    class QButton : public juce::TextButton, public juce::DragAndDropTarget
    {
    public:
        explicit QButton (const juce::String& caption);
        ~QButton() override;

        /** Empty text: false, nothing changes. Otherwise the parsed text replaces
            the stored rows (a text that is not XML leaves none) and the answer
            is updateText's. */
        bool setArtikel (const juce::String& xmlText);

        /** Stored row n, or null. */
        juce::XmlElement* getArtikel (int n) const;

        /** The number of stored rows, 0 when none. */
        int getNumArtikel() const;

        /** The stored element ("DATA"), or null. */
        const juce::XmlElement* getStored() const noexcept { return artikel.get(); }

        /** With at least one row the caption becomes the rows' "Naziv" values
            joined by "+", and the answer is true; otherwise the caption stays. */
        bool updateText();

        bool isInterestedInDragSource (const SourceDetails& details) override;
        void itemDragEnter (const SourceDetails& details) override;
        void itemDragMove (const SourceDetails& details) override;
        void itemDragExit (const SourceDetails& details) override;

        /** The drag description's rows replace the stored ones. */
        void itemDropped (const SourceDetails& details) override;

    private:
        std::unique_ptr<juce::XmlElement> artikel;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QButton)
    };

    /** The holder that lays the quick buttons out column by column. */
    class qatoolbox : public juce::Component
    {
    public:
        qatoolbox (const juce::Array<QButton*>& buttons, QRacun& owner);

        /** As many rows as the owner's quick-button area holds (at least one),
            as many columns as the buttons need, filled top to bottom; when
            these are more than the area's width holds, as many columns as
            it holds and the rows the buttons need below, scrolled to.
            Hidden buttons take no cell. */
        void resized() override;

    private:
        juce::Array<QButton*> buttons;
        int columnWidth = 0;
        QRacun& owner;

        JUCE_DECLARE_NON_COPYABLE (qatoolbox)
    };

    //==============================================================================
    /** The editor's layout, then the quick-button area on the right of the head panel. */
    void resized() override;

    /** A quick button adds new lines made from its rows; the other buttons are
        the editor's. While a child window of a command is open every click only
        brings it to the front. */
    void buttonClicked (juce::Button* button) override;

    /** Writes the quick buttons and the document's last choices under the
        "QRacun:" keys; the editor's own keys stay as they are. */
    void prepareToClose() override;

    /** Opens the receipt print dialog ("PrintDialogQRacun:tip" and the type). */
    bool printAction() override;

    /** Prints "ncopies" receipts into one output in the language "lang" and
        sends it once; false with the reason as error message when nothing was
        printed or the printer did not take the receipt. */
    bool printAction (MostrelPrintSettings& settings) override;

    /** Writes one receipt into target (nothing without one); returns 1. */
    int printReportPOS (myPOS* target);

    /** Where the quick-button grid sits, as the last resized set it. */
    juce::Rectangle<int> getQuickButtonArea() const noexcept { return quickButtonArea; }

    /** The width of a receipt line in characters. */
    static constexpr int receiptWidth = 42;

protected:
    /** Adds new lines of this document made from the button's rows. */
    void addQuickLines (const QButton& button);

    juce::OwnedArray<QButton> qbuttons;
    std::unique_ptr<juce::Viewport> qaviewport;
    juce::Rectangle<int> quickButtonArea;

private:
    void createQuickFields();
    void createQuickButtons();

    // The parts of the receipt, top to bottom.
    void printReceiptCompany (myPOS& target);
    void printReceiptHead (myPOS& target);
    void printReceiptTotals (myPOS& target, DocumentPrintValues& printed);
    void printReceiptFiscal (myPOS& target, DocumentPrintValues& printed);
    void printReceiptNotes (myPOS& target);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QRacun)
};
