/*
    Reading a bank statement file of 10 000 and of 20 000 entries as the import
    does (the file checked and parsed once, every statement and entry read and
    checked), against a bare libxml2 parse of the same bytes in the same run.
    Each time is the processor time of a process of its own, started for that one
    reading, so that no reading inherits the heap another left behind (the
    parse is mostly allocation). Prints the median of each over the turns
    and two ratios: the import of
    10 000 entries against its bare parse (the aim is at most 3), and the
    import of 20 000 against that of 10 000 (at most 2.2: reading grows with
    the file, not with its square).

    Then the storing the user waits for, on a database made anew for each
    turn: the first storing of each file against the same rows (statement,
    partner, account and transaction of every entry) inserted through the bare
    client library in one transaction (aim at most 2), and a second import of
    the same file (read and stored, nothing new) against a bare parse of it
    timed on the clock in this process (aim at most 3), with the growth of
    each from the one file to the other (aim at most 2.2). A third argument of
    0 leaves the storing out.

        tests/support/testdb.sh start /tmp/benchdb
        MOSTREL_TEST_DB_INFO=/tmp/benchdb/server.info <build>/bench/bank_import_bench [entries [turns [store]]]
        tests/support/testdb.sh stop /tmp/benchdb
*/

#include "bank/Banka.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"

#include "BenchDatabase.h"

