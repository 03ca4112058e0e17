/*
 * Drives the vessel widget of the plan with made-up mouse events and zooms, then checks its
 * bounds, text, pixels, log and stored rows. Vessels are first put into the test data, and
 * widget() builds a component for an id, either editable or as in a picker. A release changes the
 * record and marks it moved, and a separate write stores the place. Double clicks go to the window
 * above the vessel, which saves and opens the wine list, and deletion is checked in the tables as
 * well as in the record.
 */
#include "PlanScreens.h"

#include "ui/look/ProgramIcons.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    using VesselWidget = PlanScreenTest;

    /** The text unit of the widget: the label font height of the look, truncated. */
    int textUnit()
    {
        juce::Label label;
        // Reading the height from the current look lets the thresholds in the text test follow the
        // font in use.
        return (int) juce::LookAndFeel::getDefaultLookAndFeel().getLabelFont (label).getHeight();
    }

    /** A zoom that gives the widget a drawing area of that height (the side less 4). */
    float zoomForArea (int areaHeight)
    {
        // The side is ten times the zoom without its fraction. For a height of 91 the zoom is
        // 9.55, the side 95.5 comes down to 95, and less 4 that is 91 again. The extra half keeps
        // a small float error from costing a pixel.
        return ((float) areaHeight + 4.5f) / 10.0f;
    }

    /** Whether the pixel carries the red of Rebula's fill bar. */
    bool red (const juce::Image& image, int x, int y)
    {
        // Red must lead both other channels by more than 60, so white, grey and black never count
        // as the bar.
        const auto c = image.getPixelAt (x, y);
        return c.getRed() > c.getGreen() + 60 && c.getRed() > c.getBlue() + 60;
    }
} // namespace

TEST_F (VesselWidget, theSquareGrowsWithTheZoomAtItsStoredPlace)
{
    const auto vessel = widget (data.addVessel ("B1", 1000, 1, 150, 40), true);
    struct Case
    {
        float zoom;
        juce::Rectangle<int> bounds;
    };
    // The side is 10 times the zoom and the place is the stored one times zoom / 10. At zoom 3 the
    // vessel at 150, 40 stands at 45, 12 with a side of 30.
    const Case cases[] = {{10.0f, {150, 40, 100, 100}}, {5.0f, {75, 20, 50, 50}}, {3.0f, {45, 12, 30, 30}}};
    for (auto& c : cases)
    {
        vessel->setZoom (c.zoom);
        EXPECT_EQ (vessel->getBounds(), c.bounds) << "zoom " << c.zoom;
    }
    EXPECT_EQ (vessel->getName(), "Posoda");
    EXPECT_EQ (vessel->getPosoda().klet.ime, "Klet A") << "the vessel takes the plan's cellar";
}

