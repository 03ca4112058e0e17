/*
 * Moves wine between two vessels and books the move with its loss. Choosing a vessel stores it in
 * its slot, shows its state and, once both are known, sets how far the sliders may go. Posting
 * works on copies of both vessels taken at the start: it settles the typing, locks the tables,
 * checks that neither vessel changed, tests the volumes, splits the quantity over the source's
 * wines and writes the rows under one journal number. Nothing counts until the commit.
 */
#include "Pretok.h"
#include "cellar/plan/PosodaStore.h"
#include "cellar/plan/PlanSettingKeys.h"

#include "cellar/Glavna.h"
#include "cellar/Quantity.h"
#include "cellar/Razdelitev.h"
#include "cellar/WineTransfer.h"
#include "cellar/plan/PosodaButtonPropertyComponent.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "ui/windows/Dialogs.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

#include <algorithm>

namespace
{
    constexpr const char* pretokTag = "Pretok::savePretok";
    constexpr int transferOperation = 6;
    const char* const pretokFailed = "belezenje pretok ni uspela";

    // Counts the distinct varieties over both vessels together, so one that lies in both counts
    // once. Rows with no volume left are passed over, so a wine that was drawn off completely does
    // not count. Variety 4 in the source and 4 and 7 in the target give 2.
    juce::String varietiesSql (int source, int target)
    {
        return "SELECT COUNT(DISTINCT sorta.id) FROM zaloga INNER JOIN vino ON zaloga.vino = vino.id INNER JOIN sorta "
               "ON vino.sorta = sorta.id WHERE zaloga.volumen>0 AND ( zaloga.posoda = "
               + juce::String (source) + " OR zaloga.posoda = " + juce::String (target) + ")";
    }

    // Largest volume first; the posting walks the list from its end, so the smallest wine is
    // booked first.
    juce::String sourceWinesSql (int source)
    {
        return "SELECT vino,volumen FROM zaloga WHERE posoda=" + juce::String (source) + " ORDER BY volumen DESC";
    }

    /** A slider's value to the hundredth. */
    Quantity exact (const juce::Value& value)
    {
        return Quantity::fromLitres ((double) value.getValue());
    }
} // namespace

Pretok::Pretok() : KletnaOperacija (2, 1, 1, PlanSettingKeys::pretokCenavina, 1.0)
{
    setName ("Pretok");
    stanjeIz = juce::String();
    stanjeV = juce::String();
    kolicina = 0.0;
    kalo = 0.0;
    cena = Quantity::toSql2 (SettingsStore::current().getDoubleValue (priceKey, 1.0));

    juce::Array<juce::PropertyComponent*> vessels;
    sourcePicker =
        PosodaButtonPropertyComponent::addWithState (vessels, TRANS ("Cistern label out"), this, 1, stanjeIz);
    targetPicker = PosodaButtonPropertyComponent::addWithState (vessels, TRANS ("Cistern label in"), this, 2, stanjeV);
    panel->addSection (TRANS ("Cellar Section"), vessels);

    juce::Array<juce::PropertyComponent*> transfer;
    quantitySlider = MostrelPropertyPanel::addRow (
        transfer, std::make_unique<VolumeSliderPropertyComponent> (kolicina, TRANS ("Quantity"), true));
    lossSlider = MostrelPropertyPanel::addRow (
        transfer, std::make_unique<VolumeSliderPropertyComponent> (kalo, TRANS ("Kalo"), true));
    panel->addSection (TRANS ("Transfer Section"), transfer);

    addSharedSections ({});
    kalo.addListener (this);
    setSize (800, 600);
}

Pretok::~Pretok()
{
    kalo.removeListener (this);
}

std::unique_ptr<MostrelWindowAction> Pretok::launch()
{
    return std::make_unique<Pretok>();
}

