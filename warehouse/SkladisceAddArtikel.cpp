/*
 * Builds the article form on shared values: the rows edit them, valueChanged tidies the typed
 * count and price, and lot gathers the records the form works on. The type, unit and VAT rate
 * start from remembered settings and are written back under the same keys when the form closes.
 * The received-goods variant leaves out the count, VAT, price and notes rows, so countRow stays
 * null there and its users have to check. Confirming the form runs save through closeWhenSaved.
 */
#include "SkladisceAddArtikel.h"

#include "SkladisceChoicePropertyComponent.h"
#include "TipChoicePropertyComponent.h"

#include "cellar/treatments/SerijaButtonPropertyComponent.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/settings/SettingsStore.h"
#include "partners/ColumnWidths.h"
#include "partners/DDV.h"
#include "partners/DDVChoicePropertyComponent.h"
#include "records/ValUnitPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    constexpr int textLimit = 200;
    constexpr int notesLimit = 1000;
    // An article's price is read and printed with two decimals; its count is
    // of whole pieces.
    constexpr int articlePriceDecimals = 2;
    constexpr int articleUnitMask = 64;
    constexpr int pieceUnit = 32;
    constexpr int plainType = 1;

    // Read in the constructor and written in prepareToClose; both have to use the same key for a
    // choice to carry over.
    const SettingKey& typeKey = WarehouseSettingKeys::hrambaTipizdelka;
    const SettingKey& unitKey = WarehouseSettingKeys::hrambaEnotaizdelka;
    const SettingKey& vatKey = WarehouseSettingKeys::hrambaDdvizdelka;
} // namespace

SkladisceAddArtikel::SkladisceAddArtikel (bool editing, bool receivedGoods) : edit (editing), received (receivedGoods)
{
    auto& settings = SettingsStore::current();
    // The second argument is the fallback for a setting that has no value yet.
    const int unitId = settings.getIntValue (unitKey, pieceUnit);
    const int typeId = settings.getIntValue (typeKey, plainType);
    const int vatId = settings.getIntValue (vatKey, DDV::getInstance()->findID (1));

    ime = juce::String();
    tip = typeId;
    enota = unitId;
    // The received-goods form has no count row, so its count stays at 0 unless code sets it; the
    // other forms start with one piece.
    kolicina = juce::String (received ? "0" : "1");
    cena = formatNumber2 (0.0);
    ddv = vatId;
    opombe = juce::String();
    skladisceId = 0;

    // The same defaults go into the lot, so the form values and the lot agree from the start.
    lot.artikel.enota.id = unitId;
    lot.artikel.tip.id = typeId;
    lot.artikel.ddv.id = vatId;
    lot.stevilo = 0;
    // Has to follow the assignments above, so that slot 1 starts with the filled lot and not an
    // empty one.
    Hramba::Listener::setIDN (lot, 1);

    juce::Array<juce::PropertyComponent*> rows;
    // The row pointers kept here do not own anything; the rows belong to the panel once
    // addProperties has run.
    warehouseRow = MostrelPropertyPanel::addRow (
        rows, SkladisceChoicePropertyComponent::loadAndCreate (skladisceId, TRANS ("Skladisce")));
    MostrelPropertyPanel::addRow (rows,
                                  std::make_unique<MostrelTextPropertyComponent> (
                                      ime, TRANS ("Ime"), ColumnWidths::limit ("artikel", "ime", textLimit), false));
    if (!received)
        countRow = MostrelPropertyPanel::addRow (
            rows, ValUnitPropertyComponent::loadAndCreate (kolicina, enota, TRANS ("Kolicina"), articleUnitMask, 0.3f,
                                                           MostrelNumberPropertyComponent::Limits{0, 0.0, {}}));
    typeRow = MostrelPropertyPanel::addRow (rows, TipChoicePropertyComponent::create (tip, TRANS ("Tip izdelka")));
    batchRow = MostrelPropertyPanel::addRow (rows, std::make_unique<SerijaButtonPropertyComponent> (
                                                       TRANS ("Izberi serijo"), TRANS ("Serija"), this, false, true));
    if (!received)
    {
        MostrelPropertyPanel::addRow (rows, DDVChoicePropertyComponent::loadAndCreate (ddv, TRANS ("DDV izdelka")));
        MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelNumberPropertyComponent> (
                                                cena, TRANS ("Cena izdelka"), textLimit,
                                                MostrelNumberPropertyComponent::Kind::decimal,
                                                MostrelNumberPropertyComponent::Limits{articlePriceDecimals, 0.0, {}}));
        MostrelPropertyPanel::addRow (
            rows, std::make_unique<MostrelTextPropertyComponent> (opombe, TRANS ("Opombe"), notesLimit, true));
    }
    panel.addProperties (rows);
    addAndMakeVisible (panel);

    // All four reach valueChanged, which rewrites only the count and the price; changes of name
    // and warehouse pass through it without effect.
    ime.addListener (this);
    kolicina.addListener (this);
    cena.addListener (this);
    skladisceId.addListener (this);
    setSize (800, 600);
}

