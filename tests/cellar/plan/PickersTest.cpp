/*
 * Drives the controls through which a user picks a vessel, a cellar or a quantity, and checks what
 * they hand on. A click on a vessel row opens a picker window; a press on a vessel there, or the
 * exit value the window reports, decides whether the row takes a vessel, swaps the window or lets
 * go of it. A vessel taken goes to the owner's listener slot and into the button's caption.
 * Quantity rows get their range from setMaxVolume, then take typed text or drags and pass the
 * result to a bound juce::Value. Results are also read from the log and the recorded dialog boxes.
 */
#include "WindowsFixture.h"
#include "SliderTyping.h"

#include "cellar/plan/KletChoicePropertyComponent.h"
#include "cellar/plan/KletListener.h"
#include "cellar/plan/KletViewer.h"
#include "cellar/plan/PlanSettingKeys.h"
#include "cellar/plan/PosodaButtonPropertyComponent.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/TestCellar.h"

namespace
{
    using VesselPickers = PlanWindowTest;

    // Sets nothing but the id, which is enough for the listeners, whose answers are compared by id
    // alone.
    posoda vesselWithId (int id)
    {
        posoda vessel;
        vessel.id = id;
        return vessel;
    }

    klet cellarWithId (int id)
    {
        klet cellar;
        cellar.id = id;
        return cellar;
    }
} // namespace

// A listener made for two slots takes 1 and 2, so 0 and 3 are the nearest wrong numbers on either
// side. A wrong slot is logged and reads back as a vessel with id -1.
TEST_F (VesselPickers, slotsOutsideTheListenerChangeNothing)
{
    PosodaListener two (2);
    two.setPosodaIDN (vesselWithId (5), 1);
    for (int which : {0, 3})
    {
        log.clear();
        two.setPosodaIDN (vesselWithId (9), which);
        // Counted before getPosoda() is called with the wrong slot, so the one entry comes from
        // the set alone.
        EXPECT_EQ (log.count ("<PosodaListener::setPosodaIDN> ERROR posoda is wrong"), 1) << which;
        EXPECT_EQ (two.getPosoda (which).id, -1) << which;
    }
    // Slot 1 still holds the 5 set before the loop and slot 2 its initial -1: the refused 9
    // reached neither neighbour.
    EXPECT_EQ (two.getPosoda (1).id, 5);
    EXPECT_EQ (two.getPosoda (2).id, -1);

    KletListener cellars;
    EXPECT_EQ (cellars.getKlet().id, -1);
    cellars.setKletIDN (cellarWithId (4), 1);
    // The cellar listener has a single slot, so slot 2 is refused and the 4 from the call before
    // stays.
    cellars.setKletIDN (cellarWithId (9), 2);
    EXPECT_TRUE (log.contains ("<KletListener::setKletIDN> ERROR klet is wrong"));
    EXPECT_EQ (cellars.getKlet().id, 4);
}

