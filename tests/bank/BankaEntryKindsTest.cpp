/*
 * Builds camt.053 statements in memory, imports them and checks with SQL which rows they leave.
 * Entries come from credit, are wrapped by statementOf and go to disk as XML, in some tests after
 * an edit of the XML text that gives a shape the writer does not produce. The import then returns
 * a statement id, by which the queries find the rows in transakcija and, through iban, the partner
 * in stranka. Cases of one test share a database, so each needs its own statement id.
 */
#include "BankImportFixture.h"

#include <functional>

namespace
{
    // The indicator stays at the default of CamtEntry, which the import books in dobro. The
    // callback runs last, so it may replace anything set here, but a text changed there does not
    // change the reference, which is already made from the text argument.
    CamtEntry credit (const char* amount, const char* text, std::function<void (CamtEntry&)> more = {})
    {
        CamtEntry e;
        e.amount = juce::String (amount);
        e.unstructured = juce::String (text);
        e.servicerReference = juce::String ("REF-") + text;
        // Calling an empty std::function would throw, and most callers with a plain entry pass
        // none.
        if (more)
            more (e);
        return e;
    }

    // Takes the entries by value, so the prefix does not reach the caller's copies. "REF-Knjizeno"
    // in statement "IZP-STS-02" becomes "IZP-STS-02/REF-Knjizeno"; an entry without a reference
    // stays without one. The dates keep the defaults of CamtStatement.
    CamtStatement statementOf (const juce::String& id, std::vector<CamtEntry> entries, bool version08 = false)
    {
        CamtStatement s;
        s.id = id;
        s.version08 = version08;
        s.entries = std::move (entries);
        // An entry is the account's across statements: each statement's
        // entries are its own.
        for (auto& e : s.entries)
            if (e.servicerReference.isNotEmpty())
                e.servicerReference = id + "/" + e.servicerReference;
        return s;
    }
} // namespace

TEST_F (BankImportTest, onlyBookedEntriesBecomeTransactionsInEitherMessageVersion)
{
    for (const bool version08 : {false, true})
    {
        SCOPED_TRACE (version08 ? "camt.053.001.08" : "camt.053.001.02");
        // The version is part of the id, so the second pass neither repeats the statement nor,
        // through the prefix, the entry references of the first.
        const auto label = juce::String ("IZP-STS-") + (version08 ? "08" : "02");
        auto withStatus = [] (const char* amount, const char* text, std::optional<juce::String> status)
        { return credit (amount, text, [status] (CamtEntry& e) { e.status = status; }); };
        const auto file = write (statementOf (label,
                                              {withStatus ("10.00", "Knjizeno", juce::String ("BOOK")),
                                               withStatus ("11.00", "Brez stanja", std::nullopt),
                                               withStatus ("12.00", "V obdelavi", juce::String ("PDNG")),
                                               withStatus ("13.00", "Obvestilo", juce::String ("INFO")),
                                               withStatus ("14.00", "Prihodnje", juce::String ("FUTR"))},
                                              version08),
                                 label + ".xml");

        Banka banka (file.getFullPathName());
        // The count covers entries that will not be stored: 5 read, of which PDNG, INFO and FUTR
        // are left out and 2 remain. An entry with no status at all counts as booked.
        EXPECT_EQ (banka.getEntryCount(), 5);
        EXPECT_EQ (banka.getLeftOut(), 3);
        int counter = 0;
        ASSERT_TRUE (banka.saveNakazila (counter, 5, nullptr).wasOk());
        EXPECT_EQ (value ("SELECT GROUP_CONCAT(oznaka,'=',dobro ORDER BY id) FROM transakcija WHERE bizpisek="
                          + std::to_string (banka.getIzpisekID())),
                   "Knjizeno=10,Brez stanja=11");
        // The log gives the entry's place among all entries of the statement, so the first one
        // skipped is number 3, followed by its reference with the statement prefix.
        EXPECT_TRUE (log.contains ("Vnos ni knjizen (PDNG), izpuscen: " + label + ", 3. " + label + "/REF-V obdelavi"));
    }

    // A part payment pending on one day and booked on the next is one payment.
    const auto pending = [] (const char* status)
    { return credit ("50.00", "Delno placilo", [status] (CamtEntry& e) { e.status = juce::String (status); }); };
    // The two references differ, "IZP-D1/..." and "IZP-D2/...", so no match by reference joins the
    // two days. The result 1/50 rests on the pending entry being left out on the first day; if
    // both were stored it would be 2/100.
    auto dayOne = statementOf ("IZP-D1", {pending ("PDNG")});
    auto dayTwo = statementOf ("IZP-D2", {pending ("BOOK")});
    dayTwo.balanceDate = juce::String ("2018-02-01");
    import (write (dayOne, "d1.xml"));
    import (write (dayTwo, "d2.xml"));
    EXPECT_EQ (value ("SELECT CONCAT(COUNT(*),'/',SUM(dobro)) FROM transakcija WHERE oznaka='Delno placilo'"), "1/50");
}

