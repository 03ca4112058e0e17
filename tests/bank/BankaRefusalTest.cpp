/*
 * Tests that a bank statement file the import cannot take is refused with a telling message and
 * leaves the database as it was. A case pairs a function that makes the file with the message
 * expected. The shared check runs the file through the import, compares the row counts before and
 * after, and, where the case asks for it, tries the counting of entries on the same file. The
 * cases range from missing and damaged files to single bad entries and inserts refused by a
 * trigger. The last test covers a file of which one statement is left out and the other stored.
 */
#include "BankImportFixture.h"

#include "data/system/MyExceptions.h"
#include "tests/support/TestText.h"

#include <sys/resource.h>

#include <filesystem>
#include <functional>

namespace
{
    // The beginning shared by the refusals of a file as XML; the reason follows the colon. Where a
    // case does not pin the reason down, it sets wholeMessage to false and only this beginning is
    // compared.
    const std::string fileError = "Error in Xml file BankStatement*error getting xml from file: ";

    // ru_maxrss is the highest resident size the process has reached, in kilobytes on Linux. It
    // never falls, so two readings differ only by what went above the earlier peak.
    long peakMemoryKb()
    {
        rusage usage{};
        getrusage (RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    /** Every element of the message written with a namespace prefix. */
    juce::String prefixed (const juce::String& xml)
    {
        juce::String out;
        for (auto p = xml.getCharPointer(); !p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            out << juce::String::charToString (c);
            // The prefix goes behind the opening bracket, or behind the slash of an end tag: Stmt
            // becomes c:Stmt and /Stmt becomes /c:Stmt. The question mark is tested because the
            // XML declaration is no element and must stay as it is.
            if (c == '<' && *p != '?')
            {
                if (*p == '/')
                    out << juce::String::charToString (p.getAndAdvance());
                out << "c:";
            }
        }
        // The default namespace declaration has to become one for the prefix c, or the prefix just
        // written would be bound to no namespace.
        return out.replace ("xmlns=", "xmlns:c=");
    }

    // The amount is passed as text, not as a number, so that a case can write forms such as 12,50
    // or 1.234,56 into the file unchanged.
    CamtEntry withText (const juce::String& text, const char* amount = "10.00")
    {
        CamtEntry e;
        e.amount = juce::String (amount);
        e.unstructured = text;
        return e;
    }
} // namespace

class BankRefusal : public BankImportTest
{
protected:
    // One file and the refusal expected of it. The two flags default to the strictest check, so a
    // case names them only to loosen it.
    struct RefusalCase
    {
        const char* name;
        // Called by check, so the file is written when its case runs and not when the list of
        // cases is built.
        std::function<juce::File()> make;
        std::string message;         // "{path}" stands for the file's full path
        bool wholeMessage = true;    // else the message only begins so
        bool countingRefuses = true; // Banka::steviloNakazil refuses the file too
    };

    // Writes a marker text into the test's folder. The test that uses it searches the log and the
    // database for the beginning of that text.
    juce::File secretFile()
    {
        const auto file = folder.getChildFile ("secret.txt");
        file.replaceWithText ("TOP-SECRET-PASSWORD-4711");
        return file;
    }

    // Makes the file first, because its path may be part of the message and is known only then.
    // The row counts are taken after that and before the import, so they enclose nothing but the
    // import itself.
    void check (const RefusalCase& c)
    {
        SCOPED_TRACE (c.name);
        const auto file = c.make();
        const auto message = juce::String (c.message).replace ("{path}", file.getFullPathName()).toStdString();
        const auto before = counts();

        // The refusal comes back as text and is compared below. A prefix case also prints the
        // whole text on failure, since the comparison would show only the part cut off.
        const auto refused = importFailure (file);
        if (c.wholeMessage)
            EXPECT_EQ (refused, message);
        else
            EXPECT_EQ (refused.substr (0, message.size()), message) << refused;
        EXPECT_EQ (counts(), before) << "nothing of a refused file is stored";

        // A case with countingRefuses false says nothing about counting: steviloNakazil is not
        // called for it at all, neither to pass nor to fail.
        if (!c.countingRefuses)
            return;
        try
        {
            // Must throw a BankaException; reaching the next line is the failure. Only the
            // beginning of its text is compared, even in cases that want the whole message from
            // the import.
            Banka::steviloNakazil (file.getFullPathName());
            ADD_FAILURE() << "counting took the file";
        }
        catch (const myexceptions::BankaException& e)
        {
            EXPECT_EQ (std::string (e.what()).substr (0, message.size()), message);
        }
    }
};

// Each case spoils one thing in a file that is otherwise the default statement, or does without
// such a file entirely. The reason in the message therefore shows which rule refused it.
TEST_F (BankRefusal, aFileThatCannotBeTakenWholeIsRefusedBeforeAnythingIsWritten)
{
    const auto valid = CamtWriter::toXml (CamtStatement());
    // Writes the bytes as given, with no conversion of the text, which the cases with broken
    // encodings depend on. The UTF-16 case holds zero bytes and so gives its length, 12,
    // explicitly; otherwise its string would end at the first of them.
    auto writeBytes = [this] (const std::string& bytes, const char* name)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    };
    // Turns a change to the default statement into a function that makes the file. The change is
    // captured by copy, because the parameter is gone by the time check calls the returned
    // function.
    auto statementWith = [this] (std::function<void (CamtStatement&)> change)
    {
        return [this, change]
        {
            CamtStatement s;
            change (s);
            return write (s);
        };
    };

    // Lambdas that capture by reference use valid and writeBytes, which live until the loop below
    // has run. The cases with countingRefuses false have well-formed XML and fail on an account or
    // an amount.
    const std::vector<RefusalCase> cases = {
        {"no such file", [this] { return folder.getChildFile ("missing.xml"); }, "xml file {path} does not exist"},
        {"no path", [] { return juce::File(); }, "xml file  does not exist"},
        {"not XML", [this] { return writeText ("Bancni izpis, ne XML"); }, fileError, false},
        {"damaged XML", [&] { return writeText (valid.substring (0, valid.length() / 2)); }, fileError, false},
        {"a namespace prefix", [&] { return writeText (prefixed (valid)); },
         "Error in Xml file BankStatement*Missing BkToCstmrStmt or Stmt"},
        {"an own account nobody has", statementWith ([] (CamtStatement& s) { s.account = "SI56 9999 9999 9999 999"; }),
         "Error in Xml file BankStatement*IBAN ne obstaja!*IZP-2018-001: SI56 9999 9999 9999 999", true, false},
        {"an own account of another partner", statementWith ([] (CamtStatement& s) { s.account = otherIban; }),
         "Error in Xml file BankStatement*IBAN ne pripada podjetju!*IZP-2018-001: SI56 0470 0000 0111 222", true,
         false},
        {"an amount with a decimal comma",
         statementWith (
             [] (CamtStatement& s) {
                 // The first entry is good and the second is not, so the message has to count to
                 // entry 2 instead of naming the first it meets.
                 s.entries = {withText ("Prvo"), withText ("Drugo", "12,50")};
             }),
         std::string ("Error in Xml file BankStatement*")
             + "Bank statement amount is not a decimal number with a point:*entry 2 12,50",
         true, false},
        {"an amount with thousands separators",
         statementWith ([] (CamtStatement& s) { s.entries = {withText ("Prvo", "1.234,56")}; }),
         std::string ("Error in Xml file BankStatement*")
             + "Bank statement amount is not a decimal number with a point:*entry 1 1.234,56",
         true, false},
        {"a negative amount (the direction is CdtDbtInd alone)",
         statementWith (
             [] (CamtStatement& s) {
                 // The sign is the only thing wrong with -12.50: it has a decimal point and two
                 // decimals, so neither the rule on the number's form nor the one on cents can be
                 // what refuses it.
                 s.entries = {withText ("Prvo"), withText ("Drugo", "-12.50")};
             }),
         std::string ("Error in Xml file BankStatement*") + "Bank statement amount is negative:*entry 2 -12.50", true,
         false},
        {"bytes that are not UTF-8",
         [&] { return writeBytes (valid.toStdString() + "<!-- \xc3\x28 -->", "broken.xml"); },
         fileError + "the text is not valid UTF-8"},
        {"bytes that are not UTF-8 behind a signature",
         [&] { return writeBytes ("\xef\xbb\xbf<Document>\xe8</Document>", "latin2.xml"); },
         fileError + "the text is not valid UTF-8"},
        {"UTF-16 with a lone surrogate",
         [&] { return writeBytes (std::string ("\xff\xfe<\0a\0\0\xd8/\0>\0", 12), "utf16.xml"); },
         fileError + "the text is not valid UTF-16"},
        {"a file larger than 64 MB",
         [this]
         {
             // A complete statement is stretched to one byte over the limit: 64 * 1024 * 1024 + 1
             // = 67108865 bytes. resize_file fills the added part with zero bytes.
             const auto file = write (CamtStatement(), "big.xml");
             std::filesystem::resize_file (file.getFullPathName().toStdString(), 64 * 1024 * 1024 + 1);
             return file;
         },
         fileError + "the file is larger than 64 MB"},
        {"elements nested deeper than 64 levels",
         statementWith (
             [] (CamtStatement& s)
             {
                 // Document, BkToCstmrStmt, Stmt and Ntry are four levels, and 61 more make 65,
                 // one over the limit. The import test with 60 such elements holds the other side
                 // of the boundary; a change of the limit must move both.
                 juce::String nest;
                 for (int i = 0; i < 61; ++i)
                     nest = "<Dodatno>" + nest + "</Dodatno>";
                 s.entries[0].moreDetails = nest;
             }),
         fileError + "elements nested deeper than 64 levels"},
        {"a document type that defines an entity",
         [&] {
             // The blank after Document in the searched text makes the replacement hit the root's
             // start tag and not its end tag. The declaration has to stand before the root
             // element.
             return writeText (
                 valid.replace ("<Document ", "<!DOCTYPE Document [<!ENTITY opis \"Vino\">]>\n<Document "));
         },
         fileError + "document type declaration"},
        {"an external document type",
         [&]
         {
             // This document type defines nothing itself but names a definition kept elsewhere.
             // The expected message is that of the declaration, the same as for an entity defined
             // in the file.
             return writeText (valid.replace (
                 "<Document ", "<!DOCTYPE Document SYSTEM \"http://127.0.0.1:9/camt.dtd\">\n<Document "));
         },
         fileError + "document type declaration"},
    };

    // The cases share one database. They do not disturb each other as long as check finds the row
    // counts unchanged after each.
    for (auto& c : cases)
        check (c);
}

TEST_F (BankRefusal, anExternalEntityReadsNoLocalFile)
{
    const auto secret = secretFile();
    // The entity is used in two places, the entry's reference and the statement's Id. The Id
    // matters because it is stored as bizpisek.oznaka, where the text would show if it had been
    // read.
    const auto xml = CamtWriter::toXml (CamtStatement())
                         .replace ("<Document ", "<!DOCTYPE Document [<!ENTITY xxe SYSTEM \"file://"
                                                     + secret.getFullPathName() + "\">]>\n<Document ")
                         .replace ("REF-1", "&xxe;")
                         .replace ("<Id>IZP-2018-001</Id>", "<Id>&xxe;</Id>");

    check ({"an external entity naming a local file", [&] { return writeText (xml); },
            fileError + "document type declaration"});

    // The message was already compared whole by check, so the file's text cannot be in it. The log
    // and the stored label are the other two places looked at.
    EXPECT_FALSE (log.contains ("TOP-SECRET")) << "the file's text reached the log";
    EXPECT_EQ (value ("SELECT COUNT(*) FROM bizpisek WHERE oznaka LIKE '%TOP-SECRET%'"), "0");
}

// The file is small, but its entities refer to each other so that expanding the last would take
// far more memory than a machine has. Time and memory are measured to show that nothing was
// expanded before the refusal.
TEST_F (BankRefusal, anEntityBombIsRefusedAtOnceWithLittleMemory)
{
    juce::String entities = "<!ENTITY a0 \"hahahahahahahahahaha\">";
    // Entity a1 stands for ten times a0, a2 for ten times a1, and so on; a12 would be 10 to the
    // 12th copies of the text of a0.
    for (int i = 1; i <= 12; ++i)
    {
        entities << "<!ENTITY a" << i << " \"";
        for (int k = 0; k < 10; ++k)
            entities << "&a" << (i - 1) << ";";
        entities << "\">";
    }
    const auto xml = CamtWriter::toXml (CamtStatement())
                         .replace ("<Document ", "<!DOCTYPE Document [" + entities + "]>\n<Document ")
                         .replace ("<Id>IZP-2018-001</Id>", "<Id>&a12;</Id>");

    // Both readings are taken before the file is made, so the limits below cover writing it,
    // importing it and counting its entries.
    const auto memoryBefore = peakMemoryKb();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    check ({"an entity-expansion bomb", [&] { return writeText (xml); }, fileError + "document type declaration"});

    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
    // 64 * 1024 kilobytes are 64 MB, allowed on top of the highest use before this case.
    EXPECT_LT (peakMemoryKb() - memoryBefore, 64 * 1024) << "kilobytes";
}

// The refusal comes from the database in the middle of the import, when earlier entries may
// already have been inserted. Unchanged row counts then show that these inserts were taken back
// too.
TEST_F (BankRefusal, aRefusedInsertRollsBackTheWholeFileAndNamesItsEntry)
{
    // Where the trigger sits, which new row it refuses, and the message expected, still
    // untranslated.
    struct TriggerCase
    {
        const char* name;
        const char* table;
        const char* condition;
        const char* message;
    };
    const TriggerCase cases[] = {
        {"the third transaction, named in the user's letters", "transakcija", "NEW.oznaka = 'Zavrni ra\xc4\x8dun'",
         "Bank statement entry not stored:*3.\"Zavrni ra\xc4\x8dun\" SQL error 1:refused by the test"},
        {"the new partner of the second entry", "stranka", "NEW.ime = 'Nov partner d.o.o.'",
         "Bank statement entry not stored:*2.\"Drugo\" SQL error 1:refused by the test"},
        {"the new bank of the second entry", "banka", "NEW.swift = 'BAKOSI2X'",
         "Bank statement entry not stored:*2.\"Drugo\" SQL error 1:refused by the test"},
        {"the new account of the second entry", "iban", "NEW.iban = 'SI56051008012345678'",
         "Bank statement entry not stored:*2.\"Drugo\" SQL error 1:refused by the test"},
    };

    CamtStatement statement;
    statement.entries = {withText ("Prvo"), withText ("Drugo"), withText (u8 ("Zavrni ra\xc4\x8dun")),
                         withText ("Zadnje")};
    // Entry 2 gets a partner, a bank and an account that the import has to insert, which gives the
    // last three cases a row to refuse. Since a refused import leaves nothing behind, the party is
    // still new for the next case.
    statement.entries[1].counterParty = newParty();

    for (auto& c : cases)
    {
        // SQLSTATE 45000 is the state for errors raised by the user's own SQL. Its message text
        // has to come back at the end of the refusal.
        db.exec (std::string ("CREATE TRIGGER refuse_marked BEFORE INSERT ON ") + c.table + " FOR EACH ROW IF "
                 + c.condition + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'; END IF");
        // The expected text goes through the same translation as the program's messages. Counting
        // is not expected to refuse, as the file itself is in order.
        check ({c.name, [&] { return write (statement); },
                myexceptions::myException::translateMessage (u8 (c.message)).toStdString(), true, false});
        // The triggers share one name, so each must go before the next is created. The comparisons
        // in check do not stop the test, so this line is reached after a failed one too.
        db.exec ("DROP TRIGGER refuse_marked");
    }

    // The same file goes in whole once the server takes it.
    const int id = import (write (statement));
    // All four entries are there, among them those refused before: nothing of the earlier attempts
    // stands in their way.
    EXPECT_EQ (value ("SELECT COUNT(*) FROM transakcija WHERE bizpisek=" + std::to_string (id)), "4");
}

TEST_F (BankRefusal, aFileWithOneStatementOrEntryThatCannotBeTakenIsRefusedWhole)
{
    // A file of two statements; the change makes the second, or the first
    // one's first entry, unacceptable.
    auto filesWith = [this] (std::function<void (CamtStatement & first, CamtStatement & second)> change)
    {
        // The entries are numbered through the whole file: the first statement holds entry 1, the
        // second entries 2 and 3. Hence a fault in the second's first entry is reported as 2.
        // REF-2.
        return [this, change]
        {
            CamtStatement first, second;
            first.entries = {withText ("Prvo")};
            second.id = "IZP-2";
            second.balanceDate = juce::String ("2018-02-28");
            second.entries = {withText ("Drugo"), withText ("Tretje")};
            second.entries[0].servicerReference = "REF-2";
            second.entries[1].servicerReference = "REF-3";
            // Runs after the defaults are set, so a case can override any of them.
            change (first, second);
            return writeText (CamtWriter::toXml (std::vector<CamtStatement>{first, second}));
        };
    };
    // A batch of 1440.50 with the given payments. An amount of nullopt makes a payment that has no
    // amount at all, as opposed to one with a wrong amount.
    auto batchOf = [] (std::vector<std::optional<juce::String>> amounts)
    {
        CamtEntry entry = withText ("Zbirno", "1440.50");
        for (auto& amount : amounts)
        {
            auto part = withText ("Del");
            part.amount = amount;
            entry.batch.push_back (part);
        }
        return entry;
    };
    const std::string merged = "Error in Xml file BankStatement*";

    const std::vector<RefusalCase> cases = {
        // An entry the file does not say enough about: stored, it would be
        // 0.00, a credit for a debit, or a fraction of a cent.
        {"an entry without Amt", filesWith ([] (CamtStatement&, CamtStatement& s) { s.entries[0].amount.reset(); }),
         merged + "Bank statement entry without an amount:*IZP-2, 2. REF-2", true, false},
        {"an entry with an empty Amt",
         filesWith ([] (CamtStatement&, CamtStatement& s) { s.entries[0].amount = juce::String (" "); }),
         merged + "Bank statement entry without an amount:*IZP-2, 2. REF-2", true, false},
        {"an amount of more than cents",
         filesWith ([] (CamtStatement&, CamtStatement& s) { s.entries[0].amount = juce::String ("12.345"); }),
         merged + "Bank statement amount is not in cents:*entry 2 12.345", true, false},
        {"an entry without CdtDbtInd",
         filesWith ([] (CamtStatement&, CamtStatement& s) { s.entries[0].indicator.reset(); }),
         merged + "Bank statement entry without a direction:*IZP-2, 2. REF-2", true, false},
        {"a direction in lower case",
         filesWith ([] (CamtStatement&, CamtStatement& s) { s.entries[0].indicator = juce::String ("dbit"); }),
         merged + "Bank statement entry without a direction:*IZP-2, 2. REF-2 dbit", true, false},
        {"a direction that is neither CRDT nor DBIT",
         filesWith ([] (CamtStatement&, CamtStatement& s) { s.entries[1].indicator = juce::String ("OTHR"); }),
         merged + "Bank statement entry without a direction:*IZP-2, 3. REF-3 OTHR", true, false},
        {"a status nobody knows",
         filesWith ([] (CamtStatement&, CamtStatement& s) { s.entries[0].status = juce::String ("book"); }),
         merged + "Bank statement entry status unknown:*IZP-2, 2. REF-2: book", true, false},
        {"a reversal mark that is no truth value",
         filesWith ([] (CamtStatement&, CamtStatement& s) { s.entries[0].reversal = juce::String ("yes"); }),
         merged + "Bank statement entry status unknown:*IZP-2, 2. REF-2: RvslInd yes", true, false},
        {"an entry of the second statement has neither a value nor a booking date",
         filesWith (
             [] (CamtStatement&, CamtStatement& s)
             {
                 s.entries[1].valueDate.reset();
                 s.entries[1].bookingDate.reset();
             }),
         merged + "Bank statement entry without a date:*IZP-2, 3. REF-3", true, false},
        {"a batch whose payments do not add up",
         filesWith (
             [&] (CamtStatement& f, CamtStatement&) {
                 // The payments make 1000.50 + 400.00 = 1400.50 against the entry's 1440.50; the
                 // message gives both sums.
                 f.entries[0] = batchOf ({juce::String ("1000.50"), juce::String ("400.00")});
             }),
         merged + "Bank statement batch does not add up:*IZP-2018-001, 1. REF-1 1440.50 / 1400.50", true, false},
        {"a batch with a payment of no amount",
         filesWith (
             [&] (CamtStatement& f, CamtStatement&) {
                 // The first payment alone equals the entry's 1440.50, so only the missing amount
                 // of the second is left as a reason to refuse.
                 f.entries[0] = batchOf ({juce::String ("1440.50"), std::nullopt});
             }),
         merged + "Bank statement entry without an amount:*entry 1, payment 2", true, false},
        {"a batch with a negative payment",
         filesWith (
             [&] (CamtStatement& f, CamtStatement&) {
                 // 1880.50 - 440.00 = 1440.50 adds up, so the sum cannot be the reason; the
                 // negative payment is.
                 f.entries[0] = batchOf ({juce::String ("1880.50"), juce::String ("-440.00")});
             }),
         merged + "Bank statement amount is negative:*entry 1, payment 2 -440.00", true, false},
        {"a statement in francs", filesWith ([] (CamtStatement&, CamtStatement& s) { s.currency = "CHF"; }),
         merged + "Bank statement in another currency:*IZP-2: CHF", true, false},
        {"an entry in dollars in a statement in euros",
         filesWith ([] (CamtStatement&, CamtStatement& s) { s.entries[1].currency = juce::String ("USD"); }),
         merged + "Bank statement in another currency:*IZP-2: USD", true, false},
    };

    for (auto& c : cases)
        check (c);
}

TEST_F (BankImportTest, aStatementOfAnAccountNotRegisteredIsLeftOutNamedAndTheOthersAreStored)
{
    CamtStatement ours, foreign, alsoForeign;
    ours.id = "IZP-OURS";
    foreign.id = "IZP-TUJI";
    foreign.account = "SI56 0470 0000 0999 888";
    foreign.entries.front().servicerReference = "T-1";
    // Same account and entry as foreign; only the Id differs, which lets a message tell the two
    // apart.
    alsoForeign = foreign;
    alsoForeign.id = "IZP-TUJI-2";

    const auto before = counts();
    // The foreign statement stands first, so the one to be stored is reached only if the import
    // goes on after leaving one out.
    Banka banka (
        writeText (CamtWriter::toXml (std::vector<CamtStatement>{foreign, ours}), "mixed.xml").getFullPathName());
    EXPECT_EQ (banka.getUnknownAccounts(), juce::StringArray ("IZP-TUJI: SI56 0470 0000 0999 888"));
    int counter = 0;
    ASSERT_TRUE (banka.saveNakazila (counter, 0, nullptr).wasOk());
    // GROUP_CONCAT joins the labels of all rows it finds, so a second stored statement would show
    // in the text.
    EXPECT_EQ (value ("SELECT GROUP_CONCAT(oznaka) FROM bizpisek WHERE id>1"), "IZP-OURS");
    EXPECT_EQ (banka.getTransactionCount(), 1);
    EXPECT_NE (counts(), before);

    // Of such statements only, the file is refused with the first named.
    EXPECT_EQ (
        importFailure (writeText (CamtWriter::toXml (std::vector<CamtStatement>{foreign, alsoForeign}), "foreign.xml")),
        "Error in Xml file BankStatement*IBAN ne obstaja!*IZP-TUJI-2: SI56 0470 0000 0999 888");
}
