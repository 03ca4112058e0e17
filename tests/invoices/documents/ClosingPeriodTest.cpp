/*
 * Checks how stored closings decide whether a document is still open, and which closing date is
 * found for a kind, premises and register. The fixture stores closings whose dates differ by place
 * and kind, so a wrong filter changes an answer. Documents are built in memory and handed to the
 * check, and the log shows whether the closings were queried and with what verdict. Further tests
 * cover a table that cannot be read, a query inside a caller's locked section and the text of a
 * period.
 */
#include "ClosingFixture.h"

#include "data/session/LockedSection.h"
#include "data/settings/MostrelLanguage.h"
#include "data/session/SQLtoXml.h"
#include "invoices/ClosingPeriod.h"
#include "invoices/documents/CashFinalize.h"
#include "invoices/RacunRecord.h"

/** Closings of both kinds at several premises and registers; the last cash
    closing of premises 3, register 5 ends at 2024-03-31 18:00:00. */
class ClosingPeriodTest : public ClosingTest
{
protected:
    // The closings at other places end later than 2024-03-31 on purpose. A document of 10 April at
    // premises 3, register 5 is open by its own closings, but would be closed as soon as register
    // 6's closing of 20 April counted too.
    void SetUp() override
    {
        ClosingTest::SetUp();
        closing (1, 3, 5, "2024-02-29 18:00:00");
        closing (1, 3, 5, "2024-03-31 18:00:00");
        closing (2, 3, 5, "2024-03-15 12:00:00");
        closing (1, 3, 6, "2024-04-20 18:00:00");
        closing (1, 4, 5, "2024-04-25 18:00:00");
        closing (1, 4, 7, "2024-04-30 18:00:00");
    }

    static racun document (int tip, int nacinplacila, const juce::String& datum, int prem = 3, int reg = 5,
                           const juce::String& datumprejeto = {})
    {
        // The record is never stored. Its id 77 matters only because the log messages checked
        // below name it.
        racun r;
        r.id = 77;
        r.tip = tip;
        r.nacinplacila = nacinplacila;
        r.datum = datum;
        r.datumprejeto = datumprejeto;
        r.fubprem = prem;
        r.blagajnaid = reg;
        return r;
    }
};

TEST_F (ClosingPeriodTest, aDocumentIsOpenFromTheEndOfTheLastClosingThatGovernsIt)
{
    struct Case
    {
        const char* what;
        racun doc;
        bool open;
    };
    // A 0 in the document widens the search. With premises 0 and register 5 the latest cash
    // closing is the one of 25 April at premises 4, so 10 April is closed and 27 April open. With
    // both 0 the closing of 30 April at register 7 governs, and the same 27 April is closed. In
    // the received cases the two dates lie on opposite sides of the closing, so using the wrong
    // one flips the answer.
    const Case cases[] = {
        {"cash a second before the end", document (0, 2, "2024-03-31 17:59:59"), false},
        {"cash at the end: the next period lists it", document (0, 2, "2024-03-31 18:00:00"), true},
        {"cash a second after the end", document (0, 2, "2024-03-31 18:00:01"), true},
        {"card by the cash closings, not the later other one", document (0, 3, "2024-03-20 10:00:00"), false},
        {"cheque by the cash closings too", document (0, 1, "2024-03-20 10:00:00"), false},
        {"transfer after the other closing", document (0, 5, "2024-03-20 10:00:00"), true},
        {"transfer before it", document (2, 5, "2024-03-10 10:00:00"), false},
        {"e-invoice before it", document (0, 6, "2024-03-10 10:00:00"), false},
        {"compensation after it", document (2, 7, "2024-03-20 10:00:00"), true},
        {"received by its date received", document (10, 2, "2024-05-10 10:00:00", 3, 5, "2024-03-20 10:00:00"), false},
        {"other received by its date received", document (12, 2, "2024-03-10 10:00:00", 3, 5, "2024-04-10 10:00:00"),
         true},
        {"its own premises and register", document (0, 2, "2024-04-10 10:00:00", 3, 5), true},
        {"register 0: every register of the premises", document (0, 2, "2024-04-10 10:00:00", 3, 0), false},
        {"premises 0: every premises of the register", document (0, 2, "2024-04-10 10:00:00", 0, 5), false},
        {"premises 0 after the register's last", document (0, 2, "2024-04-27 10:00:00", 0, 5), true},
        {"both 0: every closing of the kind", document (0, 2, "2024-04-27 10:00:00", 0, 0), false},
        {"another premises' own closing", document (0, 2, "2024-04-27 10:00:00", 4, 7), false},
        {"a quotation", document (1, 2, "2024-01-01 10:00:00"), true},
        {"a delivery note", document (6, 2, "2024-01-01 10:00:00"), true},
    };
    for (const auto& c : cases)
    {
        // Cleared for each document, so that a query or verdict logged for the previous one cannot
        // satisfy the checks below.
        log.clear();
        EXPECT_EQ (CashFinalize::isOpen (c.doc), c.open) << c.what;
        // Types 1 and 6 are decided without reading the closings. Their cases are dated 1 January,
        // before every closing, so a comparison by date would have called them closed.
        const bool asked = c.doc.tip != 1 && c.doc.tip != 6;
        EXPECT_EQ (log.contains ("FROM zakljucek"), asked) << c.what;
        if (asked)
        {
            EXPECT_TRUE (log.contains (juce::String ("racun 77 je ") + (c.open ? "odprt" : "zaprt"))) << c.what;
        }
    }
}

