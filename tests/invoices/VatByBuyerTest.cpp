/*
 * Opens stored documents in a real document window and checks how the buyer and the company's own
 * VAT status decide the VAT id of each line. Apart from the issue check, the tests call open(),
 * then chooseBuyer, which ends in urediDDV, and read the result from the grid rows, the totals,
 * the notes and preveriDDV. The rows are found by the database ids that open() leaves in lines, so
 * open() has to come before the helpers that read a line. The company's status is installed
 * outside the window and lasts until TearDown forgets it.
 */
#include "tests/invoices/TotalsFixture.h"

#include "partners/DDVCombo.h"
#include "tests/support/TestCompany.h"

namespace
{
    constexpr int home = 185, austria = 12, usa = 215;

    struct Buyer
    {
        // An id of 0 stands for no buyer: the case that uses it keeps the lines at 3, 7 and 6,
        // although its other fields describe a registered EU buyer.
        int id, drzava;
        bool eu, registered;
    };

    /** A document with three lines: article 20 (VAT id 3 in the article list) at
        its own rate 3, a free line at 7, and article 20 at 6 (a sale into the EU). */
    class VatByBuyer : public TotalsTest
    {
    protected:
        void SetUp() override
        {
            TotalsTest::SetUp();
            // The article carries VAT id 3. The third line is stored with 6, so this row is the
            // only place from which it can get a 3 when the buyer is domestic.
            db.exec ("INSERT INTO artikel (id, ime, cena, ddv, enota, tip) VALUES (20, 'Rebula', 5, 3, 32, 2)");
            setCompanyRegistered (true);
            // The clause texts come from the table, so the expected notes follow what the database
            // holds. fromUTF8 is needed because the value arrives as plain bytes.
            clause1 = juce::String::fromUTF8 (db.value ("SELECT besedilo FROM ddv_klavzule WHERE id=1").c_str());
            clause2 = juce::String::fromUTF8 (db.value ("SELECT besedilo FROM ddv_klavzule WHERE id=2").c_str());
        }

        void TearDown() override
        {
            // The window goes first, while the company and the base fixture are still in place.
            // Left to the destructor, it would be closed only after all of TearDown had run.
            window.reset();
            TestCompany::forget();
            TotalsTest::TearDown();
        }

        static void setCompanyRegistered (bool registered) { TestCompany().tipdavka (registered ? 1 : 0).install(); }

        /** Stores the document of that type and opens it with notes "Dostava v petek". */
        PregledBazePostavka& open (int tip)
        {
            const int id = addDocument (tip, 1);
            // Before VAT the lines are worth 2 x 5 = 10, 1 x 10 = 10 and 3 x 5 = 15, the bases of
            // the totals expected below.
            lines[0] = addLine (id, "2", "5", "0", 3, 20);
            lines[1] = addLine (id, "1", "10", "0", 7);
            lines[2] = addLine (id, "3", "5", "0", 6, 20);
            // A second call replaces the window of the first, so a grid or row reference taken
            // before it must not be used afterwards.
            window = openDocument (id, tip, 1);
            window->addNotesRow();
            window->besedilo = "Dostava v petek";
            return *window->getLineGrid();
        }

        void chooseBuyer (const Buyer& b)
        {
            window->kupec.id = b.id;
            window->kupec.drzava = b.drzava;
            window->kupec.DrzavaEU = b.eu;
            window->kupec.tipdavka = b.registered;
            // The recalculation works from the buyer set above, so it comes after all four fields.
            window->urediDDV();
        }

        // Finds the row by its database id, not by its position in the grid.
        juce::XmlElement& line (int i) { return *rowOfLine (*window->getLineGrid(), lines[i]); }

        std::vector<int> vatIds()
        {
            // getIntAttribute gives 0 for a missing attribute, so a 0 here means either no VAT id
            // or the id 0.
            return {line (0).getIntAttribute ("ddvid"), line (1).getIntAttribute ("ddvid"),
                    line (2).getIntAttribute ("ddvid")};
        }

        std::vector<bool> modified()
        {
            return {line (0).hasAttribute ("modified"), line (1).hasAttribute ("modified"),
                    line (2).hasAttribute ("modified")};
        }

        juce::String notes() const { return window->besedilo.toString(); }

        std::unique_ptr<DocumentWindow> window;
        int lines[3] = {};
        juce::String clause1, clause2;
    };

