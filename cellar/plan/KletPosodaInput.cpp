/*
 * Builds the rows that the vessel forms share and turns what was typed into checked values. The
 * constructor fills the values from the settings of the last form and binds the rows to them. When
 * a derived form saves, readTyping and readPriceAndVat read the same values back; a refusal sets
 * the error text and returns false, while checkLabel returns its refusal as a result. The price
 * takes an extra path: each change passes through valueChanged, which rewrites it in the
 * two-decimal form.
 */
#include "KletPosodaInput.h"
#include "WineFormSections.h"

#include "cellar/Quantity.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/settings/SettingsStore.h"
#include "data/session/StorableText.h"
#include "partners/ColumnWidths.h"
#include "partners/DDV.h"
#include "partners/DDVChoicePropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    const SettingKey& typeKey = PlanSettingKeys::posodaTip;
    const SettingKey& priceKey = PlanSettingKeys::pretokCenavina;
    const SettingKey& vatKey = PlanSettingKeys::odprtoAddArtikelDdvizdelka;

    std::unique_ptr<MostrelChoicePropertyComponent> makeTypeChoice (juce::Value& value)
    {
        static const char* const labels[] = {NEEDS_TRANS ("Sod"),  NEEDS_TRANS ("Cisterna"), NEEDS_TRANS ("Cisterna2"),
                                             NEEDS_TRANS ("Sod2"), NEEDS_TRANS ("Plavnik"),  NEEDS_TRANS ("Nomblot"),
                                             NEEDS_TRANS ("Jajce")};
        juce::StringArray texts;
        juce::Array<juce::var> values;
        // A type's number is its label's position plus 2: "Sod" is 2, "Cisterna" 3 and "Jajce" 8.
        // A label inserted in the middle would shift the numbers of those after it and change the
        // meaning of stored ones, so a new label belongs at the end.
        int type = 2;
        for (auto* label : labels)
        {
            texts.add (juce::translate (label));
            values.add (type++);
        }
        return std::make_unique<MostrelChoicePropertyComponent> (value, TRANS ("Tipposode"), texts, values);
    }

    int defaultVat()
    {
        // Without a VAT table the answer is -1, an id that readPriceAndVat does not remember.
        auto* table = DDV::getInstance();
        return table != nullptr ? table->findID (1) : -1;
    }
} // namespace

KletPosodaInput::KletPosodaInput (CellarRowMaker makeCellarRow) : SortaListener (1)
{
    auto& settings = SettingsStore::current();

    oznaka = juce::String();
    volumen = formatNumber2 (0.0);
    // With no type remembered the form starts at 2, the first entry of makeTypeChoice.
    tip = settings.getIntValue (typeKey, 2);
    letnik = juce::String();
    kvaliteta = 2;
    ddv = settings.getIntValue (vatKey, defaultVat());
    // Listening first: the starting price is written with two decimals too.
    cena.addListener (this);
    cena = formatNumber2 (parseNumber2 (settings.getValue (priceKey, "1")));
    opomba = juce::String();

    juce::Array<juce::PropertyComponent*> vessel;
    MostrelPropertyPanel::addRow (vessel, makeCellarRow (kletValue));
    MostrelPropertyPanel::addRow (
        vessel, std::make_unique<MostrelTextPropertyComponent> (oznaka, TRANS ("Oznaka"),
                                                                ColumnWidths::limit ("posoda", "oznaka", 200), false));
    MostrelPropertyPanel::addRow (vessel,
                                  std::make_unique<MostrelNumberPropertyComponent> (
                                      volumen, TRANS ("Volumen"), 200, MostrelNumberPropertyComponent::Kind::decimal,
                                      MostrelNumberPropertyComponent::Limits{Quantity::decimals, 0.0, {}}));
    MostrelPropertyPanel::addRow (vessel, makeTypeChoice (tip));
    panel->addProperties (vessel);

    const auto typing = WineFormSections::addTyping (*panel, this, 1, letnik, kvaliteta);
    sortaPicker = typing.picker;
    kvalitetaChoice = typing.quality;

    juce::Array<juce::PropertyComponent*> extra;
    ddvChoice = WineFormSections::addVatPriceAndNotes (extra, ddv, cena, opomba);
    panel->addSection (TRANS ("Dodatno"), extra, false);

    setSize (800, 600);
}

KletPosodaInput::~KletPosodaInput()
{
    cena.removeListener (this);
}

void KletPosodaInput::valueChanged (juce::Value& value)
{
    if (!value.refersToSameSourceAs (cena))
        return;

    // Assigning the rewritten text triggers this method again. The comparison ends the round:
    // formatted text parses and formats to itself, so the second call assigns nothing.
    const auto text = formatNumber2 (parseNumber2 (cena.toString()));
    if (text != cena.toString())
        cena = text;
}

bool KletPosodaInput::readTyping (bool editForm, const tipizacija& present, tipizacija& typing)
{
    // Section 0 is the typing section, because the vessel rows above it were added without a
    // section name and only named sections count. A named section added before it would shift this
    // index.
    const bool typed = panel->getSectionNames().size() > 0 && panel->isSectionOpen (0);
    if (!typed)
    {
        typing = tipizacija();
        typing.id = 1;
        typing.sorta.id = 1;
        typing.kvalitetaid = 2;
        // A typed vessel whose section is closed in the edit form therefore comes out untyped,
        // with id 1.
        if (editForm && !present.isTyped())
            typing = present;
        return true;
    }

    const auto variety = getSorta (1);
    // Variety 1 is the one the untyped branch above uses, so a real choice starts at 2.
    if (variety.id < 2)
    {
        setErrorMessage (TRANS ("Tipizacija problem sorta"));
        return false;
    }
    if (letnik.toString().trim().isEmpty())
    {
        setErrorMessage (TRANS ("Tipizacija problem ni letnika"));
        return false;
    }

    typing = tipizacija();
    typing.id = -1;
    typing.sorta = variety;
    typing.letnik = letnik.toString().trim().getIntValue();
    typing.kvalitetaid = (int) kvaliteta.getValue();

    // The id is kept only if variety, vintage and quality all agree. If present has id 57 and
    // vintage 2019, an unchanged form returns id 57, while changing the vintage to 2020 leaves the
    // id at -1.
    if (editForm && present.id >= 2 && present.sorta.id == typing.sorta.id && present.letnik == typing.letnik
        && present.kvalitetaid == typing.kvalitetaid)
        typing = present;
    return true;
}

juce::Result KletPosodaInput::checkLabel (const juce::String& label)
{
    return StorableText::check (TRANS ("Oznaka"), label, ColumnWidths::of ("posoda", "oznaka"));
}

bool KletPosodaInput::readPriceAndVat (double& price, int& vatId)
{
    auto& settings = SettingsStore::current();
    price = parseNumber2 (cena.toString());
    if (price < 0)
    {
        setErrorMessage (TRANS ("Cena artikla ni podana!"));
        return false;
    }
    // Remembered at once, so the price is offered again even if a later step of the save fails.
    settings.setValue (priceKey, Quantity::toSql2 (price));

    vatId = (int) ddv.getValue();
    // An id of 0 or less still goes to the caller but does not overwrite the VAT remembered from
    // an earlier form.
    if (vatId > 0)
        settings.setValue (vatKey, vatId);
    return true;
}
