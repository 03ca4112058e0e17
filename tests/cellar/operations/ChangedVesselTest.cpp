#include "OperationsFixture.h"
#include "tests/cellar/plan/LockWatching.h"

#include "cellar/operations/Pretok.h"
#include "cellar/operations/Trgatev.h"
#include "cellar/operations/VinskoOpravilo.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"

#include <functional>

class ChangedVessel : public OperationsTest
{
protected:
    /** Opens the form and lets fill choose its vessels and values; fill returns
        the vessel another workstation then changes. OK must refuse, write
        nothing, and hand the fresh vessel to the slot only once the posting's
        tables are free again. */
    template <typename Form> void expectFreshVesselAfterTheLock (int slot, const std::function<int (Form&)>& fill)
    {
        auto* form = open<LockWatching<Form>>();
        ASSERT_NE (form, nullptr);
        const int vessel = fill (*form);
        pump();
        data.setStock (vessel, data.addWine (data.rebula, 2019), "5");
        const auto before = snapshot();

        form->watched = &data.db;
        EXPECT_FALSE (pressOk());
        EXPECT_EQ (lastError(), juce::translate ("Vsebina posode se je med urejanjem spremenila. Preverite kolicine."));
        EXPECT_EQ (snapshot(), before);
        EXPECT_EQ (form->tablesFree, std::vector<bool>{true}) << "handed over inside the posting's lock";
        EXPECT_DOUBLE_EQ (form->getPosoda (slot).zaloga, data.read (vessel).zaloga);
        window->closeMW();
        pump();
    }

    /** A transfer of 40 l between two fresh vessels; returns the one that changes. */
    int fillTransfer (Pretok& form, bool sourceChanges)
    {
        const int source = vesselWith ("Iz", 1000, {{data.rebula, 2020, "100"}});
        const int target = data.addVessel ("V", 1000);
        form.setPosodaIDN (data.read (source), 1);
        form.setPosodaIDN (data.read (target), 2);
        form.kolicina = 40.0;
        form.ddv = 3;
        return sourceChanges ? source : target;
    }

    /** 500 kg of Rebula giving 100 l into a vessel holding 200 l; returns the vessel. */
    int fillHarvest (Trgatev& form)
    {
        const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2023, "200"}});
        form.setPosodaIDN (data.read (vessel), 1);
        sorta variety;
        variety.id = data.rebula;
        form.getVarietyPicker()->setIDN (variety);
        parcela plot;
        plot.id = 3;
        form.getPlotPicker()->setIDN (plot);
        form.letnikValue = 2024;
        form.grozdje = "500";
        form.most = 100.0;
        form.ddv = 3;
        return vessel;
    }

    /** Cellar work losing 1 l of a vessel holding 10 l; returns the vessel. */
    int fillCellarWork (VinskoOpravilo& form)
    {
        const int vessel = vesselWith ("Sod", 1000, {{data.rebula, 2020, "10"}});
        form.setPosodaIDN (data.read (vessel), 1);
        form.kalo = "1";
        form.ddv = 3;
        return vessel;
    }
};

TEST_F (ChangedVessel, theFormTakesTheFreshVesselOnlyOnceThePostingHasUnlocked)
{
    {
        SCOPED_TRACE ("transfer, the source changed");
        expectFreshVesselAfterTheLock<Pretok> (1, [&] (Pretok& form) { return fillTransfer (form, true); });
    }
    {
        SCOPED_TRACE ("transfer, the target changed");
        expectFreshVesselAfterTheLock<Pretok> (2, [&] (Pretok& form) { return fillTransfer (form, false); });
    }
    {
        SCOPED_TRACE ("harvest");
        expectFreshVesselAfterTheLock<Trgatev> (1, [&] (Trgatev& form) { return fillHarvest (form); });
    }
    {
        SCOPED_TRACE ("cellar work");
        expectFreshVesselAfterTheLock<VinskoOpravilo> (1, [&] (VinskoOpravilo& form) { return fillCellarWork (form); });
    }
}