// The indicator tells which way the money moves now, so with a reversal the original entry was on
// the other side. DBIT 122.00 with reversal "true" takes back a credit: breme stays 0 and dobro
// becomes -122. The new partner's kind follows the original side too, 8 for a payer and 4 for a
// payee. "1" counts as "true", and an explicit "false" books as an ordinary entry.
TEST_F (BankImportTest, aReversalIsStoredAsANegativeAmountOnTheSideItTakesBack)
{
    struct Case
    {
        const char* name;
        const char* indicator;
        std::optional<juce::String> reversal;
        const char* stored; // breme|dobro|kind of the new partner
    } const cases[] = {
        {"a reversed credit", "DBIT", juce::String ("true"), "0|-122|8"},
        {"a reversed credit written as 1", "DBIT", juce::String ("1"), "0|-122|8"},
        {"a reversed debit", "CRDT", juce::String ("true"), "-122|0|4"},
        {"a debit marked as no reversal", "DBIT", juce::String ("false"), "122|0|4"},
    };

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto entry = credit ("122.00", c.name,
                             [&c] (CamtEntry& e)
                             {
                                 e.indicator = juce::String (c.indicator);
                                 e.reversal = c.reversal;
                                 e.reference = juce::String ("SI00 8-122");
                                 e.counterParty = newParty();
                             });
        const auto number = juce::String (++n);
        const int id = import (write (statementOf ("IZP-RV" + number, {entry}), "rv" + number + ".xml"));
        EXPECT_EQ (value ("SELECT CONCAT_WS('|',t.breme,t.dobro,s.tipstranke) FROM transakcija t JOIN iban i ON "
                          "i.id=t.iban JOIN stranka s ON s.id=i.stranka WHERE t.bizpisek="
                          + std::to_string (id)),
                   c.stored);
        // Each case uses the same newParty(). Were it left in place, the next case would find the
        // account and its partner instead of creating them, and tipstranke would show an earlier
        // case's kind. Transactions go first, then accounts, then partners, because each points to
        // the next. The id limits spare the rows of the fixture.
        db.exec ("DELETE FROM transakcija");
        db.exec ("DELETE FROM iban WHERE id>" + std::to_string (knownAccount + 1));
        db.exec ("DELETE FROM stranka WHERE id>" + std::to_string (otherPartner));
    }
}

