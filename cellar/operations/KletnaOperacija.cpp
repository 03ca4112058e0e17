/*
 * Carries what the cellar operation editors have in common: the property panel, the values behind
 * its rows, and the steps around a posting. The constructor fills the values, addSharedSections
 * builds the rows on them, and prefill overwrites them from a vessel. On OK, okAction runs post()
 * and closes the editor only when that succeeded. addLockTables, writeTreatments and refuseChanged
 * are pieces for a posting in a locked section: name the tables, write the treatments and
 * analyses, or back out when the vessel has changed.
 */
#include "KletnaOperacija.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "cellar/plan/PosodaStore.h"

#include "cellar/Glavna.h"
#include "cellar/WineTransfer.h"
#include "cellar/plan/WineFormSections.h"
#include "data/session/LockedSection.h"
#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "partners/DDV.h"
#include "partners/DDVChoicePropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "records/KvalitetaChoicePropertyComponent.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    const SettingKey& vatKey = PlanSettingKeys::odprtoAddArtikelDdvizdelka;

    int defaultVat()
    {
        auto* table = DDV::getInstance();
        return table != nullptr ? table->findID (1) : -1;
    }
} // namespace

KletnaOperacija::KletnaOperacija (int vessels, int varieties, int typingVarietySlot, const SettingKey& price,
                                  double defaultPrice)
    : PosodaListener (vessels), SortaListener (varieties), SredstvoListener (9), typingSlot (typingVarietySlot),
      priceKey (price)
{
    panel = std::make_unique<MostrelPropertyPanel> (this);
    addAndMakeVisible (*panel);

    auto& settings = SettingsStore::current();
    kvaliteta = 2;
    // The last rate used wins over the default. Without a stored rate and without a rate table the
    // value becomes -1, which rememberPriceAndVat will not store.
    ddv = settings.containsKey (vatKey) ? settings.getIntValue (vatKey) : defaultVat();
    cena = formatNumber2 (settings.getDoubleValue (priceKey, defaultPrice));
    opombe = juce::String();
}

KletnaOperacija::~KletnaOperacija()
{
    // The rows refer to the values and to this editor: they go first.
    panel = nullptr;
}