// The row is given its owner as a plain juce::Component, so whether that owner can take a vessel
// shows first when one is picked. In the three cases the owner takes it, refuses the slot number,
// or is no listener at all; the picker closes and the button is captioned in each of them.
TEST_F (VesselPickers, aClickedVesselGoesToTheOwnersSlotAndOntoTheButton)
{
    const int id = data.addVessel ("S1", 1200);
    struct Case
    {
        const char* name;
        bool listener;
        int slot;
        bool filled;
    };
    const Case cases[] = {{"the owner's slot", true, 1, true},
                          {"a slot beyond the owner's", true, 2, false},
                          {"an owner that is no listener", false, 1, false}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        log.clear();
        VesselEditor listeningOwner;
        juce::Component plainOwner;
        juce::Component* owner = c.listener ? static_cast<juce::Component*> (&listeningOwner) : &plainOwner;
        PosodaButtonPropertyComponent row (juce::translate ("Select Cistern"), juce::translate ("Cistern label inout"),
                                           owner, c.slot);
        EXPECT_EQ (row.getButtonText(), juce::translate ("Select Cistern"));

        // Windows are counted relative to this number, so one that was open beforehand does not
        // upset the checks.
        const int windows = openWindows();
        row.buttonClicked();
        pump();
        auto* viewer = screenOf<KletViewer> (row.childWindow.get());
        ASSERT_NE (viewer, nullptr);
        EXPECT_EQ (openWindows(), windows + 1);

        // A second click only brings the open picker forward.
        row.buttonClicked();
        EXPECT_EQ (openWindows(), windows + 1);

        pressVessel (viewer->getPlan(), id);
        pump();
        EXPECT_EQ (row.childWindow.get(), nullptr);
        EXPECT_EQ (openWindows(), windows);
        EXPECT_EQ (row.getButtonText(), "Klet A " + juce::translate ("Cistern label") + " S1-1200L")
            << "the cellar's name says it is one";
        // In the third case the row never learns of listeningOwner, so its slot stays at -1 there
        // too.
        EXPECT_EQ (listeningOwner.getPosoda (1).id, c.filled ? id : -1);
        // The error is the listener's own complaint about slot 2; an owner that is no listener is
        // passed over without it.
        EXPECT_EQ (log.contains ("ERROR posoda is wrong"), c.listener && !c.filled);
    }
}

// The vessel's caption names its cellar and label once, also where the
// user gave them names that begin with the words of the caption.
TEST_F (VesselPickers, theVesselCaptionSaysNoWordTwice)
{
    const auto cellarWord = juce::translate ("Cellar label"), vesselWord = juce::translate ("Cistern label");
    struct Case
    {
        juce::String cellar, label, expected;
    };
    // The cellar word is left out where the name already begins with it as a word of its own, in
    // upper or lower case, and the user's spelling is kept. A longer word that merely starts the
    // same way, the one ending in "ica", still gets the word in front. An empty name leaves two
    // blanks, one from either side of it.
    const Case cases[] = {
        {"Glavna", "S1", cellarWord + " Glavna " + vesselWord + " S1-1200L"},
        {cellarWord + " 1", "S1", cellarWord + " 1 " + vesselWord + " S1-1200L"},
        {cellarWord.toLowerCase() + " 2", vesselWord + " 3",
         cellarWord.toLowerCase() + " 2 " + vesselWord + " 3-1200L"},
        {cellarWord + "ica", "S1", cellarWord + " " + cellarWord + "ica " + vesselWord + " S1-1200L"},
        {"", "S1", cellarWord + "  " + vesselWord + " S1-1200L"},
    };
    for (const auto& c : cases)
    {
        // The caption is built by a static function from these three fields, so no row or window
        // is needed.
        posoda vessel;
        vessel.klet.ime = c.cellar;
        vessel.oznaka = c.label;
        vessel.volumen = 1200;
        EXPECT_EQ (PosodaButtonPropertyComponent::getVesselText (vessel), c.expected) << c.cellar;
    }
}

