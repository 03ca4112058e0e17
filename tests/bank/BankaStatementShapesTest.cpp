// Statement files in the shapes banks send them: several statements in one
// message, entries with only a booking date, batches of payments, structured
// and unstructured addresses, references written with blanks and hyphens.

#include "BankImportFixture.h"

#include "data/values/Decimal.h"
#include "data/values/PaymentReference.h"
#include "tests/support/PostingRollback.h"

namespace
{
    // Fields not given keep CamtEntry's defaults: a booked credit with both dates 2018-01-15 and
    // servicer reference REF-1. Tests change the indicator, dates or counter-party afterwards
    // where the case needs it.
    CamtEntry paymentOf (const char* amount, const juce::String& text, std::optional<juce::String> reference = {})
    {
        CamtEntry e;
        e.amount = juce::String (amount);
        e.additional = text;
        e.reference = reference;
        return e;
    }

    // Country and street stay absent, so the writer leaves out PstlAdr and CtryOfRes for such a
    // party.
    CamtParty partyOf (const juce::String& name, const juce::String& iban)
    {
        return {name, iban, "BAKOSI2X", {}, {}};
    }

    /** What the file says of each transaction, in the order of the file:
        description|reference|debit|credit|date|counter-party account. */
    std::vector<std::string> rowsOfFile (const CamtStatement& statement)
    {
        std::vector<std::string> rows;
        for (const auto& entry : statement.entries)
        {
            // The value date wins over the booking date; an entry with neither would give an empty
            // date.
            auto date = entry.valueDate ? *entry.valueDate : entry.bookingDate.value_or ("");
            // Brings both forms to the shape storedRows selects. "2026-01-15T10:30:00.000+01:00"
            // becomes "2026-01-15 10:30:00": the first 19 characters are kept and the offset is
            // cut off, not converted. A plain date gets midnight.
            date = date.containsChar ('T') ? date.replaceCharacter ('T', ' ').substring (0, 19) : date + " 00:00:00";
            const bool debit = entry.indicator && *entry.indicator == "DBIT";

            // An entry without a batch is treated as a batch of itself. Direction and date are
            // taken from the outer entry, because the writer puts neither into a TxDtls, so a
            // part's own indicator and dates never reach the file. The copy made here lives until
            // the loop ends.
            for (const auto& part : entry.batch.empty() ? std::vector<CamtEntry>{entry} : entry.batch)
            {
                // Two decimals on both sides of the comparison: storedRows casts to DECIMAL(20,2),
                // so a "440" in the file has to read 440.00 here.
                const auto amount = Decimal::fromText (part.amount.value_or ("0")).toString2();
                // Follows the writer, which uses the unstructured text only when there is no
                // additional text or reference.
                const auto text = part.additional ? *part.additional : part.unstructured.value_or ("");
                // The amount stands in one column and 0.00 in the other. A debit of 12.00 without
                // reference or counter-party gives "Provizija||12.00|0.00|2018-01-15 00:00:00|".
                // The reference is expected exactly as the file writes it, blanks and hyphens
                // included.
                rows.push_back ((text + "|" + part.reference.value_or ("") + "|" + (debit ? amount : "0.00") + "|"
                                 + (debit ? "0.00" : amount) + "|" + date + "|"
                                 + (part.counterParty ? cleanIBAN (part.counterParty->iban) : juce::String()))
                                    .toStdString());
            }
        }
        return rows;
    }
} // namespace

// Checks an import by comparing two independent views of it: rowsOfFile derives the expected rows
// from the statement objects, storedRows and statementRow read them back from the database. Both
// must keep the same column order and formats, so a change to one needs the same change in the
// other.
class BankStatementShapes : public BankImportTest
{
protected:
    BankStatementShapes()
    {
        // The account is registered before any test body runs, so that statements naming it as
        // their own account belong to an account of the company.
        db.exec ("INSERT INTO iban (iban,stranka,banka,active) VALUES ('" + std::string (secondIban) + "',"
                 + std::to_string (company) + ",1,1)");
    }

    /** A second account of the company. */
    static constexpr const char* secondIban = "SI56020100012345678";

