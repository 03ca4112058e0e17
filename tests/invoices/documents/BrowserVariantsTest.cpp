/*
 * Drives two variants of the document browser against the test database: one fixed to type 6, and
 * one whose second button opens a payment table. Each test stores documents through the fixture,
 * opens its browser, calls settle() and only then compares the listed ids with those it stored.
 * Settings are the shared state: the fixture clears them, SetUp writes a type and a year, and the
 * first test reads them back after closing.
 */
#include "BrowserFixture.h"

#include "invoices/documents/PregledPrenosnic.h"
#include "invoices/documents/QERTable.h"
#include "invoices/documents/QuickEditRacun.h"
#include "invoices/documents/RStatusColors.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    /** The browsers of 2024, whatever type the issued documents' browser remembers. */
    class BrowserVariants : public BrowserTest
    {
    protected:
        void SetUp() override
        {
            // This has to run first: it removes the remembered "tip" and "leto", so values written
            // before it would be lost.
            BrowserTest::SetUp();
            SettingsStore::current().setValue (SettingKey::composed ("PregledBazeRacun", "tip"), 0);
            // addDocument stores leto 2024, so the remembered year must match, whatever year the
            // test runs in.
            SettingsStore::current().setValue (SettingKey::composed ("PregledBazeRacun", "leto"), "2024");
        }

        // Joins the names in the order the browser returns them, so a comparison checks the order
        // of the columns as well as the choice.
        static juce::String shownColumns (PregledBaze& browser)
        {
            juce::StringArray shown;
            for (auto* column : browser.getVisibleColumns())
                shown.add (column->getStringAttribute ("name"));
            return shown.joinIntoString (",");
        }

        /** The colour a row's background leaves on white. */
        static juce::Colour paintedRow (PregledBaze& browser, int row, bool selected)
        {
            // The background may be translucent, so it is painted over opaque white and one pixel
            // in the middle, away from the edges, is sampled.
            juce::Image image (juce::Image::RGB, 20, 10, true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::white);
            browser.paintRowBackground (g, row, 20, 10, selected);
            return image.getPixelAt (10, 5);
        }
    };

    TEST_F (BrowserVariants, theDeliveryNoteBrowserListsOnlyDeliveryNotesInItsOwnColours)
    {
        // Type 0, the type remembered for the other browser. Its id is missing from the expected
        // list, so a wrong filter shows up there.
        addDocument (0, 30);
        // Ids rise in the order of insertion, which lets the expected list stand in this order
        // against the sorted listedIds().
        const int issued = addDocument (6, 30), draft = addDocument (6, 10), issuing = addDocument (6, 20),
                  corrected = addDocument (6, 26);

        PregledPrenosnic browser;
        settle();
        EXPECT_EQ (browser.filter.tip, 6);
        EXPECT_EQ (browser.tipValue.getValue(), juce::var (6));
        ASSERT_NE (browser.tipChoice, nullptr);
        EXPECT_FALSE (browser.tipChoice->isEnabled());
        EXPECT_EQ (listedIds (browser), (std::vector<int>{issued, draft, issuing, corrected}));
        EXPECT_EQ (shownColumns (browser), "Leto,oznaka,Datum,Kupec,Naslov");
        ASSERT_NE (browser.getStatusColors(), nullptr);
        EXPECT_EQ (browser.getStatusColors()->getEntries().size(), 4u);
        EXPECT_EQ (browser.buttons.size(), 1);
        EXPECT_EQ (browser.buttonCommands[0], 1);

        struct Case
        {
            int id;
            bool selected;
            // Alpha comes first. 0x660000ff is blue at 102/255, or 0.4, which over white gives
            // about (153, 153, 255).
            juce::uint32 colour; // drawn over white
        };
        // The corrected row is opaque white, so it hides the selection colour too. The issued row
        // lets it through: 0x4c008000 over the light blue (173, 216, 230) gives about (121, 190,
        // 161).
        const Case cases[] = {
            {draft, false, 0x660000ffu},     {issuing, false, 0x4c0000ffu},  {issued, false, 0x4c008000u},
            {corrected, false, 0xffffffffu}, {corrected, true, 0xffffffffu}, {issued, true, 0x4c008000u},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.id) + (c.selected ? " selected" : ""));
            // The row is looked up by id because the list order is not assumed; -1 stays when the
            // id is not listed and stops the test below.
            int row = -1;
            for (int i = 0; i < browser.getNumRows(); ++i)
                if (browser.getRow (i)->getIntAttribute ("id") == c.id)
                    row = i;
            ASSERT_GE (row, 0);
            const auto under = c.selected ? juce::Colour (0xffadd8e6u) : juce::Colours::white;
            const auto expected = under.overlaidWith (juce::Colour (c.colour));
            const auto painted = paintedRow (browser, row, c.selected);
            // A tolerance of 2 absorbs the rounding of the blend.
            EXPECT_NEAR (painted.getRed(), expected.getRed(), 2);
            EXPECT_NEAR (painted.getGreen(), expected.getGreen(), 2);
            EXPECT_NEAR (painted.getBlue(), expected.getBlue(), 2);
        }

        // Closing keeps its filters under its own name.
        browser.prepareToClose();
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ (SettingsStore::current().getIntValue (SettingKey::composed ("PregledPrenosnic", "tip"), -1), 6);
        EXPECT_EQ (SettingsStore::current().getIntValue (SettingKey::composed ("PregledBazeRacun", "tip"), -1), 0);
    }

    TEST_F (BrowserVariants, quickEditingPaysExactlyTheSelectedDocumentsOrEveryListedOne)
    {
        SettingsStore::current().setValue (SettingKey::composed ("PregledBazeRacun", "tip"), 0);
        const int a = addDocument (0, 30), b = addDocument (0, 30), c = addDocument (0, 30);
        // Type 1 is not listed, so paying without a selection must leave it out.
        addDocument (1, 30);

        auto* window =
            MostrelWindow::launchNormal ("QuickEditRacun_Main", std::make_unique<QuickEditRacun>(), nullptr, nullptr);
        auto* browser = screenOf<QuickEditRacun> (window);
        ASSERT_NE (browser, nullptr);
        settle();
        ASSERT_EQ (listedIds (*browser), (std::vector<int>{a, b, c}));
        ASSERT_EQ (browser->buttons.size(), 2);
        EXPECT_EQ (browser->buttonCommands[1], 3);

        // Both passes use the same browser, so the first must end with its table window gone
        // before the second clicks the button again.
        for (const bool withSelection : {true, false})
        {
            SCOPED_TRACE (withSelection ? "two selected" : "none selected");
            browser->getTable().deselectAllRows();
            std::vector<int> expected{a, b, c};
            if (withSelection)
            {
                // The last argument keeps rows already selected; with true only the last match
                // would stay selected.
                for (int i = 0; i < browser->getNumRows(); ++i)
                    if (browser->getRow (i)->getIntAttribute ("id") != b)
                        browser->getTable().selectRow (i, false, false);
                expected = {a, c};
            }

            // The pay button opens the table, titled and buttoned as a payment.
            browser->buttonClicked (browser->buttons[1]);
            auto* tableWindow = browser->buttonWindows[1].get();
            auto* table = screenOf<QERTable> (tableWindow);
            ASSERT_NE (table, nullptr);
            EXPECT_EQ (dynamic_cast<MostrelWindow*> (tableWindow)->getTitle(), juce::translate ("PayRacun"));
            EXPECT_TRUE (hasVisibleButton (tableWindow, 1));
            EXPECT_TRUE (hasVisibleButton (tableWindow, 2));
            std::vector<int> ids;
            for (auto* row : table->getRows())
                ids.push_back (row->getIntAttribute ("id"));
            std::sort (ids.begin(), ids.end());
            EXPECT_EQ (ids, expected);

            // Save with nothing changed closes it, and the browser reloads.
            click (tableWindow, 1);
            // The table window goes away through the message loop, so its slot is checked only
            // after pumping.
            pump();
            EXPECT_EQ (browser->buttonWindows[1].get(), nullptr);
        }
        window->closeMW();
        pump();
    }
} // namespace
