/*
 * Imports camt.053 files made from CamtStatement values and compares the stored rows field by
 * field. The tests cover single entries with their partners, texts with unusual characters, the
 * choice of the statement date and the encodings of the file. A case is written out as XML,
 * sometimes altered as text, imported, and read back through the id that the import returns. Rows
 * left by one case can change how the next is matched, so cases either delete them afterwards or
 * bring ids and accounts of their own.
 */
#include "BankImportFixture.h"

#include "tests/support/TestText.h"

#include <functional>

namespace
{
    // The text is the one expected as "Plačilo" wherever a case sets no other. It goes through
    // fromUTF8 because of its letter outside ASCII. The callback runs last and may replace or
    // clear any field.
    CamtEntry entryOf (const char* indicator, const char* amount, std::function<void (CamtEntry&)> more = {})
    {
        CamtEntry e;
        e.indicator = juce::String (indicator);
        e.amount = juce::String (amount);
        e.unstructured = juce::String::fromUTF8 ("Plačilo");
        if (more)
            more (e);
        return e;
    }

    // The street differs on purpose from the known partner's "Glavni trg 3": if an import
    // overwrote a partner already stored, the expected account string would no longer match.
    CamtParty partyNamed (const juce::String& name, const juce::String& iban, const juce::String& bic)
    {
        return {name, iban, bic, juce::String ("SI"), juce::String ("Cesta 1")};
    }

    /** What one entry must leave in the database. */
    struct EntryCase
    {
        // Also makes the statement id, so two cases must not share a name.
        const char* name;
        CamtEntry entry;
        // Applied in order, and each first text must occur in the file.
        std::vector<std::pair<juce::String, juce::String>> replacements; // in the written file
        std::string row;                                                 // oznaka|sklic|breme|dobro|datum
        std::string account; // "1" for account 1, else iban|holder ime|drzava|tipstranke|ulica|dolgoime|swift
        // Counted as a difference: "1/0/1" is a new account and a new partner at a bank already
        // stored.
        std::string added;   // new iban/banka/stranka rows
    };

    // Meant for ASCII letters, where bytes and characters agree, so a cut to n characters can be
    // compared with a filler of length n.
    std::string fillerOf (char c, int n)
    {
        return std::string ((size_t) n, c);
    }
} // namespace

