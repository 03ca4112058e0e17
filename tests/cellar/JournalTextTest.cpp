/*
 * Builds the texts of journal rows with Opravilo::LogDetails and compares them, character for
 * character, with expected strings. Every test starts from a new JournalFixture database, a
 * translation table that shows keys in brackets, one connection and a log capture. The single-row
 * tests go through textOf or a LogDetails object of their own. The last test feeds a list of rows
 * to buildTexts as well, and checks that the batch gives the same texts with fewer statements to
 * the server. Several tests change names, translations or filters first, to show which part of the
 * text depends on them.
 */
#include "JournalFixture.h"
#include "MarkedTranslations.h"

#include "cellar/OpraviloLogDetails.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // The members are constructed in the order they are declared and destroyed in reverse, so the
    // database is there before the connection object and outlives it. A new member that needs the
    // database belongs below fixture.
    class JournalTexts : public ::testing::Test
    {
    protected:
        // A failed build is recorded with EXPECT_TRUE and the text is returned all the same, so a
        // loop over many cases goes on to the next row. With the default empty filter the text is
        // not restricted to any article.
        juce::String textOf (int journalId, int operation, std::vector<int> filter = {})
        {
            Opravilo::LogDetails details (journalId, operation, &connection);
            details.articleFilter = std::move (filter);
            EXPECT_TRUE (details.buildText());
            return details.getText();
        }

        // The expected texts are decoded explicitly because juce::String's plain char constructor
        // is meant for ASCII, and letters such as those in the quoting test would not survive it.
        static juce::String u8 (const char* s) { return juce::String::fromUTF8 (s); }

        JournalFixture fixture;
        MarkedTranslations translations;
        SQLtoXml connection;
        LogCapture log;
    };

    using R = JournalFixture;

    // The operation is given beside the row because it decides which pieces are read: journal row
    // 1 reads its note under operation 37 but a bare full stop under 34. Pieces are joined by "; "
    // and the text ends in a full stop, so a row without pieces reads ".".
    TEST_F (JournalTexts, everyKindOfJournalRowReadsItsText)
    {
        struct Case
        {
            int row, operation;
            const char* text;
        };
        // A space inside the brackets belongs to the translation key, and one outside comes from
        // the composed text. In "[log_v posodo ]V7 [log_v klet ]Klet A" the space after V7 is
        // therefore the builder's own. Moving a space across a bracket changes what the case
        // checks.
        const Case cases[] = {
            // The harvest put its wine into a vessel: its transfer piece (wine in only) follows.
            {R::harvest, 1,
             "[log_trgatev: ]Sauvignon (Brje) 1200.5kg; "
             "[log_pretok: ]900[log_l] (Sauvignon) [log_v posodo ]V7 [log_v klet ]Klet A."},
            // Cellar work also wrote wine movements, which it tells itself; no wine
            // variety on its rows, so the vessel's typing names it.
            {R::cellarWork, 30, "0.3 [log_l] (Merlot) [log_v posodi ]V8 [log_v kleti ]Klet B."},
            // Of two sweetenings of one row the first is described.
            {R::sweetening, 30, "[log_sladkanje]2.5 kg Sladkor [log_na_kolicino] 500[log_l]."},
            {R::fining, 30, "[log_ciscenje]40 g Bentonit [log_na_kolicino] 500[log_l]."},
            {R::yeasts, 30, "[log_kvasovke]20 g Kvasovke EC [log_na_kolicino] 300[log_l]."},
            {R::enzymes, 30, "[log_encimi]3.5 ml Encim P [log_na_kolicino] 300[log_l]."},
            {R::protection, 30, "[log_zascita]30 mg/l SO2 [log_na_kolicino] 450[log_l]."},
            {R::filtration, 30, "[log_filtracija]Filter [log_na_kolicino] 450[log_l] grobo."},
            {R::correction, 30, "[log_korekcija]1.5 g/l Vinska kislina [log_na_kolicino] 200[log_l]."},
            {R::stabilisation, 30, "[log_stabilizacija]1 kg Hlad [log_na_kolicino] 200[log_l]."},
            {R::maceration, 30, "[log_maceracija]2 g Encim M [log_na_kolicino] 800[log_l] 3 dni."},
            {R::invoice, 14,
             "[log_dokument ]R-1[log_kupec ]Kupec d.o.o.; [log_prenos: ]6 [log_kos ][log_iz skladisca ]Glavno."},
            // The transfer note's own catalogue row is retired; the other document rows still find it.
            {R::transferNote, 17, "[log_dokument ]D-1[log_konsignator ]Konsignator Vinoteka."},
            {R::receivedInvoice, 21, "[log_dokument ]P-1[log_dobavitelj ]Dobavitelj Vinogradi."},
            {R::bottling, 11,
             "600 [log_kos ]Sauvignon 2017, 0.75[log_l], 2017-A1 [log_v skladisce ]Glavno; "
             "[log_pretok: ]450[log_l] (Sauvignon) [log_iz posode ]V7 [log_iz kleti ]Klet A."},
            {R::transfer, 6,
             "[log_pretok: ]300[log_l] (Sauvignon) [log_iz posode ]V7 [log_iz kleti ]Klet A "
             "300[log_l] (Sauvignon) [log_v posodo ]V9 [log_v klet ]Klet A."},
            {R::stockEntry, 26, "[log_letnik: ]2017 [log_parcela: ]Brje."},
            {R::articleMovement, 29,
             "[log_prenos: ]12 [log_kos ][log_iz skladisca ]Glavno, 12 [log_kos ][log_v skladisce ]Trgovina."},
            {R::repacking, 20,
             "[log_prepakiranje_artikel_prej]Sauvignon 0,75[log_prepakiranje_artikel_po]Merlot 0,75; "
             "[log_prepakiranje_serija_prej]Sauvignon 2017-A1[log_prepakiranje_serija_po]Merlot 2016-B2."},
            {R::loss, 6, "[log_kalo: ]2.5[log_l] ([log_kalo_opomba]izhlapevanje)."},
            {R::vesselMoved, 18, "[log_prenosposode] V7."},
            {R::typing, 34, "[log_tipizacija] Merlot 2016 Vrhunsko."},
            {R::reminder, 35, "[Opomin title] O-7 [log_opomin_za_racune] R-10, R-9."},
            {R::analysis, 6, "[log_Analiza vina] ([log_Analiza_odlocba]ustrezno)."},
            // An analysis stored before decisions were kept still reads as an analysis.
            {R::analysisWithoutDecision, 6, "[log_Analiza vina]."},
            {R::dataTransfer, 37, "Prenos iz stare baze."},
            {R::dataTransferWithoutNote, 37, "."},
            {1, 37, "Nova baza podatkov."},
            // Typing rows on journal row 1 are the placeholder typing.
            {1, 34, "."},
            // Movements of nothing leave no piece and no separator.
            {R::zeroMovement, 29, "[log_kalo: ]1[log_l]."},
            {R::boughtGrapes, 21,
             "[log_trgatev: ]Sauvignon (Brje) 800kg; [log_dokument ]P-43[log_dobavitelj ]Dobavitelj Vinogradi."},
            // A wine without a plot empties the harvest piece.
            {R::harvestWithoutPlot, 1, "."},
        };

        for (const auto& c : cases)
            EXPECT_EQ (textOf (c.row, c.operation), u8 (c.text)) << "journal row " << c.row;
    }

    // The article before keeps the name "Sauvignon 0,75" throughout, while the name of article 3,
    // the one after, is changed to strings that would match it if they were taken as a LIKE
    // pattern.
    TEST_F (JournalTexts, aRepackingTellsTheArticlesApartByTheirNamesAsWritten)
    {
        // The batch half of the text does not depend on the article names, so it stays the same
        // through all the renamings.
        const juce::String batches =
            "[log_prepakiranje_serija_prej]Sauvignon 2017-A1[log_prepakiranje_serija_po]Merlot 2016-B2.";
        // The name after names itself only, whatever signs it holds.
        for (auto* after : {"Sauvignon _,75", "Sauvignon%", "Sauvignon 0\\\\,75"})
        {
            // As patterns, "_" stands for one character, "%" for any run, and a backslash before
            // the comma for the comma itself, so each of these names would match "Sauvignon 0,75".
            // The four backslashes in the source are two in the statement and one in the stored
            // name, which is why the expected name is read back from the table.
            fixture.db.exec ("UPDATE artikel SET ime='" + std::string (after) + "' WHERE id=3");
            const auto name = fixture.db.value ("SELECT ime FROM artikel WHERE id=3");
            EXPECT_EQ (textOf (R::repacking, 20),
                       u8 ("[log_prepakiranje_artikel_prej]Sauvignon 0,75[log_prepakiranje_artikel_po]") + name.c_str()
                           + "; " + batches)
                << name;
        }

        // With the same name on both sides there is no change of article to tell: that piece goes,
        // together with its "; ", and the batch piece stands alone.
        fixture.db.exec ("UPDATE artikel SET ime='Sauvignon 0,75' WHERE id=3");
        EXPECT_EQ (textOf (R::repacking, 20), batches);
    }

    TEST_F (JournalTexts, anArticleFilterRestrictsDocumentsAndArticleMovements)
    {
        struct Case
        {
            int row, operation;
            std::vector<int> filter;
            const char* text;
        };
        // One matching id is enough, as {5, 2} shows, and ids without a match do no harm. With no
        // match the movement text shrinks to ".", but the harvest piece of boughtGrapes is not
        // filtered and stays.
        const Case cases[] = {
            {R::invoice,
             14,
             {2},
             "[log_dokument ]R-1[log_kupec ]Kupec d.o.o.; [log_prenos: ]6 [log_kos ][log_iz skladisca ]Glavno."},
            {R::invoice, 14, {3, 7}, "."},
            // The document piece stays, empty, with its separator.
            {R::boughtGrapes, 21, {3}, "[log_trgatev: ]Sauvignon (Brje) 800kg; ."},
            {R::articleMovement,
             29,
             {5, 2},
             "[log_prenos: ]12 [log_kos ][log_iz skladisca ]Glavno, 12 [log_kos ][log_v skladisce ]Trgovina."},
            {R::articleMovement, 29, {3}, "."},
        };

        for (const auto& c : cases)
            EXPECT_EQ (textOf (c.row, c.operation, c.filter), u8 (c.text)) << "journal row " << c.row;
    }

    TEST_F (JournalTexts, translatedTextsGoIntoTheStatementsAsLiterals)
    {
        // This table replaces the marked one while it is in scope. The apostrophe and the
        // backslash would end or alter an SQL string if they went in unescaped. The letters b and
        // a are written as \x62\x61 because a hex escape swallows every hex digit after it, so
        // "\x8dba" would be read as one escape.
        const ScopedTranslations quoting (u8 ("\"log_Analiza vina\" = \"Analiza 'vina' \\ \\\"x\\\"\"\n"
                                              "\"log_Analiza_odlocba\" = \"odlo\xc4\x8d\x62\x61: \"\n"));
        EXPECT_EQ (textOf (R::analysis, 6), u8 ("Analiza 'vina' \\ \"x\" (odlo\xc4\x8d\x62\x61: ustrezno)."));
    }

    // An id that finds no row and an invalid id are told apart: 999 builds successfully, reads "."
    // and logs an error, while -1 is refused by buildText and leaves the text empty.
    TEST_F (JournalTexts, aJournalRowThatIsNotThereReadsAsAFullStop)
    {
        Opravilo::LogDetails missing (999, 6, &connection);
        EXPECT_TRUE (missing.buildText());
        EXPECT_EQ (missing.getText(), ".");
        EXPECT_TRUE (missing.getFoundIds().empty());
        EXPECT_TRUE (log.contains ("ERROR: glavna nima vnosov za id:999"));

        Opravilo::LogDetails none (-1, 6, &connection);
        EXPECT_FALSE (none.isValid());
        EXPECT_FALSE (none.buildText());
        EXPECT_EQ (none.getText(), "");

        // The description is built anew each time.
        Opravilo::LogDetails again (R::vesselMoved, 18, &connection);
        // Built twice on one object, the text must still appear once; a build that appended to the
        // earlier result would repeat it.
        ASSERT_TRUE (again.buildText());
        ASSERT_TRUE (again.buildText());
        EXPECT_EQ (again.getText(), "[log_prenosposode] V7.");
    }

    TEST_F (JournalTexts, manyRowsReadTheTextsEachReadsAloneAndLookForTheirDetailsTogether)
    {
        // Every kind of row, the placeholder rows of journal row 1, a row that is
        // not there, a negative id and one row twice.
        const std::vector<std::pair<int, int>> rows = {
            {R::harvest, 1},
            {R::cellarWork, 30},
            {R::sweetening, 30},
            {R::maceration, 30},
            {R::invoice, 14},
            {R::transferNote, 17},
            {R::receivedInvoice, 21},
            {R::bottling, 11},
            {R::transfer, 6},
            {R::stockEntry, 26},
            {R::articleMovement, 29},
            {R::repacking, 20},
            {R::loss, 6},
            {R::vesselMoved, 18},
            {R::typing, 34},
            {R::reminder, 35},
            {R::analysis, 6},
            {R::dataTransfer, 37},
            {R::dataTransferWithoutNote, 37},
            {1, 37},
            {1, 34},
            {R::zeroMovement, 29},
            {R::boughtGrapes, 21},
            {999, 6},
            {-1, 6},
            {R::transfer, 6},
        };
        // The rows whose details a row alone looks for in a statement of its own.
        const int counted = 22;

        // Reads the session's count of statements, so it has to run on the same connection as the
        // work it measures. Returns -1 when the status cannot be fetched.
        auto questions = [this]
        {
            const auto status = connection.sqlFetch ("SHOW SESSION STATUS LIKE 'Questions'");
            return status != nullptr ? status->getChildByName ("DATA")->getChildElement (0)->getIntAttribute ("Value")
                                     : -1;
        };

        // The three filters cover no restriction, an article that the fixture's documents contain,
        // and one that they do not.
        for (const auto& filter : {std::vector<int>{}, std::vector<int>{2}, std::vector<int>{3}})
        {
            juce::StringArray alone;
            const int before = questions();
            for (const auto& [id, operation] : rows)
            {
                // The result of buildText is not checked here because the row with id -1 fails by
                // design; its empty text must have its place in the batch result too.
                Opravilo::LogDetails details (id, operation, &connection);
                details.articleFilter = filter;
                details.buildText();
                alone.add (details.getText());
            }
            // The status query counts itself, hence the 1 taken off: five statements between two
            // readings show as a difference of six.
            const int oneByOne = questions() - before - 1;

            // The single builds have already logged the error for row 999. Without clearing, the
            // check after the batch would pass on that old entry.
            log.clear();
            const int between = questions();
            const auto together = Opravilo::LogDetails::buildTexts (rows, filter, &connection);
            const int batched = questions() - between - 1;

            // Joining both lists lets one comparison cover the number of texts, their order and
            // their wording.
            EXPECT_EQ (together.joinIntoString ("|\n"), alone.joinIntoString ("|\n")) << filter.size();
            // Alone, 22 of the 26 rows spend one statement each on looking for their details; the
            // batch asks for them in one. The batch should therefore need 21 statements fewer.
            // Adding a row to the list usually means adjusting counted.
            EXPECT_EQ (batched, oneByOne - counted + 1);
            EXPECT_TRUE (log.contains ("ERROR: glavna nima vnosov za id:999"));
        }
    }
} // namespace