TEST_F (ClosingPeriodTest, withoutAClosingADocumentIsOpenButAnUnreadableTableClosesIt)
{
    // No closing of premises 4, register 7 of the other kind.
    EXPECT_TRUE (ClosingPeriod::isOpen (document (0, 5, "2020-01-01 10:00:00", 4, 7)));
    // This message marks an answer without rows; the failed read below must not produce it.
    EXPECT_TRUE (log.contains ("ni se vnosov v tabelo zakljucek"));

    // Without this the message just checked would still be in the log and fail the EXPECT_FALSE
    // further down.
    log.clear();
    // Renaming the table makes the query itself fail instead of returning nothing. The document of
    // 2030 is later than every closing, so only the failure can close it.
    db.exec ("RENAME TABLE zakljucek TO zakljucek_drugje");
    EXPECT_FALSE (ClosingPeriod::isOpen (document (0, 2, "2030-01-01 10:00:00")));
    EXPECT_TRUE (log.contains ("racun 77 je zaprt"));
    EXPECT_TRUE (log.contains ("ERROR: zakljuckov ni mogoce prebrati"));
    EXPECT_FALSE (log.contains ("ni se vnosov v tabelo zakljucek"));
    EXPECT_TRUE (ClosingPeriod::isOpen (document (6, 2, "2000-01-01 10:00:00"))) << "no query for a delivery note";
    db.exec ("RENAME TABLE zakljucek_drugje TO zakljucek");
}

TEST_F (ClosingPeriodTest, aGivenDataObjectRunsTheQueryInsideItsLockedSection)
{
    SQLtoXml issue;
    // The query is to run on the object that holds the section, so the table it reads is among
    // those locked.
    LockedSection section (issue, {"zakljucek"});
    ASSERT_TRUE (section.isLocked());
    EXPECT_FALSE (ClosingPeriod::isOpen (document (0, 2, "2024-03-31 17:00:00"), &issue));
    EXPECT_TRUE (ClosingPeriod::isOpen (document (0, 2, "2024-03-31 19:00:00"), &issue));
    // The check leaves the section as it found it; ending it stays with the caller, who commits
    // next.
    EXPECT_TRUE (issue.isInLockedSection());
    EXPECT_TRUE (section.commit());

    // A section the server refused refuses the query too: the document stays closed.
    SQLtoXml broken;
    // Locking a table that does not exist makes the section fail. The document's date alone would
    // leave it open, so the answer false comes from the refusal.
    LockedSection refused (broken, TableLocks().addReadLock ("no_such_table"));
    EXPECT_FALSE (refused.isLocked());
    EXPECT_FALSE (ClosingPeriod::isOpen (document (0, 2, "2030-01-01 10:00:00"), &broken));
}

TEST_F (ClosingPeriodTest, theLastClosingDateOfAKindPremisesAndRegister)
{
    struct Case
    {
        int tip, prem, reg;
        const char* expected;
    };
    // Here -1 means any premises or register, while 0 is compared as an ordinary id and matches no
    // row, unlike the 0 in a document. For {1, -1, 5} the register has closings at premises 3 and
    // 4, and the later, 25 April, wins. The 1970 text, colons in the date included, is the answer
    // when nothing matches.
    const Case cases[] = {
        {1, -1, -1, "2024-04-30 18:00:00"}, {1, 3, 5, "2024-03-31 18:00:00"}, {1, 3, -1, "2024-04-20 18:00:00"},
        {1, -1, 5, "2024-04-25 18:00:00"},  {2, 3, 5, "2024-03-15 12:00:00"}, {2, 4, 7, "1970:01:01 12:00:00"},
        {1, 0, -1, "1970:01:01 12:00:00"},  {1, 3, 0, "1970:01:01 12:00:00"}, {3, -1, -1, "1970:01:01 12:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (CashFinalize::zadnjiDatumZakljucka (c.tip, c.prem, c.reg), c.expected)
            << c.tip << " " << c.prem << " " << c.reg;
    EXPECT_TRUE (log.contains ("ni se vnosov v tabelo zakljucek"));

    db.exec ("RENAME TABLE zakljucek TO zakljucek_drugje");
    // An unreadable table gives the same 1970 text as no closing, so a caller cannot tell the two
    // apart by the value returned.
    EXPECT_EQ (ClosingPeriod::zadnjiDatumZakljucka (1), "1970:01:01 12:00:00");
    db.exec ("RENAME TABLE zakljucek_drugje TO zakljucek");
}

TEST (ClosingPeriodText, joinsTheTranslatedBoundsWithSingleBlanks)
{
    const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("slovensko.txt");
    // setCurrentMappings takes ownership of the object, hence the release().
    juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (file.loadFileAsString()).release());

    EXPECT_EQ (ClosingPeriod::periodText ("2024-03-01", "2024-03-31"), ", Od 2024-03-01 do 2024-03-31");
    EXPECT_EQ (ClosingPeriod::periodText ({}, "2024-03-31"), ", do 2024-03-31");
    EXPECT_EQ (ClosingPeriod::periodText ("2024-03-01", {}), ", Od 2024-03-01");
    // Without bounds the text is empty, with no leading comma left over.
    EXPECT_EQ (ClosingPeriod::periodText ({}, {}), "");

    // The mappings are global to the process; resetting them keeps the translation out of the
    // tests that follow.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}