// Reports an exit value to the row without pressing a vessel. Value 7 asks for the plan's selected
// vessel, 3 swaps the picker for the editor, 4 opens a fresh viewer, 0 lets go of the window, and
// 12 leaves it as it is.
TEST_F (VesselPickers, thePickerWindowsReportsActByTheirExitValue)
{
    const int id = data.addVessel ("S1", 1000);
    enum class Then
    {
        picked,
        nothingPicked,
        editor,
        viewer,
        forgotten,
        kept
    };
    struct Case
    {
        const char* name;
        int exitValue;
        int shownCellar; ///< 0: no active cellar at all
        Then then;
    };
    // The case without a plan has to stay last: it sets active to 0 for the cellars in the
    // database, and nothing in the loop sets it back.
    const Case cases[] = {
        {"a vessel clicked", 7, 1, Then::picked},
        {"a plan without vessels", 7, 2, Then::nothingPicked},
        {"Editing", 3, 1, Then::editor},
        {"save", 4, 1, Then::viewer},
        {"closed", 0, 1, Then::forgotten},
        {"another value", 12, 1, Then::kept},
        {"no plan at all", 7, 0, Then::nothingPicked},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.shownCellar == 0)
            data.db.exec ("UPDATE klet SET active=0");
        // The picker takes the cellar to show from this setting, so it must be stored before the
        // click. Cellar 1 holds the one vessel, cellar 2 none.
        SettingsStore::current().setValue (PlanSettingKeys::kletGUIId, c.shownCellar);

        VesselEditor owner;
        PosodaButtonPropertyComponent row (juce::translate ("Select Cistern"), juce::translate ("Cistern label in"),
                                           &owner, 1);
        row.buttonClicked();
        pump();
        auto* window = row.childWindow.get();
        ASSERT_NE (screenOf<KletViewer> (window), nullptr);
        EXPECT_EQ (screenOf<KletViewer> (window)->getPlan() == nullptr, c.shownCellar == 0);

        // The exit value is set before the listener is notified, because the row decides by it
        // when the notice arrives.
        window->setExitValue (c.exitValue);
        window->notifyListener();
        pump();

        // The first window may be gone after pump(), so from here on its pointer is just compared
        // and not followed.
        auto* now = row.childWindow.get();
        switch (c.then)
        {
            case Then::picked:
                EXPECT_EQ (now, nullptr);
                // No vessel was pressed: a plan selects a vessel by itself when it has loaded, and
                // the cellar has just this one.
                EXPECT_EQ (owner.getPosoda (1).id, id);
                break;
            case Then::nothingPicked:
                EXPECT_EQ (now, nullptr);
                EXPECT_EQ (row.getButtonText(), juce::translate ("Nobena posoda ni izbrana!"));
                EXPECT_EQ (owner.getPosoda (1).id, -1);
                break;
            case Then::editor:
                ASSERT_NE (screenOf<KletEditor> (now), nullptr);
                EXPECT_EQ (dynamic_cast<MostrelWindow*> (now)->getTitle(), juce::translate ("Posoda"));
                for (int command : {0, 3, 5, 6})
                    EXPECT_TRUE (now->hasButton (command)) << command;
                EXPECT_FALSE (now->hasButton (12));
                break;
            case Then::viewer:
                EXPECT_NE (now, window);
                EXPECT_NE (screenOf<KletViewer> (now), nullptr);
                EXPECT_TRUE (now->hasButton (7));
                break;
            case Then::forgotten:
                EXPECT_EQ (now, nullptr);
                break;
            case Then::kept:
                EXPECT_EQ (now, window);
                break;
        }
        // Covers the branches above that do not look at the owner: an editor, a viewer, a closed
        // or a kept window must leave slot 1 empty.
        EXPECT_EQ (owner.getPosoda (1).id == id, c.then == Then::picked);
    }
}