void KletnaOperacija::addSharedSections (const juce::String& startLetnik)
{
    typingLetnik = startLetnik;
    // Taken before the typing section is added, so the count is the index that section will get:
    // with two sections present it becomes 2. Adding another section between these two statements
    // would make isTypingOpen and prefill address the wrong one.
    typingSection = panel->getSectionNames().size();

    typingPicker = WineFormSections::addTyping (*panel, this, typingSlot, typingLetnik, kvaliteta).picker;

    juce::Array<juce::PropertyComponent*> extra;
    datePicker = MostrelPropertyPanel::addRow (
        extra, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Za datum"), this, 1));
    WineFormSections::addVatPriceAndNotes (extra, ddv, cena, opombe);
    panel->addSection (TRANS ("Dodatno"), extra, false);

    juce::Array<juce::PropertyComponent*> work;
    for (auto* kind : TreatmentKind::panelOrder())
    {
        auto& values = getTreatment (kind->slot);
        // The stored unit is loaded before the rows are made on the same values; prepareToClose
        // saves units back.
        kind->loadUnit (values);
        work.addArray (kind->createProperties (values, this));
    }
    panel->addSection (TRANS ("Opravilo"), work, false);

    analiza::loadUnits (analysis);
    panel->addSection (TRANS ("Analize"), analiza::createProperties (analysis, this), false);
}

// Relies on addSharedSections having run: before that there is no picker or section, and those two
// steps are skipped. The typing section opens only for a vessel that has both a variety (id above
// 1) and wine in it.
void KletnaOperacija::prefill (const posoda& vessel)
{
    const auto& typing = vessel.tipizacija;
    if (typing.sorta.id > 1 && typingPicker != nullptr)
        typingPicker->setIDN (typing.sorta);

    typingLetnik = typing.letnik;
    kvaliteta = typing.kvalitetaid;
    if (typingSection >= 0)
        panel->setSectionOpen (typingSection, typing.sorta.id > 1 && vessel.zaloga > 0);

    ddv = vessel.ddv.id;
    cena = formatNumber2 (vessel.cena);
}

bool KletnaOperacija::isTypingOpen() const
{
    // The index is checked at both ends, so the answer is false rather than a bad lookup when the
    // section was not added.
    return typingSection >= 0 && typingSection < panel->getSectionNames().size()
           && panel->isSectionOpen (typingSection);
}

TipizacijaOdlocitev::Vhod KletnaOperacija::typingInput (const posoda& vessel) const
{
    TipizacijaOdlocitev::Vhod vhod;
    vhod.stara = vessel.tipizacija;
    vhod.odprta = isTypingOpen();
    vhod.sorta = getSorta (typingSlot);
    vhod.letnik = typingLetnik.toString().trim();
    vhod.kvalitetaid = (int) kvaliteta.getValue();
    return vhod;
}

double KletnaOperacija::readPrice() const
{
    return parseNumber2 (cena.toString().trim());
}

void KletnaOperacija::addLockTables (TableLocks& tables)
{
    WineTransfer::addLockTables (tables);
    Glavna::addLockTables (tables);
    PosodaStore::addLockTables (tables);
    for (auto* kind : TreatmentKind::all())
        kind->addLockTables (tables);
    analiza::addLockTables (tables);
}

// Returns the text key of the first step that failed, or an empty string when all went well. It
// stops there without undoing earlier writes, so the caller must roll back.
juce::String KletnaOperacija::writeTreatments (SQLtoXml& data, double volumen, int glavna,
                                               const juce::String& failureKey)
{
    for (auto* kind : TreatmentKind::all())
    {
        const auto agent = getSredstvo (kind->slot);
        // No agent chosen means this treatment was not part of the operation, so it is passed over
        // without an error.
        if (agent.id <= 0)
            continue;

        if (kind->saveFromValues (getTreatment (kind->slot), agent.id, volumen, glavna, &data).id < 1)
            return kind->errorKey;
    }

    // The limit differs from the treatments above: there an id of 0 is a failure, here only a
    // negative one is.
    if (analiza::saveFromValues (analysis, glavna, &data).id < 0)
        return failureKey;
    return {};
}

juce::Result KletnaOperacija::refuse (const juce::String& reason)
{
    return juce::Result::fail (juce::translate (reason));
}

void KletnaOperacija::rememberPriceAndVat (double price, int vat) const
{
    auto& settings = SettingsStore::current();
    settings.setValue (priceKey, price);
    // An id below 1, such as the -1 of defaultVat, is no rate; storing it would hide the default
    // the next time an editor opens.
    if (vat >= 1)
        settings.setValue (vatKey, vat);
}

juce::Result KletnaOperacija::refuseChanged (LockedSection& section, const posoda& fresh, int which)
{
    // The section is ended before the form is touched, so the locks are not held while the
    // vessel's fresh data is put into slot `which` for the user to check.
    section.rollBack();
    setPosodaIDN (fresh, which);
    return refuse ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine.");
}

bool KletnaOperacija::okAction()
{
    // The editor may be deleted while the result is being shown. The pointer then turns null, and
    // the method must return without touching a member.
    juce::Component::SafePointer<KletnaOperacija> alive (this);
    const bool posted = showResultOf ([this] { return post(); });
    if (alive == nullptr)
        return false;
    setCloseWindow (posted);
    if (posted)
        notifyMWindowListener();
    return posted;
}

bool KletnaOperacija::cancelAction()
{
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

void KletnaOperacija::prepareToClose()
{
    for (auto* name :
         {"sladkanje", "ciscenje", "kvasovke", "encimi", "zascita", "korekcija", "stabilizacija", "maceracija"})
        if (auto* kind = TreatmentKind::find (name))
            kind->saveUnit (getTreatment (kind->slot));
    analiza::saveUnits (analysis);
}

void KletnaOperacija::resized()
{
    panel->setBounds (getLocalBounds());
}
