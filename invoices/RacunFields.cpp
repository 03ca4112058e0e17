/*
 * Builds the invoice editor: the line grid, the panels of fields, the toolbox of commands, and the
 * links between the fields and the document. Each row edits a juce::Value, and valueChanged takes
 * the changes of the listened ones into the head. The constructor works in a fixed order: grid and
 * fields, listeners on the totals, the load of the document, listeners on the head's fields, the
 * defaults of a new document, and last the snapshot that later shows whether the user changed
 * something.
 */
#include "Racun.h"

#include "DocumentAmounts.h"
#include "NacinDostave.h"
#include "NacinPlacila.h"
#include "PregledBazePostavka.h"
#include "RacunStatus.h"

#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "partners/StrankaValButton.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/forms/RTextPropertyComponent.h"

namespace
{
    /** Partner kind of the buyer and recipient pickers. */
    constexpr int customerKindMask = 8;

    constexpr int textLength = 200, paymentNotesLength = 1000;

    /** The payment and delivery method of a new document without a source. */
    constexpr int defaultPaymentMethod = 5, defaultDeliveryMethod = 5;

    // One button of the toolbox: the caption is a translation key, looked up when the button is
    // made, and the command is the code that goes with it.
    struct ToolboxEntry
    {
        const char* caption;
        int command;
    };

    // The order here is the order of the buttons, and through createToolbox also the index of each
    // command and of its window slot.
    const ToolboxEntry toolboxEntries[] = {
        {NEEDS_TRANS ("DodajArtikel"), Racun::commandDodajArtikel},
        {NEEDS_TRANS ("DodajVino"), Racun::commandDodajVino},
        {NEEDS_TRANS ("DodajDrugo"), Racun::commandDodajDrugo},
        {NEEDS_TRANS ("DodajStoritev"), Racun::commandDodajStoritev},
        {NEEDS_TRANS ("DodajProsto"), Racun::commandDodajProsto},
        {NEEDS_TRANS ("Samoobdavcitev"), Racun::commandSamoobdavcitev},
        {NEEDS_TRANS ("DeletePostavko"), Racun::commandDeletePostavko},
        {NEEDS_TRANS ("DeletePostavkoVse"), Racun::commandDeletePostavkoVse},
        {NEEDS_TRANS ("CorrectInvoice"), Racun::commandCorrectInvoice},
        {NEEDS_TRANS ("CancelInvoice"), Racun::commandCancelInvoice},
    };

} // namespace

Racun::Racun (int id, int windowMode)
    : StrankaListener (2), mode (windowMode), m_terjatevobveznost (windowMode == storedDocumentMode ? 0 : 1),
      metoda_obracuna (DocumentAmounts::getMetodaObracuna())
{
    kupec.id = 0;
    prejemnik.id = 0;

    tableitems = std::make_unique<PregledBazePostavka> (this, 0);
    // The grid follows the editing state the editor starts with; this runs before the document is
    // loaded.
    tableitems->setEditMode (editing ? 1 : 0);
    addAndMakeVisible (*tableitems);

    createFields();
    createToolbox();

    // The totals are listened to before the load, unlike the head's fields further down, so the
    // sums of the loaded lines also reach takeTotals and appear in the panel.
    for (auto* v : {&vsota, &vsotaDDV, &vsotaPopust, &vsotaPopustDDV})
        v->addListener (this);
    // Each total of the grid now shares its source with the editor's Value. A sum the grid writes
    // therefore notifies this editor without a call between the two.
    tableitems->vsota.referTo (vsota);
    tableitems->vsotaDDV.referTo (vsotaDDV);
    tableitems->vsotaPopust.referTo (vsotaPopust);
    tableitems->vsotaPopustDDV.referTo (vsotaPopustDDV);

    // The grid and the fields have to exist by now, since the load fills the document they show.
    reloadRacun (id);

    MostrelLog::write ("Racun::Racun", "XXXXXXXXXXXxxx--------------------- " + juce::String (m_terjatevobveznost)
                                           + " -----------xxxxxxxxxxxXXXXXXXXXX");

    // The load above ran before these listeners, so it changed nothing in the head.
    for (auto* v : {&tipValue, &letoValue, &zaporednaValue, &nacindostaveValue, &nacinplacilaValue, &dobavnicaValue,
                    &narocilnicaValue, &popustValue, &besedilo})
        v->addListener (this);

    // The three fiscal texts start empty whatever document was loaded.
    fiscalId = zoi = eor = {};

    if (id < 1)
    {
        // Into the head at once, as the field's change would take it: what a
        // new document starts with is not an edit of the user's.
        nacinplacilaValue = defaultPaymentMethod;
        // The head gets the method together with the field, so the field's later notification sees
        // no difference and skips its lookup of the fiscal flag. That is why the flag is fetched
        // here too.
        head.nacinplacila = defaultPaymentMethod;
        if (nacinplacilaField != nullptr)
            head.nacinplacilafurs = nacinplacilaField->getFurs (defaultPaymentMethod);
        // The delivery method is remembered in the settings. A missing entry reads as 0 and gives
        // the default of 5, while a remembered 3 is used as it is.
        const int remembered = SettingsStore::current().getIntValue (InvoiceSettingKeys::racunNacindostave, 0);
        const int method = remembered >= 1 ? remembered : defaultDeliveryMethod;
        nacindostaveValue = method;
        head.nacindostave = method;
    }
    // Taken after the defaults are set, so a new document that nobody touched counts as unchanged
    // and can be cancelled without a question.
    rememberUserContent();

    setSize (800, 800);
    MostrelLog::write ("Racun::Racun", "exiting");
}

