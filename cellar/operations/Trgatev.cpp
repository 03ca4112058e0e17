/*
 * Books a harvest: the weight of the grapes and the juice that went into a vessel. Choosing the
 * vessel sets the juice's range and fills the typing rows; a change of the vintage is checked as
 * it arrives, and the posting uses the last accepted one. saveTrgatev checks the entered values
 * before it takes a lock, then, inside one locked section, compares the vessel, decides the
 * typing, finds or makes the wine and writes the rows under one journal number. A failure on the
 * way leaves the section uncommitted.
 */
#include "Trgatev.h"
#include "cellar/plan/PosodaStore.h"
#include "cellar/plan/PlanSettingKeys.h"

#include "cellar/Glavna.h"
#include "cellar/Quantity.h"
#include "cellar/WineTransfer.h"
#include "cellar/plan/PosodaButtonPropertyComponent.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "cellar/plan/WineFormSections.h"
#include "data/values/DateTime.h"
#include "ui/windows/Dialogs.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr const char* trgatevTag = "Trgatev::saveTrgatev";
    constexpr int harvestOperation = 1;

    /** The varieties other than the harvested one that the vessel holds. */
    juce::String otherVarietiesSql (int vessel, int variety)
    {
        // A vessel holding varieties 3 and 5 gives 1 for a harvest of 3, and 0 when it holds 3
        // alone. Rows without volume do not count.
        return "SELECT COUNT(DISTINCT sorta.id) FROM zaloga INNER JOIN vino ON zaloga.vino = vino.id INNER JOIN sorta "
               "ON vino.sorta = sorta.id WHERE zaloga.volumen>0 AND zaloga.posoda = "
               + juce::String (vessel) + " AND sorta.id!=" + juce::String (variety);
    }

    // Plot, variety and vintage together identify a wine; the lookup and the insert have to use
    // the same three.
    juce::String wineSql (int plot, int variety, int year)
    {
        return "SELECT id FROM vino WHERE parcela=" + juce::String (plot) + " AND sorta=" + juce::String (variety)
               + " AND letnik=" + juce::String (year);
    }

    juce::String newWineSql (int plot, int variety, int year)
    {
        return "INSERT INTO vino(parcela,sorta,letnik) VALUES('" + juce::String (plot) + "','" + juce::String (variety)
               + "','" + juce::String (year) + "')";
    }

    int currentYear()
    {
        return juce::Time::getCurrentTime().getYear();
    }
} // namespace

Trgatev::Trgatev() : KletnaOperacija (1, 2, 2, PlanSettingKeys::trgatevCenamosta, 0.5), letnik (currentYear())
{
    setName ("Trgatev");
    grozdje = "0";
    letnikValue = letnik;
    stanje = juce::String();
    most = 0.0;

    juce::Array<juce::PropertyComponent*> grapes;
    MostrelPropertyPanel::addRow (
        grapes, std::make_unique<MostrelNumberPropertyComponent> (
                    grozdje, TRANS ("Quantity grapes"), 200, MostrelNumberPropertyComponent::Kind::decimal,
                    MostrelNumberPropertyComponent::Limits{Quantity::decimals, 0.0, {}, true}));
    varietyPicker = MostrelPropertyPanel::addRow (
        grapes, std::make_unique<SortaButtonPropertyComponent> (TRANS ("Izberi sorto"), TRANS ("Sorta"), this, 1));
    plotPicker = MostrelPropertyPanel::addRow (
        grapes, std::make_unique<ParcelaButtonPropertyComponent> (TRANS ("Izberi parcelo"), TRANS ("Parcela"), this));
    MostrelPropertyPanel::addRow (
        grapes, std::make_unique<MostrelNumberPropertyComponent> (letnikValue, TRANS ("Letnik"), 200,
                                                                  MostrelNumberPropertyComponent::Kind::whole,
                                                                  WineFormSections::vintageLimits()));
    panel->addSection (TRANS ("Grapes Section"), grapes);

    juce::Array<juce::PropertyComponent*> transfer;
    vesselPicker = PosodaButtonPropertyComponent::addWithState (transfer, TRANS ("Cistern label in"), this, 1, stanje);
    juiceSlider = MostrelPropertyPanel::addRow (
        transfer, std::make_unique<VolumeSliderPropertyComponent> (most, TRANS ("Quantity juice"), true));
    panel->addSection (TRANS ("Transfer Section"), transfer);

    addSharedSections (juce::String (letnik));
    letnikValue.addListener (this);
    opombe.addListener (this);
    setSize (800, 600);
}

