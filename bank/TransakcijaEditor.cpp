/*
 * Shows one transaction as a form of property rows and closes its window once saving succeeds. The
 * constructor copies the record into edited and loaded, fills the values behind the text rows and
 * only then builds the rows on them. A new transaction keeps the statement, account and amounts of
 * the row it came from and opens all fields; an existing one leaves only the invoice to be
 * changed.
 */
#include "TransakcijaEditor.h"
#include "TransakcijaEditorTVB.h"

#include "data/system/MostrelLog.h"
#include "data/values/PaymentReference.h"
#include "partners/IBANButtonPropertyComponent.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr int textRowLimit = 200;
}

TransakcijaEditor::TransakcijaEditor (const transakcija& record, bool isNewTransakcija)
    : edited (record), loaded (record), isNew (isNewTransakcija)
{
    // A new transaction is only filled from the row it was opened on: that
    // row's id and invoice are not its own, and showing the invoice would make
    // picking it look like no change at all.
    if (isNew)
    {
        edited.id = -1;
        edited.invoice = racun();
        edited.invoice.id = 0;
    }

    oznakaValue = edited.oznaka;
    sklicValue = edited.sklic;
    dobroValue = edited.dobro.toDisplayString2();
    bremeValue = edited.breme.toDisplayString2();
    racunValue = edited.invoice.oznaka;

    buildRows();
    // Comes after buildRows, so that the resized call it sets off finds the panel and lays it out.
    setSize (400, 300);
}

TransakcijaEditor::~TransakcijaEditor()
{
    // The rows refer to the values and to this editor, so the panel goes first, while those
    // members still exist.
    panel.reset();
}

void TransakcijaEditor::buildRows()
{
    panel = std::make_unique<MostrelPropertyPanel> (this);

    juce::Array<juce::PropertyComponent*> rows;
    auto* oznaka =
        MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelTextPropertyComponent> (
                                                oznakaValue, TRANS ("transakcija_oznaka"), textRowLimit, false));

    datumField = MostrelPropertyPanel::addRow (
        rows, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("transakcija_datum"), this, 1));
    setCalendarDate (*datumField, edited.datum);

    auto* sklic = MostrelPropertyPanel::addRow (
        rows,
        std::make_unique<MostrelTextPropertyComponent> (sklicValue, TRANS ("transakcija_sklic"), textRowLimit, false));

    ibanField =
        MostrelPropertyPanel::addRow (rows, std::make_unique<IBANButtonPropertyComponent> (
                                                formatIBAN (edited.account.IBAN), TRANS ("transakcija_iban"), this));
    ibanField->fixNosilec (edited.account.holder);
    ibanField->setIBAN (edited.account);

    // An entry's credit and debit are amounts in cents without a sign: the
    // side they stand on is their direction.
    const MostrelNumberPropertyComponent::Limits amount{2, 0.0, {}};
    auto* dobro = MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelNumberPropertyComponent> (dobroValue, TRANS ("transakcija_dobro"), textRowLimit,
                                                                MostrelNumberPropertyComponent::Kind::decimal, amount));
    auto* breme = MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelNumberPropertyComponent> (bremeValue, TRANS ("transakcija_breme"), textRowLimit,
                                                                MostrelNumberPropertyComponent::Kind::decimal, amount));

    // Without a link the search starts on the account holder's invoices.
    auto start = edited.invoice;
    // An id below 1 means no invoice, as the constructor sets for a new transaction. Only the
    // local copy gets the holder, so edited itself still has no link until one is picked.
    if (start.id < 1)
        start.kupecracun = edited.account.holder.id;
    invoiceField = MostrelPropertyPanel::addRow (
        rows, std::make_unique<TVB> (racunValue, TRANS ("transakcija_racun"), start, this));

    // The invoice row is left out on purpose and stays usable for an existing transaction. The
    // list type is spelled out because the pointers are of different classes.
    for (juce::PropertyComponent* row :
         std::initializer_list<juce::PropertyComponent*>{oznaka, datumField, sklic, ibanField, dobro, breme})
        row->setEnabled (isNew);

    panel->addProperties (rows);
    addAndMakeVisible (*panel);
}

bool TransakcijaEditor::okAction()
{
    // When saving fails, the window stays open with the user's entries, and closeWindow is reset
    // in case it was set before.
    if (showResult (save()))
    {
        closeWindow = true;
        notifyMWindowListener();
        return true;
    }
    closeWindow = false;
    return false;
}

void TransakcijaEditor::resized()
{
    if (panel != nullptr)
        panel->setBounds (getLocalBounds());
}