TEST_F (BankImportTest, eachEntryBecomesItsRowWithItsCounterParty)
{
    // Each text is longer than its column takes: 300 against 256 for the description, 130 against
    // 128 for the reference, 120 against 100 for the name and 140 against 128 for the street. The
    // name of 120 still fits dolgoime whole.
    const auto longText = juce::String (fillerOf ('d', 300));
    const auto longReference = juce::String (fillerOf ('7', 130));
    const auto longName = juce::String (fillerOf ('n', 120));
    const auto longStreet = juce::String (fillerOf ('s', 140));
    // In these strings drzava 185 is what SI, a missing country and an unknown one lead to, while
    // newParty() leads to 12.
    const std::string known =
        std::string (knownIban) + "|" + knownName + "|185|8|Glavni trg 3|Znani kupec, d.o.o., Maribor|" + knownBic;
    // Kind 8 makes this the row for a credit. Debit cases spell out their own string with kind 4.
    const std::string fresh = "SI56051008012345678|Nov partner d.o.o.|12|8|Nova ulica 5|Nov partner d.o.o.|BAKOSI2X";

    // The account decides before the name: "si56 0310-0123 4567 890" finds the known account
    // despite lower case, spaces and a hyphen, and a different name or BIC in the file then
    // changes nothing. Only when the account is new is the partner looked up by name, which may
    // add an account and a bank but no partner, "1/1/0".
    const std::vector<EntryCase> cases = {
        {"DBIT is a debit", entryOf ("DBIT", "12.50"), {}, "Plačilo||12.5|0|2018-01-15 00:00:00", "1", "0/0/0"},
        {"CRDT is a credit", entryOf ("CRDT", "12.50"), {}, "Plačilo||0|12.5|2018-01-15 00:00:00", "1", "0/0/0"},
        {"Strd gives the reference and the additional text",
         entryOf ("CRDT", "100",
                  [] (CamtEntry& e)
                  {
                      e.reference = juce::String ("SI00201815");
                      e.additional = juce::String::fromUTF8 ("Račun 2018-15");
                  }),
         {},
         "Račun 2018-15|SI00201815|0|100|2018-01-15 00:00:00",
         "1",
         "0/0/0"},
        {"Ustrd gives the description",
         entryOf ("CRDT", "1", [] (CamtEntry& e) { e.unstructured = juce::String ("Za vino"); }),
         {},
         "Za vino||0|1|2018-01-15 00:00:00",
         "1",
         "0/0/0"},
        {"without texts a debit names its creditor",
         entryOf ("DBIT", "7",
                  [] (CamtEntry& e)
                  {
                      // With neither text left, the description is composed from the direction and
                      // the partner's name, "Payment to" for a debit and "Payment from" for a
                      // credit.
                      e.unstructured.reset();
                      e.counterParty = newParty();
                  }),
         {},
         "Payment to Nov partner d.o.o.||7|0|2018-01-15 00:00:00",
         "SI56051008012345678|Nov partner d.o.o.|12|4|Nova ulica 5|Nov partner d.o.o.|BAKOSI2X",
         "1/1/1"},
        {"without texts a credit names its debtor",
         entryOf ("CRDT", "7",
                  [&] (CamtEntry& e)
                  {
                      e.unstructured.reset();
                      e.counterParty = newParty();
                  }),
         {},
         "Payment from Nov partner d.o.o.||0|7|2018-01-15 00:00:00",
         fresh,
         "1/1/1"},
        {"a description is cut to 256",
         entryOf ("CRDT", "1", [&] (CamtEntry& e) { e.unstructured = longText; }),
         {},
         fillerOf ('d', 256) + "||0|1|2018-01-15 00:00:00",
         "1",
         "0/0/0"},
        {"no RmtInf leaves the description empty even with a known name",
         entryOf ("CRDT", "5",
                  [] (CamtEntry& e)
                  {
                      // Unlike the cases that only clear the text, this one drops RmtInf itself.
                      // No "Payment from" is composed then, and the description stays empty.
                      e.remittance = false;
                      e.counterParty = partyNamed (knownName, "SI56 0310 0123 4567 890", knownBic);
                  }),
         {},
         "||0|5|2018-01-15 00:00:00",
         known,
         "0/0/0"},
        {"no RltdPties links account 1 and adds nothing",
         entryOf ("DBIT", "2"),
         {},
         "Plačilo||2|0|2018-01-15 00:00:00",
         "1",
         "0/0/0"},
        {"a known account adds no bank or partner even when BIC and name differ",
         entryOf ("CRDT", "9",
                  [] (CamtEntry& e)
                  { e.counterParty = partyNamed ("Drugo ime", "si56 0310-0123 4567 890", "OTHRSI2X"); }),
         {},
         "Plačilo||0|9|2018-01-15 00:00:00",
         known,
         "0/0/0"},
        {"an unknown account with a known name is that partner's",
         entryOf ("CRDT", "9",
                  [] (CamtEntry& e)
                  { e.counterParty = partyNamed (knownName, "SI56 0700 0000 0000 001", "GORESI2X"); }),
         {},
         "Plačilo||0|9|2018-01-15 00:00:00",
         "SI56070000000000001|" + std::string (knownName) + "|185|8|Glavni trg 3|Znani kupec, d.o.o., Maribor|GORESI2X",
         "1/1/0"},
        {"an unknown country is the home country",
         entryOf ("CRDT", "9",
                  [] (CamtEntry& e)
                  {
                      e.counterParty = newParty();
                      // A code that is not found does not stop the import; the partner gets the
                      // home country, 185 instead of 12.
                      e.counterParty->country = juce::String ("XX");
                  }),
         {},
         "Plačilo||0|9|2018-01-15 00:00:00",
         "SI56051008012345678|Nov partner d.o.o.|185|8|Nova ulica 5|Nov partner d.o.o.|BAKOSI2X",
         "1/1/1"},
        {"no country is SI",
         entryOf ("CRDT", "9",
                  [] (CamtEntry& e)
                  {
                      e.counterParty = newParty();
                      e.counterParty->country.reset();
                  }),
         {},
         "Plačilo||0|9|2018-01-15 00:00:00",
         "SI56051008012345678|Nov partner d.o.o.|185|8|Nova ulica 5|Nov partner d.o.o.|BAKOSI2X",
         "1/1/1"},
        {"a known bank is reused for a new account",
         entryOf ("DBIT", "9",
                  [] (CamtEntry& e)
                  {
                      e.counterParty = newParty();
                      // Only the bank is known here, so the account and the partner are new while
                      // the bank count stays the same.
                      e.counterParty->bic = knownBic;
                  }),
         {},
         "Plačilo||9|0|2018-01-15 00:00:00",
         "SI56051008012345678|Nov partner d.o.o.|12|4|Nova ulica 5|Nov partner d.o.o.|" + std::string (knownBic),
         "1/0/1"},
        {"reference, name and street are cut to their columns",
         entryOf (
             "CRDT", "1",
             [&] (CamtEntry& e)
             {
                 e.reference = longReference;
                 e.additional = juce::String ("Dolgo");
                 // The name is stored twice, cut to 100 in ime and whole in dolgoime, so the
                 // expected string holds both lengths.
                 e.counterParty = CamtParty{longName, "SI56 0510 0801 2345 678", "", juce::String ("SI"), longStreet};
             }),
         {},
         "Dolgo|" + fillerOf ('7', 128) + "|0|1|2018-01-15 00:00:00",
         "SI56051008012345678|" + fillerOf ('n', 100) + "|185|8|" + fillerOf ('s', 128) + "|" + fillerOf ('n', 120)
             + "|",
         "1/0/1"},
        {"names are found without regard to letter case",
         entryOf ("CRDT", "4",
                  [] (CamtEntry& e) { e.counterParty = partyNamed (knownName, "SI56 0310 0123 4567 890", knownBic); }),
         {{"<RmtInf>", "<rmtinf>"},
          {"</RmtInf>", "</rmtinf>"},
          {"<Ustrd>", "<USTRD>"},
          {"</Ustrd>", "</USTRD>"},
          {"<RltdPties>", "<rltdpties>"},
          {"</RltdPties>", "</rltdpties>"},
          {"<IBAN>", "<iban>"},
          {"</IBAN>", "</iban>"}},
         "Plačilo||0|4|2018-01-15 00:00:00",
         known,
         "0/0/0"},
        {"NtryDtls must be spelled exactly",
         entryOf ("CRDT", "4",
                  [] (CamtEntry& e) { e.counterParty = partyNamed (knownName, "SI56 0310 0123 4567 890", knownBic); }),
         {{"NtryDtls>", "ntrydtls>"}},
         "||0|4|2018-01-15 00:00:00",
         "1",
         "0/0/0"},
        {"ValDt must be spelled exactly: the booking date counts",
         entryOf ("CRDT", "4", [] (CamtEntry& e) { e.valueDate = juce::String ("2018-01-16"); }),
         {{"ValDt>", "VALDT>"}},
         "Plačilo||0|4|2018-01-15 00:00:00",
         "1",
         "0/0/0"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CamtStatement statement;
        statement.id = juce::String ("IZP-") + c.name;
        statement.entries = {c.entry};
        auto text = CamtWriter::toXml (statement);
        // The replacements respell element names. RmtInf, Ustrd, RltdPties and IBAN are still
        // found in other letter case, while a respelled NtryDtls loses text and partner, and a
        // respelled ValDt gives way to the booking date. Patterns such as "ValDt>" carry no
        // opening bracket, so start and end tags change together and the XML stays well formed.
        for (auto& [from, to] : c.replacements)
        {
            // A replacement that finds nothing returns the text unchanged, and the case would then
            // import the ordinary spelling unnoticed.
            ASSERT_TRUE (text.contains (from)) << from;
            text = text.replace (from, to);
        }

        // Taken right before the import, so that the difference counts what this one file added,
        // whatever the fixture holds.
        const auto before = db.rows ("SELECT (SELECT COUNT(*) FROM iban),(SELECT COUNT(*) FROM banka),"
                                     "(SELECT COUNT(*) FROM stranka)")[0];
        const int id = import (writeText (text));
        ASSERT_GT (id, 1);
        const auto after = db.rows ("SELECT (SELECT COUNT(*) FROM iban),(SELECT COUNT(*) FROM banka),"
                                    "(SELECT COUNT(*) FROM stranka)")[0];

        const auto where = " FROM transakcija t WHERE t.bizpisek=" + std::to_string (id);
        // The queries below read a single value, so there must be exactly one transaction before
        // they mean anything.
        ASSERT_EQ (value ("SELECT COUNT(*)" + std::string (where)), "1");
        // CONCAT_WS would silently skip a NULL date; COALESCE makes it visible as the word NULL.
        EXPECT_EQ (value ("SELECT CONCAT_WS('|',t.oznaka,t.sklic,t.breme,t.dobro,COALESCE(t.datum,'NULL'))"
                          + std::string (where)),
                   c.row);

        // Account 1 is checked by its id alone. Other accounts are compared by content, because
        // their ids depend on what was inserted before.
        const int account = number ("SELECT t.iban" + std::string (where));
        if (c.account == "1")
            EXPECT_EQ (account, 1);
        else
            EXPECT_EQ (
                value (
                    "SELECT CONCAT_WS('|',i.iban,s.ime,s.drzava,s.tipstranke,s.ulica,s.dolgoime,b.swift) FROM iban i "
                    "JOIN stranka s ON s.id=i.stranka JOIN banka b ON b.id=i.banka WHERE i.id="
                    + std::to_string (account)),
                c.account);

        EXPECT_EQ (std::to_string (std::stoi (*after[0]) - std::stoi (*before[0])) + "/"
                       + std::to_string (std::stoi (*after[1]) - std::stoi (*before[1])) + "/"
                       + std::to_string (std::stoi (*after[2]) - std::stoi (*before[2])),
                   c.added);

        // The next case must find its new partner unknown again.
        db.exec ("DELETE FROM transakcija WHERE bizpisek=" + std::to_string (id));
        // Accounts go before banks and partners, since an iban row points to both.
        db.exec ("DELETE FROM iban WHERE id>" + std::to_string (knownAccount + 1));
        // Banks are told apart by swift, not by id. BAKOSI2X has to go, or the next case with
        // newParty() would add "1/0/1" instead of "1/1/1".
        db.exec ("DELETE FROM banka WHERE swift NOT IN ('', 'LJBASI2X', '" + std::string (knownBic) + "')");
        db.exec ("DELETE FROM stranka WHERE id>" + std::to_string (otherPartner));
    }
}

TEST_F (BankImportTest, everyTextOfTheFileIsStoredAsWrittenOrTheFileRefusedNamingItsFieldAndCharacter)
{
    struct Field
    {
        const char* path; ///< how the refusal names it
        // Writes the text into one field of a statement that already has an entry with a partner.
        std::function<void (CamtStatement&, const juce::String&)> put;
        const char* stored; ///< reads it back, given the statement's id
    };
    // The name is read back from dolgoime, the column that takes the longer name. Name and street
    // are reached through the transaction's account, so they also depend on the partner being new
    // in each file.
    const Field fields[] = {
        {"Stmt/Id", [] (CamtStatement& s, const juce::String& text) { s.id = text; },
         "SELECT oznaka FROM bizpisek WHERE id="},
        {"RmtInf/Ustrd", [] (CamtStatement& s, const juce::String& text) { s.entries[0].unstructured = text; },
         "SELECT oznaka FROM transakcija WHERE bizpisek="},
        {"Dbtr/Nm", [] (CamtStatement& s, const juce::String& text) { s.entries[0].counterParty->name = text; },
         "SELECT s.dolgoime FROM transakcija AS t JOIN iban AS i ON i.id=t.iban JOIN stranka AS s ON s.id=i.stranka "
         "WHERE t.bizpisek="},
        {"PstlAdr/AdrLine",
         [] (CamtStatement& s, const juce::String& text) { s.entries[0].counterParty->street = text; },
         "SELECT s.ulica FROM transakcija AS t JOIN iban AS i ON i.id=t.iban JOIN stranka AS s ON s.id=i.stranka "
         "WHERE t.bizpisek="},
    };

    // Starts at 10 because the number supplies the last two digits of the IBAN. That keeps its
    // length the same up to 99.
    int n = 10;
    // Sets plain values first and then puts the text over one field, or over all of them when only
    // is null. Each call uses up one number, shared by the statement id, the account and the
    // partner's name.
    const auto statementWith = [&n, &fields] (const Field* only, const juce::String& text)
    {
        CamtStatement s;
        s.id = "IZP-" + juce::String (n);
        s.entries[0].unstructured = juce::String ("Placilo");
        s.entries[0].counterParty = newParty();
        // An account of its own, so each file brings its own partner.
        s.entries[0].counterParty->iban = "SI56 0510 0801 2345 6" + juce::String (n++);
        s.entries[0].counterParty->name = "Partner " + s.id;
        s.entries[0].servicerReference = s.id;
        for (const auto& f : fields)
            if (only == nullptr || only == &f)
                f.put (s, text);
        return s;
    };

    for (const auto& t : awkwardTexts())
    {
        SCOPED_TRACE (t.what);
        if (t.storable)
        {
            // Every field at once.
            const int id = import (write (statementWith (nullptr, t.text), "izpisek" + juce::String (n) + ".xml"));
            // All fields were filled by a single import, so each query must give back the same
            // text, unchanged.
            for (const auto& f : fields)
                EXPECT_EQ (u8 (value (f.stored + std::to_string (id)).c_str()), t.text) << f.path;
            continue;
        }

        // One field at a time, each refused by its name.
        for (const auto& f : fields)
        {
            // A refused file must leave nothing behind, not even the statement or partner that
            // precede the bad field, so the counts are compared after each attempt.
            const auto before = counts();
            const auto file = write (statementWith (&f, t.text), "izpisek" + juce::String (n) + ".xml");
            const auto failure = u8 (importFailure (file).c_str());
            // The message has to name the field, as in "RmtInf/Ustrd: ", and show both the
            // character and its code point, so that a user can find a character that may not be
            // visible.
            EXPECT_TRUE (failure.contains (juce::String (f.path) + ": ") && failure.contains (awkwardCharacter())
                         && failure.contains (awkwardCodePoint))
                << failure;
            EXPECT_EQ (counts(), before) << f.path;
        }
    }
}

TEST_F (BankImportTest, theStatementDateIsItsClosingBalanceElseItsEndElseItsCreationInLocalTime)
{
    const ZoneForTest zone ("Europe/Ljubljana");
    struct HeaderCase
    {
        const char* name;
        // A false flag clears that date in the statement; a true one keeps the default of
        // CamtStatement.
        bool balance, end, creation;
        const char* balanceType;
        const char* datum;
    };
    // The sources are tried in order. A closing balance gives its date at midnight, the end of the
    // period gives 23:59:59, and a balance of type OPBD is passed over even though it carries a
    // date. With no source left the column is NULL and the import still succeeds.
    const HeaderCase cases[] = {
        {"the closing balance date at midnight", true, true, true, "CLBD", "2018-01-31 00:00:00"},
        {"an opening balance gives way to the end of the period", true, true, true, "OPBD", "2018-01-31 23:59:59"},
        {"without a balance the end of the period", false, true, true, "CLBD", "2018-01-31 23:59:59"},
        {"without both the creation time", false, false, true, "CLBD", "2018-02-01 08:15:00"},
        {"without any no date", false, false, false, "CLBD", "NULL"},
    };

    // Two seconds of slack, because the stored import time has whole seconds and is compared with
    // a clock read before the import.
    const auto before = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (2);
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CamtStatement statement;
        statement.id = c.name;
        if (!c.balance)
            statement.balanceDate.reset();
        if (!c.end)
            statement.toDateTime.reset();
        if (!c.creation)
            statement.creationDateTime.reset();

        // The angle brackets confine the replacement to an element whose whole content is the
        // code. For the CLBD cases it puts back the same text.
        const int id = import (
            writeText (CamtWriter::toXml (statement).replace (">CLBD<", juce::String (">") + c.balanceType + "<")));
        const auto row = db.rows ("SELECT oznaka, COALESCE(datum,'NULL'), datumuvoza, iban FROM bizpisek WHERE id="
                                  + std::to_string (id));
        ASSERT_EQ (row.size(), 1u);
        EXPECT_EQ (*row[0][0], c.name);
        EXPECT_EQ (*row[0][1], c.datum);
        // Compared as text, which works because year, month, day and time stand in this order with
        // fixed widths.
        EXPECT_GE (*row[0][2], before.formatted ("%Y-%m-%d %H:%M:%S").toStdString());
        EXPECT_EQ (value ("SELECT iban FROM iban WHERE id=" + *row[0][3]), companyIban);
    }
}