TEST_F (VesselWidget, aReleaseTurnsPixelsIntoPlanUnitsAndTheWriteStoresThemWithSixDigits)
{
    const int id = data.addVessel ("B1");
    juce::Component plan;
    plan.setSize (600, 450);
    // Added before the vessel, this child takes index 0, so the vessel gets index 1 and the stored
    // pozz can be told from a plain 0.
    juce::Component below;
    plan.addAndMakeVisible (below);
    const auto vessel = widget (id, true, &window);
    plan.addAndMakeVisible (*vessel);
    vessel->setZoom (3.0f);
    // Placing the component directly stands in for a drag, as the release works from where the
    // component is. At zoom 3 a plan unit is 0.3 pixels, so 33 / 0.3 = 110 and 10 / 0.3 = 33.33.
    vessel->setTopLeftPosition (33, 10);

    vessel->mouseUp (left (*vessel));
    EXPECT_TRUE (vessel->moved);
    EXPECT_DOUBLE_EQ (vessel->getPosoda().pozx, 110.0);
    EXPECT_DOUBLE_EQ (vessel->getPosoda().pozy, 100.0 / 3.0);
    EXPECT_TRUE (log.contains ("premik id " + juce::String (id) + " oznaka:B1 pozx:1.100000e+02 pozy:3.333333e+01"));

    // The moved mark stays up from the release until this write succeeds.
    EXPECT_TRUE (vessel->writePosition());
    EXPECT_FALSE (vessel->moved);
    EXPECT_TRUE (
        log.contains ("UPDATE posoda SET pozx = 110, pozy = 33.3333 , pozz = 1 WHERE id = " + juce::String (id)))
        << log.getText();
    EXPECT_EQ (data.text ("SELECT pozx, pozy, pozz FROM posoda"), "110:33.3333:1")
        << "pozz is its place among the children";

    // A right-button release moves nothing.
    vessel->setTopLeftPosition (60, 60);
    vessel->mouseUp (mouseEventAt (*vessel, {5, 5}, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (vessel->moved);
}

TEST_F (VesselWidget, theTextShowsMoreLinesAsTheVesselGrows)
{
    const int u = textUnit();
    const int wine = data.addWine (data.rebula, 2021);
    const int typed = data.addVessel ("B1");
    data.setStock (typed, wine, "500");
    // The typing differs from the wine inside on purpose: a typed vessel must show Merlot with
    // (T), not the Rebula it holds.
    data.setTyping (typed, data.addTyping (data.merlot, 2020, 3));
    const int untyped = data.addVessel ("B2");
    data.setStock (untyped, wine, "500");
    const int empty = data.addVessel ("B3");
    const auto nothing = TRANS ("prazna posoda");

    struct Case
    {
        int vessel;
        int areaHeight;
        juce::String text;
    };
    // The limits are strict: at exactly 6, 7, 10 or 13 text units the next line is still left out,
    // and one pixel more brings it in. The quality comes last but is placed above the percentage,
    // and the untyped and the empty vessel have no such line even at the largest size.
    const Case cases[] = {
        {typed, 6 * u, "B1"},
        {typed, 6 * u + 1, "B1\nMerlot 2020(T)"},
        {typed, 7 * u, "B1\nMerlot 2020(T)"},
        {typed, 7 * u + 1, "B1\nMerlot 2020(T)\n500/1000L"},
        {typed, 10 * u, "B1\nMerlot 2020(T)\n500/1000L"},
        {typed, 10 * u + 1, "B1\nMerlot 2020(T)\n500/1000L\n50%"},
        {typed, 13 * u, "B1\nMerlot 2020(T)\n500/1000L\n50%"},
        {typed, 13 * u + 1, "B1\nMerlot 2020(T)\n500/1000L\nVrhunsko\n50%"},
        {untyped, 13 * u + 1, "B2\nRebula 2021\n500/1000L\n50%"},
        {empty, 13 * u + 1, "B3\n" + nothing + "\n0/1000L\n0%"},
    };
    for (auto& c : cases)
    {
        const auto vessel = widget (c.vessel, false);
        vessel->setZoom (zoomForArea (c.areaHeight));
        // Guards the helper's arithmetic, since a side one pixel off would test the wrong side of
        // a limit.
        ASSERT_EQ (vessel->getHeight() - 4, c.areaHeight);
        EXPECT_EQ (vessel->getContentText().getText(), c.text) << "area " << c.areaHeight << " with u " << u;
    }
}

TEST_F (VesselWidget, theBarShowsTheFillLimitedToTheCapacityAndNoneWithoutACapacity)
{
    const int wine = data.addWine (data.rebula, 2021);
    struct Case
    {
        const char* name;
        double volumen;
        const char* stock; // null: none
        const char* percent;
        bool leftFilled, rightFilled;
    };
    // A stock of 1500 in 1000 is cut to 100%, so the bar ends inside the vessel. With a capacity
    // of 0 there is no share to work out, and both the percentage and the bar are left out.
    const Case cases[] = {
        {"half", 1000, "500", "50%", true, false},
        {"more than it holds", 1000, "1500", "100%", true, true},
        {"nothing in it", 1000, nullptr, "0%", false, false},
        {"no capacity", 0, "10", nullptr, false, false},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int id = data.addVessel (c.name, c.volumen);
        if (c.stock != nullptr)
            data.setStock (id, wine, c.stock);

        const auto vessel = widget (id, false);
        // Zoom 30 gives a side of 300, which the pixel positions below depend on.
        vessel->setZoom (30.0f);
        const auto lines = juce::StringArray::fromLines (vessel->getContentText().getText());
        EXPECT_EQ (lines.size(), c.percent != nullptr ? 4 : 3);
        if (c.percent != nullptr)
        {
            EXPECT_EQ (lines[lines.size() - 1], c.percent);
        }

        // The bar lies along the bottom: 5 pixels in from the drawing area.
        const auto image = painted (*vessel);
        // At 50% the bar ends near the middle, so x = 20 is red and x = 280 is not; a full bar
        // covers both points.
        EXPECT_EQ (red (image, 20, 276), c.leftFilled);
        EXPECT_EQ (red (image, 280, 276), c.rightFilled);
        EXPECT_FALSE (red (image, 150, 120)) << "nothing of the bar above it";
    }
}

TEST_F (VesselWidget, theDrawingOfTheTypeComesFromTheProgramsIcons)
{
    ProgramIcons icons;
    icons.load (juce::File (MOSTREL_RESOURCES_DIR));
    std::vector<int> asked;
    // The source belongs to the class, not to one widget, and this lambda refers to two locals. It
    // has to be replaced before the test ends, or a later painting would call into objects that
    // are gone.
    Posoda::setIconSource (
        [&] (int index)
        {
            asked.push_back (index);
            return icons.vesselIcon (index);
        });

    const auto vessel = widget (data.addVessel ("C1", 1000, 1, 0, 0, 0, 6), false);
    vessel->setZoom (20.0f);
    const auto withDrawing = painted (*vessel);
    ASSERT_EQ (asked, std::vector<int>{4}) << "the icon of type 6";

    // A source may return no drawing, and painting must cope with that. This also takes the place
    // of the lambda tied to the locals.
    Posoda::setIconSource ([] (int) { return nullptr; });
    const auto withoutDrawing = painted (*vessel);
    // Every fourth pixel in both directions gives 50 x 50 = 2500 samples, of which more than 50
    // must differ.
    int differing = 0;
    for (int y = 0; y < 200; y += 4)
        for (int x = 0; x < 200; x += 4)
            if (withDrawing.getPixelAt (x, y) != withoutDrawing.getPixelAt (x, y))
                ++differing;
    EXPECT_GT (differing, 50) << "the drawing shows";
}

TEST_F (VesselWidget, aDoubleClickStoresMovedVesselsAndOpensTheWineListOnce)
{
    const int id = data.addVessel ("B1");
    // Not const, because the end of the test destroys the widget through reset().
    auto vessel = widget (id, true, &window);
    vessel->setZoom (10.0f);

    vessel->mouseDoubleClick (mouseEventAt (*vessel, {5, 5}, juce::ModifierKeys::rightButtonModifier, 2));
    EXPECT_TRUE (listsOpened.empty()) << "a right-button double click does nothing";
    EXPECT_EQ (window.saved, 0);

    vessel->mouseDoubleClick (left (*vessel, {5, 5}, 2));
    ASSERT_EQ (listsOpened, std::vector<int>{id});
    EXPECT_EQ (window.saved, 1) << "moved vessels are stored before the content is edited";
    auto* list = dynamic_cast<MostrelWindow*> (vessel->childWindow.get());
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getTitle(), TRANS ("Vsebina posode") + " B1");
    for (int command : {0, 16, 3, 6, 7})
        EXPECT_TRUE (list->hasButton (command)) << command;
    EXPECT_EQ (list->getButton (4), nullptr) << "Select is declared hidden";

    vessel->mouseDoubleClick (left (*vessel, {5, 5}, 2));
    EXPECT_EQ (listsOpened.size(), 1u) << "nothing while the list is open";

    // The list reports a changed content and stays open.
    list->setExitValue (12);
    list->notifyListener();
    pump();
    EXPECT_EQ (vessel->childWindow.get(), list);
    EXPECT_EQ (openWindows(), 1);

    // Any other report closes it; then a double click opens a new one.
    list->setExitValue (0);
    // From here on list must not be used, as the window it points to is closed by this report.
    list->notifyListener();
    pump();
    EXPECT_EQ (vessel->childWindow.get(), nullptr);
    EXPECT_EQ (openWindows(), 0);
    // Opening works again only because childWindow was emptied when the first list closed.
    vessel->mouseDoubleClick (left (*vessel, {5, 5}, 2));
    EXPECT_EQ (listsOpened.size(), 2u);
    EXPECT_EQ (openWindows(), 1);

    // A vessel that goes closes its list.
    vessel.reset();
    pump();
    EXPECT_EQ (openWindows(), 0);
}

TEST_F (VesselWidget, aVesselOnAPlanFindsThePlansWindow)
{
    const int id = data.addVessel ("B1");
    // The vessel gets the plan as its parent, not the window, so the save and the list must reach
    // the window through the plan. Declared first, the plan also outlives the vessel.
    Klet plan (1, &window, 10.0f);
    const auto vessel = widget (id, false, &plan);
    vessel->mouseDoubleClick (left (*vessel, {5, 5}, 2));
    EXPECT_EQ (window.saved, 1);
    EXPECT_EQ (listsOpened, std::vector<int>{id});
}

TEST_F (VesselWidget, inAPickerAVesselNeitherMovesNorIsDeleted)
{
    const int id = data.addVessel ("B1", 1000, 1, 150, 40);
    juce::Component plan;
    plan.setSize (600, 450);
    const auto vessel = widget (id, false, &window);
    plan.addAndMakeVisible (*vessel);
    vessel->setZoom (10.0f);

    vessel->mouseDown (left (*vessel, {10, 10}));
    vessel->mouseDrag (left (*vessel, {60, 70}));
    vessel->mouseUp (left (*vessel, {60, 70}));
    EXPECT_EQ (vessel->getPosition(), juce::Point<int> (150, 40));
    EXPECT_FALSE (vessel->moved);
    EXPECT_EQ (vessel->getPosoda().pozx, 150.0);

    // In a picker the call answers ok although nothing is deleted, so the log and the tables have
    // to show that it did nothing.
    EXPECT_TRUE (vessel->setActive().wasOk());
    EXPECT_TRUE (log.contains ("Can't edit in viewer mode!"));
    EXPECT_EQ (data.text ("SELECT active FROM posoda"), "1");
    EXPECT_EQ (data.count ("prenosposode"), 0);
    EXPECT_EQ (data.count ("glavna"), 1);

    // The same drag in the editor moves it.
    const auto editable = widget (id, true, &window);
    plan.addAndMakeVisible (*editable);
    editable->setZoom (10.0f);
    editable->mouseDown (left (*editable, {10, 10}));
    editable->mouseDrag (left (*editable, {60, 70}));
    editable->mouseUp (left (*editable, {60, 70}));
    EXPECT_EQ (editable->getPosition(), juce::Point<int> (200, 100));
    EXPECT_TRUE (editable->moved);
}

TEST_F (VesselWidget, deletingAVesselAndRecordingItAreOneStep)
{
    // The refused pass has to come last, because nothing in the loop lifts the refusal again.
    for (bool recordRefused : {false, true})
    {
        SCOPED_TRACE (recordRefused ? "the record is refused" : "stored");
        const int id = data.addVessel (recordRefused ? "B2" : "B1");
        const auto vessel = widget (id, true, &window);
        // Counted after the vessel is added, so that only rows written by the deletion can change
        // the number.
        const auto journalBefore = data.count ("glavna");
        if (recordRefused)
            data.refuse ("prenosposode", "INSERT");

        EXPECT_EQ (vessel->setActive().wasOk(), !recordRefused);
        // The record in memory must agree with the row: after a refused record the vessel is still
        // active in both.
        EXPECT_EQ (vessel->getPosoda().active, recordRefused);
        const auto where = " WHERE posoda=" + std::to_string (id);
        EXPECT_EQ (data.text ("SELECT active FROM posoda WHERE id=" + std::to_string (id)), recordRefused ? "1" : "0");
        if (recordRefused)
        {
            // The row in glavna has to be undone too, or it would stand without its prenosposode
            // record.
            EXPECT_EQ (data.count ("glavna"), journalBefore);
            EXPECT_EQ (data.count ("prenosposode" + where), 0);
            EXPECT_TRUE (vessel->getLastError().isNotEmpty());
        }
        else
        {
            // The join finds a row only if the prenosposode record points to an existing glavna
            // row, so this checks the link as well as the two values.
            EXPECT_EQ (data.text ("SELECT g.opravilo, p.smer FROM prenosposode p JOIN glavna g ON g.id=p.glavna"
                                  + std::string (" WHERE p.posoda=") + std::to_string (id)),
                       "18:2");
        }
    }
}
