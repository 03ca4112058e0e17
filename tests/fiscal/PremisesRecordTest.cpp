/*
 * Builds premises records from XML rows and stores them in numbered listener slots. The first test
 * reuses one ITEM element, changing only its date, and constructs a fubprem from it for each case,
 * then tries an element without attributes and a default-constructed record. The second hands
 * records to a ProstorListener and reads them back through getProstor, while LogCapture holds what
 * was logged.
 */
#include "fiscal/ProstorListener.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

TEST (PremisesRecord, aRowGivesItsTrimmedFactsAndAMissingOneItsDefault)
{
    juce::XmlElement row ("ITEM");
    // Each value is its attribute's name between blanks, so the checks below catch both a missing
    // trim and a field filled from another attribute.
    for (auto* name : {"oznakapp", "kataster", "stavba", "delstavbe", "ulica", "hisna", "hisnadodatno", "obcina",
                       "mesto", "postna", "opombe"})
        row.setAttribute (name, juce::String (" ") + name + " ");
    row.setAttribute ("id", 7);
    row.setAttribute ("status", 1);
    row.setAttribute ("active", 1);

    struct Case
    {
        const char* veljava; // nullptr: no attribute
        bool dateOnly;
        const char* shown; // nullptr: now
    };
    const Case cases[] = {
        {" 2024-03-01 ", true, "2024-03-01"},
        {"2024-03-01 08:15:30", false, "2024-03-01 08:15:30"},
        {"2024-3-1", false, nullptr},
        {nullptr, false, nullptr},
    };
    for (auto& c : cases)
    {
        if (c.veljava != nullptr)
            row.setAttribute ("veljava", c.veljava);
        else
            row.removeAttribute ("veljava");

        // Cut to whole seconds, 1709280000123 becomes 1709280000000, so a record whose time has no
        // milliseconds does not seem older than the start of the case.
        const auto before = juce::Time::getCurrentTime().toMilliseconds() / 1000 * 1000;
        const fubprem record (row);
        EXPECT_EQ (record.id, 7);
        EXPECT_EQ (record.oznakapp, "oznakapp");
        EXPECT_EQ (record.hisnadodatno, "hisnadodatno");
        EXPECT_EQ (record.opombe, "opombe");
        EXPECT_EQ (record.status, 1);
        EXPECT_TRUE (record.active);
        EXPECT_EQ (record.veljava.dateOnly, c.dateOnly) << c.veljava;
        if (c.shown != nullptr)
            EXPECT_EQ (record.veljava.toSqlString(), c.shown);
        else
            EXPECT_GE (record.veljava.time.toMilliseconds(), before) << "now";
    }

    const fubprem empty (juce::XmlElement ("ITEM"));
    EXPECT_EQ (empty.id, 0);
    EXPECT_EQ (empty.status, 0);
    EXPECT_FALSE (empty.active);
    EXPECT_TRUE (empty.ulica.isEmpty());

    // No row at all gives the id -1, while a row without an id gives 0.
    const fubprem none;
    EXPECT_EQ (none.id, -1);
    EXPECT_TRUE (none.oznakapp.isEmpty());
    EXPECT_FALSE (none.veljava.dateOnly);
    EXPECT_FALSE (none.active);
}

TEST (PremisesSlots, aChoiceLandsInItsSlotAndASlotOutsideOnlyLogs)
{
    juce::XmlElement row ("ITEM");
    row.setAttribute ("id", 7);
    row.setAttribute ("oznakapp", " PP1 ");

    struct Case
    {
        int slots, chosen;
    };
    const Case cases[] = {{1, 0}, {1, 2}, {2, 0}, {2, 3}, {2, -1}};
    for (auto& c : cases)
    {
        LogCapture log;
        ProstorListener listener (c.slots);
        listener.setProstorIDN (fubprem (row), c.slots);
        ASSERT_EQ (listener.getProstor (c.slots).oznakapp, "PP1");
        // Dropping the lines of the valid call leaves only those of the wrong choice to be
        // counted.
        log.clear();

        listener.setProstorIDN (fubprem (9, "PP9"), c.chosen);
        EXPECT_EQ (log.count ("<ProstorListener::setProstorIDN> ERROR posoda is wrong"), 1) << c.chosen;
        EXPECT_EQ (log.count ("<"), 1) << "nothing but that line";
        // The last slot keeps record 7 and a slot never filled still reads -1, so record 9 landed
        // nowhere.
        for (int slot = 1; slot <= c.slots; ++slot)
            EXPECT_EQ (listener.getProstor (slot).id, slot == c.slots ? 7 : -1);
    }

    ProstorListener one;
    EXPECT_EQ (one.getProstor().id, -1);
    one.setProstorIDN (fubprem (row), 1);
    EXPECT_EQ (one.getProstor().id, 7);
}