    TEST_F (VatByBuyer, theLinesTakeTheVatOfTheBuyersStatus)
    {
        // Each case starts from the ids 3, 7 and 6, and only a line whose id really changes may be
        // marked. A home buyer turns just the third from 6 into 3, while a registered EU buyer
        // turns the first two into 6 and leaves the third unmarked. A received invoice (type 10)
        // keeps its ids whoever the partner is.
        const struct
        {
            const char* name;
            int tip;
            bool companyRegistered;
            Buyer buyer;
            std::vector<int> ids;
            std::vector<bool> modified;
            int clause; // added to the notes on a line of its own, 0 none
        } cases[] = {
            {"home buyer", 0, true, {9, home, true, true}, {3, 7, 3}, {false, false, true}, 0},
            {"buyer outside the EU", 0, true, {9, usa, false, true}, {5, 5, 5}, {true, true, true}, 2},
            {"EU buyer not registered", 1, true, {9, austria, true, false}, {3, 7, 3}, {false, false, true}, 0},
            {"EU buyer registered", 2, true, {9, austria, true, true}, {6, 6, 6}, {true, true, false}, 1},
            {"company not registered", 0, false, {9, home, true, true}, {11, 11, 11}, {true, true, true}, 0},
            {"received invoice", 10, true, {9, austria, true, true}, {3, 7, 6}, {false, false, false}, 0},
            {"no buyer", 0, true, {0, austria, true, true}, {3, 7, 6}, {false, false, false}, 0},
        };

        for (const auto& c : cases)
        {
            // Set again in every pass, because the case of the unregistered company would
            // otherwise carry over into the ones after it.
            setCompanyRegistered (c.companyRegistered);
            open (c.tip);
            chooseBuyer (c.buyer);

            EXPECT_EQ (vatIds(), c.ids) << c.name;
            EXPECT_EQ (modified(), c.modified) << c.name;
            const juce::String expectedNotes = juce::String ("Dostava v petek")
                                               + (c.clause == 1   ? "\n" + clause1
                                                  : c.clause == 2 ? "\n" + clause2
                                                                  : "");
            EXPECT_EQ (notes(), expectedNotes) << c.name;
        }
    }

    TEST_F (VatByBuyer, aHomeBuyerAfterAnEuBuyerGivesEveryLineItsDomesticRateBack)
    {
        auto& grid = open (0);
        // The starting point: 9.5 % of 10 is 0.95, 22 % of 10 is 2.20, and the third line adds
        // nothing under id 6.
        ASSERT_EQ (grid.getTotals().vsotaDDV.toString2(), "3.15") << "0.95 + 2.20 + 0 % on 15";

        // This step overwrites 3 and 7 with 6 on the first two lines, so the window has to
        // remember them for the way back. The third line already has 6 and has no domestic rate to
        // remember.
        chooseBuyer ({9, austria, true, true});
        ASSERT_EQ (vatIds(), (std::vector<int>{6, 6, 6}));
        EXPECT_EQ (grid.getTotals().vsotaDDV.toString2(), "0.00");
        EXPECT_EQ (notes(), "Dostava v petek\n" + clause1);

        chooseBuyer ({10, home, true, true});
        EXPECT_EQ (vatIds(), (std::vector<int>{3, 7, 3})) << "remembered ids, the article's for the third";
        EXPECT_EQ (line (0).getStringAttribute ("DDV"), "9.50");
        EXPECT_EQ (line (1).getStringAttribute ("DDV"), "22.00");
        EXPECT_EQ (line (2).getStringAttribute ("DDV"), "9.50");
        // The third line now adds 9.5 % of 15 = 1.425, so the sum is 4.575, shown as 4.58.
        EXPECT_EQ (grid.getTotals().vsotaDDV.toString2(), "4.58") << "R(0.95 + 2.20 + 1.425)";
        EXPECT_EQ (grid.vsotaDDV.toString(), "4.58");
        // The clause added for the EU buyer is taken out again and the user's own text stays.
        EXPECT_EQ (notes(), "Dostava v petek");
        EXPECT_TRUE (grid.preveriDDV());
    }

    TEST_F (VatByBuyer, withoutAnActiveRateOfTheKindTheLinesHaveNoVatAndCannotBeIssued)
    {
        // Id 5 is the rate that a buyer outside the EU gets. It is switched off and the VAT table
        // restarted before the document opens, so no rate is left to choose and the lines end at
        // -1, which the issue check refuses.
        db.exec ("UPDATE ddv SET active=0 WHERE id=5");
        restartVatTable();
        auto& grid = open (0);
        chooseBuyer ({9, usa, false, true});
        EXPECT_EQ (vatIds(), (std::vector<int>{-1, -1, -1}));
        EXPECT_EQ (line (0).getStringAttribute ("DDV"), "0.00");
        EXPECT_FALSE (grid.preveriDDV());
    }

    TEST_F (VatByBuyer, aLineWithoutArticleOrRememberedRateMadeDomesticHasNoVat)
    {
        auto& grid = open (0);
        // Without an article, the third line has no source for a domestic rate: its own id is 6
        // and nothing was remembered. It ends at 0 and is still marked as modified, while the
        // other two keep 3 and 7.
        line (2).setAttribute ("artikel", 0);
        chooseBuyer ({9, home, true, true});
        EXPECT_EQ (vatIds(), (std::vector<int>{3, 7, 0}));
        EXPECT_TRUE (line (2).hasAttribute ("modified"));
        EXPECT_FALSE (grid.preveriDDV());
    }

