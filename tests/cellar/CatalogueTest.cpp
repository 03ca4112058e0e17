/*
 * Checks that the catalogue loads in order, answers positions outside it, stays empty after a
 * failed query and leaves out rows whose table name cannot be used. An Opravilo reads its rows
 * through the SQLtoXml connection while it is constructed, so a test that changes the opravilo
 * table does so before that. The loaded catalogue then goes to Opravilo::LogDetails, whose text
 * shows what a missing entry costs.
 */
#include "JournalFixture.h"
#include "MarkedTranslations.h"

#include "cellar/OpraviloLogDetails.h"
#include "data/session/SQLtoXml.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // The first test expects -1 for these ids, so a new database that lists one of them as an
    // entry breaks it.
    const int retired[] = {15, 17, 19, 24};
} // namespace

TEST (Catalogue, aNewDatabaseHoldsEveryActiveOperationInServerOrder)
{
    TestDatabase db;
    SQLtoXml connection;
    const Opravilo catalogue (connection);

    ASSERT_EQ (catalogue.size(), 31);
    // Starting at 0 and asking for a strictly greater id each time proves the order and also that
    // no id is 0 or repeated.
    int previous = 0;
    for (int i = 0; i < catalogue.size(); ++i)
    {
        EXPECT_GT (catalogue.getId (i), previous) << i;
        previous = catalogue.getId (i);
        EXPECT_EQ (catalogue.indexOf (catalogue.getId (i)), i);
    }
    for (int id : retired)
        EXPECT_EQ (catalogue.indexOf (id), -1) << id;

    EXPECT_EQ (catalogue.getTabela (catalogue.indexOf (6)), "pretok");
    EXPECT_EQ (catalogue.getTabela (catalogue.indexOf (37)), "glavna");
    EXPECT_EQ (catalogue.getIme (catalogue.indexOf (30)), "Nega vina");
}

TEST (Catalogue, positionsOutsideTheCatalogueGiveNothing)
{
    TestDatabase db;
    SQLtoXml connection;
    const Opravilo catalogue (connection);

    EXPECT_EQ (catalogue.getId (-1), 0);
    EXPECT_EQ (catalogue.getId (catalogue.size()), 0);
    EXPECT_EQ (catalogue.getTabela (-1), "");
    EXPECT_EQ (catalogue.getTabela (catalogue.size()), "");
    EXPECT_EQ (catalogue.indexOf (13), -1);
    // getId answers 0 outside the catalogue, so 0 must not lead back to an entry.
    EXPECT_EQ (catalogue.indexOf (0), -1);
}

TEST (Catalogue, aFailedQueryLeavesTheCatalogueEmpty)
{
    TestDatabase db;
    db.exec ("RENAME TABLE opravilo TO opravilo_old");
    SQLtoXml connection;
    const Opravilo catalogue (connection);
    EXPECT_EQ (catalogue.size(), 0);

    // Without a catalogue entry every journal row reads as a full stop.
    Opravilo::LogDetails details (1, 37, &connection, &catalogue);
    EXPECT_TRUE (details.buildText());
    EXPECT_EQ (details.getText(), ".");
}

// Catalogue rows name their tables as data; a name goes into SQL only when it is
// a table of this database that carries journal rows.
TEST (Catalogue, aRowThatNamesNoDetailTableIsLeftOutAndEveryOtherKindKeepsItsText)
{
    JournalFixture fixture;
    const MarkedTranslations translations;
    // Has to exist before the catalogue is built, because the errors checked below are logged
    // while it loads.
    LogCapture log;

    struct Case
    {
        int id;
        const char* tabela;
        int row;
    };
    const Case cases[] = {
        {1, "trgatev AS t LEFT JOIN stranka", JournalFixture::harvestWithoutPlot}, // SQL, not a name
        {12, "ni_tabele", JournalFixture::loss},                                   // no such table
        {18, "stranka", JournalFixture::vesselMoved},                              // no column glavna
        {26, "Starovino", JournalFixture::stockEntry},                             // not lower case
    };
    for (const auto& c : cases)
        fixture.db.exec ("UPDATE opravilo SET tabela='" + std::string (c.tabela)
                         + "' WHERE id=" + std::to_string (c.id));

    SQLtoXml connection;
    const Opravilo catalogue (connection);
    EXPECT_EQ (catalogue.size(), 31 - 4);

    for (const auto& c : cases)
    {
        EXPECT_EQ (catalogue.indexOf (c.id), -1) << c.tabela;
        EXPECT_TRUE (log.contains ("ERROR: opravilo " + juce::String (c.id))) << c.tabela;

        // Each of these journal rows has a single detail row, in the table whose entry was
        // changed, so only the closing full stop is left.
        Opravilo::LogDetails details (c.row, 0, &connection, &catalogue);
        ASSERT_TRUE (details.buildText());
        EXPECT_EQ (details.getText(), ".") << c.tabela;
    }

    // The harvest loses its own piece; its wine movement is still told.
    Opravilo::LogDetails harvest (JournalFixture::harvest, 1, &connection, &catalogue);
    ASSERT_TRUE (harvest.buildText());
    // The 900 comes from the pretok row into V7; the 1200.5 stored in trgatev is the part no
    // longer told.
    EXPECT_EQ (harvest.getText(), "[log_pretok: ]900[log_l] (Sauvignon) [log_v posodo ]V7 [log_v klet ]Klet A.");

    Opravilo::LogDetails transfer (JournalFixture::transfer, 6, &connection, &catalogue);
    ASSERT_TRUE (transfer.buildText());
    // The fixture stores the incoming V9 row first, yet the text begins with the vessel the wine
    // left.
    EXPECT_TRUE (transfer.getText().startsWith ("[log_pretok: ]300[log_l] (Sauvignon) [log_iz posode ]V7"));
}
