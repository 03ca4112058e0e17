#include "PRacun.h"

#include "DocumentFormRows.h"

#include "data/DocumentChoices.h"
#include "data/MostrelLog.h"
#include "data/NumberFormat.h"
#include "data/SettingsStore.h"
#include "invoices/IzjavaValButton.h"
#include "invoices/NacinPlacila.h"
#include "invoices/PregledBazePostavka.h"
#include "invoices/RacunStatus.h"
#include "partners/StrankaValButton.h"
#include "ui/CalendarButtonPropertyComponent.h"
#include "ui/MostrelChoicePropertyComponent.h"
#include "ui/MostrelPropertyPanel.h"
#include "ui/MostrelTextPropertyComponent.h"
#include "ui/RTextPropertyComponent.h"

namespace
{
    /** Partner kind of the supplier picker. */
    constexpr int supplierKindMask = 4;

    /** Every received document is delivered by method 5; a new one is paid by 5. */
    constexpr int receivedDeliveryMethod = 5, newPaymentMethod = 5;

    /** From this status on a document is being or has been issued. */
    constexpr int firstIssuingStatus = 20;
} // namespace

PRacun::PRacun (int id, int windowMode) : Racun (windowMode)
{
    tableitems = std::make_unique<PregledBazePostavka> (this, 0);
    tableitems->setEditMode (editing ? 1 : 0);

    createReceivedFields();
    addAndMakeVisible (*tableitems);
    createReceivedToolbox();

    for (auto* v : {&vsota, &vsotaDDV, &vsotaPopust, &vsotaPopustDDV})
        v->addListener (this);
    tableitems->vsota.referTo (vsota);
    tableitems->vsotaDDV.referTo (vsotaDDV);
    tableitems->vsotaPopust.referTo (vsotaPopust);
    tableitems->vsotaPopustDDV.referTo (vsotaPopustDDV);

    reloadRacun (id);

    // The load above ran before these listeners, so it changed nothing in the head.
    for (auto* v : {&tipValue, &letoValue, &zaporednaValue, &nacindostaveValue, &nacinplacilaValue, &dobavnicaValue,
                    &narocilnicaValue, &popustValue, &besedilo, &oznakaValue, &sklicValue})
        v->addListener (this);

    // The form has no delivery-method row.
    nacindostaveValue = receivedDeliveryMethod;
    head.nacindostave = receivedDeliveryMethod;

    fiscalId = zoi = eor = {};
    if (id < 1)
    {
        nacinplacilaValue = newPaymentMethod;
        head.nacinplacila = newPaymentMethod;
        if (nacinplacilaField != nullptr)
            head.nacinplacilafurs = nacinplacilaField->getFurs (newPaymentMethod);
    }

    setSize (800, 800);
    MostrelLog::write ("PRacun::PRacun", "exiting");
}

PRacun::~PRacun()
{
    MostrelLog::write ("PRacun::~PRacun", "in the destructor of PRacun");
}