TEST_F (VesselPickers, theQuantitySliderFollowsTheLargestQuantity)
{
    juce::Value value, other;
    VolumeSliderPropertyComponent byMax (value, "V", true), fixed (other, "V", false);
    struct Case
    {
        VolumeSliderPropertyComponent* row;
        double maxVolume, value;
        double minimum, interval, dragStep;
        bool enabled;
        // Values snap to the minimum plus whole intervals, so they carry the minimum with them:
        // 3.0 becomes 0.0001 + 300 * 0.01 = 3.0001. With maximum 0.01, the value 0.005 lies 0.49
        // intervals above the minimum and falls back to 0.0001.
        double shown; ///< the slider's value afterwards
    };
    // The interval holds what is typed or set, the drag step what a drag moves by.
    const Case cases[] = {
        {&byMax, 0.01, 0.005, 0.0001, 0.01, 0.01, true, 0.0001},
        {&byMax, 4.99, 3.0, 0.0001, 0.01, 0.01, true, 3.0001},
        {&byMax, 5.0, 4.0, 0.0001, 0.01, 1.0, true, 4.0001},
        {&byMax, 20.0, -1.0, 0.0001, 0.01, 1.0, true, 4.0001},
        {&byMax, 0.005, 0.002, 0.000001, 0.0001, 0.0001, true, 0.002001},
        {&byMax, 0.0, 0.0, 0.0, 0.000001, 0.0001, false, 0.0},
        {&byMax, -3.0, 0.0, 0.0, 0.000001, 0.0001, false, 0.0},
        {&byMax, 20.0, 7.27, 0.0001, 0.01, 1.0, true, 7.2701},
        {&fixed, 0.0, 0.0, 0.0, 0.000001, 0.0001, false, 0.0},
        {&fixed, 20.0, 7.0, 0.0001, 0.01, 1.0, false, 7.0001},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ("maximum " + std::to_string (c.maxVolume) + (c.row == &fixed ? " fixed" : ""));
        c.row->setMaxVolume (c.maxVolume, c.value);
        auto& slider = c.row->getSlider();
        // Holds for the maxima 0 and -3 as well: the slider then keeps a small range of its own
        // and is disabled, instead of having two equal ends.
        EXPECT_LT (slider.getMinimum(), slider.getMaximum());
        EXPECT_NEAR (slider.getMinimum(), c.minimum, 1e-12);
        // With nothing to take, the slider's upper end is not the maximum passed in, so it is
        // compared only where that maximum lies above the minimum.
        if (c.maxVolume > c.minimum)
        {
            EXPECT_EQ (slider.getMaximum(), c.maxVolume);
        }
        EXPECT_NEAR (slider.getInterval(), c.interval, 1e-12);
        EXPECT_EQ (c.row->getQuantitySlider().getDragStep(), c.dragStep);
        EXPECT_EQ (slider.isEnabled(), c.enabled);
        EXPECT_NEAR (slider.getValue(), c.shown, 1e-9);
    }
}

// A text is either taken to the hundredth or refused with a box that names the row and the reason,
// and a refusal leaves the old quantity in place.
TEST_F (VesselPickers, aTypedQuantityIsKeptToTheHundredthAndATextThatIsNoneIsRefused)
{
    juce::Value value;
    VolumeSliderPropertyComponent row (value, "Quantity", true);
    row.setMaxVolume (123.27, 10.0);
    pump();
    struct Case
    {
        const char* typed;
        juce::int64 kept;    ///< hundredths the row holds afterwards
        const char* refusal; ///< translation key of the box, or none
    };
    // "123.28" is one hundredth beyond the range. "1,5e2" read as an exponent would be 150 and so
    // out of range; the expected key shows that it is refused as no number instead. Likewise "3a0"
    // must not pass as 3.
    const Case cases[] = {
        {"3.27", 327, nullptr},        {"3,27", 327, nullptr},
        {"123.27", 12327, nullptr},    {"0", 0, nullptr},
        {"523.4", 327, "ni v obsegu"}, {"123.28", 327, "ni v obsegu"},
        {"-1", 327, "ni v obsegu"},    {"3a0", 327, "ni stevilo"},
        {"6a2", 327, "ni stevilo"},    {"1,5e2", 327, "ni stevilo"},
        {"", 327, "ni stevilo"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("typed \"") + c.typed + "\"");
        // A refused text must leave these 3.27, hence the 327 in the table. The case "0" skips
        // this and starts from the 123.27 typed before it, so its nought can come only from the
        // typing.
        if (c.kept != 0)
            row.getSlider().setValue (3.27, juce::sendNotificationSync);
        // Taken after the value is set and before the typing, so that a box counted below belongs
        // to the typed text.
        const auto boxes = dialogs.getShown().size();
        ASSERT_TRUE (typeIntoSlider (row.getSlider(), c.typed));
        pump();
        EXPECT_EQ (row.getQuantity().inHundredths(), c.kept);
        // The bound value must agree with the row. It is compared in hundredths, since the
        // slider's values may sit 0.0001 off the typed figure.
        EXPECT_EQ (Quantity::fromLitres ((double) value.getValue()).inHundredths(), c.kept);
        if (c.refusal == nullptr)
        {
            EXPECT_EQ (dialogs.getShown().size(), boxes);
        }
        else
        {
            ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
            const auto& text = dialogs.getShown().back().text;
            EXPECT_TRUE (text.startsWith ("Quantity: ")) << text;
            EXPECT_TRUE (text.contains (juce::translate (c.refusal))) << text;
            // The box for a value out of range also tells the upper end, with a decimal comma.
            if (juce::String (c.refusal) == "ni v obsegu")
            {
                EXPECT_TRUE (text.contains ("123,27")) << text;
            }
        }
    }
}

