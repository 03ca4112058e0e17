#include "Racun.h"

#include "DocumentAmounts.h"
#include "NacinDostave.h"
#include "NacinPlacila.h"
#include "PregledBazePostavka.h"
#include "RacunStatus.h"

#include "data/DocumentChoices.h"
#include "data/MostrelLog.h"
#include "data/NumberFormat.h"
#include "data/SettingsStore.h"
#include "partners/StrankaValButton.h"
#include "ui/CalendarButtonPropertyComponent.h"
#include "ui/MostrelChoicePropertyComponent.h"
#include "ui/MostrelPropertyPanel.h"
#include "ui/MostrelTextPropertyComponent.h"
#include "ui/RTextPropertyComponent.h"

namespace
{
    /** Partner kind of the buyer and recipient pickers. */
    constexpr int customerKindMask = 8;

    constexpr int textLength = 200, paymentNotesLength = 1000;

    /** The payment and delivery method of a new document without a source. */
    constexpr int defaultPaymentMethod = 5, defaultDeliveryMethod = 5;

    struct ToolboxEntry
    {
        const char* caption;
        int command;
    };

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

    template <typename Field> Field* keep (juce::Array<juce::PropertyComponent*>& section, Field* field)
    {
        section.add (field);
        return field;
    }

    template <typename Field> Field* keep (juce::Array<juce::PropertyComponent*>& section, std::unique_ptr<Field> field)
    {
        return keep (section, field.release());
    }
} // namespace

Racun::Racun (int id, int windowMode)
    : StrankaListener (2), mode (windowMode), m_terjatevobveznost (windowMode == storedDocumentMode ? 0 : 1),
      metoda_obracuna (DocumentAmounts::getMetodaObracuna())
{
    kupec.id = 0;
    prejemnik.id = 0;

    tableitems = std::make_unique<PregledBazePostavka> (this, 0);
    tableitems->setEditMode (editing ? 1 : 0);
    addAndMakeVisible (*tableitems);

    createFields();
    createToolbox();

    for (auto* v : {&vsota, &vsotaDDV, &vsotaPopust, &vsotaPopustDDV})
        v->addListener (this);
    tableitems->vsota.referTo (vsota);
    tableitems->vsotaDDV.referTo (vsotaDDV);
    tableitems->vsotaPopust.referTo (vsotaPopust);
    tableitems->vsotaPopustDDV.referTo (vsotaPopustDDV);

    reloadRacun (id);

    MostrelLog::write ("Racun::Racun", "XXXXXXXXXXXxxx--------------------- " + juce::String (m_terjatevobveznost)
                                           + " -----------xxxxxxxxxxxXXXXXXXXXX");

    // The load above ran before these listeners, so it changed nothing in the head.
    for (auto* v : {&tipValue, &letoValue, &zaporednaValue, &nacindostaveValue, &nacinplacilaValue, &dobavnicaValue,
                    &narocilnicaValue, &popustValue, &besedilo})
        v->addListener (this);

    fiscalId = zoi = eor = {};

    if (id < 1)
    {
        nacinplacilaValue = defaultPaymentMethod;
        const int remembered = SettingsStore::current().getIntValue ("Racun:nacindostave", 0);
        const int method = remembered >= 1 ? remembered : defaultDeliveryMethod;
        nacindostaveValue = method;
        head.nacindostave = method;
    }

    setSize (800, 800);
    MostrelLog::write ("Racun::Racun", "exiting");
}

