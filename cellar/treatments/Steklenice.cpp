/*
 * Runs the bottling form: builds its rows, keeps wine volume, bottle count and loss in step with
 * the stock of the picked vessel, and closes the window after a stored or cancelled bottling.
 * Picks arrive through setPosodaIDN, setSerijaIDN and setSkladisceIDN, edits through valueChanged.
 * A handler may write another value and so cause a further valueChanged; lastWineVolume,
 * lastBottleCount and lastLoss hold what was handled already and end that exchange. The posting in
 * saveSteklenice, started by okAction, reads the same members.
 */
#include "Steklenice.h"

#include "BottleVolume.h"
#include "SerijaButtonPropertyComponent.h"
#include "SkladisceRowFactory.h"

#include "cellar/treatments/TreatmentSettingKeys.h"
#include "ui/forms/DisabledPropertyComponent.h"
#include "cellar/plan/PosodaButtonPropertyComponent.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "cellar/plan/WineFormSections.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "partners/DDV.h"
#include "partners/DDVChoicePropertyComponent.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

#include <cmath>

namespace
{
    const SettingKey& priceKey = TreatmentSettingKeys::serijaAddArtikelCenaizdelka;
    const SettingKey& vatKey = TreatmentSettingKeys::serijaAddArtikelDdvizdelka;

    // The rate used while the settings hold none. Without the list of rates it is 0, which
    // saveSteklenice refuses, so a rate must then be set before a bottling can be posted.
    int defaultVat()
    {
        if (auto* rates = DDV::getInstance())
            return rates->findID (1);
        return 0;
    }
} // namespace

Steklenice::Steklenice()
    : PosodaListener (1), SerijaListener (1), SkladisceListener (1), SredstvoListener (1), panel (this),
      vesselText (juce::String()), wineVolume (0.0), bottleCount (juce::var (0)), loss (0.0), notes (juce::String()),
      price (juce::String()), vat (juce::var (0)), batchId (juce::var (0))
{
    auto& settings = SettingsStore::current();
    // Parsing and formatting the stored text again brings it into the notation the price row uses.
    price = formatNumber2 (parseNumber2 (settings.getValue (priceKey, "1")));
    vat = settings.getIntValue (vatKey, defaultVat());

    juce::Array<juce::PropertyComponent*> transfer;
    posodaRow =
        PosodaButtonPropertyComponent::addWithState (transfer, TRANS ("Cistern label out"), this, 1, vesselText);
    // addRow takes the row over and returns a plain pointer to it, kept for later updates and not
    // deleted here.
    serijaRow =
        MostrelPropertyPanel::addRow (transfer, std::make_unique<SerijaButtonPropertyComponent> (
                                                    TRANS ("Izberi serijo"), TRANS ("Serija"), this, false, false));
    serijaRow->setSerijaLetnik (0);
    wineVolumeRow = MostrelPropertyPanel::addRow (
        transfer, std::make_unique<VolumeSliderPropertyComponent> (wineVolume, TRANS ("Wine Quantity"), true));
    bottleCountRow = MostrelPropertyPanel::addRow (
        transfer, std::make_unique<VolumeSliderPropertyComponent> (bottleCount, TRANS ("Number of bottles"), true));
    lossRow = MostrelPropertyPanel::addRow (
        transfer, std::make_unique<VolumeSliderPropertyComponent> (loss, TRANS ("Kalo"), true));
    bottleCountRow->setWholeNumbers();
    // The maximum is 0 until a vessel is picked. setPosodaIDN then raises the volume and loss
    // limits; the bottle limit waits for a batch as well.
    for (auto* slider : {wineVolumeRow, bottleCountRow, lossRow})
        slider->setMaxVolume (0.0, -1.0);

    // The warehouse plan belongs to the warehouse screens, which install the row.
    auto warehouseRow = SkladisceRowFactory::create (TRANS ("Skladisce"), TRANS ("Izberi skladisce"), this);
    if (warehouseRow == nullptr)
        warehouseRow = std::make_unique<DisabledPropertyComponent> (TRANS ("Izberi skladisce"), TRANS ("Skladisce"));
    skladisceRow = MostrelPropertyPanel::addRow (transfer, std::move (warehouseRow));

    MostrelPropertyPanel::addRow (
        transfer, std::make_unique<MostrelNumberPropertyComponent> (price, TRANS ("Cena izdelka"), 200,
                                                                    MostrelNumberPropertyComponent::Kind::decimal,
                                                                    WineFormSections::priceLimits()));
    if (auto vatRow = DDVChoicePropertyComponent::loadAndCreate (vat, TRANS ("DDV izdelka")))
        MostrelPropertyPanel::addRow (transfer, std::move (vatRow));
    panel.addSection (TRANS ("Transfer Section"), transfer, true);

    juce::Array<juce::PropertyComponent*> more;
    dateRow = MostrelPropertyPanel::addRow (
        more, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Za datum"), this, 1));
    MostrelPropertyPanel::addRow (more,
                                  std::make_unique<MostrelTextPropertyComponent> (notes, TRANS ("Opombe"), 2000, true));
    panel.addSection (TRANS ("Dodatno"), more, false);

    analiza::loadUnits (analysis);
    panel.addSection (TRANS ("Analize"), analiza::createProperties (analysis, this), false);
    addAndMakeVisible (panel);

    // Registered only after the starting price was set. The VAT rate is not listened to, since no
    // other value is derived from it.
    for (auto* value : {&wineVolume, &bottleCount, &loss, &notes, &price, &batchId})
        value->addListener (this);

    setName ("Steklenice");
    setSize (800, 600);
}

Steklenice::~Steklenice()
{
    for (auto* value : {&wineVolume, &bottleCount, &loss, &notes, &price, &batchId})
        value->removeListener (this);
}

void Steklenice::resized()
{
    panel.setBounds (getLocalBounds());
}

double Steklenice::getLitresPerBottle() const
{
    if (batch.id <= 0)
        return 0.0;
    // The unit's SI factor is in cubic metres, and 0.001 of one is a litre: a volume of 0.75 with
    // a factor of 0.001 gives 0.75 litres.
    const double litres = batch.model.volumen * batch.model.enota.SI / 0.001;
    return std::isfinite (litres) && litres > 0 ? litres : 0.0;
}

//==============================================================================
void Steklenice::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (notes))
    {
        MostrelLog::write ("Steklenice::valueChanged", "opombe value changed");
        // This plain copy is what postBottling hands to the journal entry.
        notesText = notes.toString();
    }
    else if (value.refersToSameSourceAs (price))
    {
        // The text is replaced by its formatted form, a negative price by 0. Writing the text the
        // value already holds raises no new change, so this settles after one more call.
        const double typed = parseNumber2 (price.toString());
        price = formatNumber2 (typed >= 0 ? typed : 0.0);
    }
    else if (value.refersToSameSourceAs (loss))
        lossChanged ((double) loss.getValue());
    else if (value.refersToSameSourceAs (wineVolume))
        wineVolumeChanged ((double) wineVolume.getValue());
    else if (value.refersToSameSourceAs (bottleCount))
        bottleCountChanged ((int) std::floor ((double) bottleCount.getValue()));
    else if (value.refersToSameSourceAs (batchId))
        presetFromArticle ((int) batchId.getValue());
}