    /** The transactions of a statement as rowsOfFile gives them. */
    std::vector<std::string> storedRows (int statement)
    {
        std::vector<std::string> rows;
        // CONCAT_WS skips NULL arguments, which would shift the columns, so a missing date is
        // turned into the text NULL. The iban row 1 is read as no counter-party and gives the
        // empty last column that rowsOfFile produces. Ordering by id lets the rows be compared
        // with the file's order.
        for (auto& row : db.rows ("SELECT CONCAT_WS('|',t.oznaka,t.sklic,CAST(t.breme AS DECIMAL(20,2)),"
                                  "CAST(t.dobro AS DECIMAL(20,2)),COALESCE(DATE_FORMAT(t.datum,'%Y-%m-%d "
                                  "%H:%i:%s'),'NULL'),IF(t.iban=1,'',i.iban)) FROM transakcija t "
                                  "JOIN iban i ON i.id=t.iban WHERE t.bizpisek="
                                  + std::to_string (statement) + " ORDER BY t.id"))
            rows.push_back (*row[0]);
        return rows;
    }

    /** The statement row: label|date|own account. */
    std::string statementRow (int statement)
    {
        // For example "IZP-2026-002|2026-01-31 00:00:00|SI56020100012345678". The account is part
        // of the row because two statements may share label and date and differ only in it.
        return value ("SELECT CONCAT_WS('|',b.oznaka,COALESCE(b.datum,'NULL'),i.iban) FROM bizpisek b "
                      "JOIN iban i ON i.id=b.iban WHERE b.id="
                      + std::to_string (statement));
    }

    /** Imports the file as the import worker does; the ids of its statements. */
    juce::Array<int> importAll (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        Banka banka (path);
        int counter = 0;
        // The second argument is the number of entries announced for the file, which serves as the
        // total for progress; no progress is reported here.
        const auto stored = banka.saveNakazila (counter, Banka::steviloNakazil (path), nullptr);
        // EXPECT rather than ASSERT, since an ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE (stored.wasOk()) << stored.getErrorMessage();
        return banka.getIzpisekIds();
    }

    /** Imports the statements' file twice: each statement's row and
        transactions are what the file says, and the second import adds
        nothing. */
    juce::Array<int> importTwiceAndCompare (const std::vector<CamtStatement>& statements)
    {
        const auto file = writeText (CamtWriter::toXml (statements));
        const auto ids = importAll (file);
        EXPECT_EQ (ids.size(), (int) statements.size());
        // Bounded by both sizes, because a failed size check above does not stop the function.
        for (int i = 0; i < ids.size() && i < (int) statements.size(); ++i)
        {
            SCOPED_TRACE (statements[(size_t) i].id.toStdString());
            // The balance date is dereferenced unchecked, so every statement passed in must have
            // one. The default statement does; a test that clears it cannot use this helper.
            EXPECT_EQ (statementRow (ids[i]), (statements[(size_t) i].id + "|" + *statements[(size_t) i].balanceDate
                                               + " 00:00:00|" + cleanIBAN (statements[(size_t) i].account))
                                                  .toStdString());
            EXPECT_EQ (storedRows (ids[i]), rowsOfFile (statements[(size_t) i]));
        }

        // Taken after the first import, so that the comparison below measures the second one
        // alone. Finding the statements again must also return the same ids in the same order.
        const auto before = counts();
        EXPECT_EQ (importAll (file), ids) << "the same statements again";
        EXPECT_EQ (counts(), before) << "a second import adds nothing";
        return ids;
    }
};