void Racun::createFields()
{
    headPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        const auto types = tipRacunaChoices();
        tipField = keep (
            rows, new MostrelChoicePropertyComponent (tipValue, TRANS ("invoicetype"), types.captions, types.values));
        letoField =
            keep (rows, new MostrelTextPropertyComponent (letoValue, TRANS ("Racun_Letnik"), textLength, false));
        oznakaField = keep (
            rows, new MostrelTextPropertyComponent (oznakaValue, TRANS ("izdaniracuni_oznaka"), textLength, false));
        oznakaField->setEnabled (false);
        datumField = keep (rows, new CalendarButtonPropertyComponent (TRANS ("Invoice date"), this, 1));
        datumopravilaField = keep (rows, new CalendarButtonPropertyComponent (TRANS ("Receive date"), this, 2));
        datumvaluteField = keep (rows, new CalendarButtonPropertyComponent (TRANS ("Due date"), this, 3));
        headPanel->addProperties (rows);
    }

    orderPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> order, delivery;
        narocilnicaField =
            keep (order, new MostrelTextPropertyComponent (narocilnicaValue, TRANS ("Order nr."), textLength, false));
        datumprejetoField = keep (order, new CalendarButtonPropertyComponent (TRANS ("Order nr. date"), this, 4));
        orderPanel->addSection (TRANS ("Order nr. section"), order, false);
        nacindostaveField = keep (delivery, NacinDostave::create (nacindostaveValue, TRANS ("Nacin dostave")));
        prejemnikField =
            keep (delivery, new StrankaValButton (customerKindMask, prejemnikValue, TRANS ("Prejemnik"), this, 2, 2));
        orderPanel->addProperties (delivery);
    }

    buyerPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        kupecField = keep (rows, new StrankaValButton (customerKindMask, kupecValue, TRANS ("Kupec"), this, 1, 1));
        nacinplacilaField = keep (rows, NacinPlacila::create (nacinplacilaValue, TRANS ("Nacin placila")));
        dobavnicaField =
            keep (rows, new MostrelTextPropertyComponent (dobavnicaValue, TRANS ("Delivery nr."), textLength, false));
        buyerPanel->addProperties (rows);
    }

    totalsPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        vsotaField = keep (rows, new RTextPropertyComponent (vsotaText, TRANS ("Total")));
        vsotaField->setEnabled (false);
        vsotaDDVField = keep (rows, new RTextPropertyComponent (vsotaDDVText, TRANS ("Vat")));
        vsotaDDVField->setEnabled (false);
        popustValue = formatNumber2 (0.0);
        popustField = keep (rows, new RTextPropertyComponent (popustValue, TRANS ("Discount")));
        finalField = keep (rows, new RTextPropertyComponent (finalText, TRANS ("Final")));
        finalField->setEnabled (false);
        totalsPanel->addProperties (rows);
    }

    notesPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        izjava = keep (rows, new IzjavaValButton (besedilo, TRANS ("Opombe"), this));
        notesPanel->addProperties (rows);
    }

    statusPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        statusChoice = keep (rows, RacunStatus::create (statusValue, TRANS ("Stanje racuna")));
        statusField = statusChoice.getComponent();
        placanavrednostField =
            keep (rows, new RTextPropertyComponent (placanavrednostValue, TRANS ("Placana vrednost")));
        datumplacilaField =
            keep (rows, new MostrelTextPropertyComponent (datumplacilaValue, TRANS ("Placano dne"), textLength, false));
        seznamplacilField = keep (
            rows, new MostrelTextPropertyComponent (seznamplacilValue, TRANS ("Seznam placil"), textLength, false));
        statusPanel->addProperties (rows);
    }

    paymentNotesPanel = std::make_unique<MostrelPropertyPanel> (this);
    {
        juce::Array<juce::PropertyComponent*> rows;
        opombaplacilaField = keep (rows, new MostrelTextPropertyComponent (opombaplacilaValue, TRANS ("Opombe placila"),
                                                                           paymentNotesLength, true));
        paymentNotesPanel->addProperties (rows);
    }

    for (auto* panel : {statusPanel.get(), paymentNotesPanel.get(), totalsPanel.get(), notesPanel.get(),
                        headPanel.get(), orderPanel.get(), buyerPanel.get()})
        addAndMakeVisible (*panel);
}

void Racun::createToolbox()
{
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
    toolboxCommands.add (commandWithoutButton);
    commandWindows.add ({});

    toolboxViewport.setScrollBarsShown (true, false);
    addAndMakeVisible (toolboxViewport);
    toolboxViewport.setViewedComponent (new toolbox (toolboxButtons), true);
}
