#pragma once

#include "transakcija.h"

#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <memory>

class CalendarButtonPropertyComponent;
class IBANButtonPropertyComponent;
class SQLtoXml;

/**
    The form of one bank transaction: a new one typed by hand, or a stored one
    whose only change is the invoice it pays. Seven rows: description, date,
    reference, account, credit, debit (editable only for a new transaction)
    and the invoice, which is always editable.

    Linking is a payment: saving a transaction with another invoice than it
    had takes the earlier payment back, pays the picked invoice with the
    transaction's amount and stores the link. The row, the taking back, the
    payment and the link are stored in one locked section, so a save is kept
    whole or not at all; a refusal keeps the window open with the reason.

    Opened by the transaction browser in a window with "Cancel" (0) and "Save"
    (1), which owns it. Message thread only.
*/
class TransakcijaEditor : public juce::Component, public MostrelWindowAction, public MostrelWindowSetup
{
public:
    class TVB;

    /** The form of the record; isNew chooses between adding and changing. A
        new transaction starts without an invoice, whatever the record's link. */
    TransakcijaEditor (const transakcija& record, bool isNew);
    ~TransakcijaEditor() override;

    /** Writes the transaction and, when another invoice was picked, relinks
        it; a failure (nothing stored) carries the reason. */
    juce::Result save();

    /** Save: closes the window and tells the opener when save succeeds;
        otherwise the window stays open. */
    bool okAction() override;

    void resized() override;

    /** The record as the last save took it from the form; after a successful
        save of a new transaction it carries the new row's id. */
    const transakcija& getTransakcija() const noexcept { return edited; }

    /** The record the form was built from; it never changes. */
    const transakcija& getLoaded() const noexcept { return loaded; }

    bool isNewTransakcija() const noexcept { return isNew; }
    MostrelPropertyPanel& getPanel() noexcept { return *panel; }
    TVB* getInvoiceField() const noexcept { return invoiceField; }

private:
    void buildRows();
    void takeFormValues();
    bool writeRow (SQLtoXml& data);
    juce::Result relink (SQLtoXml& data, bool& relinked);
    juce::Result giveUp (const juce::Result& reason);

    transakcija edited, loaded;
    bool isNew;

    juce::Value oznakaValue, sklicValue, dobroValue, bremeValue, racunValue;

    std::unique_ptr<MostrelPropertyPanel> panel;
    CalendarButtonPropertyComponent* datumField = nullptr;
    IBANButtonPropertyComponent* ibanField = nullptr;
    TVB* invoiceField = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransakcijaEditor)
};