TEST_F (BankImportTest, everyCounterPartyIsKeptInEitherMessageVersion)
{
    const auto party = [] (const char* name, const char* iban)
    {
        // The second address line is split by the import: "2000 Maribor" is expected as 2000 in
        // postnast and Maribor in postaime.
        CamtParty p{name, iban, "BAKOSI2X", juce::String ("SI"), juce::String ("Trg 7")};
        p.moreLines = {"2000 Maribor"};
        return p;
    };
    struct Case
    {
        const char* name;
        bool version08;
        const char* indicator;
        CamtParty party;
        // The SQL comparison t.iban=1 yields 1 or 0. "Placilo|0" therefore means the transaction
        // hangs on the partner's own account, "|1" that it fell back to account 1.
        const char* transaction; // oznaka|account id is 1
        const char* partner;     // ime|ulica|postnast|postaime|tipstranke|swift of the new account, or empty
    } const cases[] = {
        {"a .02 payer", false, "CRDT", party ("Placnik 02 d.o.o.", "SI56 0510 0801 1111 102"), "Placilo|0",
         "Placnik 02 d.o.o.|Trg 7|2000|Maribor|8|BAKOSI2X"},
        {"a .08 payer in Pty", true, "CRDT", party ("Placnik 08 d.o.o.", "SI56 0510 0801 1111 108"), "Placilo|0",
         "Placnik 08 d.o.o.|Trg 7|2000|Maribor|8|BAKOSI2X"},
        {"a .08 creditor in Pty", true, "DBIT", party ("Dobavitelj 08 d.o.o.", "SI56 0510 0801 1111 208"), "Placilo|0",
         "Dobavitelj 08 d.o.o.|Trg 7|2000|Maribor|4|BAKOSI2X"},
        {"a payer named without an account keeps name and address in the text", true, "CRDT", party ("Janez Novak", ""),
         "Placilo - Janez Novak, Trg 7, 2000 Maribor|1", ""},
    };

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto entry = credit ("5.00", "Placilo",
                             [&c] (CamtEntry& e)
                             {
                                 e.indicator = juce::String (c.indicator);
                                 e.counterParty = c.party;
                             });
        auto text = CamtWriter::toXml (statementOf ("IZP-P" + juce::String (++n), {entry}, c.version08));
        // Takes the account element out altogether, so the payer has a name and address only. The
        // text is spelled for a debtor, so a case without an IBAN must be a CRDT one; for another
        // side replace would find nothing and change nothing.
        if (c.party.iban.isEmpty())
            text = text.replace ("<DbtrAcct><Id><IBAN></IBAN></Id></DbtrAcct>", "");
        const int id = import (writeText (text, "p" + juce::String (n) + ".xml"));

        const auto where = " FROM transakcija t WHERE t.bizpisek=" + std::to_string (id);
        EXPECT_EQ (value ("SELECT CONCAT(t.oznaka,'|',t.iban=1)" + where), c.transaction);
        if (*c.partner != 0)
        {
            EXPECT_EQ (value ("SELECT CONCAT_WS('|',s.ime,s.ulica,s.postnast,s.postaime,s.tipstranke,b.swift)"
                              " FROM transakcija t JOIN iban i ON i.id=t.iban JOIN stranka s ON s.id=i.stranka"
                              " JOIN banka b ON b.id=i.banka WHERE t.bizpisek="
                              + std::to_string (id)),
                       c.partner);
        }
    }

    // An account stored for the placeholder partner, as a file whose parties
    // were not read left it, takes the holder a later file names.
    db.exec ("INSERT INTO iban (iban,stranka,banka,active) VALUES ('SI56051008011119999',1,1,1)");
    // Must be read before the import below, which inserts rows of its own.
    const int placeholder = number ("SELECT LAST_INSERT_ID()");
    import (write (statementOf ("IZP-NAMED",
                                {credit ("5.00", "Placilo",
                                         [&] (CamtEntry& e)
                                         { e.counterParty = party ("Poimenovan d.o.o.", "SI56 0510 0801 1119 999");
})
},
                                true),
                   "named.xml"));
// Looks the account up by the id noted before the import, so it is the old row that must have
// changed its holder. The count after it shows that the spaced IBAN in the file matched the stored
// one without spaces and added no second row.
EXPECT_EQ (value ("SELECT s.ime FROM iban i JOIN stranka s ON s.id=i.stranka WHERE i.id="
                  + std::to_string (placeholder)),
           "Poimenovan d.o.o.");