// Reports false without touching the slider while a vessel is missing. With 100 litres in the
// source, a loss of 2 and 80 free in the target the limit is min(98, 80) = 80; a quantity of 90
// entered earlier stretches the range to 90. A loss above the stock makes the first term negative,
// and a quantity of 0 then gives a range end of 0.
bool Pretok::limitQuantity()
{
    const auto source = getPosoda (1), target = getPosoda (2);
    if (source.id <= 0 || target.id <= 0)
        return false;

    // A quantity already typed is never cut to a lower end: the range keeps
    // room for it, and the posting refuses it with the reason when the loss
    // leaves too little in the source.
    const auto keep = source.getStock() - exact (kalo);
    const auto limit = std::min (keep, target.getFreeSpace());
    quantitySlider->setMaxVolume (std::max (limit, exact (kolicina)).toLitres(), -1.0);
    return true;
}

void Pretok::setPosodaIDN (posoda vessel, int which)
{
    PosodaListener::setPosodaIDN (vessel, which);
    // Both the state text and getVesselPicker treat whatever is not 1 as the target, so other slot
    // numbers must stop here.
    if (which != 1 && which != 2)
        return;

    (which == 1 ? stanjeIz : stanjeV) = posoda::getText (vessel);
    getVesselPicker (which)->setPosoda (vessel);

    if (limitQuantity())
    {
        lossSlider->setMaxVolume (getPosoda (1).getStock().toLitres(), -1.0);
    }
    else
    {
        quantitySlider->getSlider().setEnabled (false);
        lossSlider->getSlider().setEnabled (false);
    }

    if (which == 2)
    {
        prefill (vessel);
        // Set after prefill, so that the price held by the target itself is the one left in the
        // row.
        cena = Quantity::toSql2 (vessel.cena);
    }
}

void Pretok::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (kalo))
        limitQuantity();
}