TEST_F (BankImportTest, utf8WithOrWithoutSignatureAndUtf16GiveTheSameRows)
{
    CamtStatement statement;
    // One entry has letters and signs outside ASCII in both text and name, the other is plain, so
    // a decoding fault would show beside a row that reads correctly.
    statement.entries = {entryOf ("CRDT", "19.99",
                                  [] (CamtEntry& e)
                                  {
                                      e.unstructured = juce::String::fromUTF8 ("Šipon in cviček za 20 € – ßüö");
                                      e.counterParty = newParty();
                                      e.counterParty->name = juce::String::fromUTF8 ("Žganjekuha Čož s.p.");
                                  }),
                         entryOf ("DBIT", "0.5", [] (CamtEntry& e) { e.unstructured = juce::String ("Provizija"); })};
    const auto text = CamtWriter::toXml (statement);

    auto utf16 = [&] (const char* encoding, const char* name)
    {
        // The signature is put in front by hand, since iconv adds none when the byte order is part
        // of the encoding's name. Converted with the text, it becomes FF FE in little endian and
        // FE FF in big endian.
        const auto source = CamtWriter::writeFile (juce::String::charToString (0xfeff) + text, folder, "source.xml");
        const auto target = folder.getChildFile (name);
        juce::ChildProcess iconv;
        // Needs the iconv program on the machine that runs the tests. A failed start, or an exit
        // code other than 0, is reported here and not as a puzzling import error later.
        EXPECT_TRUE (iconv.start (juce::StringArray{"iconv", "-f", "UTF-8", "-t", encoding, "-o",
                                                    target.getFullPathName(), source.getFullPathName()}));
        iconv.waitForProcessToFinish (10000);
        EXPECT_EQ (iconv.getExitCode(), 0u);
        return target;
    };

    // The order matters: the first file is the standard for the others, and index 2 must stay the
    // little endian one for the check of its first bytes.
    const std::vector<juce::File> files = {
        writeText (text, "plain.xml"),
        CamtWriter::writeFile (text, folder, "signed.xml", true),
        utf16 ("UTF-16LE", "utf16le.xml"),
        utf16 ("UTF-16BE", "utf16be.xml"),
        // The declared encoding is not consulted.
        writeText (text.replace ("encoding=\"UTF-8\"", "encoding=\"ISO-8859-2\""), "declared.xml"),
    };

    juce::MemoryBlock head;
    files[2].loadFileAsData (head);
    ASSERT_GE (head.getSize(), 2u);
    // The cast is needed where char is signed, as 0xff would otherwise compare as -1.
    EXPECT_EQ ((unsigned char) head[0], 0xff);
    EXPECT_EQ ((unsigned char) head[1], 0xfe);

    std::vector<std::vector<std::vector<std::optional<std::string>>>> stored;
    for (auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        const int id = import (file);
        // Row ids are left out because they differ between imports; ordering by them keeps the
        // entries in a fixed sequence for the comparison.
        stored.push_back (
            db.rows ("SELECT t.oznaka, t.sklic, t.breme, t.dobro, t.datum, i.iban, s.ime FROM transakcija t "
                     "JOIN iban i ON i.id=t.iban JOIN stranka s ON s.id=i.stranka WHERE t.bizpisek="
                     + std::to_string (id) + " ORDER BY t.id"));
        // Clears the transactions and then their statement, so the next file brings the same
        // statement as a new one. Accounts and partners stay: the first file creates them and the
        // later ones must arrive at the same names.
        db.exec ("DELETE FROM transakcija");
        db.exec ("DELETE FROM bizpisek WHERE id>1");
    }

    ASSERT_EQ (stored[0].size(), 2u);
    // The first file is held against the literal texts before the others are held against it;
    // otherwise five equally garbled imports would pass.
    EXPECT_EQ (*stored[0][0][0], "Šipon in cviček za 20 € – ßüö");
    EXPECT_EQ (*stored[0][0][6], "Žganjekuha Čož s.p.");
    for (size_t i = 1; i < stored.size(); ++i)
        EXPECT_EQ (stored[i], stored[0]) << files[i].getFileName();
}