// Three statements in one message, two of which share label and date but belong to different
// accounts. A second file then mixes a known statement with a new one.
TEST_F (BankStatementShapes, everyStatementOfAFileIsImportedOnItsOwn)
{
    CamtStatement first;
    first.id = "IZP-2026-001";
    first.balanceDate = juce::String ("2026-01-30");
    first.entries = {paymentOf ("1000.50", "Racun 2026-1234", juce::String ("SI00 2026-001234")),
                     paymentOf ("12.00", "Provizija")};
    first.entries[0].counterParty = newParty();
    first.entries[1].indicator = juce::String ("DBIT");

    // A copy, so account, company and period stay those of the first statement; only label, date
    // and entries differ.
    CamtStatement second = first;
    second.id = "IZP-2026-002";
    second.balanceDate = juce::String ("2026-01-31");
    // Both entries keep the default references, AcctSvcrRef REF-1 and NtryRef 1, also used in the
    // first statement. Each must still be stored as a transaction of its own.
    second.entries = {paymentOf ("30.00", "Tretje"), paymentOf ("40.00", "Cetrto")};

    // The second statement of the other account: the same label and date
    // are another statement there.
    CamtStatement other = second;
    other.account = secondIban;

    const auto ids = importTwiceAndCompare ({first, second, other});
    ASSERT_EQ (ids.size(), 3);
    // Three statements of two entries each, hence 6.
    EXPECT_EQ (
        Banka::steviloNakazil (writeText (CamtWriter::toXml ({first, second, other}), "count.xml").getFullPathName()),
        6)
        << "the announced entries of all statements";
    // Distinct ids show that the second and third statements were not merged despite their equal
    // label and date. The size assertion above makes the three index accesses valid.
    EXPECT_EQ (number ("SELECT COUNT(DISTINCT id) FROM bizpisek WHERE id IN (" + std::to_string (ids[0]) + ","
                       + std::to_string (ids[1]) + "," + std::to_string (ids[2]) + ")"),
               3);

    // A file of a statement imported before and a new one: the first is found
    // and keeps its entries, the new one is added.
    CamtStatement third = first;
    third.id = "IZP-2026-003";
    third.balanceDate = juce::String ("2026-02-01");
    third.entries = {paymentOf ("5.00", "Peto")};
    const auto more = importTwiceAndCompare ({second, third});
    ASSERT_EQ (more.size(), 2);
    // The known statement must come back under the id of its first import, and below still with
    // its two entries, neither doubled nor replaced.
    EXPECT_EQ (more[0], ids[1]);
    EXPECT_EQ (storedRows (ids[1]).size(), 2u);
}

TEST_F (BankStatementShapes, anEntryIsDatedByItsValueDateElseByItsBookingDate)
{
    // Where the booking time's offset is the local one, it stands as written.
    const ZoneForTest zone ("Europe/Ljubljana");
    struct DateCase
    {
        const char* name;
        std::optional<juce::String> value, booking;
    };
    const DateCase cases[] = {
        {"value and booking date", juce::String ("2026-01-14"), juce::String ("2026-01-15")},
        {"only a booking date", {}, juce::String ("2026-01-15")},
        {"only a booking time", {}, juce::String ("2026-01-15T10:30:00.000+01:00")},
        {"a value time", juce::String ("2026-01-14T09:00:00"), juce::String ("2026-01-15")},
    };

    CamtStatement statement;
    statement.balanceDate = juce::String ("2026-01-31");
    // A new CamtStatement already holds one default entry, which would otherwise add a fifth
    // transaction.
    statement.entries.clear();
    for (auto& c : cases)
    {
        auto entry = paymentOf ("10.00", c.name);
        // Assigning an absent optional removes the default 2018-01-15, so the element is missing
        // from the file instead of carrying that date.
        entry.valueDate = c.value;
        entry.bookingDate = c.booking;
        entry.servicerReference = c.name;
        statement.entries.push_back (entry);
    }

    const auto ids = importTwiceAndCompare ({statement});
    ASSERT_EQ (ids.size(), 1);
    // One date per case, in the order of the cases. The value date 2026-01-14 beats the booking
    // date, the booking date stands in when it is alone, and times given in the file survive to
    // the second.
    EXPECT_EQ (
        value ("SELECT GROUP_CONCAT(datum ORDER BY id) FROM transakcija WHERE bizpisek=" + std::to_string (ids[0])),
        "2026-01-14 00:00:00,2026-01-15 00:00:00,2026-01-15 10:30:00,2026-01-14 09:00:00");
}

