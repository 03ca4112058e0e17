/*
 * Checks that the locks of an invoice issue keep another connection out until the commit, and that
 * a build which fails late takes back the journal rows it had already written. The first test
 * takes the locks by hand, so that it can act while they are held and a second connection tries to
 * insert. The second test goes through build(), breaks a later step in each case and compares
 * journalRows() with its value from before the loop.
 */
#include <sys/stat.h>
#include "InvoiceFixture.h"

#include "data/session/LockedSection.h"
#include "data/system/MyExceptions.h"

#include <atomic>
#include <functional>
#include <thread>

using InvoiceLocks = InvoiceFixture;

TEST_F (InvoiceLocks, anotherWorkstationWaitsForTheIssueAndTheMessageKeepsItsOwnRows)
{
    SQLtoXml other;
    ASSERT_TRUE (other.checkconnection());

    TableLocks tables;
    Invoice::addLockTables (tables);
    LockedSection section (data, tables);
    ASSERT_TRUE (section.isLocked());
    std::unique_ptr<Invoice> message;
    try
    {
        message = std::make_unique<Invoice> (validRecord(), &data);
    }
    catch (const myexceptions::myException& e)
    {
        FAIL() << e.what();
    }
    EXPECT_FALSE (log.contains ("was not locked"));

    std::atomic<bool> inserted{false};
    std::thread workstation (
        [&]
        {
            other.sqlQueryNA ("INSERT INTO fumessage(uuid,tip2,opomba) VALUES('other',2,'NI ok')", true);
            inserted = true;
        });
    // Only EXPECT is used between the start of the thread and join(): an ASSERT that fails would
    // return with the thread still joinable, and its destructor would end the whole test program.
    EXPECT_TRUE (db.waitForLockWaiter()) << "the other insert waits for the issue's locks";
    EXPECT_FALSE (inserted);
    // The commit must come before join(), because the other insert goes on only when the locks are
    // released.
    EXPECT_TRUE (section.commit());
    workstation.join();
    EXPECT_TRUE (inserted);

    // Keys read as the connection's own last insert id point at the message's rows.
    const auto id = std::to_string (message->getMessageID());
    EXPECT_EQ (message->getUuid().toStdString(), db.value ("SELECT uuid FROM fumessage WHERE id=" + id));
    EXPECT_EQ ("1", db.value ("SELECT COUNT(*) FROM fuinvoice WHERE mesid=" + id + " AND fuID='PP1-B1-7'"));
}

TEST_F (InvoiceLocks, aStepThatFailsAfterTheJournalLeavesNoRowOfTheMessage)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        juce::String thrown;
    };
    // The cases build on one another: each drops the trigger of the one before, so that the build
    // gets past that step and fails at the next.
    const Case cases[] = {
        {"fuseller insert refused",
         [&]
         {
             db.exec ("CREATE TRIGGER refuse_seller BEFORE INSERT ON fuseller FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'");
         },
         "Cannot write taxes info to database!"},
        {"fuinvoice insert refused",
         [&]
         {
             db.exec ("DROP TRIGGER IF EXISTS refuse_seller");
             db.exec ("CREATE TRIGGER refuse_invoice BEFORE INSERT ON fuinvoice FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'");
         },
         "Cannot write Invoice to database!"},
        {"signed folder open to others",
         [&]
         {
             db.exec ("DROP TRIGGER IF EXISTS refuse_invoice");
             ::chmod (settings.signedDir.getFullPathName().toRawUTF8(), 0777);
         },
         "Fiscal folder refused*" + settings.signedDir.getFullPathName() + "*Fiscal folder advice"},
    };

    const auto before = journalRows();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.arrange();
        log.clear();

        const auto built = build (validRecord());
        EXPECT_EQ (nullptr, built.message);
        EXPECT_EQ (c.thrown, built.thrown);
        EXPECT_EQ (before, journalRows());
    }
    EXPECT_TRUE (log.contains ("Saving filled file failed!")) << "the log keeps the note the rollback took";
}