// Whole numbers override the finer steps a small maximum would bring: with a maximum of 4 a litre
// row has an interval of 0.01, this one has 1.
TEST_F (VesselPickers, aRowOfWholePiecesTakesWholeNumbersOnly)
{
    juce::Value value;
    VolumeSliderPropertyComponent row (value, "Bottles", true);
    row.setWholeNumbers();
    row.setMaxVolume (4.0, 2.0);
    pump();
    EXPECT_EQ (row.getSlider().getInterval(), 1.0) << "a count below 5 took hundredths of a bottle";
    // The entries build on each other: "3,5" is refused and must leave the 300 hundredths that "3"
    // put there.
    for (auto [typed, kept, refused] : {std::tuple{"3", 300, false}, {"3,5", 300, true}, {"4", 400, false}})
    {
        const auto boxes = dialogs.getShown().size();
        ASSERT_TRUE (typeIntoSlider (row.getSlider(), typed));
        pump();
        EXPECT_EQ (row.getQuantity().inHundredths(), kept) << typed;
        EXPECT_EQ (dialogs.getShown().size(), boxes + (refused ? 1 : 0)) << typed;
    }

    // Its range is told in whole pieces too.
    ASSERT_TRUE (typeIntoSlider (row.getSlider(), "9"));
    pump();
    ASSERT_FALSE (dialogs.getShown().empty());
    EXPECT_TRUE (dialogs.getShown().back().text.endsWith (" 0 - 4")) << dialogs.getShown().back().text;
}

// Snapping applies to both drag modes, while a value set without a drag passes unchanged, which is
// what lets typed hundredths survive in a row that drags by whole litres.
TEST_F (VesselPickers, aDragMovesInWholeLitresAndReachesBothEnds)
{
    juce::Value value;
    VolumeSliderPropertyComponent row (value, "Quantity", true), small (value, "Kalo", true);
    row.setMaxVolume (123.27, -1.0);
    small.setMaxVolume (4.37, -1.0);
    auto& slider = row.getQuantitySlider();
    // 123.27 would round to 123 but is the upper end, so a drag reaches it exactly; 0.3 rounds to
    // 0, which lies below the range, and ends at the minimum 0.0001.
    const std::pair<double, double> drags[] = {{3.4, 3.0}, {3.6, 4.0}, {122.9, 123.0}, {123.27, 123.27}, {0.3, 0.0001}};
    for (auto [attempted, snapped] : drags)
    {
        EXPECT_DOUBLE_EQ (slider.snapValue (attempted, juce::Slider::absoluteDrag), snapped) << attempted;
        EXPECT_DOUBLE_EQ (slider.snapValue (attempted, juce::Slider::velocityDrag), snapped) << attempted;
        EXPECT_DOUBLE_EQ (slider.snapValue (attempted, juce::Slider::notDragging), attempted) << attempted;
    }
    // A maximum below 5 drags in hundredths, so 3.456 becomes 3.46, and the end 4.37 is reached
    // too.
    EXPECT_DOUBLE_EQ (small.getQuantitySlider().snapValue (3.456, juce::Slider::absoluteDrag), 3.46);
    EXPECT_DOUBLE_EQ (small.getQuantitySlider().snapValue (4.37, juce::Slider::absoluteDrag), 4.37);
}