Trgatev::~Trgatev()
{
    letnikValue.removeListener (this);
    opombe.removeListener (this);
    MostrelLog::write ("Trgatev::~Trgatev", "in the destructor of Trgatev");
}

std::unique_ptr<MostrelWindowAction> Trgatev::launch()
{
    return std::make_unique<Trgatev>();
}

void Trgatev::setPosodaIDN (posoda vessel, int which)
{
    PosodaListener::setPosodaIDN (vessel, which);
    if (which != 1)
        return;

    // The range is set from the free space alone; saveTrgatev tests the juice against it again,
    // after the vessel has been compared.
    juiceSlider->setMaxVolume (vessel.getFreeSpace().toLitres(), -1.0);
    vesselPicker->setPosoda (vessel);
    prefill (vessel);
    stanje = posoda::getText (vessel);
}

void Trgatev::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (letnikValue))
    {
        // Putting the last vintage back changes the value again and leads here a second time; the
        // equal text ends that round. With 2020 accepted and 3000 set from code, the user is
        // warned once and 2020 returns.
        if (letnikValue.toString() == juce::String (letnik))
            return;
        MostrelLog::write ("Trgatev::valueChanged", "letnik value changed");
        if (!DateTime::checkLetnik (letnikValue, letnik))
            showMessage (2, TRANS ("Opozorilo"), TRANS ("Vrednost za letnik naj bo med 0 in 2500"), this);
        return;
    }

    // The note needs no handling here: saveTrgatev reads opombe when it posts.
    if (!value.refersToSameSourceAs (opombe))
        MostrelLog::write ("Trgatev::valueChanged", "value changed");
}