juce::Result Pretok::savePretok()
{
    const auto source = getPosoda (1);
    const auto target = getPosoda (2);
    if (source.id < 1 || target.id < 1)
        return refuse ("Posoda ni izbrana");

    const auto quantity = exact (kolicina);
    if (!quantity.isPositive())
        return refuse ("Volumen pretoka ni dolocen");

    SQLtoXml data;

    // Stays 0 unless the varieties are really counted below, and that 0 later counts as a possible
    // blend.
    int varieties = 0;
    auto vhod = typingInput (target);
    auto decision = TipizacijaOdlocitev::odloci (vhod);
    if (!decision.ok())
        return refuse (decision.napaka);

    // With the typing section closed the form names no variety for the mix. A typed source lends
    // its typing if the user answers 1; otherwise the posting ends. With an untyped source, a
    // count above one variety is refused. The question comes before the tables are locked, so they
    // are not held while the dialog is open.
    if (!vhod.odprta)
    {
        if (source.isTyped())
        {
            if (askYesNoCancel (1, TRANS ("Pretok"),
                                TRANS ("Posoda v katero gre nima tipizacije, poberi od prve posode"), this)
                != 1)
                return refuse ("Tipizacija ni izbrana");
            decision.tipizacija = source.tipizacija;
        }
        else
        {
            const int counted = data.sqlQueryOneInt (varietiesSql (source.id, target.id));
            if (data.isOk())
                varieties = counted;
            if (varieties > 1)
                return refuse ("Tipizacija ni izbrana");
        }
    }

    TableLocks tables;
    addLockTables (tables);
    // From here an early return leaves the section uncommitted, which undoes what was written. The
    // vessels are compared once the lock is held, since a change between comparison and writing
    // would make the volume checks below meaningless.
    LockedSection section (data, tables);
    if (!section.isLocked())
        return refuse (pretokFailed);

    if (const auto fresh = PosodaStore::reloadCompare (source, &data))
        return refuseChanged (section, *fresh, 1);
    if (const auto fresh = PosodaStore::reloadCompare (target, &data))
        return refuseChanged (section, *fresh, 2);

    // In exact hundredths a rest below 0.01 is a rest of 0: no rest is ever
    // written off as loss, and the loss is what the user gave.
    const auto stock = source.getStock();
    const auto loss = exact (kalo);
    // A loss above the stock gets its own reason before the sum is tested. With 100.00 in stock
    // and a loss of 2.00, moving 98.00 leaves 0 and passes, while 98.01 leaves -0.01 and is
    // refused.
    if (loss > stock)
        return refuse ("Kalo je vecji od zaloge");
    if ((stock - quantity - loss).isNegative())
        return refuse ("Volumen pretoka je vecji od zaloge");
    if (quantity > target.getFreeSpace())
        return refuse ("Volumen pretoka je vecji od placa");

    const double price = readPrice();
    if (price < 0)
        return refuse ("Cena artikla ni podana!");
    const int vat = (int) ddv.getValue();
    if (vat < 1)
        return refuse ("DDV artikla ni podan!");

    // The shares are known before anything is written: a split that cannot
    // be made posts nothing.
    if (data.sqlQueryDirect (sourceWinesSql (source.id)) == nullptr)
        return refuse (pretokFailed);
    // Parallel lists: wines[i], volumes[i] and later parts[i] belong to the same row of the
    // source, so none of them may be sorted or filtered alone.
    std::vector<int> wines;
    std::vector<Quantity> volumes;
    for (auto* row : data.getRows())
    {
        wines.push_back (row->getIntAttribute ("vino"));
        volumes.push_back (Quantity::fromLitres (row->getDoubleAttribute ("volumen")));
    }
    const auto parts = Razdelitev::pretok (volumes, quantity, loss);
    if (parts.empty())
    {
        MostrelLog::writeFormatted (pretokTag, "ERROR: razmerje je %e",
                                    stock.isPositive() ? quantity.toLitres() / stock.toLitres() : 0.0);
        return refuse (pretokFailed);
    }

    const auto note = opombe.toString();
    Glavna journal;
    // The journal row comes first because its number ties the movements, loss rows, vessel change
    // and treatments together; a number below 1 means it was not made.
    const int glavna = journal.vknjizi (&data, datePicker->getDateTime(), transferOperation, note);
    if (glavna < 1)
        return refuse (pretokFailed);

    WineTransfer transfer (glavna, &data);
    transfer.setAllowZero (true);
    // The test runs before the decrement, so the unsigned index goes from the last part down to 0
    // without wrapping: three parts give 2, 1, 0. In each part noter goes into the target, ven
    // leaves the source and kalo gets a row of its own.
    for (size_t i = parts.size(); i-- > 0;)
    {
        // A small wine whose share rounds to nothing moves nothing: it gets no
        // row of 0.00 in the target, and gives none in the source.
        const auto& part = parts[i];
        if (part.noter.isPositive() && !transfer.transfer (1, target.id, part.noter, wines[i]))
        {
            MostrelLog::write (pretokTag,
                               "ERROR Pretok ni uspel. Nismo uspeli napolniti vino v posodo. (vnos v tabelo pretok)");
            return refuse (pretokFailed);
        }
        if (part.ven.isPositive() && !transfer.transfer (2, source.id, part.ven, wines[i]))
        {
            MostrelLog::write (pretokTag,
                               "Pretok ni uspel. Nismo uspeli odtociti iz  posode.(sprememba tabele zaloga)");
            return refuse (pretokFailed);
        }
        if (part.kalo.isPositive()
            && !data.sqlQueryNA ("INSERT INTO kalo(glavna,vino,volumen) VALUES('" + juce::String (glavna) + "','"
                                 + juce::String (wines[i]) + "','" + part.kalo.toSql() + "');"))
        {
            MostrelLog::write (pretokTag, "Pretok ni uspel. Nismo uspeli odtociti iz  posode.(sprememba tabele kalo)");
            return refuse (pretokFailed);
        }
    }

    // The article that stands for the target's wine no longer matches a blend.
    if (varieties != 1)
        transfer.deactivateLinkedArticles (target.id);

    auto changed = target;
    changed.tipizacija = decision.tipizacija;
    if (PosodaStore::prenosPosode (&data, target, changed, note, glavna).failed()
        || !PosodaStore::writePriceAndVat (data, target.id, price, vat))
    {
        MostrelLog::write (pretokTag, "Spememba tipizacije ni uspela");
        return refuse (pretokFailed);
    }

    // The volume passed on is the quantity moved, not what the target holds afterwards.
    const auto treated = writeTreatments (data, quantity.toLitres(), glavna, pretokFailed);
    if (treated.isNotEmpty())
        return refuse (treated);

    // The section is one transaction: only its commit makes the transfer real.
    if (!section.commit())
        return refuse (pretokFailed);

    rememberPriceAndVat (price, vat);
    return juce::Result::ok();
}
