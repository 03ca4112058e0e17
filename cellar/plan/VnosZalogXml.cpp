#include "VnosZalogXml.h"

#include "VolumeSliderPropertyComponent.h"
#include "WineFormSections.h"

#include "cellar/Quantity.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    const SettingKey& wineDataLetnikKey = PlanSettingKeys::vnoszalogLetnik;
} // namespace

VnosZalogXml::VnosZalogXml (juce::XmlElement* given)
    : SortaListener (1), panel (std::make_unique<MostrelPropertyPanel>()), row (given)
{
    setName (TRANS ("VnosZalogXml"));
    addAndMakeVisible (*panel);

    letnik =
        SettingsStore::current().getValue (wineDataLetnikKey, juce::String (juce::Time::getCurrentTime().getYear()));
    vintage = letnik.toString().getIntValue();
    kolicina = "0";

    juce::Array<juce::PropertyComponent*> rows;
    sortaPicker = WineFormSections::addVarietyAndVintage (rows, this, letnik);
    kolicinaSlider = MostrelPropertyPanel::addRow (
        rows, std::make_unique<VolumeSliderPropertyComponent> (kolicina, TRANS ("Quantity"), true));
    parcelaPicker = MostrelPropertyPanel::addRow (
        rows, std::make_unique<ParcelaButtonPropertyComponent> (TRANS ("Izberi parcelo"), TRANS ("Parcela"), this));
    panel->addProperties (rows);

    letnik.addListener (this);

    if (row != nullptr)
    {
        sorta variety;
        variety.id = row->getIntAttribute ("sortaid", 0);
        variety.sorta = row->getStringAttribute ("sorta");
        SortaListener::setSortaIDN (variety, 1);
        sortaPicker->setIDN (variety);

        // Through the row's listener: a missing or invalid year is refused by
        // the vintage check and the row shows the last valid one again.
        letnik = row->getStringAttribute ("letnik", "0");
        const double quantity = row->getDoubleAttribute ("volumen", 0.0);
        kolicinaSlider->setMaxVolume (juce::jmax (quantity, 100.0), quantity);
        if (row->hasAttribute ("parcelaid"))
            parcelaPicker->setIDN (parcela (*row));
    }

    setSize (800, 600);
}

VnosZalogXml::~VnosZalogXml()
{
    letnik.removeListener (this);
    panel = nullptr;
}

void VnosZalogXml::resized()
{
    panel->setBounds (getLocalBounds());
}

void VnosZalogXml::setPosodaIDN (posoda vessel)
{
    kolicinaSlider->setMaxVolume (vessel.getFreeSpace().toLitres(), -1.0);
    MostrelLog::write ("VnosZalogXml::setPosodaIDN", "end");
}

void VnosZalogXml::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (letnik))
        DateTime::checkLetnik (letnik, vintage);
}

bool VnosZalogXml::prepareXml()
{
    constexpr const char* tag = "VnosZalogXml::prepareXml";
    if (row == nullptr)
    {
        ownRow = std::make_unique<juce::XmlElement> ("ITEM");
        row = ownRow.get();
    }

    const auto variety = getSorta (1);
    if (variety.id < 1)
    {
        MostrelLog::writeFormatted (tag, "ERROR: sorta id is %d", variety.id);
        setErrorMessage (TRANS ("Sorta ni izbrana"));
        return false;
    }

    const auto plot = parcelaPicker != nullptr ? parcelaPicker->getParcela() : parcela();
    int plotId = plot.id;
    if (parcelaPicker == nullptr || plotId < 0)
    {
        plotId = 1;
        MostrelLog::writeFormatted (tag, "INFO: parcela postavljena na id %d", 1);
    }

    const auto quantity = Quantity::fromLitres ((double) kolicina.getValue());
    MostrelLog::write (tag,
                       "volumen je " + juce::String (quantity.toLitres()) + " string je bil:" + kolicina.toString());
    if (!quantity.isPositive())
    {
        MostrelLog::writeFormatted (tag, "ERROR: volumen pretoka is  %e ", quantity.toLitres());
        setErrorMessage (TRANS ("Volumen pretoka ni dolocen"));
        return false;
    }

    if (vintage > 0)
        SettingsStore::current().setValue (wineDataLetnikKey, vintage);

    int wine = 0;
    {
        SQLtoXml data;
        wine = data.sqlQueryOneInt ("SELECT id FROM vino WHERE parcela=" + juce::String (plotId) + " AND sorta="
                                    + juce::String (variety.id) + " AND letnik=" + juce::String (vintage));
        if (wine < 1)
            wine = 0;
    }

    row->setAttribute ("sorta", variety.sorta);
    row->setAttribute ("sortaid", variety.id);
    row->setAttribute ("letnik", vintage);
    row->setAttribute ("volumen", quantity.toSql());
    row->setAttribute ("volumen_orig", quantity.toSql());
    row->setAttribute ("vime", plot.vinogradnik.ime);
    row->setAttribute ("parcela", plot.ime);
    row->setAttribute ("parcelaid", plotId);
    row->setAttribute ("vinoid", wine);
    return true;
}

bool VnosZalogXml::closeAfter (bool ok)
{
    setCloseWindow (ok);
    if (ok)
        notifyMWindowListener();
    return ok;
}

bool VnosZalogXml::okAction()
{
    return closeAfter (prepareXml());
}

bool VnosZalogXml::editAction()
{
    return closeAfter (prepareXml());
}

bool VnosZalogXml::cancelAction()
{
    return closeAfter (true);
}