TEST_F (BankStatementShapes, eachPaymentOfABatchIsATransactionOfItsOwn)
{
    CamtParty structured = partyOf ("Vinoteka Grozd d.o.o.", "SI56 0510 0801 0000 111");
    CamtParty other = partyOf ("Gostilna Brajda d.o.o.", "SI56 0510 0801 0000 222");

    CamtEntry credits;
    // The entry's amount is the sum of its payments, 1000.50 + 440; the stored transactions carry
    // the parts, not this total.
    credits.amount = juce::String ("1440.50");
    credits.batch = {paymentOf ("1000.50", "Racun 1234", juce::String ("SI00 2026-001234")),
                     paymentOf ("440", "Racun 1235", juce::String ("RF18 5390 0754 7034"))};
    credits.batch[0].counterParty = structured;
    credits.batch[1].counterParty = other;

    // The later form of the message carries each payment's amount directly.
    CamtEntry debits;
    debits.amount = juce::String ("75.30");
    // Only the outer entry is marked as a debit. The payments keep the default CRDT, which the
    // writer ignores for parts of a batch, and both must be stored as debits.
    debits.indicator = juce::String ("DBIT");
    debits.amountInTxAmt = false;
    debits.servicerReference = "REF-2";
    debits.batch = {paymentOf ("70.00", "Najemnina"), paymentOf ("5.30", "Provizija")};
    // The same party as in the second credit, which lets the test below check that it is stored as
    // one partner. The second payment has no party at all.
    debits.batch[0].counterParty = other;

    CamtStatement statement;
    statement.balanceDate = juce::String ("2026-01-31");
    statement.entries = {credits, debits};

    const auto ids = importTwiceAndCompare ({statement});
    ASSERT_EQ (ids.size(), 1);
    EXPECT_EQ (value ("SELECT COUNT(*) FROM stranka WHERE ime='Gostilna Brajda d.o.o.'"), "1")
        << "a counter-party of two payments is one partner";

    // Each payment has its line; the announced total counts entries.
    RecordingProgress progress;
    // The file holds the statement imported above, so this run also shows that progress is
    // reported for payments already stored.
    Banka banka (writeText (CamtWriter::toXml (statement), "progress.xml").getFullPathName());
    int counter = 0;
    ASSERT_TRUE (banka.saveNakazila (counter, 2, &progress).wasOk());
    EXPECT_EQ (counter, 2);
    // The fraction advances by entry, not by payment: both payments of the first entry report 1/2
    // and both of the second 2/2. The status lines below number the payments themselves, 1 to 4,
    // while the counter ends at the 2 entries.
    EXPECT_EQ (progress.fractions, (std::vector<double>{0.5, 0.5, 1.0, 1.0}));
    EXPECT_EQ (progress.statuses.joinIntoString ("|"),
               "1.\"Racun 1234\" Partner: Vinoteka Grozd d.o.o.|2.\"Racun 1235\" Partner: Gostilna Brajda "
               "d.o.o.|3.\"Najemnina\" Partner: Gostilna Brajda d.o.o.|4.\"Provizija\" Partner: ");
}

