/*
 * Books work done on the wines of one vessel, with an optional loss. The chosen vessel fills the
 * form and sets how large the loss may be; posting takes a copy of it, decides the typing, locks
 * the tables and checks that the vessel is still as shown. It then walks over the wines: one with
 * a share in the loss gives a movement out and a loss row, and each gets a work row whether it
 * lost anything or not. Typing, price, treatments and analysis follow, and the commit makes it all
 * count.
 */
#include "VinskoOpravilo.h"
#include "cellar/plan/PosodaStore.h"
#include "cellar/plan/PlanSettingKeys.h"

#include "cellar/Glavna.h"
#include "cellar/Quantity.h"
#include "cellar/Razdelitev.h"
#include "cellar/WineTransfer.h"
#include "cellar/plan/PosodaButtonPropertyComponent.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/session/SQLtoXml.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr const char* opraviloTag = "VinskoOpravilo::saveVinskoOpravilo";
    constexpr int workOperation = 30;
    const char* const opraviloFailed = "belezenje vinopravilo ni uspela";

    juce::String vesselWinesSql (int vessel)
    {
        // In the order the rows were stored, so the same vessel always gives
        // the rounding rest to the same wine.
        return "SELECT vino,volumen FROM zaloga WHERE posoda=" + juce::String (vessel) + " ORDER BY id";
    }
} // namespace

VinskoOpravilo::VinskoOpravilo() : KletnaOperacija (1, 1, 1, PlanSettingKeys::odprtoAddArtikelCenaizdelka, 1.0)
{
    setName ("Opravilo");
    stanje = juce::String();
    kalo = formatNumber2 (0.0);

    juce::Array<juce::PropertyComponent*> rows;
    vesselPicker = PosodaButtonPropertyComponent::addWithState (rows, TRANS ("Cistern label inout"), this, 1, stanje);
    lossSlider = MostrelPropertyPanel::addRow (
        rows, std::make_unique<VolumeSliderPropertyComponent> (kalo, TRANS ("Kalo"), true));
    panel->addSection (TRANS ("Cellar Section"), rows);

    addSharedSections ({});
    kalo.addListener (this);
    setSize (400, 300);
}

VinskoOpravilo::~VinskoOpravilo()
{
    kalo.removeListener (this);
}

std::unique_ptr<MostrelWindowAction> VinskoOpravilo::launch()
{
    return std::make_unique<VinskoOpravilo>();
}

void VinskoOpravilo::setPosodaIDN (posoda vessel, int which)
{
    PosodaListener::setPosodaIDN (vessel, which);
    MostrelLog::writeFormatted ("VinskoOpravilo::setPosodaIDN", "inside %d", which);
    if (which != 1)
        return;

    stanje = posoda::getText (vessel);
    vesselPicker->setPosoda (vessel);
    // Without a vessel there is no stock to bound the loss, so the slider is switched off; prefill
    // below runs in both cases.
    if (vessel.id > 0)
    {
        lossSlider->setMaxVolume (vessel.getStock().toLitres(), -1.0);
        lossSlider->setEnabled (true);
    }
    else
    {
        lossSlider->setEnabled (false);
    }
    prefill (vessel);
}