#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{
    struct QuietLogger : juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };

    template <typename F> double seconds (F&& f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    /** The processor time the work took (user and system): on a machine
        shared with other work it varies far less than the time on the clock. */
    template <typename F> double cpuSeconds (F&& f)
    {
        const auto start = std::clock();
        f();
        return (double) (std::clock() - start) / CLOCKS_PER_SEC;
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    const char* const companyIban = "SI56191000000123438";

    /** A camt.053.001.02 statement of the company's account with that many
        entries, as a bank writes them: each with its payer, the payer's
        bank, a structured reference and a text. */
    juce::File writeStatement (const juce::File& folder, int entries)
    {
        juce::MemoryOutputStream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
               "<GrpHdr><MsgId>BENCH</MsgId><CreDtTm>2018-02-01T08:15:00</CreDtTm></GrpHdr><Stmt>"
               "<Id>IZP-BENCH-"
            << entries
            << "</Id><CreDtTm>2018-02-01T08:15:00.000+01:00</CreDtTm>"
               "<Acct><Id><IBAN>"
            << companyIban
            << "</IBAN></Id><Ccy>EUR</Ccy></Acct>"
               "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">1000.00</Amt>"
               "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2018-01-31</Dt></Dt></Bal>"
               "<TxsSummry><TtlNtries><NbOfNtries>"
            << entries << "</NbOfNtries></TtlNtries></TxsSummry>\n";
        for (int i = 1; i <= entries; ++i)
        {
            const auto n = juce::String (i);
            const auto account = "SI5605100801" + juce::String (1000000 + i);
            out << "<Ntry><NtryRef>" << n << "</NtryRef><Amt Ccy=\"EUR\">" << juce::String (10 + i % 900) << "."
                << juce::String (10 + i % 90)
                << "</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2018-01-15</Dt></BookgDt>"
                   "<ValDt><Dt>2018-01-15</Dt></ValDt><AcctSvcrRef>REF-"
                << n
                << "</AcctSvcrRef><BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly>"
                   "</Domn></BkTxCd><NtryDtls><TxDtls><Refs><EndToEndId>NOTPROVIDED</EndToEndId></Refs>"
                   "<RltdPties><Dbtr><Nm>Kupec "
                << n << " d.o.o.</Nm><PstlAdr><AdrLine>Vinska cesta " << n
                << "</AdrLine><AdrLine>2000 Maribor</AdrLine></PstlAdr></Dbtr><DbtrAcct><Id><IBAN>" << account
                << "</IBAN></Id></DbtrAcct><Cdtr><Nm>Vinska klet Mostrel d.o.o.</Nm></Cdtr><CdtrAcct><Id><IBAN>"
                << companyIban
                << "</IBAN></Id></CdtrAcct></RltdPties><RltdAgts><DbtrAgt><FinInstnId><BIC>BAKOSI2X</BIC>"
                   "</FinInstnId></DbtrAgt></RltdAgts><RmtInf><Strd><CdtrRefInf><Tp><CdOrPrtry><Cd>SCOR</Cd>"
                   "</CdOrPrtry></Tp><Ref>SI00 2018-"
                << n << "</Ref></CdtrRefInf><AddtlRmtInf>Racun 2018-" << n
                << "</AddtlRmtInf></Strd></RmtInf></TxDtls></NtryDtls></Ntry>\n";
        }
        out << "</Stmt></BkToCstmrStmt></Document>\n";

        const auto file = folder.getChildFile ("statement-" + juce::String (entries) + ".xml");
        file.replaceWithData (out.getData(), out.getDataSize());
        return file;
    }

    /** The reference: the file's bytes read and parsed by libxml2 alone. */
    double bareParse (const juce::File& file)
    {
        return cpuSeconds (
            [&]
            {
                juce::MemoryBlock bytes;
                file.loadFileAsData (bytes);
                auto* document = xmlReadMemory (static_cast<const char*> (bytes.getData()), (int) bytes.getSize(),
                                                nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
                if (document == nullptr)
                    std::fprintf (stderr, "bare parse failed\n");
                xmlFreeDoc (document);
            });
    }

    /** The company and its account, in a database made anew. */
    int addCompany (const BenchDatabase& bench)
    {
        bench.makeAnew();
        SQLtoXml db;
        db.sqlQueryNA ("INSERT INTO stranka (ime,dolgoime,ulica,drzava,tipdavka,tipstranke,active) "
                       "VALUES ('Vinska klet Mostrel d.o.o.','Vinska klet Mostrel d.o.o.','Vinska cesta 1',185,1,31,1)",
                       true);
        const int company = db.lastInsertedID();
        db.sqlQueryNA ("INSERT INTO iban (iban,stranka,banka,active) VALUES ('" + juce::String (companyIban) + "',"
                           + juce::String (company) + ",1,1)",
                       true);
        SettingsStore::current().setValue (UpgradeSettingKeys::bPodjetje, company);
        return company;
    }

    /** The reference of the storing: what the import stores of the file
        (bank, statement, and each entry's partner, account and
        transaction), inserted by the bare client library in one transaction. */
    double bareInserts (const BenchDatabase& bench, int entries)
    {
        addCompany (bench);
        return seconds (
            [&]
            {
                bench.run ("START TRANSACTION");
                bench.run ("INSERT INTO banka(stranka,swift,active) VALUES(1,'BAKOSI2X',1)");
                const auto bank = std::to_string (mysql_insert_id (bench.bare));
                bench.run ("INSERT INTO bizpisek(oznaka,datum,datumuvoza,iban,oddatum,dodatum) VALUES('IZP-BENCH',"
                           "'2018-01-31','2018-02-01 08:00:00',2,'2018-01-31','2018-01-31')");
                const auto statement = std::to_string (mysql_insert_id (bench.bare));
                for (int i = 1; i <= entries; ++i)
                {
                    const auto n = std::to_string (i);
                    bench.run ("INSERT INTO stranka(ime,dolgoime,ulica,hisnast,postnast,postaime,drzava,tipdavka,"
                               "tipstranke,active) VALUES('Kupec "
                               + n + " d.o.o.','Kupec " + n + " d.o.o.','Vinska cesta " + n
                               + "','','2000','Maribor',185,0,8,1)");
                    const auto partner = std::to_string (mysql_insert_id (bench.bare));
                    bench.run ("INSERT INTO iban(iban,stranka,banka,active) VALUES('SI5605100801"
                               + std::to_string (1000000 + i) + "'," + partner + "," + bank + ",1)");
                    const auto account = std::to_string (mysql_insert_id (bench.bare));
                    bench.run ("INSERT INTO transakcija(bizpisek,oznaka,datum,sklic,breme,dobro,iban,refbanke) VALUES("
                               + statement + ",'Racun 2018-" + n + "','2018-01-15','SI00 2018-" + n + "','0','"
                               + std::to_string (10 + i % 900) + "." + std::to_string (10 + i % 90) + "'," + account
                               + ",'REF-" + n + "')");
                }
                bench.run ("COMMIT");
            });
    }

    struct Storing
    {
        double first = 0, again = 0, bare = 0, parse = 0;
    };

    /** One turn of the storing of the file: the first storing, a second
        import, the bare inserts and a bare parse on the clock. */
    Storing storeTurn (const BenchDatabase& bench, const juce::File& file, int entries)
    {
        Storing t;
        addCompany (bench);
        {
            Banka banka (file.getFullPathName());
            int counter = 0;
            bool stored = false;
            t.first = seconds ([&] { stored = banka.saveNakazila (counter, entries, nullptr).wasOk(); });
            if (!stored || banka.getTransactionCount() != entries)
                std::fprintf (stderr, "the first storing of %d entries failed\n", entries);
        }
        SQLtoXml db;
        const auto count = [&db] { return db.sqlQueryOneInt ("SELECT COUNT(*) FROM transakcija"); };
        const int before = count();
        t.again = seconds (
            [&]
            {
                Banka banka (file.getFullPathName());
                int counter = 0;
                if (!banka.saveNakazila (counter, entries, nullptr).wasOk())
                    std::fprintf (stderr, "the second import of %d entries failed\n", entries);
            });
        if (count() != before || before != entries)
            std::fprintf (stderr, "the second import stored %d rows again\n", count() - before);
        t.parse = seconds ([&] { bareParse (file); });
        t.bare = bareInserts (bench, entries);
        return t;
    }

    double importRead (const juce::File& file)
    {
        return cpuSeconds ([&] { Banka banka (file.getFullPathName()); });
    }

    /** One reading in this process: "--time bare|import <file> <database> <company>". */
    int timeOne (char** argv)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        QuietLogger quiet;
        juce::Logger::setCurrentLogger (&quiet);
        const auto folder = juce::File::createTempFile ("bench-import-settings");
        folder.createDirectory();
        SettingsStore::install (std::make_unique<SettingsStore> (folder.getChildFile ("Mostrel.settings")));
        auto info = readBenchServerInfo();
        auto& settings = SettingsStore::current();
        const std::pair<const SettingKey*, const char*> connection[] = {{&DataSettingKeys::dbhost, "host"},
                                                                        {&DataSettingKeys::dbport, "port"},
                                                                        {&DataSettingKeys::dbuser, "user"},
                                                                        {&DataSettingKeys::dbpassword, "password"}};
        for (const auto& [key, field] : connection)
            settings.setValue (*key, juce::String (info[field]));
        settings.setValue (DataSettingKeys::dbname, juce::String (argv[4]));
        settings.setValue (UpgradeSettingKeys::bPodjetje, std::atoi (argv[5]));

        const auto file = juce::File (juce::String (argv[3]));
        const double time = std::string (argv[2]) == "bare" ? bareParse (file) : importRead (file);
        std::printf ("%.6f\n", time);
        SettingsStore::install (nullptr);
        folder.deleteRecursively();
        return 0;
    }

    double timeInChild (const char* self, const char* side, const juce::File& file, int company)
    {
        juce::ChildProcess child;
        if (!child.start (juce::StringArray{self, "--time", side, file.getFullPathName(), "bench_bank_import",
                                            juce::String (company)}))
            return -1;
        const auto out = child.readAllProcessOutput();
        return child.getExitCode() == 0 ? out.trim().getDoubleValue() : -1;
    }
} // namespace

int main (int argc, char** argv)
{
    if (argc == 6 && std::string (argv[1]) == "--time")
        return timeOne (argv);

    const int entries = argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : 10000;
    const int turns = argc > 2 ? juce::jmax (1, std::atoi (argv[2])) : 5;
    const int store = argc > 3 ? std::atoi (argv[3]) : 1;

    juce::ScopedJuceInitialiser_GUI juce;
    QuietLogger quiet;
    juce::Logger::setCurrentLogger (&quiet);
    auto bench = std::make_unique<BenchDatabase> ("bench_bank_import");

    const int company = addCompany (*bench);

    const auto& folder = bench->getFolder();
    const auto single = writeStatement (folder, entries), twice = writeStatement (folder, 2 * entries);
    std::printf ("files: %d entries %.1f MB, %d entries %.1f MB\n", entries, (double) single.getSize() / 1e6,
                 2 * entries, (double) twice.getSize() / 1e6);

    // By turns, so that a drift of a shared machine touches every side.
    std::vector<double> bare, ours, bareTwice, oursTwice;
    for (int turn = 0; turn < turns; ++turn)
    {
        bare.push_back (timeInChild (argv[0], "bare", single, company));
        ours.push_back (timeInChild (argv[0], "import", single, company));
        bareTwice.push_back (timeInChild (argv[0], "bare", twice, company));
        oursTwice.push_back (timeInChild (argv[0], "import", twice, company));
    }

    const double b = median (bare), o = median (ours), b2 = median (bareTwice), o2 = median (oursTwice);
    std::printf ("%d entries: import read %.3f s, bare libxml2 parse %.3f s, ratio %.2f (aim <= 3)\n", entries, o, b,
                 o / b);
    std::printf ("%d entries: import read %.3f s, bare libxml2 parse %.3f s, ratio %.2f\n", 2 * entries, o2, b2,
                 o2 / b2);
    std::printf ("growth: %d against %d entries %.2f (aim <= 2.2)\n", 2 * entries, entries, o2 / o);

    if (store > 0)
    {
        std::vector<Storing> one, two;
        for (int turn = 0; turn < std::min (turns, 3); ++turn)
        {
            one.push_back (storeTurn (*bench, single, entries));
            two.push_back (storeTurn (*bench, twice, 2 * entries));
        }
        const auto of = [] (const std::vector<Storing>& turnsOf, double Storing::*field)
        {
            std::vector<double> values;
            for (const auto& t : turnsOf)
                values.push_back (t.*field);
            return median (values);
        };
        for (const auto* side : {&one, &two})
        {
            const int n = side == &one ? entries : 2 * entries;
            const double first = of (*side, &Storing::first), bareRows = of (*side, &Storing::bare),
                         again = of (*side, &Storing::again), parse = of (*side, &Storing::parse);
            std::printf ("%d entries: first storing %.2f s, bare client inserts %.2f s, ratio %.2f (aim <= 2)\n", n,
                         first, bareRows, first / bareRows);
            std::printf ("%d entries: second import %.3f s, bare parse %.3f s, ratio %.2f (aim <= 3)\n", n, again,
                         parse, again / parse);
        }
        std::printf ("growth of the first storing %.2f, of the second import %.2f (aim <= 2.2)\n",
                     of (two, &Storing::first) / of (one, &Storing::first),
                     of (two, &Storing::again) / of (one, &Storing::again));
    }
    return 0;
}