TEST_F (BankStatementShapes, aNewPartnerTakesItsAddressStructuredOrFromItsLines)
{
    struct AddressCase
    {
        const char* name;
        CamtParty party;
        std::string stored; // ulica|hisnast|postnast|postaime|country code
    };
    // Name and account stay empty here; the loop below fills them for each case.
    auto structured = [] (const char* country, std::optional<juce::String> residence = {})
    {
        CamtParty p{"", "", "BAKOSI2X", residence, {}};
        p.streetName = juce::String::fromUTF8 ("Cesta žrtev");
        p.buildingNumber = "12a";
        p.postCode = "2000";
        p.townName = "Maribor";
        p.addressCountry = country;
        return p;
    };
    auto lines = [] (std::optional<juce::String> street, juce::StringArray more)
    {
        CamtParty p{"", "", "BAKOSI2X", {}, street};
        p.moreLines = more;
        return p;
    };

    // From the lines, post code and town come from the last one when more than one line is given:
    // "SI-8000 Novo mesto" gives 8000 and Novo mesto, and the middle line "Pri cerkvi" is in none
    // of the compared columns. A lone "1000 Ljubljana" stays the street, although it looks like a
    // post code and town.
    const std::vector<AddressCase> cases = {
        {"a structured address", structured ("AT"), "Cesta žrtev|12a|2000|Maribor|AT"},
        {"the country of residence before the address's", structured ("AT", juce::String ("HR")),
         "Cesta žrtev|12a|2000|Maribor|HR"},
        {"an unknown country is the home country", structured ("XX"), "Cesta žrtev|12a|2000|Maribor|SI"},
        {"address lines", lines (juce::String ("Nova ulica 5"), {"1000 Ljubljana"}), "Nova ulica 5||1000|Ljubljana|SI"},
        {"a post code after the country code",
         lines (juce::String ("Glavni trg 1"), {"Pri cerkvi", "SI-8000 Novo mesto"}),
         "Glavni trg 1||8000|Novo mesto|SI"},
        {"a single line is the street", lines (juce::String ("1000 Ljubljana"), {}), "1000 Ljubljana||||SI"},
        {"no address", lines ({}, {}), "||||SI"},
    };

    CamtStatement statement;
    statement.balanceDate = juce::String ("2026-01-31");
    statement.entries.clear();
    int n = 0;
    // Taken by value, because the cases are const and the party is completed here. The number
    // gives each party its own name and account, such as Partner 1 with an account ending in 101,
    // so no two cases share a partner.
    for (auto c : cases)
    {
        ++n;
        c.party.name = juce::String ("Partner ") + juce::String (n);
        c.party.iban = "SI56 0510 0801 0000 " + juce::String (100 + n);
        auto entry = paymentOf ("10.00", c.name);
        entry.counterParty = c.party;
        entry.servicerReference = "REF-" + juce::String (n);
        statement.entries.push_back (entry);
    }
    importTwiceAndCompare ({statement});

    // Counts from the start again, so that each case is looked up under the name it was given
    // above.
    n = 0;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Unset address columns must be empty strings: CONCAT_WS would drop a NULL together with
        // its separator, and "||||SI" would not match.
        EXPECT_EQ (value ("SELECT CONCAT_WS('|',s.ulica,s.hisnast,s.postnast,s.postaime,d.kratica) FROM stranka s "
                          "JOIN drzava d ON d.id=s.drzava WHERE s.ime='Partner "
                          + std::to_string (++n) + "'"),
                   c.stored);
    }
}

TEST_F (BankStatementShapes, aFileOfSeveralStatementsAndBatchesIsStoredWholeOrNotAtAll)
{
    // Shared by the two functions below: the first writes the file, the second imports it, so they
    // have to run in that order.
    juce::File file;
    PostingRollback::check (db, {"two statements, a batch of new counter-parties",
                                 {"bizpisek", "transakcija", "iban", "banka", "stranka"},
                                 [&]
                                 {
                                     // One entry with two payments, 10.00 + 20.00, each with
                                     // another counter-party, so that the import also has to store
                                     // partners and accounts.
                                     CamtEntry batch;
                                     batch.amount = juce::String ("30.00");
                                     batch.batch = {paymentOf ("10.00", "Prvi del"), paymentOf ("20.00", "Drugi del")};
                                     batch.batch[0].counterParty = newParty();
                                     batch.batch[1].counterParty =
                                         partyOf ("Drugi nov d.o.o.", "SI56 0510 0801 0000 333");

                                     CamtStatement first, second;
                                     first.entries = {paymentOf ("5.00", "Prvo"), batch};
                                     second.id = "IZP-2018-002";
                                     second.account = secondIban;
                                     second.entries = {paymentOf ("7.00", "Zadnje")};
                                     file = writeText (CamtWriter::toXml ({first, second}));
                                 },
                                 [&]
                                 {
                                     Banka banka (file.getFullPathName());
                                     int counter = 0;
                                     // Three entries are announced, two in the first statement and
                                     // one in the second, although four transactions result.
                                     return banka.saveNakazila (counter, 3, nullptr);
                                 }});
    // The query is not limited to a statement, so a transaction left over from an incomplete
    // import would show up in the list.
    EXPECT_EQ (value ("SELECT GROUP_CONCAT(oznaka ORDER BY id) FROM transakcija"), "Prvo,Prvi del,Drugi del,Zadnje");
    EXPECT_EQ (value ("SELECT COUNT(*) FROM bizpisek"), "3");
}