void Steklenice::lossChanged (double a)
{
    if (a == lastLoss)
        return;
    // Remembered even without a vessel; setPosodaIDN reads the loss value itself when one is
    // picked.
    lastLoss = a;
    if (vessel.id < 1)
        return;

    // The slider's value is read to the hundredth, as the posting reads it,
    // so the room beside the loss is what the posting will find.
    const auto stock = vessel.getStock();
    const auto lossNow = Quantity::fromLitres (a);
    if (lossNow > stock)
    {
        // Cutting the loss back raises another change, and that call, with the loss equal to the
        // stock, does the rest for a room of 0.
        loss = stock.toLitres();
        return;
    }

    const BottleVolume bottle (getLitresPerBottle());
    const auto room = stock - lossNow;
    // The count goes first, because the volume follows from it. With 0.75 litre bottles, a stock
    // of 100 and 120 bottles (90 litres), a loss of 20 leaves 80 litres: the count drops to 106,
    // and bottleCountChanged sets the volume to 79.5.
    if (lastBottleCount > 0 && !bottle.holdsNothing() && bottle.of (lastBottleCount) > room)
        bottleCount = (int) bottle.fitIn (room);
    else if (lastWineVolume > 0 && Quantity::fromLitres (lastWineVolume) > room)
        wineVolume = room.toLitres();

    wineVolumeRow->setMaxVolume (room.toLitres(), -1.0);
    if (!bottle.holdsNothing())
        bottleCountRow->setMaxVolume ((double) bottle.fitIn (room), -1.0);
}

void Steklenice::wineVolumeChanged (double q)
{
    // The slider keeps only its own steps (hundredths a hair above the
    // litre): the volume the form set for a count comes back as that step,
    // and must not take a bottle off that count.
    const auto& slider = wineVolumeRow->getSlider();
    const juce::NormalisableRange<double> steps (slider.getMinimum(), slider.getMaximum(), slider.getInterval());
    if (lastWineVolume > 0 && q != lastWineVolume && q == steps.snapToLegalValue (lastWineVolume))
        return;

    int n = 0;
    const BottleVolume bottle (getLitresPerBottle());
    // Only whole bottles are filled once a batch is known: 10 litres at 0.75 make 13 bottles and
    // 9.75 litres. Without a batch the volume stays as entered and the count is 0, until
    // setBottleMaximumAndCount derives it.
    if (batch.id > 0 && !bottle.holdsNothing())
    {
        n = (int) bottle.fitIn (Quantity::fromLitres (q));
        q = bottle.of (n).toLitres();
    }
    // A move that yields the same volume changes nothing, as from 9.75 to 10 litres, which still
    // fills 13 bottles.
    if (q == lastWineVolume)
        return;
    // Both members are set before the count is written, so the bottleCountChanged this causes
    // finds its number known and returns.
    lastWineVolume = q;
    lastBottleCount = n;
    bottleCount = n;
}

