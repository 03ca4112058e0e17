/*
 * Collects a new stock entry for one vessel and hands it to VnosZalogPosting::vknjizi. The
 * constructor builds the rows without a vessel; setPosodaIDN must follow, since it stores the
 * vessel in slot 1, sets the slider limits and fills in the typing. The vintage is held twice, as
 * text in letnik and as a number in vintage, and the number is what gets posted. save checks slots
 * and rows in turn, and after a successful posting puts the vessel with its new stock back into
 * slot 1.
 */
#include "VnosZalog.h"

#include "WineFormSections.h"
#include "VnosZalogPosting.h"
#include "VolumeSliderPropertyComponent.h"

#include "cellar/Quantity.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "data/values/DateTime.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "records/KvalitetaChoicePropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    // save writes this setting and the constructor reads it, so the next form starts with the
    // vintage last entered.
    const SettingKey& vnosLetnikKey = PlanSettingKeys::vnoszalogLetnik;
    constexpr int vnosTipizacijaSection = 1;
} // namespace

VnosZalog::VnosZalog() : PosodaListener (1), SortaListener (2), panel (std::make_unique<MostrelPropertyPanel>())
{
    setName (TRANS ("VnosZalog"));
    addAndMakeVisible (*panel);

    oznaka = juce::String();
    stanje = 0.0;
    letnik = SettingsStore::current().getValue (vnosLetnikKey, juce::String (juce::Time::getCurrentTime().getYear()));
    // getIntValue gives 0 for text that does not start with a number; save does not store such a
    // vintage.
    vintage = letnik.toString().getIntValue();
    kolicina = "0";
    tipLetnik = juce::String();
    kvaliteta = 2;
    opomba = juce::String();

    juce::Array<juce::PropertyComponent*> transfer;
    MostrelPropertyPanel::addRow (
        transfer, std::make_unique<MostrelTextPropertyComponent> (oznaka, TRANS ("Posoda"), 200, false));
    stanjeSlider = MostrelPropertyPanel::addRow (
        transfer, std::make_unique<VolumeSliderPropertyComponent> (stanje, TRANS ("Stanje posode"), false));
    sortaPicker = WineFormSections::addVarietyAndVintage (transfer, this, letnik);
    kolicinaSlider = MostrelPropertyPanel::addRow (
        transfer, std::make_unique<VolumeSliderPropertyComponent> (kolicina, TRANS ("Quantity"), true));
    panel->addSection (TRANS ("Transfer Section"), transfer, true);

    const auto typing = WineFormSections::addTyping (*panel, this, 2, tipLetnik, kvaliteta);
    tipSortaPicker = typing.picker;
    kvalitetaChoice = typing.quality;

    parcelaPicker = WineFormSections::addPlotAndNotes (*panel, this, opomba);

    letnik.addListener (this);
    setSize (800, 600);
}

VnosZalog::~VnosZalog()
{
    letnik.removeListener (this);
    panel = nullptr;
}

SortaButtonPropertyComponent* VnosZalog::getSortaPicker (int slot) const noexcept
{
    return slot == 1 ? sortaPicker : slot == 2 ? tipSortaPicker : nullptr;
}

void VnosZalog::resized()
{
    panel->setBounds (getLocalBounds());
}

// Runs for the vessel the opener hands in and again, from vknjizi, when the stored vessel no
// longer matches; the rows and limits then follow the fresh one.
void VnosZalog::setPosodaIDN (posoda vessel, int which)
{
    constexpr const char* tag = "VnosZalog::setPosodaIDN";
    PosodaListener::setPosodaIDN (vessel, which);
    MostrelLog::writeFormatted (tag, "inside which:%d", which);

    const auto shown = getPosoda (which);
    kolicinaSlider->setMaxVolume (shown.getFreeSpace().toLitres(), -1.0);
    stanjeSlider->setMaxVolume (shown.volumen, shown.zaloga);

    const auto& typing = shown.tipizacija;
    if (typing.sorta.id > 1)
        tipSortaPicker->setIDN (typing.sorta);
    // An untyped vessel has vintage 0, which is no vintage to offer.
    tipLetnik = typing.letnik > 0 ? juce::String (typing.letnik) : juce::String();
    kvaliteta = typing.kvalitetaid;
    // An open section makes odloci ask for a variety and a vintage, so it opens only where the
    // vessel is typed and not empty.
    panel->setSectionOpen (vnosTipizacijaSection, typing.sorta.id > 1 && shown.zaloga > 0);
    oznaka = shown.oznaka;
    MostrelLog::write (tag, "end");
}