EXPECT_EQ (value ("SELECT COUNT(*) FROM iban WHERE iban='SI56051008011119999'"), "1");
}

TEST_F (BankImportTest, textsDatesAndQuietStatementsAreKeptAsTheBankMeantThem)
{
    // Ljubljana is two hours ahead of UTC in June. Converted to local time, 2018-06-03T23:30:00Z
    // would land on 2018-06-04 at 01:30; the expected row keeps the day and hour as written.
    const ZoneForTest zone ("Europe/Ljubljana");
    struct Case
    {
        const char* name;
        std::function<void (CamtEntry&)> change;
        // CONCAT_WS leaves out a NULL together with its separator, so the "||" in an expected row
        // also says that sklic holds an empty string and not NULL.
        const char* stored; // oznaka|sklic|datum
    } const cases[] = {
        {"Ustrd is kept beside Strd",
         [] (CamtEntry& e)
         {
             // The additional text comes first, then a space and the Ustrd added to the XML below:
             // "Racun 15" and "Za vino" give "Racun 15 Za vino".
             e.reference = juce::String ("SI00 2018-15");
             e.additional = juce::String ("Racun 15");
         },
         "Racun 15 Za vino|SI00 2018-15|2018-01-15 00:00:00"},
        {"a reference only in Ustrd is the reference",
         [] (CamtEntry& e) { e.unstructured = juce::String ("Placilo racuna sklic SI00 2018-16, hvala"); },
         "Placilo racuna sklic SI00 2018-16, hvala|SI00 2018-16|2018-01-15 00:00:00"},
        {"an RF reference only in Ustrd",
         [] (CamtEntry& e) { e.unstructured = juce::String ("RF18539007547034 vino"); },
         "RF18539007547034 vino|RF18539007547034|2018-01-15 00:00:00"},
        {"a time in UTC is the bank's day, not the workstation's",
         [] (CamtEntry& e) { e.valueDate = juce::String ("2018-06-03T23:30:00Z"); }, "Za vino||2018-06-03 23:30:00"},
        {"a time with its offset stands in that offset",
         [] (CamtEntry& e) { e.valueDate = juce::String ("2018-01-03T23:30:00.000-05:00"); },
         "Za vino||2018-01-03 23:30:00"},
        {"a time without offset as written", [] (CamtEntry& e) { e.valueDate = juce::String ("2018-06-03T23:30:00"); },
         "Za vino||2018-06-03 23:30:00"},
    };

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto entry = credit ("9.00", "x", c.change);
        // A text still equal to "x" was not touched by the case and gets the common one; a case
        // that sets its own Ustrd keeps it.
        if (entry.unstructured == juce::String ("x"))
            entry.unstructured = juce::String ("Za vino");
        // The writer gives Strd or Ustrd; both stand side by side here.
        auto text = CamtWriter::toXml (statementOf ("IZP-T" + juce::String (++n), {entry}));
        if (entry.reference)
            text = text.replace ("</Strd>", "</Strd><Ustrd>Za vino</Ustrd>");
        const int id = import (writeText (text, "t" + juce::String (n) + ".xml"));
        EXPECT_EQ (
            value ("SELECT CONCAT_WS('|',oznaka,sklic,datum) FROM transakcija WHERE bizpisek=" + std::to_string (id)),
            c.stored);
    }

    // A quiet account beside a busy one in the same file: both statements
    // are stored, the quiet one without transactions.
    auto quiet = statementOf ("IZP-QUIET", {});
    auto busy = statementOf ("IZP-BUSY", {credit ("3.00", "Promet")});
    const auto file = writeText (CamtWriter::toXml (std::vector<CamtStatement>{quiet, busy}), "quiet.xml");
    // Works with Banka directly, since one file brings two statements here and the ids of both are
    // wanted.
    Banka banka (file.getFullPathName());
    int counter = 0;
    ASSERT_TRUE (banka.saveNakazila (counter, 1, nullptr).wasOk());
    ASSERT_EQ (banka.getIzpisekIds().size(), 2);
    // The count is a subquery for each statement, so the quiet one shows up as 0. An inner join
    // with transakcija would drop it from the result.
    EXPECT_EQ (value ("SELECT GROUP_CONCAT(b.oznaka,'=',(SELECT COUNT(*) FROM transakcija t WHERE t.bizpisek=b.id) "
                      "ORDER BY b.id) FROM bizpisek b WHERE b.oznaka IN ('IZP-QUIET','IZP-BUSY')"),
               "IZP-QUIET=0,IZP-BUSY=1");
}