void Racun::createFields()
{
    // For each panel the rows are gathered in an array and handed over together. addRow returns
    // the row it added, which the editor keeps so that it can read, enable or disable it later.
    headPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        addDocumentRows (rows, tipRacunaChoices(), false);
        // Slot 3 makes the third date row the due date. The date of the order gets slot 4 in the
        // order panel below.
        addDateRows (rows, TRANS ("Due date"), 3);
        headPanel->addProperties (rows);
    }

    orderPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        // Two arrays, because the order number and its date stand in a titled section of their
        // own, while the delivery rows go straight into the panel.
        juce::Array<juce::PropertyComponent*> order, delivery;
        narocilnicaField = MostrelPropertyPanel::addRow (
            order,
            std::make_unique<MostrelTextPropertyComponent> (narocilnicaValue, TRANS ("Order nr."), textLength, false));
        datumprejetoField = MostrelPropertyPanel::addRow (
            order, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Order nr. date"), this, 4));
        orderPanel->addSection (TRANS ("Order nr. section"), order, false);
        nacindostaveField =
            MostrelPropertyPanel::addRow (delivery, NacinDostave::create (nacindostaveValue, TRANS ("Nacin dostave")));
        prejemnikField = MostrelPropertyPanel::addRow (
            delivery,
            std::make_unique<StrankaValButton> (customerKindMask, prejemnikValue, TRANS ("Prejemnik"), this, 2, 2));
        orderPanel->addProperties (delivery);
    }

    buyerPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        // The buyer's picker is made with 1, 1 and the recipient's above with 2, 2. Both offer the
        // same kind of partner, so these numbers are what differs between the two rows besides
        // value and caption.
        kupecField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<StrankaValButton> (customerKindMask, kupecValue, TRANS ("Kupec"), this, 1, 1));
        nacinplacilaField =
            MostrelPropertyPanel::addRow (rows, NacinPlacila::create (nacinplacilaValue, TRANS ("Nacin placila")));
        dobavnicaField = MostrelPropertyPanel::addRow (
            rows,
            std::make_unique<MostrelTextPropertyComponent> (dobavnicaValue, TRANS ("Delivery nr."), textLength, false));
        buyerPanel->addProperties (rows);
    }

    createTotalsPanel();
    createNotesPanel();
    createStatusPanel();
    createPaymentNotesPanel();

    for (auto* panel : {statusPanel.get(), paymentNotesPanel.get(), totalsPanel.get(), notesPanel.get(),
                        headPanel.get(), orderPanel.get(), buyerPanel.get()})
        addAndMakeVisible (*panel);
}

void Racun::createToolbox()
{
    // Buttons, commands and window slots are filled side by side and must stay in step: index i
    // means the same command in each of the three lists.
    for (const auto& entry : toolboxEntries)
    {
        const auto caption = TRANS (entry.caption);
        auto* button = toolboxButtons.add (new juce::TextButton (caption));
        button->setButtonText (caption);
        button->addListener (this);
        button->setWantsKeyboardFocus (true);
        toolboxCommands.add (entry.command);
        commandWindows.add ({});
    }
    // One command has no button but still needs a window slot. With ten buttons at 0 to 9, it
    // stands at index 10, after the last of them.
    toolboxCommands.add (commandWithoutButton);
    commandWindows.add ({});

    // The list scrolls vertically; the horizontal bar is switched off.
    toolboxViewport.setScrollBarsShown (true, false);
    addAndMakeVisible (toolboxViewport);
    // The true hands the new toolbox component over to the viewport, which deletes it.
    toolboxViewport.setViewedComponent (new toolbox (toolboxButtons), true);
}