// The box shows a quantity as every other field does, with the user's decimal
// separator, and the range's low end, a hair above nought, as nought.
TEST_F (VesselPickers, theQuantityBoxShowsTheUsersDecimalSeparator)
{
    // These mappings hold just the decimal separator, so the commas expected below come from it.
    // JUCE takes ownership of the object.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("\"decimalna_vejica\" = \",\"\n", false));
    juce::Value value, count, none, noBottles;
    VolumeSliderPropertyComponent litres (value, "Quantity", true), bottles (count, "Steklenice", true),
        empty (none, "Kalo", true), emptyCount (noBottles, "Steklenice", true);
    // Nothing to take yet (no batch, no vessel): the row's own places.
    emptyCount.setWholeNumbers();
    // Without a quantity to take, the slider's interval is far finer than a hundredth. Both ends
    // of that tiny range must still show two places for litres and none for pieces.
    empty.setMaxVolume (0.0, -1.0);
    emptyCount.setMaxVolume (0.0, -1.0);
    for (auto [row, shown] : {std::pair{&empty, "0,00"}, {&emptyCount, "0"}})
        for (double end : {row->getSlider().getMinimum(), row->getSlider().getMaximum()})
            EXPECT_EQ (row->getQuantitySlider().getTextFromValue (end), juce::String (shown)) << end;
    litres.setMaxVolume (150.0, -1.0);
    bottles.setMaxVolume (200.0, -1.0);
    // Called after setMaxVolume here and before it for emptyCount, so the display in whole pieces
    // is checked for both orders.
    bottles.setWholeNumbers();
    struct Case
    {
        QuantitySlider& slider;
        double value;
        const char* shown;
    };
    auto& l = litres.getQuantitySlider();
    for (const auto& c : {Case{l, 150.0, "150,00"}, Case{l, 96.85, "96,85"}, Case{l, l.getMinimum(), "0,00"},
                          Case{bottles.getQuantitySlider(), 200.0, "200"},
                          Case{bottles.getQuantitySlider(), bottles.getQuantitySlider().getMinimum(), "0"}})
    {
        EXPECT_EQ (c.slider.getTextFromValue (c.value), juce::String (c.shown));
        // The low end is 0.0001 but shown as nought, and reading that text back gives 0.0; the
        // 0.001 limit tells this case from the others.
        EXPECT_DOUBLE_EQ (c.slider.getValueFromText (c.shown), c.value < 0.001 ? 0.0 : c.value) << c.shown;
    }
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (VesselPickers, theCellarChoiceListsEveryCellarBehindNotSelected)
{
    // An inactive cellar has to appear in the choice as well, as its last entry.
    TestCellar (data.db, "Stara").id (3).active (0).insert();
    juce::Value chosen;
    auto row = KletChoicePropertyComponent::loadAndCreate (chosen, "Klet");
    ASSERT_NE (row, nullptr);

    const std::pair<int, const char*> entries[] = {{0, "Not selected"}, {1, "Klet A"}, {2, "Klet B"}, {3, "Stara"}};
    for (int i = 0; i < 4; ++i)
    {
        row->setIndex (i);
        EXPECT_EQ (row->getIndex(), i);
        EXPECT_EQ (row->getKlet().id, entries[i].first);
        EXPECT_EQ (row->getKlet().ime, juce::translate (entries[i].second));
        EXPECT_EQ ((int) chosen.getValue(), entries[i].first);
    }

    // An id without an entry gives index -1 and an empty text, yet getKlet() still reports the
    // stored 77, so looking at the row does not lose it.
    chosen = 77;
    EXPECT_EQ (row->getIndex(), -1);
    EXPECT_EQ (row->getText(), "");
    EXPECT_TRUE (log.contains ("FATAL ERROR: index -1"));
    EXPECT_EQ (row->getKlet().id, 77);

    // Index 9 lies beyond the four entries, and choosing it empties the bound value instead of
    // keeping 77.
    row->setIndex (9);
    EXPECT_TRUE (chosen.getValue().isVoid());
}