SkladisceAddArtikel::~SkladisceAddArtikel()
{
    ime.removeListener (this);
    kolicina.removeListener (this);
    cena.removeListener (this);
    skladisceId.removeListener (this);
    // Deletes the rows while the form is still whole, since the batch row was given the form as
    // its listener.
    panel.clear();
}

void SkladisceAddArtikel::resized()
{
    panel.setBounds (getLocalBounds());
}

void SkladisceAddArtikel::setSkladisce (const skladisce& warehouse)
{
    lot.skladisce = warehouse;
    // Only the id goes into the value behind the choice row; the refresh then shows the preset at
    // once.
    skladisceId = warehouse.id;
    if (warehouseRow != nullptr)
        warehouseRow->refresh();
}

bool SkladisceAddArtikel::okAction()
{
    // save is virtual, so a derived form's own version runs from here.
    return closeWhenSaved ([this] { return save(); });
}

void SkladisceAddArtikel::prepareToClose()
{
    auto& settings = SettingsStore::current();
    // Takes the values as they stand at closing; whether a save succeeded is not checked here.
    settings.setValue (typeKey, (int) tip.getValue());
    settings.setValue (unitKey, (int) enota.getValue());
    settings.setValue (vatKey, (int) ddv.getValue());
}

void SkladisceAddArtikel::setSerijaIDN (const serija& batch, int which)
{
    // The base class has to store the batch first, because getSerija reads it back from there.
    SerijaListener::setSerijaIDN (batch, which);
    lot.serija = getSerija();
    lot.artikel.link = lot.serija.id;
    // Only an empty name is filled: sort "Merlot" of 2020 gives "Merlot 2020". Picking another
    // batch afterwards keeps that name, since it is no longer empty.
    if (ime.toString().isEmpty())
        ime = lot.serija.sorta.sorta + " " + juce::String (lot.serija.letnik);
}

void SkladisceAddArtikel::valueChanged (juce::Value& value)
{
    // JUCE hands listeners a copy of the value, so the field is recognised by its shared source
    // and not by its address.
    if (value.refersToSameSourceAs (kolicina))
    {
        const double count = stringToFloor (kolicina.toString());
        // A negative count becomes "0".
        const auto shown = count >= 0 ? doubleToIntString (count) : juce::String ("0");
        // Writing back calls this method again. On that second pass the text already matches, so
        // the test ends the loop.
        if (shown != kolicina.toString())
            kolicina = shown;
    }
    else if (value.refersToSameSourceAs (cena))
    {
        const double price = parseNumber2 (cena.toString());
        // A negative price becomes zero, in the same two-decimal form the constructor uses. The
        // comparison below again stops the repeated call.
        const auto shown = formatNumber2 (price >= 0 ? price : 0.0);
        if (shown != cena.toString())
            cena = shown;
    }
}

juce::String SkladisceAddArtikel::unitLabel()
{
    // Without a count row there is no unit to choose, so the label is fixed; otherwise it is the
    // text now shown in the unit box.
    if (countRow == nullptr)
        return "kos";
    return countRow->getComboBox().getText();
}