juce::Result Trgatev::saveTrgatev()
{
    const auto vessel = getPosoda (1);
    if (vessel.id < 1)
        return refuse ("Posoda ni izbrana");

    const auto variety = getSorta (1);
    if (variety.id < 1)
        return refuse ("Sorta ni izbrana");

    const auto plot = plotPicker->getParcela();
    if (plot.id < 0)
        return refuse ("Parcela ni izbrana");

    const auto juice = Quantity::fromLitres ((double) most.getValue());
    if (!juice.isPositive())
        return refuse ("Volumen pretoka ni dolocen");

    // Kilograms as typed, cut after the hundredth.
    const auto grapes = Quantity::fromLitres (parseNumber2 (grozdje.toString().trim()));
    // The cut comes before the test, so 0.009 kilograms count as 0 and are refused.
    if (!grapes.isPositive())
        return refuse ("Masa grozdja ni dolocena");

    const double price = readPrice();
    if (price < 0)
        return refuse ("Cena artikla ni podana!");

    // Unlike a negative price, a missing VAT rate does not stop a harvest: it is logged, the
    // posting goes on with it, and rememberPriceAndVat keeps the earlier rate.
    const int vat = (int) ddv.getValue();
    if (vat < 1)
        MostrelLog::writeFormatted (trgatevTag, "DDV je %d", vat);

    SQLtoXml data;
    TableLocks tables;
    addLockTables (tables);
    // This editor's own table has to join the shared list before the section is built, because the
    // section takes its locks from the list then.
    tables.addWriteLock ("trgatev");
    LockedSection section (data, tables);
    if (!section.isLocked())
        return refuse ("belezenje trgatev ni uspela");

    if (const auto fresh = PosodaStore::reloadCompare (vessel, &data))
        return refuseChanged (section, *fresh, 1);

    // The copy from the start can be used here, since the comparison has just shown it unchanged.
    // Juice that fills the free space exactly passes: with 500.00 free, 500.00 is accepted and
    // 500.01 refused.
    if (juice > vessel.getFreeSpace())
        return refuse ("Volumen pretoka je vecji od placa");

    // Counted under the lock, so the number still holds when the juice is booked. It steers two
    // things: the typing decision through drugeSorte, and whether the linked articles are
    // deactivated.
    const int others = data.sqlQueryOneInt (otherVarietiesSql (vessel.id, variety.id));

    auto vhod = typingInput (vessel);
    vhod.drugeSorte = others;
    const auto decision = TipizacijaOdlocitev::odloci (vhod);
    if (!decision.ok())
        return refuse (decision.napaka);

    const auto note = opombe.toString();
    Glavna journal;
    // The juice movement, the vessel change and the harvest row refer to this number, so it is
    // made before them.
    const int glavna = journal.vknjizi (&data, datePicker->getDateTime(), harvestOperation, note);
    if (glavna < 1)
        return refuse ("belezenje pretok ni uspela");

    // A failed lookup is no missing wine: a second wine of the same triple
    // would split its stock.
    auto* found = data.sqlQueryDirect (wineSql (plot.id, variety.id, letnik));
    if (found == nullptr)
        return refuse ("belezenje pretok ni uspela");
    int wine = data.getNumRows() > 0 ? data.getRows().front()->getIntAttribute ("id") : 0;
    // The query worked, so an empty result really means a new wine. Its id is taken right after
    // the insert, before another insert can replace the last one.
    if (wine < 1)
    {
        if (!data.sqlQueryNA (newWineSql (plot.id, variety.id, letnik)))
            return refuse ("belezenje pretok ni uspela");
        wine = data.lastInsertedID();
    }

    WineTransfer transfer (glavna, &data);
    transfer.setAllowZero (true);
    if (!transfer.transfer (1, vessel.id, juice, wine))
        return refuse ("belezenje pretok ni uspela");
    // Juice that meets no other variety leaves the linked articles alone; one other variety is
    // enough to deactivate them, and a failure there ends the posting.
    if (others > 0 && !transfer.deactivateLinkedArticles (vessel.id))
        return refuse ("belezenje pretok ni uspela");

    // A vessel without a VAT rate stores none: the rate is a key of `ddv`.
    auto changed = vessel;
    changed.tipizacija = decision.tipizacija;
    if (PosodaStore::prenosPosode (&data, vessel, changed, note, glavna).failed()
        || !PosodaStore::writePriceAndVat (data, vessel.id, price, vat))
    {
        MostrelLog::write (trgatevTag, "ERROR:Spememba tipizacije ni uspela");
        return refuse ("belezenje pretok ni uspela");
    }

    // The volumen column takes the weight of the grapes here; the juice is booked by the movement
    // above.
    if (!data.sqlQueryNA ("INSERT INTO trgatev(glavna,vino,volumen,active) VALUES(" + juce::String (glavna) + ","
                          + juce::String (wine) + "," + grapes.toSql() + ",1)"))
    {
        MostrelLog::write (trgatevTag, "ERROR:belezenje trgatev ni uspela");
        return refuse ("belezenje trgatev ni uspela");
    }

    // The volume handed on is the juice added, not the vessel's whole content.
    const auto treated = writeTreatments (data, juice.toLitres(), glavna, "belezenje trgatev ni uspela");
    if (treated.isNotEmpty())
        return refuse (treated);

    // The section is one transaction: only its commit makes the harvest real.
    if (!section.commit())
        return refuse ("belezenje trgatev ni uspela");
    rememberPriceAndVat (price, vat);
    return juce::Result::ok();
}
