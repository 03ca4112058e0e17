/*
 * Tests how the invoice line grid checks, posts and reverses stock, and how it gives lots to lines
 * on saving. The fixture seeds lots, vessels, wines and document 40; a test then adds lines, opens
 * a grid over them, runs an operation and compares the tables as text. Postings run in a locked
 * section built from the grid's own lock list, and the section's commit tells whether the moves
 * were kept. The journal row made by the fixture ties the movements of a posting together, and its
 * id is handed to the reversal as well.
 */
#include "tests/cellar/CellarFixture.h"
#include "data/session/LockedSection.h"
#include "tests/invoices/DocumentWindow.h"

#include "invoices/PregledBazePostavka.h"
#include "tests/support/TestDocument.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
    using Operation = PregledBazePostavka::LockedOperation;

    /** The stock of the fixture before any posting. */
    constexpr const char* winesBefore =
        "601:701:300 601:702:200 602:703:100 603:705:50 604:706:100.01 604:707:100 604:708:99.99";
    constexpr const char* lotsBefore = "1:501:20:1 2:501:4:1 1:502:9:1";

    /** One line of document 40: kind, article, lot or vessel, quantity; a
        warehouse above 0 is put into the loaded row (a line not yet saved
        knows its warehouse, a stored one only through its lot). */
    struct Line
    {
        // Kinds 2 and 3 name an article and its lot, 4 a wine article and its vessel, 5 a free
        // line that moves no stock. The fields are filled by position, so {2, 501, 12, "3"} is 3
        // pieces of article 501 on lot 12; a link of 0 on kinds 2 and 3 is a line that has no lot
        // yet.
        int atip, artikel, link;
        // Negative in the cases of document types 2 and 12. Type 12 takes the absolute amount out
        // and type 2 brings it in, so -5 on a lot of 20 ends at 15 or at 25.
        const char* kolicina;
        int skladisce = 0;
    };

    /** Stored lots 12 (warehouse 1, 20 bottles of article 501), 14 (warehouse
        2, 4 of 501) and 15 (warehouse 1, 9 of kit article 502, inactive);
        vessel 601 with 300 L of wine 701 and 200 L of wine 702, vessel 602
        with 100 L of wine 703 of another variety, vessel 603 with 50 L of wine
        705, vessel 604 with three wines of about 100 L and the empty vessel
        605. Wine articles: 503 of 601, 510 of 604; 508 of 603 made of 3 L of
        wine 701; 504 of 602 made of 2.5 L of 701 and 1.25 L of 704; 507 also
        stands for 602. */
    class StockPosting : public CellarTest
    {
    protected:
        StockPosting()
        {
            // In the rows named 'del', parent is the wine article, link the wine and cena its
            // litres: 505 puts 2.5 L of wine 701 into article 504. In the other rows of tip 4 link
            // is the vessel, so 504 and 507 share vessel 602. Article 502 starts out of use, so
            // the expected lists of inactive articles name 502:0 unless a posting activated it.
            db.exec ("INSERT INTO artikel (id, ime, tip, link, parent, cena, active) VALUES "
                     "(501, 'Rebula 0.75', 2, 1, 1, 8, 1), (502, 'Darilni paket', 3, 1, 1, 20, 0), "
                     "(503, 'Odprto vino', 4, 601, 1, 2, 1), (504, 'Zvrst', 4, 602, 1, 2, 1), "
                     "(505, 'del', 4, 701, 504, 2.5, 1), (506, 'del', 4, 704, 504, 1.25, 1), "
                     "(507, 'Odprto vino', 4, 602, 1, 2, 1), (508, 'Rebula', 4, 603, 1, 2, 1), "
                     "(509, 'del', 4, 701, 508, 3, 1), (510, 'Odprto vino', 4, 604, 1, 2, 1)");
            // The ids are set by hand because the lines, the updates and the trigger conditions
            // name them. Lot 15 is itself active; it is its article 502 that is out of use.
            db.exec ("INSERT INTO hramba (id, skladisce, artikel, kosovnica, stevilo) VALUES (12, 1, 501, 0, 20), "
                     "(14, 2, 501, 0, 4), (15, 1, 502, 0, 9)");
            for (int id : {601, 602, 603, 604, 605})
                TestCellar::Vessel (db, "P" + std::to_string (id))
                    .id (id)
                    .klet (1)
                    .volumen (1000)
                    .tipizacija (1)
                    .insert();
            // Wine 703 alone gets sorta 2. It is the wine in vessel 602, so the parts 701 and 704
            // of article 504 meet another variety there.
            for (int id = 701; id <= 708; ++id)
                TestCellar::Wine (db).id (id).parcela (1).sorta (id == 703 ? 2 : 1).letnik (2024).insert();
            // Vessel 601 holds 500 L in the proportion 3 to 2, so 100 L splits into 60 and 40.
            // Vessel 604 holds exactly 300 L in nearly equal thirds, so that 10 L cannot be split
            // without a rounding rest. Vessel 605 gets no row here.
            for (auto [vessel, wine, volumen] : {std::tuple{601, 701, "300"},
                                                 {601, 702, "200"},
                                                 {602, 703, "100"},
                                                 {603, 705, "50"},
                                                 {604, 706, "100.01"},
                                                 {604, 707, "100"},
                                                 {604, 708, "99.99"}})
                TestCellar::stock (db, vessel, wine, volumen);
            TestDocument (db).id (40).tip (0).status (10).insert();
            // The postings write this row's id into the glavna column of their movements.
            glavna = addJournal ("2025-06-01");
        }

        void addLines (const std::vector<Line>& lines)
        {
            // The tests count on the grid showing the lines in the order they are inserted here:
            // flags() and getRow (0) go by that order.
            for (auto& l : lines)
                TestDocument::Line (db, 40)
                    .tip (l.atip)
                    .artikel (l.artikel)
                    .link (l.link)
                    .ident ("i")
                    .opis ("o")
                    .kolicina (l.kolicina)
                    .cena ("1")
                    .popust (0)
                    .ddv (7)
                    .insert();
        }

        /** The grid of document 40 of that type, in a window that knows whether
            the document is a claim; rows take the warehouses of their lines. */
        PregledBazePostavka& open (int tip, const std::vector<Line>& lines = {}, bool claim = false)
        {
            // The type goes into the stored document and into the window's head below, so that
            // both agree whichever of them the grid reads.
            db.exec ("UPDATE racun SET tip=" + std::to_string (tip) + " WHERE id=40");
            // The grid was built with a pointer to its window, so the old grid has to go before
            // the next assignment destroys the old window.
            grid.reset();
            window = std::make_unique<DocumentWindow> (40);
            window->head.tip = tip;
            window->m_terjatevobveznost = claim ? 2 : 1;
            grid = std::make_unique<PregledBazePostavka> (window.get(), 40);
            // Goes by position and stops at the shorter of the two lists, so a test may pass only
            // its first lines. The warehouse is put into the loaded row alone, not into the
            // database.
            for (size_t i = 0; i < lines.size() && i < (size_t) grid->getNumRows(); ++i)
                if (lines[i].skladisce > 0)
                    grid->getRow ((int) i)->setAttribute ("skladisce", lines[i].skladisce);
            return *grid;
        }

        static bool call (PregledBazePostavka& g, Operation operation, int posting)
        {
            switch (operation)
            {
                case Operation::razknjizi:
                    return g.razknjiziZaloge (posting).wasOk();
                case Operation::vknjizi:
                    return g.vknjiziZaloge (posting).wasOk();
                case Operation::vrni:
                    return g.vrniZaloge (posting).wasOk();
                case Operation::vzemi:
                    return g.vzemiZaloge (posting).wasOk();
                // LockedOperation also has values that are no posting, such as prepareForSaving.
                // Without the added failure, a case that passes one by mistake would look like a
                // refused posting.
                default:
                    ADD_FAILURE() << "not a posting";
                    return false;
            }
        }

        /** Runs the posting inside a locked section built only from the grid's
            list for it; the unlock's verdict goes to stored. */
        bool post (Operation operation, bool& stored)
        {
            // The section gets no table beyond the operation's own list, so that a table the
            // posting needs and the list lacks comes to light.
            TableLocks tables;
            PregledBazePostavka::addLockTables (tables, operation);
            LockedSection section (*grid, tables);
            EXPECT_TRUE (section.isLocked());
            // The commit runs after a refusal too, so two verdicts come back: posted says whether
            // the operation agreed, stored whether the section kept its work. They can differ, as
            // when a reversal is refused without breaking the section.
            const bool posted = call (*grid, operation, glavna);
            stored = section.commit();
            return posted;
        }

        std::string lots() { return text ("SELECT skladisce, artikel, stevilo, active FROM hramba ORDER BY id"); }
        // Joined to the lot so that a movement shows its warehouse and article; the id of a lot
        // made by the posting could not be written into a case. A smer of 2 is out and 1 is in, so
        // "1:501:2:3:G" is 3 pieces of article 501 out of warehouse 1.
        std::string itemMoves()
        {
            return text ("SELECT h.skladisce, h.artikel, p.smer, p.kolicina, p.glavna FROM prenos AS p JOIN hramba AS "
                         "h ON h.id=p.hramba ORDER BY p.id");
        }
        std::string wines() { return text ("SELECT posoda, vino, volumen FROM zaloga ORDER BY posoda, vino"); }
        // Ordered by id, unlike wines(), so an expected text also fixes the order in which the
        // wines are moved: in vessel 601 wine 702 goes before 701.
        std::string wineMoves() { return text ("SELECT posoda, vino, smer, volumen FROM pretok ORDER BY id"); }
        std::string articles() { return text ("SELECT id, active FROM artikel WHERE id>500 AND active=0 ORDER BY id"); }

        // Gives one digit for each row in grid order, so "10" is two lines with the first one
        // flagged. The presence of the attribute counts, whatever its value, so the check has to
        // remove it from a covered line and not set it to 0.
        std::string flags()
        {
            std::string f;
            for (auto* row : grid->getRows())
                f += row->hasAttribute ("nizaloge") ? "1" : "0";
            return f;
        }

        // Declared before the grid, because members are destroyed in reverse order and the window
        // has to outlive the grid that points to it.
        std::unique_ptr<DocumentWindow> window;
        std::unique_ptr<PregledBazePostavka> grid;
        int glavna = 0;
        bool stored = false;
    };

    //==============================================================================
    TEST_F (StockPosting, theStockCheckFlagsTheLinesTheStockDoesNotCover)
    {
        // Need is summed over the lines of one lot or vessel. Lot 12 with 6 pieces would cover 3
        // or 4 alone but not 7, so both lines are flagged. Vessel 601 holds 500 L: 400 and 101 are
        // short together, 400 and 100 just fit. The lines of types 2 and 10, the free line and the
        // claim ask for more than there is on purpose, since they must stay unflagged all the
        // same.
        const struct
        {
            const char* name;
            int tip;
            bool claim;
            int lot12;
            std::vector<Line> lines;
            const char* flagged;
        } cases[] = {
            {"two lines of one lot need 7 of 6", 0, false, 6, {{2, 501, 12, "3"}, {2, 501, 12, "4"}}, "11"},
            {"7 of 7 are covered", 0, false, 7, {{2, 501, 12, "3"}, {2, 501, 12, "4"}}, "00"},
            {"another lot of the article counts apart", 0, false, 6, {{2, 501, 12, "3"}, {2, 501, 14, "4"}}, "00"},
            {"type 12 needs its negative quantities", 12, false, 6, {{2, 501, 12, "-3"}, {2, 501, 12, "-4"}}, "11"},
            {"type 12 within the lot", 12, false, 7, {{2, 501, 12, "-3"}, {2, 501, 12, "-4"}}, "00"},
            {"received goods need no stock", 10, false, 1, {{2, 501, 12, "3"}, {4, 503, 601, "900"}}, "00"},
            {"other issued ones neither", 2, false, 1, {{2, 501, 12, "-3"}, {4, 503, 601, "-900"}}, "00"},
            {"a free line never", 0, false, 1, {{5, 1, 12, "100"}}, "0"},
            {"a claim never by quantity", 0, true, 1, {{2, 501, 12, "3"}, {4, 503, 601, "900"}}, "00"},
            {"wine beyond the vessel", 0, false, 20, {{4, 503, 601, "400"}, {4, 503, 601, "101"}}, "11"},
            {"wine within the vessel", 0, false, 20, {{4, 503, 601, "400"}, {4, 503, 601, "100"}}, "00"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // All cases run on one database, so the lines of the case before have to go; lot 12
            // gets its quantity anew for the same reason.
            db.exec ("DELETE FROM postavka");
            db.exec ("UPDATE hramba SET stevilo=" + std::to_string (c.lot12) + " WHERE id=12");
            addLines (c.lines);
            auto& g = open (c.tip, c.lines, c.claim);
            // The check returns the number of flagged lines, so "11" expects 2.
            EXPECT_EQ (g.preveriZaloge(), (int) std::count (c.flagged, c.flagged + strlen (c.flagged), '1'));
            EXPECT_EQ (flags(), c.flagged);
        }
    }

    TEST_F (StockPosting, aWineLineWhoseArticleWentOutOfUseIsShortOfStockExceptOnAClaim)
    {
        // The wine line comes first, so "10" flags it alone. Stock covers both lines, which leaves
        // the article being out of use as the only ground for a flag. Types 2 and 10 flag it too,
        // although they need no stock by quantity.
        addLines ({{4, 503, 601, "1"}, {2, 501, 12, "1"}});
        db.exec ("UPDATE artikel SET active=0 WHERE id=503");
        const struct
        {
            int tip;
            bool claim;
            const char* flagged;
        } cases[] = {{0, false, "10"}, {2, false, "10"}, {10, false, "10"}, {12, false, "10"}, {0, true, "00"}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.tip);
            open (c.tip, {}, c.claim);
            grid->preveriZaloge();
            EXPECT_EQ (flags(), c.flagged);
        }

        // The flag goes again once the line is covered.
        db.exec ("UPDATE artikel SET active=1 WHERE id=503");
        open (0);
        EXPECT_EQ (grid->preveriZaloge(), 0);
        EXPECT_EQ (flags(), "00");
    }

    //==============================================================================
    struct PostingCase
    {
        const char* name;
        int tip;
        Operation operation;
        std::vector<Line> lines;
        // The expected texts have the form of lots(), itemMoves(), wines() and wineMoves():
        // columns joined by a colon, rows by a blank. A G stands for the id of the journal row,
        // which is known only when the test runs.
        const char* lots;
        const char* itemMoves;
        const char* wines;
        const char* wineMoves;
        const char* inactive; // articles above 500 out of use after the posting
        // Null leaves the log unchecked.
        const char* log = nullptr;
    };

    // Each case is a test of its own with a newly built fixture, so it starts from the seeded
    // stock and has nothing to clean up, unlike the cases looped over inside one TEST_F.
    class Postings : public StockPosting, public ::testing::WithParamInterface<PostingCase>
    {
    };

    // GoogleTest takes only letters, digits and underscores in these names and wants each name
    // once, so two cases must not differ in other characters alone. The cast is needed because
    // isalnum is undefined for a negative char.
    std::string nameOf (const ::testing::TestParamInfo<PostingCase>& info)
    {
        std::string name;
        for (const char* p = info.param.name; *p != 0; ++p)
            if (std::isalnum ((unsigned char) *p))
                name += *p;
        return name;
    }

    // A line without a lot finds one by article and warehouse: article 501 in warehouse 2 gives
    // lot 14, while 502 in warehouse 3 has none and gets a new lot. Of 10 L out of vessel 604 each
    // wine's share rounds to 3.33, together 9.99; the missing 0.01 goes to wine 706, the largest,
    // which makes 3.34. A wine article with parts brings in the litres of its parts and not the
    // line's quantity: 40 of article 508 adds 3 L, and 999 of 504 adds 2.5 L and 1.25 L.
    const PostingCase postingCases[] = {
        {"type0TakesThreePiecesOutOfItsLot",
         0,
         Operation::razknjizi,
         {{2, 501, 12, "3"}, {5, 1, 0, "2"}},
         "1:501:17:1 2:501:4:1 1:502:9:1",
         "1:501:2:3:G",
         winesBefore,
         "",
         "502:0"},
        {"type12TakesItsNegativeQuantityOut",
         12,
         Operation::razknjizi,
         {{2, 501, 12, "-5"}},
         "1:501:15:1 2:501:4:1 1:502:9:1",
         "1:501:2:5:G",
         winesBefore,
         "",
         "502:0"},
        {"type2BringsItsNegativeQuantityIn",
         2,
         Operation::vknjizi,
         {{2, 501, 12, "-5"}},
         "1:501:25:1 2:501:4:1 1:502:9:1",
         "1:501:1:5:G",
         winesBefore,
         "",
         "502:0"},
        {"type10FindsTheLotOfTheLinesWarehouse",
         10,
         Operation::vknjizi,
         {{2, 501, 0, "3", 2}},
         "1:501:20:1 2:501:7:1 1:502:9:1",
         "2:501:1:3:G",
         winesBefore,
         "",
         "502:0"},
        {"type10MakesTheLotAndActivatesTheArticle",
         10,
         Operation::vknjizi,
         {{3, 502, 0, "2", 3}},
         "1:501:20:1 2:501:4:1 1:502:9:1 3:502:2:1",
         "3:502:1:2:G",
         winesBefore,
         "",
         ""},
        {"wineLeavesByTheProportionsOfTheVessel",
         0,
         Operation::razknjizi,
         {{4, 503, 601, "100"}},
         lotsBefore,
         "",
         "601:701:240 601:702:160 602:703:100 603:705:50 604:706:100.01 604:707:100 604:708:99.99",
         "601:702:2:40 601:701:2:60",
         "502:0"},
        {"theLargestWineTakesTheRoundingRest",
         0,
         Operation::razknjizi,
         {{4, 510, 604, "10"}},
         lotsBefore,
         "",
         "601:701:300 601:702:200 602:703:100 603:705:50 604:706:96.67 604:707:96.67 604:708:96.66",
         "604:708:2:3.33 604:707:2:3.33 604:706:2:3.34",
         "502:0",
         "Zaokrozil odtok vino za"},
        {"wineComesInByThePresentProportions",
         10,
         Operation::vknjizi,
         {{4, 503, 601, "50"}},
         lotsBefore,
         "",
         "601:701:330 601:702:220 602:703:100 603:705:50 604:706:100.01 604:707:100 604:708:99.99",
         "601:702:1:20 601:701:1:30",
         "502:0"},
        {"aWineArticleBringsInWhatItIsMadeOf",
         10,
         Operation::vknjizi,
         {{4, 508, 603, "40"}},
         lotsBefore,
         "",
         "601:701:300 601:702:200 602:703:100 603:701:3 603:705:50 604:706:100.01 604:707:100 604:708:99.99",
         "603:701:1:3",
         "502:0"},
        {"anotherVarietyDeactivatesTheVesselsWineArticles",
         10,
         Operation::vknjizi,
         {{4, 504, 602, "999"}},
         lotsBefore,
         "",
         "601:701:300 601:702:200 602:701:2.5 602:703:100 602:704:1.25 603:705:50 604:706:100.01 604:707:100 "
         "604:708:99.99",
         "602:701:1:2.5 602:704:1:1.25",
         "502:0 504:0 507:0"},
    };

    TEST_P (Postings, moveTheStockOfTheLinesUnderTheJournalRow)
    {
        const auto& c = GetParam();
        addLines (c.lines);
        // The lines are passed again because the rows without a lot learn their warehouse only
        // this way.
        open (c.tip, c.lines);
        // Started after the grid is loaded, so that the messages it holds come from the posting.
        LogCapture log;

        EXPECT_TRUE (post (c.operation, stored));
        EXPECT_TRUE (stored) << "the posting ran outside its lock list";

        auto withJournal = [this] (std::string s)
        {
            // Replaces each G in the text; the loop ends because the digits put in contain none.
            for (size_t at; (at = s.find ('G')) != std::string::npos;)
                s.replace (at, 1, std::to_string (glavna));
            return s;
        };
        EXPECT_EQ (lots(), c.lots);
        EXPECT_EQ (itemMoves(), withJournal (c.itemMoves));
        EXPECT_EQ (wines(), c.wines);
        EXPECT_EQ (wineMoves(), c.wineMoves);
        // wineMoves() leaves the journal id out, so it is checked here. A single distinct value
        // shows that all wine movements carry the same row; without wine movements the text has to
        // be empty.
        EXPECT_EQ (text ("SELECT DISTINCT glavna FROM pretok"), c.wineMoves[0] != 0 ? std::to_string (glavna) : "");
        EXPECT_EQ (articles(), c.inactive);
        if (c.log != nullptr)
        {
            EXPECT_TRUE (log.contains (c.log));
        }
    }

    // The test names come out as
    // StockPosting/Postings.moveTheStockOfTheLinesUnderTheJournalRow/type0TakesThreePiecesOutOfItsLot,
    // by which a single case can be picked with the test filter.
    INSTANTIATE_TEST_SUITE_P (StockPosting, Postings, ::testing::ValuesIn (postingCases), nameOf);

    //==============================================================================
    TEST_F (StockPosting, aRefusedLineTakesBackTheWholePosting)
    {
        // Read once for all cases: each has to end where it began, so the same state also holds
        // for the next one.
        const auto before = stockTables();
        // Each failure is set on the first line. Vessel 605 holds no wine, so there are no
        // proportions to go by; in the third case the row is given a zaloga of 10 although the
        // vessel is empty, and filling must still fail. The fourth case asks for 5 pieces of lot
        // 14, which holds 4.
        const struct
        {
            const char* name;
            int tip;
            Operation operation;
            std::vector<Line> lines;
            const char* refusedTrigger; // a prenos insert the server refuses
            double zaloga;              // put into the first line's row when above 0
            const char* log;
        } cases[] = {
            // Lines are posted last to first, so the first line fails after the others moved.
            {"the server refuses the third movement",
             0,
             Operation::razknjizi,
             {{2, 501, 12, "1"}, {2, 501, 14, "2"}, {4, 503, 601, "10"}},
             "NEW.hramba=12",
             0,
             "Prenos artiklov ni uspel"},
            {"a wine line of no stock has no proportion",
             0,
             Operation::razknjizi,
             {{4, 503, 605, "10"}, {2, 501, 12, "1"}},
             nullptr,
             0,
             "Nismo uspeli izprazniti vina"},
            {"a vessel without wine takes nothing by proportion",
             10,
             Operation::vknjizi,
             {{4, 503, 605, "10"}, {2, 501, 12, "1"}},
             nullptr,
             10,
             "Nismo uspeli napolniti vina"},
            {"more pieces than the lot holds",
             0,
             Operation::razknjizi,
             {{2, 501, 14, "5"}, {2, 501, 12, "1"}},
             nullptr,
             0,
             "Prenos artiklov ni uspel"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            db.exec ("DELETE FROM postavka");
            addLines (c.lines);
            if (c.refusedTrigger != nullptr)
                refuse ("prenos", "INSERT", c.refusedTrigger);
            open (c.tip);
            if (c.zaloga > 0)
                grid->getRow (0)->setAttribute ("zaloga", c.zaloga);
            LogCapture log;

            EXPECT_FALSE (post (c.operation, stored));
            EXPECT_FALSE (stored) << "the lines posted before the failure were kept";
            EXPECT_TRUE (log.contains (c.log));
            // The trigger has to go before the next case, whose lines also move lot 12 and are
            // meant to fail for another reason.
            allow ("prenos");
            EXPECT_EQ (stockTables(), before);
        }
    }

    TEST_F (StockPosting, aSecondWorkstationWaitsForThePostingsLocks)
    {
        addLines ({{2, 501, 12, "3"}, {4, 503, 601, "100"}});
        open (0);
        // post() is not used here because it commits at once, and the section has to stay open
        // while the other reader tries.
        TableLocks tables;
        PregledBazePostavka::addLockTables (tables, Operation::razknjizi);
        LockedSection section (*grid, tables);
        ASSERT_TRUE (section.isLocked());
        ASSERT_TRUE (grid->razknjiziZaloge (glavna));

        // Until get() returns, this thread leaves db alone, so the connection is used by one
        // thread at a time.
        auto other =
            std::async (std::launch::async, [this] { return db.value ("SELECT ROUND(SUM(volumen),2) FROM zaloga"); });
        // A timeout means that the read is still held up by the locks. The commit has to come
        // before get(), which would otherwise wait for locks that this very thread holds.
        EXPECT_EQ (other.wait_for (std::chrono::milliseconds (400)), std::future_status::timeout);
        EXPECT_TRUE (section.commit());
        // The vessels hold 950 L at the start and the posting takes 100 L. A result of 950.00
        // would mean a read that did not wait.
        EXPECT_EQ (other.get(), "850.00") << "read after the posting";
    }

    //==============================================================================
    TEST_F (StockPosting, theReversalsMoveEachLotAndVesselOnce)
    {
        // Lines share a lot or vessel on purpose. Quantities 3 and 4 bring lot 12 from 20 to 13,
        // and the reversal has to add 7 once; adding the sum again for the second line would end
        // at 27.
        const struct
        {
            const char* name;
            int tip;
            Operation posting, reversal;
            std::vector<Line> lines;
        } cases[] = {
            {"out and back",
             0,
             Operation::razknjizi,
             Operation::vrni,
             {{2, 501, 12, "3"}, {2, 501, 12, "4"}, {4, 503, 601, "100"}, {4, 503, 601, "50"}, {2, 502, 15, "2"}}},
            {"type 12 out and back",
             12,
             Operation::razknjizi,
             Operation::vrni,
             {{2, 501, 12, "-3"}, {2, 501, 12, "-4"}}},
            {"in and taken back",
             10,
             Operation::vknjizi,
             Operation::vzemi,
             {{2, 501, 12, "3"}, {2, 501, 12, "4"}, {4, 503, 601, "100"}, {4, 503, 601, "50"}}},
            {"type 2 in and taken back",
             2,
             Operation::vknjizi,
             Operation::vzemi,
             {{2, 501, 14, "-3"}, {2, 501, 14, "-4"}}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            db.exec ("DELETE FROM postavka");
            addLines (c.lines);
            const auto before = stockTables();
            open (c.tip);
            ASSERT_TRUE (post (c.posting, stored));
            ASSERT_TRUE (stored);
            // Makes sure that the posting moved something, since otherwise the comparison after
            // the reversal would hold by itself.
            ASSERT_NE (stockTables(), before);

            EXPECT_TRUE (post (c.reversal, stored));
            EXPECT_TRUE (stored) << "the reversal ran outside its lock list";
            // The lot is back where it was, not 3 or 4 pieces off, and the journal
            // row's movements are gone.
            EXPECT_EQ (stockTables(), before);
            EXPECT_EQ (grid->getNumPostavk(), (int) c.lines.size()) << "the lines were reloaded";
        }
    }

    TEST_F (StockPosting, aReversalThatCannotBeDoneWholeChangesNothing)
    {
        // The two refusals differ in the section. With the wine article out of use the commit
        // still succeeds, with nothing changed. In the other case lot 12 is cut to 2 pieces, fewer
        // than the 5 to be taken back, which breaks the section, so its commit fails and no part
        // of the reversal stays.
        const struct
        {
            const char* name;
            int tip;
            Operation posting, reversal;
            std::vector<Line> lines;
            const char* afterPosting; // a change of another workstation after the posting
            bool sectionBroken;
        } cases[] = {
            {"a wine article out of use",
             0,
             Operation::razknjizi,
             Operation::vrni,
             {{4, 503, 601, "100"}, {2, 501, 12, "3"}},
             "UPDATE artikel SET active=0 WHERE id=503",
             false},
            {"the received pieces were sold",
             10,
             Operation::vknjizi,
             Operation::vzemi,
             {{2, 501, 12, "5"}, {2, 501, 14, "3"}},
             "UPDATE hramba SET stevilo=2 WHERE id=12",
             true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            db.exec ("DELETE FROM postavka");
            addLines (c.lines);
            open (c.tip);
            ASSERT_TRUE (post (c.posting, stored));
            ASSERT_TRUE (stored);
            db.exec (c.afterPosting);
            // Read after the other workstation's change, so that the comparison covers the
            // reversal alone.
            const auto posted = stockTables();

            EXPECT_FALSE (post (c.reversal, stored));
            EXPECT_EQ (stored, !c.sectionBroken);
            EXPECT_EQ (stockTables(), posted);
            // The refused reversal leaves the movements of the posting in place, so they are
            // removed before the next case. The changed wine stock and article 503 may stay as
            // they are, because the second case names only lots.
            db.exec ("DELETE FROM prenos");
            db.exec ("DELETE FROM pretok");
        }
    }

    //==============================================================================
    TEST_F (StockPosting, savingGivesEveryArticleLineWithoutALotItsLot)
    {
        // The first two lines have no lot. Warehouse 2 already keeps article 501 in lot 14, which
        // the line must take; warehouse 3 keeps nothing of article 502, so a lot has to be made.
        // The other three must keep their links.
        addLines ({{2, 501, 0, "1", 2}, {3, 502, 0, "1", 3}, {2, 501, 12, "1"}, {4, 503, 601, "1"}, {5, 1, 0, "1"}});
        auto& g = open (0, {{2, 501, 0, "1", 2}, {3, 502, 0, "1", 3}});
        // Clears the marks so that one found after the call can come only from prepareForSaving().
        for (auto* row : g.getRows())
            row->removeAttribute ("modified");

        TableLocks tables;
        PregledBazePostavka::addLockTables (tables, Operation::prepareForSaving);
        LockedSection section (g, tables);
        ASSERT_TRUE (section.isLocked());
        g.prepareForSaving();
        ASSERT_TRUE (section.commit());

        const auto made = text ("SELECT id FROM hramba WHERE skladisce=3");
        EXPECT_EQ (text ("SELECT stevilo, active FROM hramba WHERE id=" + made), "0:0") << "made empty and inactive";
        // Saving differs from a posting of type 10, which makes the new lot active with its
        // quantity and activates the article.
        EXPECT_EQ (text ("SELECT active FROM artikel WHERE id=502"), "0");
        // In the order of the lines above. The pointer into made stays valid because the string
        // outlives the array and is not changed.
        const char* links[] = {"14", made.c_str(), "12", "601", "0"};
        for (int i = 0; i < g.getNumRows(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (g.getRow (i)->getStringAttribute ("link"), links[i]);
            // A row may be marked only when its link was changed, which holds for the first two.
            EXPECT_EQ (g.getRow (i)->hasAttribute ("modified"), i < 2);
        }
    }
} // namespace