void PRacun::createReceivedFields()
{
    headPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        const auto types = tipPRacunaChoices();
        tipField = DocumentFormRows::keep (
            rows, new MostrelChoicePropertyComponent (tipValue, TRANS ("invoicetype"), types.captions, types.values));
        letoField =
            DocumentFormRows::keep (rows, new MostrelTextPropertyComponent (letoValue, TRANS ("Racun_Letnik"),
                                                                            DocumentFormRows::textLength, false));
        oznakaField =
            DocumentFormRows::keep (rows, new MostrelTextPropertyComponent (oznakaValue, TRANS ("izdaniracuni_oznaka"),
                                                                            DocumentFormRows::textLength, false));
        datumField =
            DocumentFormRows::keep (rows, new CalendarButtonPropertyComponent (TRANS ("Invoice date"), this, 1));
        datumopravilaField =
            DocumentFormRows::keep (rows, new CalendarButtonPropertyComponent (TRANS ("Receive date"), this, 2));
        datumprejetoField =
            DocumentFormRows::keep (rows, new CalendarButtonPropertyComponent (TRANS ("Datum prejetja"), this, 4));
        headPanel->addProperties (rows);
    }

    orderPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        nacinplacilaField =
            DocumentFormRows::keep (rows, NacinPlacila::create (nacinplacilaValue, TRANS ("Nacin placila")));
        narocilnicaField =
            DocumentFormRows::keep (rows, new MostrelTextPropertyComponent (narocilnicaValue, TRANS ("Order nr."),
                                                                            DocumentFormRows::textLength, false));
        sklicField =
            DocumentFormRows::keep (rows, new MostrelTextPropertyComponent (sklicValue, TRANS ("izdaniracuni_sklic"),
                                                                            DocumentFormRows::textLength, false));
        dobavnicaField = DocumentFormRows::keep (
            rows, new MostrelTextPropertyComponent (dobavnicaValue, TRANS ("prejetiracuni_Dobavnica"),
                                                    DocumentFormRows::textLength, false));
        datumvaluteField =
            DocumentFormRows::keep (rows, new CalendarButtonPropertyComponent (TRANS ("Due date"), this, 3));
        orderPanel->addProperties (rows);
    }

    buyerPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        kupecField = DocumentFormRows::keep (
            rows, new StrankaValButton (supplierKindMask, kupecValue, TRANS ("Dobavitelj"), this, 1, 0));
        buyerPanel->addProperties (rows);
    }

    totalsPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        vsotaField = DocumentFormRows::keep (rows, new RTextPropertyComponent (vsotaText, TRANS ("Total")));
        vsotaField->setEnabled (false);
        vsotaDDVField = DocumentFormRows::keep (rows, new RTextPropertyComponent (vsotaDDVText, TRANS ("Vat")));
        vsotaDDVField->setEnabled (false);
        popustValue = formatNumber2 (0.0);
        popustField = DocumentFormRows::keep (rows, new RTextPropertyComponent (popustValue, TRANS ("Discount")));
        finalField = DocumentFormRows::keep (rows, new RTextPropertyComponent (finalText, TRANS ("Final")));
        finalField->setEnabled (false);
        totalsPanel->addProperties (rows);
    }

    notesPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        izjava = DocumentFormRows::keep (rows, new IzjavaValButton (besedilo, TRANS ("Opombe"), this));
        notesPanel->addProperties (rows);
    }

    // Shown, never taken into the document (valueChanged does not listen to
    // them): only a payment or an issue may change a document's status.
    statusPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        statusChoice = DocumentFormRows::keep (rows, RacunStatus::create (statusValue, TRANS ("Stanje racuna")));
        statusField = statusChoice.getComponent();
        placanavrednostField = DocumentFormRows::keep (
            rows, new RTextPropertyComponent (placanavrednostValue, TRANS ("Placana vrednost")));
        datumplacilaField =
            DocumentFormRows::keep (rows, new MostrelTextPropertyComponent (datumplacilaValue, TRANS ("Placano dne"),
                                                                            DocumentFormRows::textLength, false));
        seznamplacilField =
            DocumentFormRows::keep (rows, new MostrelTextPropertyComponent (seznamplacilValue, TRANS ("Seznam placil"),
                                                                            DocumentFormRows::textLength, false));
        statusPanel->addProperties (rows);
    }

    paymentNotesPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        opombaplacilaField = DocumentFormRows::keep (
            rows, new MostrelTextPropertyComponent (opombaplacilaValue, TRANS ("Opombe placila"),
                                                    DocumentFormRows::paymentNotesLength, true));
        paymentNotesPanel->addProperties (rows);
    }

    for (auto* panel : {headPanel.get(), orderPanel.get(), buyerPanel.get(), totalsPanel.get(), notesPanel.get(),
                        statusPanel.get(), paymentNotesPanel.get()})
        addAndMakeVisible (*panel);
}

void PRacun::reloadRacun (int id)
{
    Racun::reloadRacun (id);
    if (mode != storedDocumentMode || id < 1 || head.status >= firstIssuingStatus)
        return;

    // The editor gives an editable document the label and delivery-note number
    // of its own series; a received one carries the supplier's.
    const auto tree = selectRacun (id);
    if (tree == nullptr)
        return;
    if (auto* data = tree->getChildByName ("DATA"))
        if (auto* row = data->getChildByName ("ITEM"))
        {
            head.oznaka = row->getStringAttribute ("oznaka");
            head.dobavnica = row->getStringAttribute ("dobavnica");
            oznakaValue = head.oznaka;
            dobavnicaValue = head.dobavnica;
            updateTitleFlag = true;
        }
}

void PRacun::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (oznakaValue))
    {
        head.oznaka = value.toString();
        updateTitleFlag = true;
    }
    else if (value.refersToSameSourceAs (sklicValue))
    {
        head.sklic = value.toString();
    }
    else
    {
        Racun::valueChanged (value);
    }
}

void PRacun::prepareToClose()
{
    auto& settings = SettingsStore::current();
    settings.setValue ("PRacun:tip", head.tip);
    settings.setValue ("PRacun:nacinplacila", head.nacinplacila);
    settings.setValue ("PRacun:nacindostave", head.nacindostave);
    settings.setValue ("PRacun:zaporedna", head.zaporedna);
}