void VnosZalog::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (letnik))
        DateTime::checkLetnik (letnik, vintage);
}

bool VnosZalog::okAction()
{
    const bool saved = save();
    setCloseWindow (saved);
    if (saved)
        notifyMWindowListener();
    return saved;
}

bool VnosZalog::cancelAction()
{
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

bool VnosZalog::save()
{
    constexpr const char* tag = "VnosZalog::save";
    VnosZalogPosting::Vnos vnos;
    vnos.posoda = getPosoda (1);
    if (vnos.posoda.id < 1)
    {
        MostrelLog::write (tag, "ERROR: posoda not set");
        setErrorMessage (TRANS ("Posoda ni izbrana"));
        return false;
    }

    const auto variety = getSorta (1);
    if (variety.id < 1)
    {
        MostrelLog::writeFormatted (tag, "ERROR: sorta id is %d", variety.id);
        setErrorMessage (TRANS ("Sorta ni izbrana"));
        return false;
    }

    // A missing picker gives -1, and a negative id is posted as plot 1.
    vnos.parcela = parcelaPicker != nullptr ? parcelaPicker->getParcela().id : -1;
    if (vnos.parcela < 0)
    {
        vnos.parcela = 1;
        MostrelLog::writeFormatted (tag, "INFO: parcela postavljena na id %d", 1);
    }

    // The slider snaps to its steps: what is booked is the quantity in hundredths.
    vnos.kolicina = Quantity::round2 ((double) kolicina.getValue());
    // Tested after rounding, so 0.004 litres becomes 0 and is refused. Written as a negation, the
    // test also stops a value that is not a number.
    if (!(vnos.kolicina > 0))
    {
        MostrelLog::writeFormatted (tag, "ERROR: volumen pretoka is  %e", vnos.kolicina);
        setErrorMessage (TRANS ("Volumen pretoka ni dolocen"));
        return false;
    }

    // Stored before the posting, so the vintage is kept for the next form even when the entry is
    // refused.
    if (vintage > 0)
        SettingsStore::current().setValue (vnosLetnikKey, vintage);

    vnos.sorta = variety.id;
    vnos.letnik = vintage;
    vnos.opomba = opomba.toString();
    vnos.tipizacija.odprta = panel->isSectionOpen (vnosTipizacijaSection);
    vnos.tipizacija.sorta = getSorta (2);
    // Trimmed so that a vintage of blanks counts as empty in odloci, which refuses it when the
    // section is open.
    vnos.tipizacija.letnik = tipLetnik.toString().trim();
    vnos.tipizacija.kvalitetaid = (int) kvaliteta.getValue();

    MostrelLog::write (tag, "saving VnosZalog labelklet:" + vnos.posoda.klet.ime
                                + " idparcela:" + juce::String (vnos.parcela) + ", idsorta:" + juce::String (vnos.sorta)
                                + " tipizacija:" + juce::String (vnos.tipizacija.sorta.id));

    // vnos goes in by reference: on success its vessel comes back with the new typing and stock,
    // on failure it is unchanged.
    const auto posted = VnosZalogPosting::vknjizi (vnos, this);
    if (posted.failed())
    {
        // The result carries only the translated reason, so it is matched against the translation
        // of the key odloci uses; a change of that key must be made in both places.
        if (posted.getErrorMessage() == TRANS ("Tipizacija ni izbrana"))
            MostrelLog::writeFormatted (tag, "WARNING: tipizacija id is %d", vnos.tipizacija.sorta.id);
        MostrelLog::write (tag, "ERROR: " + posted.getErrorMessage());
        return showResult (posted);
    }

    // Straight into the slot: the opener reads the vessel with its new stock,
    // and the rows need not show it any more.
    PosodaListener::setPosodaIDN (vnos.posoda, 1);
    return true;
}