void Steklenice::bottleCountChanged (int n)
{
    const double q = BottleVolume (getLitresPerBottle()).of (n).toLitres();
    if (n == lastBottleCount)
        return;
    lastWineVolume = q;
    lastBottleCount = n;
    wineVolume = q;
}

// Takes price and rate from the product article already linked to the batch. A missing row, or a
// field that is absent or not above 0, leaves the form's value as it is.
void Steklenice::presetFromArticle (int id)
{
    if (id <= 1)
        return;

    SQLtoXml data;
    data.sqlQuery ("SELECT id,cena,ddv FROM artikel WHERE tip = '2' AND link = '" + juce::String (id)
                   + "' AND parent=1");
    auto* row = data.getRow (0);
    if (row == nullptr)
        return;

    const int rate = row->hasAttribute ("ddv") ? row->getIntAttribute ("ddv") : -1;
    const double cena = row->hasAttribute ("cena") ? row->getStringAttribute ("cena").getDoubleValue() : -1.0;
    if (rate > 0)
        vat = rate;
    if (cena > 0)
        price = formatNumber2 (cena);
}

// Called once both vessel and batch are known, in whichever order they were picked. The new count
// passes through bottleCountChanged, which cuts a volume entered earlier down to whole bottles: 10
// litres become 9.75 for bottles of 0.75.
void Steklenice::setBottleMaximumAndCount()
{
    const BottleVolume bottle (getLitresPerBottle());
    const auto room = vessel.getStock() - Quantity::fromLitres ((double) loss.getValue());
    // A model without its unit holds no litres: no bottles can be offered.
    bottleCountRow->setMaxVolume ((double) bottle.fitIn (room), -1.0);
    // From the volume the form handles, not the slider's step below it.
    bottleCount = (int) bottle.fitIn (Quantity::fromLitres (lastWineVolume));
}

//==============================================================================
void Steklenice::setPosodaIDN (posoda picked, int which)
{
    // The listener base is given the pick first, because getPosoda then reads it back from there.
    PosodaListener::setPosodaIDN (picked, which);
    vessel = getPosoda (1);
    if (vessel.id < 0)
    {
        MostrelLog::write ("Steklenice::setPosodaIDN", "ERROR pidn is -1");
        return;
    }

    const auto stock = vessel.getStock();
    wineVolumeRow->setMaxVolume ((stock - Quantity::fromLitres ((double) loss.getValue())).toLitres(), -1.0);
    lossRow->setMaxVolume (stock.toLitres(), -1.0);
    vesselText = posoda::getText (vessel);
    if (batch.id > 0)
        setBottleMaximumAndCount();

    vesselLetnik = vessel.letnik;
    serijaRow->setSerijaLetnik (vesselLetnik);
    // The vessel's own rate and price replace those on the form, including a preset from the
    // batch's article; picking a batch later can replace them again.
    vat = vessel.ddv.id;
    price = formatNumber2 (vessel.cena);
}

void Steklenice::setSerijaIDN (const serija& picked, int which)
{
    SerijaListener::setSerijaIDN (picked, which);
    batch = getSerija();
    if (batch.id < 1)
    {
        MostrelLog::write ("Steklenice::setSerijaIDN", "ERROR sidn is -1");
        return;
    }

    serijaRow->setSerija (batch);
    if (vessel.id > 0)
        setBottleMaximumAndCount();
    // A changed batchId makes presetFromArticle load the article's price and rate. During a
    // posting that must not happen, or it could replace what the user entered.
    if (!saving)
        batchId = batch.id;
}

void Steklenice::setSkladisceIDN (const skladisce& record, int which)
{
    SkladisceListener::setSkladisceIDN (record, which);
    warehouse = getSkladisce();
    if (warehouse.id < 0)
        MostrelLog::write ("Steklenice::setSkladisceIDN", "ERROR skidn is -1");
}

//==============================================================================
bool Steklenice::okAction()
{
    // Questions and messages shown meanwhile can let the screen be deleted before the call
    // returns, so members are touched only after this pointer was checked.
    juce::Component::SafePointer<Steklenice> alive (this);
    const bool stored = showResult (saveSteklenice());
    if (alive == nullptr)
        return false;
    // After a refusal the window stays open with its values, so the user can correct them.
    setCloseWindow (stored);
    if (stored)
        notifyMWindowListener();
    return stored;
}

bool Steklenice::cancelAction()
{
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

void Steklenice::prepareToClose()
{
    // Written under the same keys the constructor reads.
    auto& settings = SettingsStore::current();
    settings.setValue (priceKey, price.toString());
    settings.setValue (vatKey, (int) vat.getValue());
    analiza::saveUnits (analysis);
}
