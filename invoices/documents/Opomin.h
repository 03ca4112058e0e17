#pragma once

#include "data/values/DateTime.h"
#include "data/values/Decimal.h"
#include "partners/StrankaListener.h"
#include "records/stranka.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"
#include "ui/forms/ValButtonPropertyComponent.h"

#include <memory>

class CalendarButtonPropertyComponent;
class PagedPrint;
class PregledBaze;
class SQLtoXml;

/**
    The payment reminder over invoices chosen in the document browser: the
    invoices with their totals and paid amounts, the customer and the
    recipient, the reminder's label, date and due date, interest and costs
    typed by the user with the amount still to pay, and two free texts typed
    or picked from the clause list.

    OK books the reminder (a journal row of operation 35, the `opomin` row and
    one `opominpostavke` row per listed invoice, stored together or not at
    all) and opens the print dialog; when that dialog ends the opener is told
    and closes the window. Print prints without storing; Cancel closes.

    The window reads the browser's selection once, when it is made. Owned by
    the button bar of its window (Cancel 2, Print 8, OK 1). Message thread only.
*/
class Opomin : public juce::Component,
               public juce::Value::Listener,
               public MostrelWindowAction,
               public MostrelWindowSetup,
               public juce::Button::Listener,
               public StrankaListener
{
public:
    /**
        A text row of the reminder (its notes, its reminder text): up to 2000
        characters on several lines, with a "..." button that opens the clause
        list for choosing; a chosen clause is added on a line of its own.
        Editing opens the list for editing, whose Save brings back the
        choosing list. At most one clause window at a time.
    */
    class BesediloButton : public ValButtonPropertyComponent, public MostrelWindowSetup
    {
    public:
        /** text: the reminder's value (shared, not copied); owner: the window
            over which the clause list opens (not owned). */
        BesediloButton (const juce::Value& text, const juce::String& caption, juce::Component* owner);
        ~BesediloButton() override;

        /** Brings the open clause window to the front, else opens the choosing list. */
        void buttonClicked() override;

        /** "...". */
        juce::String getButtonText() const override;

        /** Opens the clause list for choosing (Close, Editing, hidden Select). */
        virtual void launchSelect();

        /** Opens the clause list for editing (Cancel, Save, Edit, Delete, Insert). */
        virtual void launchEdit();

        /** The clause window reports: Select appends the chosen clause and
            closes the window (without a chosen row the text stays and the
            window is forgotten), Editing and Save switch lists, Close forgets it. */
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    private:
        juce::Value text;
        juce::Component::SafePointer<juce::Component> owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BesediloButton)
    };

    //==============================================================================
    /** Builds the window over the browser's list (not owned; read only here):
        its selected rows with an id, or every row when none is selected.
        Without a browser the window has no invoice table and OK refuses. */
    explicit Opomin (PregledBaze* browser);
    ~Opomin() override;

    void resized() override;

    /** Customer and recipient from the last listed invoice when all listed
        invoices have one customer, else partner 1 for both; then loads them. */
    virtual void loadKupec();

    /** With a data object: reads the customer and the recipient (a copy of the
        customer when the ids are equal) and shows them. Without one: only a
        recipient not yet chosen becomes a copy of the customer. */
    virtual void updateKupec (SQLtoXml* connection);

    /** Sums the listed invoices and writes total, paid, to pay (costs + total
        − paid + interest), interest and costs in their two-decimal form. */
    virtual void recalculateTotal();

    /** Interest or costs typed: the amounts follow. */
    void valueChanged (juce::Value&) override;

    /** Ignored while the print dialog is open; 0 closes, 1 OK, 2 Cancel,
        8 Print; other commands tell the opener. */
    bool buttonAction (int command) override;

    /** Books the reminder in one locked section and opens the print dialog
        (the window stays open until it ends). False with the reason when
        nothing could be stored: then nothing of it is stored. */
    bool okAction() override;

    /** Closes the window (nothing of the reminder is kept). */
    bool cancelActionAsk() override;

    /** Opens the print dialog of the reminder (group "PrintDialogOpomin").
        Always true. */
    bool printAction() override;
    using MostrelWindowAction::printAction;

    void prepareToClose() override {}

    /** The printed reminder on pages of area: company header, customer and
        recipient, title, dates and reminder text on the first page, the
        invoice table, then the amounts, the notes and the issuer. Draws only
        on target (the counting pass gives none and pageTotal -1); returns the
        pages. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    /** The print dialog ended: after an OK the opener is told. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The window has no buttons of its own. */
    void buttonClicked (juce::Button*) override {}

    /** A partner picked in slot 1 (customer) or 2 (recipient). */
    void setStrankaIDN (const stranka& record, int which) override;

    //==============================================================================
    /** The translated "Opomin title", with " " and the label when there is one:
        the printed title and the name of the preview file. */
    juce::String getReminderTitle() const;

    /** The listed invoices (owned by the window), or null. */
    PregledBaze* getInvoiceTable() const noexcept { return table.get(); }

    /** Whether the listed invoices belong to more than one customer. */
    bool hasSeveralCustomers() const noexcept { return severalCustomers; }

    CalendarButtonPropertyComponent* getDateCalendar() const noexcept { return dateCalendar; }
    CalendarButtonPropertyComponent* getDueCalendar() const noexcept { return dueCalendar; }

    /** The amounts as the window computed them last. */
    Decimal getTotal() const noexcept { return total; }
    Decimal getPaid() const noexcept { return paid; }
    Decimal getToPay() const noexcept { return toPay; }

    /** The two partners behind the partner rows. */
    stranka kupec, prejemnik;

    /** What the rows show and the print reads: the label, the notes, the
        reminder text, the partner texts and the five amount texts. */
    juce::Value oznaka, opombe, besedilo, kupecText, prejemnikText;
    juce::Value skupaj, placano, obresti, stroski, zaPlacilo;

    /** The kind of the print dialog's child entry. */
    static constexpr int printEntry = 1;

private:
    /** The journal row, the reminder and its invoice rows in one locked
        section; a failure's text is the one the user is shown. */
    juce::Result book();
    void filterSelection (PregledBaze& browser);
    void showColumns();

    /** The amounts at the right, each caption on the line of its amount, and
        the amount due bold below them. */
    bool printAmounts (PagedPrint& layout, int checkpoint);

    std::unique_ptr<PregledBaze> table;
    MostrelPropertyPanel headPanel, kupecPanel, prejemnikPanel, amountsPanel, notesPanel, textPanel;
    CalendarButtonPropertyComponent* dateCalendar = nullptr;
    CalendarButtonPropertyComponent* dueCalendar = nullptr;
    juce::PropertyComponent* kupecRow = nullptr;
    juce::PropertyComponent* prejemnikRow = nullptr;

    /** The child-window kinds and, beside them, each one's open window: one
        entry, the print dialog. */
    juce::Array<int> childKinds{printEntry};
    juce::Array<juce::WeakReference<MWindow>> entryWindows;

    DateTime operationDate;
    bool changed = false;
    bool severalCustomers = false;
    Decimal total, paid, toPay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Opomin)
};