// Adds the type, year and label rows to the caller's array. The caller chooses the types on offer
// and whether the label can be typed; createFields passes false.
void Racun::addDocumentRows (juce::Array<juce::PropertyComponent*>& rows, const ChoiceList& types, bool labelEditable)
{
    tipField = MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelChoicePropertyComponent> (
                                                       tipValue, TRANS ("invoicetype"), types.captions, types.values));
    // The year numbers the document: a whole year of the range the year's check takes.
    letoField = MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelNumberPropertyComponent> (
                                                        letoValue, TRANS ("Racun_Letnik"), textLength,
                                                        MostrelNumberPropertyComponent::Kind::whole,
                                                        MostrelNumberPropertyComponent::Limits{0, 1.0, 2499.0}));
    oznakaField = MostrelPropertyPanel::addRow (
        rows,
        std::make_unique<MostrelTextPropertyComponent> (oznakaValue, TRANS ("izdaniracuni_oznaka"), textLength, false));
    // A disabled label still changes: takeType and takeYear write it through oznakaValue when the
    // number series changes.
    oznakaField->setEnabled (labelEditable);
}

// Adds the invoice date, the receive date and a third date chosen by the caller. The slot also
// decides which member keeps the third row: 3 means datumvaluteField, another slot
// datumprejetoField. A caller that passes the wrong slot would have its date read into the wrong
// head field.
void Racun::addDateRows (juce::Array<juce::PropertyComponent*>& rows, const juce::String& thirdCaption, int thirdSlot)
{
    datumField = MostrelPropertyPanel::addRow (
        rows, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Invoice date"), this, 1));
    datumopravilaField = MostrelPropertyPanel::addRow (
        rows, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Receive date"), this, 2));
    auto* third = MostrelPropertyPanel::addRow (
        rows, std::make_unique<CalendarButtonPropertyComponent> (thirdCaption, this, thirdSlot));
    (thirdSlot == 3 ? datumvaluteField : datumprejetoField) = third;
}

void Racun::createTotalsPanel()
{
    totalsPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        // The sums are shown through texts that takeTotals formats, not through the raw totals.
        // These rows are disabled because their amounts come from the lines; the discount is the
        // one row here that the user fills in.
        vsotaField =
            MostrelPropertyPanel::addRow (rows, std::make_unique<RTextPropertyComponent> (vsotaText, TRANS ("Total")));
        vsotaField->setEnabled (false);
        vsotaDDVField =
            MostrelPropertyPanel::addRow (rows, std::make_unique<RTextPropertyComponent> (vsotaDDVText, TRANS ("Vat")));
        vsotaDDVField->setEnabled (false);
        // The discount gets its formatted zero before its row is made, so the row starts with a
        // number.
        popustValue = formatNumber2 (0.0);
        // A percentage with cents that always holds a number: what the row
        // shows is what the document stores, prints and sends.
        popustField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<RTextPropertyComponent> (
                      popustValue, TRANS ("Discount"), MostrelNumberPropertyComponent::Kind::decimal,
                      MostrelNumberPropertyComponent::Limits{2, 0.0, 100.0, true}));
        finalField =
            MostrelPropertyPanel::addRow (rows, std::make_unique<RTextPropertyComponent> (finalText, TRANS ("Final")));
        finalField->setEnabled (false);
        totalsPanel->addProperties (rows);
    }
}

void Racun::createNotesPanel()
{
    notesPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        // The notes button is kept in izjava because takeType uses it to add the clause of a VAT
        // correction. The text lives in besedilo, from where valueChanged copies it into the head.
        izjava =
            MostrelPropertyPanel::addRow (rows, std::make_unique<IzjavaValButton> (besedilo, TRANS ("Opombe"), this));
        notesPanel->addProperties (rows);
    }
}

void Racun::createStatusPanel()
{
    statusPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        // The constructor adds no listener to the Values of this panel, so a change in them does
        // not pass through valueChanged into the head. The status is written here by finishIssue,
        // after an issue.
        statusChoice = MostrelPropertyPanel::addRow (rows, RacunStatus::create (statusValue, TRANS ("Stanje racuna")));
        statusField = statusChoice.getComponent();
        placanavrednostField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<RTextPropertyComponent> (placanavrednostValue, TRANS ("Placana vrednost")));
        datumplacilaField =
            MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelTextPropertyComponent> (
                                                    datumplacilaValue, TRANS ("Placano dne"), textLength, false));
        seznamplacilField =
            MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelTextPropertyComponent> (
                                                    seznamplacilValue, TRANS ("Seznam placil"), textLength, false));
        statusPanel->addProperties (rows);
    }
}

void Racun::createPaymentNotesPanel()
{
    paymentNotesPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        // Payment notes may be 1000 characters long, against 200 for the other text rows.
        opombaplacilaField = MostrelPropertyPanel::addRow (
            rows, std::make_unique<MostrelTextPropertyComponent> (opombaplacilaValue, TRANS ("Opombe placila"),
                                                                  paymentNotesLength, true));
        paymentNotesPanel->addProperties (rows);
    }
}