juce::Result VinskoOpravilo::saveVinskoOpravilo()
{
    const auto vessel = getPosoda (1);
    if (vessel.id < 1)
    {
        MostrelLog::write (opraviloTag, "WARNING: out posoda not set");
        return refuse ("Posoda ni izbrana");
    }
    // An empty vessel has no wine to book the work on, so it is turned away before a lock is
    // taken.
    if (!vessel.getStock().isPositive())
    {
        MostrelLog::writeFormatted (opraviloTag, "WARNING: volumen pretoka is %e", vessel.zaloga);
        return refuse ("Opravilo prazna posoda");
    }

    SQLtoXml data;
    // Decided on the copy of the vessel before locking; the comparison under the lock makes sure
    // that copy still holds.
    const auto decision = TipizacijaOdlocitev::odloci (typingInput (vessel));
    if (!decision.ok())
        return refuse (decision.napaka);

    TableLocks tables;
    addLockTables (tables);
    // Has to be listed before the section is built, as the locks are taken there.
    tables.addWriteLock ("vinopravilo");
    LockedSection section (data, tables);
    if (!section.isLocked())
        return refuse (opraviloFailed);

    if (const auto fresh = PosodaStore::reloadCompare (vessel, &data))
        return refuseChanged (section, *fresh, 1);

    // The slider's number itself: its text ("96.84999999999999") cut after two
    // decimals would book a hundredth less.
    const auto loss = VolumeSliderPropertyComponent::quantityOf (kalo);
    // A loss equal to the stock passes, so the vessel can be emptied this way: with 50.00 in it,
    // 50.00 is accepted and 50.01 refused.
    if (loss > vessel.getStock())
    {
        MostrelLog::writeFormatted (opraviloTag, "WARNING: kalo %f je večje od volumna %f", loss.toLitres(),
                                    vessel.zaloga);
        return refuse ("Kalo je vecji od zaloge");
    }

    const double price = readPrice();
    if (price < 0)
        return refuse ("Cena artikla ni podana!");
    const int vat = (int) ddv.getValue();
    if (vat < 1)
        return refuse ("DDV artikla ni podan!");

    const auto note = opombe.toString();
    Glavna journal;
    // Movements, loss rows and work rows all carry this number, so none of them can be written
    // before it exists.
    const int glavna = journal.vknjizi (&data, datePicker->getDateTime(), workOperation, note);
    if (glavna < 1)
        return refuse (opraviloFailed);

    if (data.sqlQueryDirect (vesselWinesSql (vessel.id)) == nullptr)
        return refuse (opraviloFailed);
    std::vector<int> wines;
    std::vector<Quantity> volumes;
    for (auto* row : data.getRows())
    {
        wines.push_back (row->getIntAttribute ("vino"));
        volumes.push_back (Quantity::fromLitres (row->getDoubleAttribute ("volumen")));
    }
    MostrelLog::writeFormatted (opraviloTag, "Iz posode id:%d bomo obdelali %d vin", vessel.id, (int) wines.size());

    // Every wine loses its part of the loss, none more than it holds (a loss
    // split like the loss of a transfer that moves nothing).
    const auto parts = Razdelitev::pretok (volumes, {}, loss);
    // The loop reads parts[i] and wines[i] side by side, so a shorter result would be read past
    // its end. A loss of 0 has to give one part per wine too, since the work rows are written in
    // the same loop.
    if (parts.size() != wines.size())
        return refuse (opraviloFailed);
    WineTransfer transfer (glavna, &data);
    for (size_t i = wines.size(); i-- > 0;)
    {
        const auto share = parts[i].kalo;
        transfer.setAllowZero (false);
        if (share.isPositive() && !transfer.transfer (2, vessel.id, share, wines[i]))
        {
            MostrelLog::write (opraviloTag,
                               "ERROR:Pretok ni uspel. Nismo uspeli odtociti iz  posode.(sprememba tabele zaloga)");
            return refuse (opraviloFailed);
        }

        // The movement above lowers the stock, and this row records the same amount as loss. They
        // share one condition, so a wine with no share gets neither.
        if (share.isPositive()
            && !data.sqlQueryNA ("INSERT INTO kalo(glavna,vino,volumen) VALUES('" + juce::String (glavna) + "','"
                                 + juce::String (wines[i]) + "','" + share.toSql() + "');"))
        {
            MostrelLog::write (opraviloTag,
                               "ERROR: Pretok ni uspel. Nismo uspeli odtociti iz  posode.(sprememba tabele kalo)");
            return refuse (opraviloFailed);
        }

        // Takes the volume read before the loss. Wines of 60 and 40 litres that lose 3 and 2 are
        // written here with 60 and 40.
        if (!data.sqlQueryNA ("INSERT INTO vinopravilo(glavna,posoda,volumen,vino) VALUES(" + juce::String (glavna)
                              + "," + juce::String (vessel.id) + "," + volumes[i].toSql() + ","
                              + juce::String (wines[i]) + ")"))
        {
            MostrelLog::write (opraviloTag, "ERROR Vinsko opravilo ni uspel -  vnos v tabelo vinopravilo");
            return refuse (opraviloFailed);
        }
    }

    // The typing alone is changed in the second copy; the stock in both is the one from before the
    // loss.
    auto changed = vessel;
    changed.tipizacija = decision.tipizacija;
    if (PosodaStore::prenosPosode (&data, vessel, changed, note, glavna).failed()
        || !PosodaStore::writePriceAndVat (data, vessel.id, price, vat))
    {
        MostrelLog::write (opraviloTag, "ERROR:Spememba tipizacije ni uspela");
        return refuse (opraviloFailed);
    }

    // zaloga comes from the copy as well, so the treatments are booked on the stock before the
    // loss was taken.
    const auto treated = writeTreatments (data, vessel.zaloga, glavna, opraviloFailed);
    if (treated.isNotEmpty())
        return refuse (treated);

    // The section is one transaction: only its commit makes the work real.
    if (!section.commit())
        return refuse (opraviloFailed);
    rememberPriceAndVat (price, vat);
    return juce::Result::ok();
}