TEST_F (BankImportTest, aReversalsPartyIsReadFromTheSideThatCarriesIt)
{
    // A returned direct debit whose bank writes the payer only as creditor.
    auto entry = credit ("35.00", "Vracilo",
                         [] (CamtEntry& e)
                         {
                             e.indicator = juce::String ("DBIT");
                             e.reversal = juce::String ("true");
                             e.counterParty = newParty();
                         });
    auto xml = CamtWriter::toXml (statementOf ("IZP-RET", {entry}));
    // Both tags are excluded, so the later replacement swaps only what stands between them.
    const auto parties =
        xml.fromFirstOccurrenceOf ("<RltdPties>", false, false).upToFirstOccurrenceOf ("</RltdPties>", false, false);
    // Keeps what precedes the creditor, which is the debtor's part. The assertion after it makes
    // sure the partner is really in that part, since otherwise the renaming would move nothing and
    // the test would prove nothing.
    const auto payer = parties.upToFirstOccurrenceOf ("<Cdtr>", false, false);
    ASSERT_TRUE (payer.contains ("Nov partner")) << payer;
    // Renaming "Dbtr" also turns DbtrAcct into CdtrAcct, so name and account change sides
    // together, and the creditor the writer gave is dropped.
    xml = xml.replace (parties, payer.replace ("Dbtr", "Cdtr"));

    const int id = import (writeText (xml, "returned.xml"));
    EXPECT_EQ (value ("SELECT CONCAT_WS('|',t.dobro,i.iban,s.ime) FROM transakcija t JOIN iban i ON i.id=t.iban "
                      "JOIN stranka s ON s.id=i.stranka WHERE t.bizpisek="
                      + std::to_string (id)),
               "-35|SI56051008012345678|Nov partner d.o.o.");
}

TEST_F (BankImportTest, aDateTimeWithoutSecondsIsTheMinutesStart)
{
    // In a UTC zone 08:00+02:00 would become 06:00 if it were converted. All three spellings are
    // expected as 08:00:00, so the offset does not shift the stored time.
    const ZoneForTest zone ("UTC");
    struct Case
    {
        const char* written;
        const char* stored;
    } const cases[] = {
        {"2024-05-20T08:00Z", "2024-05-20 08:00:00"},
        {"2024-05-20T08:00", "2024-05-20 08:00:00"},
        {"2024-05-20T08:00+02:00", "2024-05-20 08:00:00"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        auto entry = credit ("12.00", "Ura",
                             [&c] (CamtEntry& e)
                             {
                                 // The value date would take precedence, so it is cleared to let
                                 // the booking date decide.
                                 e.valueDate.reset();
                                 e.bookingDate = juce::String (c.written);
                             });
        const auto label = "IZP-DT" + juce::String (++n);
        const int id = import (write (statementOf (label, {entry}), label + ".xml"));
        EXPECT_EQ (value ("SELECT DATE_FORMAT(datum,'%Y-%m-%d %H:%i:%s') FROM transakcija WHERE bizpisek="
                          + std::to_string (id)),
                   c.stored);
    }
}