    TEST_F (VatByBuyer, theIssueCheckWantsAVatIdOnEveryLiveLineButOfADeliveryNote)
    {
        const struct
        {
            const char* name;
            int tip;
            // The text goes into the INSERT as SQL, so "NULL" stores a real NULL and "7" a number.
            std::vector<const char*> ddv; // per line, "NULL" for none
            int deletedLine;              // -1 none
            bool passes;
        } cases[] = {
            {"delivery note without VAT", 6, {"NULL", "NULL"}, -1, true},
            {"invoice with a line without VAT", 0, {"7", "NULL"}, -1, false},
            {"invoice with a line of VAT id 0 in memory", 0, {"7", "3"}, -1, true},
            {"the line without VAT deleted", 0, {"7", "NULL"}, 1, true},
            {"no lines", 0, {}, -1, true},
        };
        for (const auto& c : cases)
        {
            const int id = addDocument (c.tip, 1);
            for (auto* ddv : c.ddv)
                TestDocument::Line (db, id)
                    .tip (5)
                    .artikel (1)
                    .kolicina ("1")
                    .cena ("1")
                    .popust (0)
                    .sql ("ddv", ddv)
                    .insert();
            auto document = openDocument (id, c.tip, 1);
            auto& grid = *document->getLineGrid();
            // The row is only marked as deleted in the grid and the database keeps it, so the
            // check has to skip marked rows by itself.
            if (c.deletedLine >= 0)
                SQLtoXml::setDeleted (grid.getRow (c.deletedLine), true);
            EXPECT_EQ (grid.preveriDDV(), c.passes) << c.name;
        }

        const int id = addDocument (0, 1);
        addLine (id, "1", "1", "0", 7);
        auto document = openDocument (id, 0, 1);
        // The line is stored with 7 and changed to 0 in memory only, so the refusal shows that the
        // check reads the grid's rows and takes 0 as no VAT.
        document->getLineGrid()->getRow (0)->setAttribute ("ddvid", 0);
        EXPECT_FALSE (document->getLineGrid()->preveriDDV()) << "VAT id 0";
    }

    TEST_F (VatByBuyer, onlyTheChangedLinesAreWrittenAtTheNextSave)
    {
        auto& grid = open (0);
        // Changed behind the window's back: the open grid doesn't know this text, so it survives
        // only if the save leaves the third line alone.
        db.exec ("UPDATE postavka SET opis='elsewhere' WHERE id=" + std::to_string (lines[2]));
        chooseBuyer ({9, austria, true, true});
        ASSERT_EQ (modified(), (std::vector<bool>{true, true, false}));

        EXPECT_EQ (grid.saveModified ({"id"}), 2);
        // Ordered by id, the stored rows come in the order in which open() added them, so index 2
        // is the line that was already at 6.
        const auto stored = db.rows ("SELECT ddv, opis FROM postavka WHERE racun=" + std::to_string (grid.getRacunId())
                                     + " ORDER BY id");
        ASSERT_EQ (stored.size(), 3u);
        EXPECT_EQ (*stored[0][0], "6");
        EXPECT_EQ (*stored[1][0], "6");
        EXPECT_EQ (*stored[2][1], "elsewhere") << "the unchanged line was not written";
    }

    TEST_F (VatByBuyer, aShownVatChooserFollowsTheNewRateOfItsLine)
    {
        auto& grid = open (0);
        grid.setEditMode (1);
        grid.setSize (900, 200);
        grid.addToDesktop (0);
        grid.setVisible (true);
        grid.updateTableContent();
        settle();

        const int row = grid.indexOfRow (&line (0));
        // Asks the table again at each use, because a refresh may replace the component of a cell.
        // The result is null when the cell shows no DDVCombo.
        auto comboOf = [&grid, row] {
            return dynamic_cast<DDVCombo*> (
                grid.getTable().getCellComponent (grid.getColumnIdForAttributeName ("DDV"), row));
        };
        ASSERT_NE (comboOf(), nullptr);
        // Item ids in the chooser are the VAT id plus one, as a JUCE combo box keeps 0 for
        // "nothing selected": VAT id 3 is item 4.
        EXPECT_EQ (comboOf()->getSelectedId(), 3 + 1);

        // A company not registered for VAT moves the lines without refreshing the grid.
        setCompanyRegistered (false);
        chooseBuyer ({9, austria, true, true});
        ASSERT_NE (comboOf(), nullptr);
        EXPECT_EQ (comboOf()->getSelectedId(), 11 + 1);
        EXPECT_EQ (line (0).getIntAttribute ("ddvid"), 11) << "showing the new rate wrote nothing else";
    }
} // namespace
