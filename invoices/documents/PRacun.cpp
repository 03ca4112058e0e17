/*
 * Turns the general document editor into one for received documents. The constructor builds the
 * line list and the form, ties their totals together, loads the document through reloadRacun() and
 * then sets the values a received document must have. Later edits arrive in valueChanged(), which
 * handles the label and the payment reference itself and passes the rest to the base class. The
 * form values and head hold the same data twice, so code that sets one outside a listener has to
 * set the other as well.
 */
#include "PRacun.h"

#include "DocumentFormRows.h"

#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/settings/SettingsStore.h"
#include "invoices/IzjavaValButton.h"
#include "invoices/NacinPlacila.h"
#include "invoices/PregledBazePostavka.h"
#include "invoices/RacunStatus.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "partners/StrankaValButton.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/forms/RTextPropertyComponent.h"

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

    // The totals are listened to before the load and the form fields after it, so totals set by
    // the load can reach valueChanged().
    for (auto* v : {&vsota, &vsotaDDV, &vsotaPopust, &vsotaPopustDDV})
        v->addListener (this);
    // From here on the list's totals and the document's share one source: a sum written by the
    // list is at once the document's.
    tableitems->vsota.referTo (vsota);
    tableitems->vsotaDDV.referTo (vsotaDDV);
    tableitems->vsotaPopust.referTo (vsotaPopust);
    tableitems->vsotaPopustDDV.referTo (vsotaPopustDDV);

    // Needs the list and the fields created above. Called from this constructor, it runs this
    // class's override, not one of a derived class.
    reloadRacun (id);

    // The load above ran before these listeners, so it changed nothing in the head.
    for (auto* v : {&tipValue, &letoValue, &zaporednaValue, &nacindostaveValue, &nacinplacilaValue, &dobavnicaValue,
                    &narocilnicaValue, &popustValue, &besedilo, &oznakaValue, &sklicValue})
        v->addListener (this);

    // The form has no delivery-method row.
    nacindostaveValue = receivedDeliveryMethod;
    // A juce::Value notifies its listeners later, not during the assignment, so head is set
    // directly and is right for the steps that follow.
    head.nacindostave = receivedDeliveryMethod;

    // Cleared after the load, so identifiers the load may have brought in do not stay.
    fiscalId = zoi = eor = {};
    // An id below 1 means there is no source document. A copy, with an id above 0, keeps the
    // payment method it was loaded with.
    if (id < 1)
    {
        nacinplacilaValue = newPaymentMethod;
        head.nacinplacila = newPaymentMethod;
        // This code depends on the payment method and has to change together with it.
        if (nacinplacilaField != nullptr)
            head.nacinplacilafurs = nacinplacilaField->getFurs (newPaymentMethod);
    }
    // Comes after the defaults, so that they belong to the remembered content and do not look like
    // the user's edits.
    rememberUserContent();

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
        addDocumentRows (rows, tipPRacunaChoices(), true);
        addDateRows (rows, TRANS ("Datum prejetja"), 4);
        headPanel->addProperties (rows);
    }

    orderPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        nacinplacilaField =
            MostrelPropertyPanel::addRow (rows, NacinPlacila::create (nacinplacilaValue, TRANS ("Nacin placila")));
        narocilnicaField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<MostrelTextPropertyComponent> (narocilnicaValue, TRANS ("Order nr."),
                                                                  DocumentFormRows::textLength, false));
        sklicField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<MostrelTextPropertyComponent> (sklicValue, TRANS ("izdaniracuni_sklic"),
                                                                  DocumentFormRows::textLength, false));
        dobavnicaField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<MostrelTextPropertyComponent> (dobavnicaValue, TRANS ("prejetiracuni_Dobavnica"),
                                                                  DocumentFormRows::textLength, false));
        datumvaluteField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Due date"), this, 3));
        orderPanel->addProperties (rows);
    }

    buyerPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        // The supplier is kept in kupecValue, where an issued document has its customer; just the
        // caption and the partner kind of the picker differ.
        kupecField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<StrankaValButton> (supplierKindMask, kupecValue, TRANS ("Dobavitelj"), this, 1, 0));
        buyerPanel->addProperties (rows);
    }

    // The loop below dereferences all seven panels, so the four inherited creators must have run
    // before it.
    createTotalsPanel();
    createNotesPanel();
    createStatusPanel();
    createPaymentNotesPanel();

    for (auto* panel : {headPanel.get(), orderPanel.get(), buyerPanel.get(), totalsPanel.get(), notesPanel.get(),
                        statusPanel.get(), paymentNotesPanel.get()})
        addAndMakeVisible (*panel);
}

void PRacun::reloadRacun (int id)
{
    Racun::reloadRacun (id);
    // Just a stored document with a status below 20 is read again: with status 19 the supplier's
    // label is restored, with 20 the result of the base class stays.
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
            // Both copies are written here because the constructor calls this method before its
            // form listeners are attached, so nothing else would carry the values over.
            head.oznaka = row->getStringAttribute ("oznaka");
            head.dobavnica = row->getStringAttribute ("dobavnica");
            oznakaValue = head.oznaka;
            dobavnicaValue = head.dobavnica;
            updateTitleFlag = true;
            rememberUserContent();
        }
}

// Values are compared by their source, since JUCE hands the listener a Value that need not be the
// member object itself.
void PRacun::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (oznakaValue))
    {
        head.oznaka = value.toString();
        updateTitleFlag = true;
    }
    else if (value.refersToSameSourceAs (sklicValue))
    {
        // Unlike the label above, the reference does not ask for a new title.
        head.sklic = value.toString();
    }
    else
    {
        Racun::valueChanged (value);
    }
}

// Saves what head holds rather than the form values, so a change that has not reached head is not
// remembered.
void PRacun::prepareToClose()
{
    auto& settings = SettingsStore::current();
    settings.setValue (DocumentSettingKeys::pRacunTip, head.tip);
    settings.setValue (DocumentSettingKeys::pRacunNacinplacila, head.nacinplacila);
    settings.setValue (DocumentSettingKeys::pRacunNacindostave, head.nacindostave);
    settings.setValue (DocumentSettingKeys::pRacunZaporedna, head.zaporedna);
}
