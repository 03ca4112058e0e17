/*
 * Runs the bank statement import through its worker thread and checks the boxes it shows, the rows
 * it adds to bizpisek and transakcija, and what the invoices then count as paid. Each test writes
 * statement files into folder, queues answers in dialogs, runs a BankaProgressThread to its end
 * and reads the boxes and the database afterwards. The answers have to be queued before runThread,
 * because the matching asks its questions during that call. Boxes and rows pile up within a test,
 * so the checks work with positions and counts taken just before a run.
 */
#include "tests/bank/StatementFixture.h"

#include "data/system/MyExceptions.h"

namespace
{
    /** Presses the window's Cancel when the import reports its progress for
        the pressAt-th time (the entries being stored), and lets the worker go
        on only once it has been asked to stop. */
    class CancellingWorker : public BankaProgressThread
    {
    public:
        CancellingWorker (const juce::StringArray& files, int at) : BankaProgressThread (files, nullptr), pressAt (at)
        {
        }

        // The base class gets the report first, so the progress is passed on as in an uncancelled
        // run. The count covers the whole run and is not restarted for a new file: with good and
        // secondTwo and pressAt 2, the first report belongs to good and the press falls into the
        // second file.
        void setImportProgress (double fraction) override
        {
            BankaProgressThread::setImportProgress (fraction);
            // Testing for equality makes the press happen once; earlier and later reports pass
            // straight through.
            if (++reports != pressAt)
                return;
            // JUCE components may be touched only on the message thread, so the press is posted
            // there. The lambda holds a bare this, and the loop below keeps the worker inside this
            // call while the press is on its way.
            juce::MessageManager::callAsync (
                [this]
                {
                    // The alert's children need not all be buttons, so the cast picks the buttons
                    // out, and each one found is clicked.
                    if (auto* alert = getAlertWindow())
                        for (auto* child : alert->getChildren())
                            if (auto* button = dynamic_cast<juce::Button*> (child))
                                button->triggerClick();
                });
            // At most 1000 rounds of 10 ms, about ten seconds, so a press without effect ends in a
            // failed expectation and not in a hanging test.
            for (int i = 0; i < 1000 && !threadShouldExit(); ++i)
                juce::Thread::sleep (10);
        }

    private:
        const int pressAt;
        int reports = 0;
    };
} // namespace

// Each case makes one invoice, writes its files and runs one worker over all of them. A refused
// file must not stop the others: good, foreignIban, second has to end with two statements stored
// and two closing boxes of the matching.
TEST_F (StatementTest, theWorkerStoresOrRefusesEachFileOnItsOwnAndOffersEveryStoredOne)
{
    // The number of the value becomes part of the file's name, so the same value twice in a case
    // means the same path twice: good is 0, and the sixth case lists 6-0.xml two times.
    enum File
    {
        good,        // one credit paying the case's invoice
        second,      // another statement of one credit without an invoice
        secondTwo,   // another statement of two credits without an invoice
        notXml,      // text that is no statement
        missing,     // a path that names no file
        damaged,     // a statement cut off in the middle
        foreignIban, // a statement of an account nobody knows
        both         // the statements of good and second in one file
    };

    struct Case
    {
        const char* name;
        std::vector<File> files;
        int cancelAt; // the progress report at which Cancel is pressed; 0 never
        // One answer for each title in boxesAfterFirst that begins with a question mark; 1 accepts
        // the payment. Only good and both bring such a question, as the other references match no
        // invoice.
        std::vector<int> answers;
        // 3 where all files were stored, 2 where one was refused or cancelled.
        int icon;                       // of the first box
        const char* outcome;            // the first line of the first box
        std::vector<const char*> lines; // what each file's line says, after its name
        // Null also means that the worker is expected to have no error, which is checked in the
        // cases without a cancel.
        const char* failure;            // a piece of the first box for a refusal
        // Differences against the counts taken before the run, not totals of the tables.
        int statementsAdded, entriesAdded;
        // In the order shown. The closing box comes once for each statement stored, not for each
        // file: both is one file and ends in two of them, the same file twice ends in one.
        std::initializer_list<const char*> boxesAfterFirst;
        const char* paid; // the case's invoice
    } const cases[] = {
        {"a file that is no statement",
         {notXml},
         0,
         {},
         2,
         "ImportBank_failed",
         {"ImportBank_file_refused"},
         "Error in Xml file BankStatement",
         0,
         0,
         {},
         "0.00"},
        {"a file that does not exist",
         {missing},
         0,
         {},
         2,
         "ImportBank_failed",
         {"ImportBank_file_refused"},
         "does not exist",
         0,
         0,
         {},
         "0.00"},
        {"a damaged second file leaves the first stored and offered",
         {good, damaged},
         0,
         {1},
         2,
         "ImportBank_partly",
         {"ImportBank_file_stored", "ImportBank_file_refused"},
         "Error in Xml file BankStatement",
         1,
         1,
         {"?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska"},
         "122.00"},
        {"a refused middle file: the first and the third are stored and offered",
         {good, foreignIban, second},
         0,
         {1},
         2,
         "ImportBank_partly",
         {"ImportBank_file_stored", "ImportBank_file_refused", "ImportBank_file_stored"},
         "IBAN ne obstaja!",
         2,
         2,
         {"?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska", "Iskanje placil izpiska"},
         "122.00"},
        {"two statements, the matching over each",
         {good, second},
         0,
         {1},
         3,
         "ImportBank_ok",
         {"ImportBank_file_stored", "ImportBank_file_stored"},
         nullptr,
         2,
         2,
         {"?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska", "Iskanje placil izpiska"},
         "122.00"},
        {"the same file twice: its statement is offered once",
         {good, good},
         0,
         {1},
         3,
         "ImportBank_ok",
         {"ImportBank_file_stored", "ImportBank_file_stored"},
         nullptr,
         1,
         1,
         {"?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska"},
         "122.00"},
        {"a file of two statements, the matching over each",
         {both},
         0,
         {1},
         3,
         "ImportBank_ok",
         {"ImportBank_file_stored"},
         nullptr,
         2,
         2,
         {"?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska", "Iskanje placil izpiska"},
         "122.00"},
        {"cancel while the only file is stored",
         {secondTwo},
         1,
         {},
         2,
         "ImportBank_canceled",
         {"ImportBank_file_cancelled"},
         nullptr,
         0,
         0,
         {},
         "0.00"},
        {"cancel in the second file keeps the first and offers it",
         {good, secondTwo},
         2,
         {1},
         2,
         "ImportBank_partly",
         {"ImportBank_file_stored", "ImportBank_file_cancelled"},
         nullptr,
         1,
         1,
         {"?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska"},
         "122.00"},
    };

    // The cases share one database and one folder, and this number keeps them apart: the third
    // case has the reference SI00 8-3, the label IZP-A3 and the file 3-0.xml.
    int caseNumber = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto n = juce::String (++caseNumber);
        // Made in each case, even where no file pays it, so that a refused or cancelled import can
        // be seen to leave it at 0.00.
        const int invoice = addReferenced (("SI00 8-" + n).toStdString());

        juce::StringArray paths;
        for (auto f : c.files)
        {
            const auto name = n + "-" + juce::String ((int) f) + ".xml";
            juce::File file;
            switch (f)
            {
                case good:
                    file = writeStatement (name, "IZP-A" + n, {"SI00 8-" + n});
                    break;
                case second:
                    file = writeStatement (name, "IZP-B" + n, {"SI00 8-none"});
                    break;
                case secondTwo:
                    // Two references give two entries. The label is the same as that of second, so
                    // a case should use only one of the two, or their statements could be taken
                    // for one.
                    file = writeStatement (name, "IZP-B" + n, {"SI00 8-none", "SI00 8-nothing"});
                    break;
                case notXml:
                    file = CamtWriter::writeFile ("to ni izpisek", folder, name);
                    break;
                case missing:
                    // getChildFile only builds the path and writes nothing, so the worker is
                    // handed a name without a file.
                    file = folder.getChildFile (name);
                    break;
                case damaged:
                {
                    // Half of a well-formed text starts like a statement and stops with its
                    // elements still open, while notXml has no markup at all. Both have to end in
                    // the same refusal.
                    const auto text = CamtWriter::toXml (CamtStatement());
                    file = CamtWriter::writeFile (text.substring (0, text.length() / 2), folder, name);
                    break;
                }
                case both:
                {
                    CamtStatement first, other;
                    first.id = "IZP-A" + n;
                    other.id = "IZP-B" + n;
                    // Both accounts have to be the company's, as a statement of an unknown account
                    // is refused, which foreignIban shows.
                    first.account = other.account = companyIban;
                    // This is the whole amount of the invoice, so one accepted question brings it
                    // to 122.00. The other statement's reference matches nothing and adds only a
                    // second closing box.
                    first.entries.front().amount = juce::String ("122.00");
                    first.entries.front().reference = "SI00 8-" + n;
                    other.entries.front().reference = juce::String ("SI00 8-none");
                    file = CamtWriter::writeFile (CamtWriter::toXml (std::vector<CamtStatement>{first, other}), folder,
                                                  name);
                    break;
                }
                case foreignIban:
                {
                    CamtStatement statement;
                    statement.id = "IZP-C" + n;
                    // Only the label and the account are set here, so the refusal can be put down
                    // to the account.
                    statement.account = "SI56047000000999888";
                    file = CamtWriter::writeFile (CamtWriter::toXml (statement), folder, name);
                    break;
                }
            }
            // The order matters: line i + 1 of the first box is compared with path i further down.
            paths.add (file.getFullPathName());
        }

        for (int answer : c.answers)
            dialogs.thenAnswer (answer);
        // dialogs still holds the boxes of the earlier cases, so this count is the index of the
        // first box of the coming run.
        const auto before = dialogs.getShown().size();
        const int statementsBefore = std::stoi (db.value ("SELECT COUNT(*) FROM bizpisek"));
        const int entriesBefore = std::stoi (db.value ("SELECT COUNT(*) FROM transakcija"));

        bool completed = false;
        // hasError is looked at only in the branch without a cancel. Each worker lives inside its
        // branch and is gone before the checks below.
        if (c.cancelAt > 0)
        {
            CancellingWorker worker (paths, c.cancelAt);
            completed = worker.runThread();
        }
        else
        {
            BankaProgressThread worker (paths, nullptr);
            completed = worker.runThread();
            EXPECT_EQ (worker.hasError(), c.failure != nullptr);
        }
        // Only a cancel makes runThread return false. A run with refused files still counts as
        // completed and tells of them through hasError and the first box.
        EXPECT_EQ (completed, c.cancelAt == 0);

        const auto& shown = dialogs.getShown();
        // An ASSERT, because shown[before] would otherwise read past the end when no box came.
        ASSERT_GT (shown.size(), before);
        const auto& first = shown[before];
        EXPECT_EQ (first.kind, DialogScript::Kind::message);
        EXPECT_EQ (first.iconKind, c.icon);
        EXPECT_EQ (first.title, juce::translate ("ImportBank"));

        // A line of what happened, then each file by its name.
        const auto lines = juce::StringArray::fromLines (first.text);
        // The exact count also settles where a refusal's text goes: two files make three lines,
        // and the first must equal the outcome, so the text searched for below has to stand on the
        // line of a file.
        ASSERT_EQ (lines.size(), (int) c.files.size() + 1) << first.text;
        EXPECT_EQ (lines[0], juce::translate (c.outcome));
        for (int i = 0; i < (int) c.lines.size(); ++i)
        {
            // Only the beginning is compared, because the line of a refused file goes on with the
            // reason.
            EXPECT_TRUE (lines[i + 1].startsWith (juce::File (paths[i]).getFileName() + ": "
                                                  + juce::translate (c.lines[(size_t) i])))
                << lines[i + 1];
        }
        if (c.failure != nullptr)
        {
            EXPECT_TRUE (first.text.contains (juce::translate (c.failure))) << first.text;
        }
        // The box at before is the import's own and already checked, so the comparison starts one
        // later.
        EXPECT_EQ (boxesSince (before + 1), titlesOf (c.boxesAfterFirst));

        // For the same file twice the difference is 1 although both lines say stored, since the
        // second reading must not add the statement again.
        EXPECT_EQ (std::stoi (db.value ("SELECT COUNT(*) FROM bizpisek")) - statementsBefore, c.statementsAdded);
        EXPECT_EQ (std::stoi (db.value ("SELECT COUNT(*) FROM transakcija")) - entriesBefore, c.entriesAdded);
        EXPECT_EQ (paid (invoice), c.paid);
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// The browser lists the newest statement first while the import goes from the older to the newer,
// so a selected IZP-OLD cannot simply be the top row.
TEST_F (StatementTest, afterAnImportTheStatementBrowserSelectsTheFirstImportedStatement)
{
    const auto older = writeStatement ("older.xml", "IZP-OLD", {""});
    CamtStatement later;
    later.id = "IZP-NEW";
    later.account = companyIban;
    later.balanceDate = juce::String ("2018-03-31");
    // A reference no invoice carries puts a failure line into the newer statement's box. The older
    // one has an empty reference and no such line, so the two boxes can be told apart.
    later.entries.front().reference = juce::String ("SI00 9-none");
    const auto newer = CamtWriter::writeFile (CamtWriter::toXml (later), folder, "newer.xml");

    // The worker gets this component as its window and the browser is its child, which is the only
    // link between the two here.
    juce::Component bankWindow;
    auto* browser = new BIzpisek (&bankWindow);
    bankWindow.addAndMakeVisible (browser);
    // A JUCE component does not delete its children, so the browser needs an owner. Being declared
    // after bankWindow, owned is destroyed first, and the browser leaves a parent that still
    // exists.
    std::unique_ptr<BIzpisek> owned (browser);

    // Kept outside the block because the ids are needed after the worker is gone.
    int olderId = 0, newerId = 0;
    {
        BankaProgressThread worker ({older.getFullPathName(), newer.getFullPathName()}, &bankWindow);
        ASSERT_TRUE (worker.runThread());
        ASSERT_EQ (worker.getIzpisekIds().size(), 2);
        olderId = worker.getIzpisekIds()[0];
        newerId = worker.getIzpisekIds()[1];
    }
    EXPECT_EQ (boxesSince (0), titlesOf ({"ImportBank", "Iskanje placil izpiska", "Iskanje placil izpiska"}));
    // Box 0 is the import's own, boxes 1 and 2 close the two matchings. The false stands for a
    // statement in which no entry had a reference.
    EXPECT_EQ (dialogs.getShown()[1].text, summaryOf (olderId, {}, false)) << "a transfer without a reference";
    EXPECT_EQ (dialogs.getShown()[2].text,
               summaryOf (newerId, {juce::translate ("ni racuna s tem sklicem") + " 'SI00 9-none'"}));

    // The conditions are emptied before the reload so that no filter narrows the rows checked
    // below. The import's choice of row has to hold after this reload.
    browser->conditions.clear();
    browser->reloadData();
    settle();
    auto* selected = browser->getSelectedRow();
    ASSERT_NE (selected, nullptr);
    EXPECT_EQ (selected->getStringAttribute ("oznaka"), "IZP-OLD");
    EXPECT_EQ (browser->getRow (0)->getStringAttribute ("oznaka"), "IZP-NEW") << "newest first";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (StatementTest, filesChosenTogetherAreOfferedByTheirDaysSoAReversalTakesBackItsPaymentInEitherOrder)
{
    // Day one's entry pays two invoices in one batch; day two's reverses one
    // of the two payments. Chosen in either order, the reversal is offered
    // after the payment it takes back.
    for (const bool reversalFirst : {true, false})
    {
        SCOPED_TRACE (reversalFirst ? "the reversal's file chosen first" : "the payment's file chosen first");
        // Both rounds share the database, so n separates their invoices and labels: SI00 7-11 and
        // SI00 7-12 in the first, SI00 7-21 and SI00 7-22 in the second.
        const auto n = juce::String (reversalFirst ? "1" : "2");
        const auto reversedReference = "SI00 7-" + n + "1", keptReference = "SI00 7-" + n + "2";
        const int reversed = addReferenced (reversedReference.toStdString());
        const int kept = addReferenced (keptReference.toStdString());

        // Writes a statement of one entry and returns its path. The date goes into the balance and
        // into the entry's value and booking days, so that they all agree on one day. The entry
        // comes by value, so the caller's stays as it was.
        const auto day = [&] (const char* label, const char* date, CamtEntry entry)
        {
            CamtStatement s;
            s.id = label + n;
            s.account = companyIban;
            s.balanceDate = juce::String (date);
            s.toDateTime.reset();
            entry.valueDate = entry.bookingDate = juce::String (date);
            // Built from the label, such as IZP-PAY1-1, so that no two entries of the test share a
            // bank reference.
            entry.servicerReference = s.id + "-1";
            s.entries = {entry};
            return CamtWriter::writeFile (CamtWriter::toXml (s), folder, s.id + ".xml").getFullPathName();
        };
        const auto part = [] (const juce::String& reference)
        {
            CamtEntry e;
            e.amount = juce::String ("122.00");
            e.reference = reference;
            e.additional = juce::String ("Racun");
            return e;
        };
        CamtEntry batch;
        // The sum of the two parts below, twice 122.00.
        batch.amount = juce::String ("244.00");
        batch.batch = {part (reversedReference), part (keptReference)};
        // It has the reference and amount of the batch's first part, but is a debit marked as a
        // reversal.
        auto reversal = part (reversedReference);
        reversal.indicator = juce::String ("DBIT");
        reversal.reversal = juce::String ("true");

        const auto payments = day ("IZP-PAY", "2018-06-01", batch);
        const auto taken = day ("IZP-BACK", "2018-06-04", reversal);
        // Two payments and one reversal make three questions, whichever file was chosen first.
        dialogs.thenAnswer (1).thenAnswer (1).thenAnswer (1);
        const auto before = dialogs.getShown().size();
        {
            BankaProgressThread worker (
                reversalFirst ? juce::StringArray (taken, payments) : juce::StringArray (payments, taken), nullptr);
            ASSERT_TRUE (worker.runThread());
        }

        // An ASSERT, because the offsets below rely on this order: 1 to 5 belong to the payments'
        // statement and 6 to 8 to the reversal's, so 6 is its question and 7 the box that follows.
        ASSERT_EQ (boxesSince (before),
                   titlesOf ({"ImportBank", "?okno_transakcija_placaj", "okno Placilo racuna",
                              "?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska",
                              "?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska"}));
        EXPECT_TRUE (dialogs.getShown()[before + 6].text.startsWith (juce::translate ("vprasanje_storno_placila st:")))
            << dialogs.getShown()[before + 6].text;
        EXPECT_TRUE (dialogs.getShown()[before + 7].text.endsWith (" " + juce::translate ("RacunStatus_issued")))
            << "the box names what the reversal left: " << dialogs.getShown()[before + 7].text;
        // Only one half of the batch is undone: reversed falls back to 0.00 and status 30, while
        // kept stays at 122.00.
        EXPECT_EQ (paid (reversed), "0.00");
        EXPECT_EQ (status (reversed), 30);
        EXPECT_EQ (paid (kept), "122.00");
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (StatementTest, aPartPaymentStoredByAnEarlierReadingIsNeitherStoredNorPaidAgain)
{
    // 50.00 of an invoice of 122.00, paid through the import; its rows then
    // made what an earlier reading stored: the statement under its opening
    // balance's day, the text composed otherwise, no bank reference.
    const int invoice = addReferenced ("SI00 6-1");
    CamtStatement statement;
    statement.id = "2024/915";
    statement.account = companyIban;
    // The opening and balance days differ, so the update below, which moves the stored row to
    // 2024-05-31, makes it disagree with the balance day in the file.
    statement.openingDate = juce::String ("2024-05-31");
    statement.balanceDate = juce::String ("2024-06-03");
    statement.toDateTime.reset();
    statement.entries.front().amount = juce::String ("50.00");
    statement.entries.front().reference = juce::String ("SI00 6-1");
    statement.entries.front().additional = juce::String ("Delno");
    statement.entries.front().servicerReference = "915-1";
    const auto file = CamtWriter::writeFile (CamtWriter::toXml (statement), folder, "915.xml").getFullPathName();

    // Returns a copy of the ids, as the worker that holds them ends with the call.
    const auto importOnce = [this] (const juce::String& path)
    {
        BankaProgressThread worker (juce::StringArray (path), nullptr);
        EXPECT_TRUE (worker.runThread());
        return worker.getIzpisekIds();
    };
    // The only answer queued in this test, since the later imports must ask nothing.
    dialogs.thenAnswer (1);
    const auto ids = importOnce (file);
    ASSERT_EQ (ids.size(), 1);
    ASSERT_EQ (paid (invoice), "50.00");
    const auto id = std::to_string (ids[0]);
    // The two updates leave the label, the amount and the link to the invoice alone, but change
    // the day, the text and the bank reference. The next import therefore cannot recognise the
    // rows by any of those three.
    db.exec ("UPDATE bizpisek SET datum='2024-05-31',oddatum=NULL,dodatum=NULL WHERE id=" + id);
    db.exec ("UPDATE transakcija SET refbanke=NULL,oznaka='Delno - Kupec' WHERE bizpisek=" + id);
    const auto statements = db.value ("SELECT COUNT(*) FROM bizpisek");
    const auto entries = std::stoi (db.value ("SELECT COUNT(*) FROM transakcija"));

    // The same file, and one fetched a day later with one entry more.
    auto later = statement;
    later.balanceDate = juce::String ("2024-06-04");
    // A copy with the same amount and text. Only its payment reference and its bank reference
    // 915-2 set it apart from the first entry, and it still has to be stored as a new one.
    later.entries.push_back (statement.entries.front());
    later.entries.back().reference = juce::String ("SI00 6-none");
    later.entries.back().servicerReference = "915-2";
    const auto laterFile = CamtWriter::writeFile (CamtWriter::toXml (later), folder, "915b.xml").getFullPathName();
    // The first file is to add nothing and the second one row, which makes entries + 1 after both.
    for (const auto& path : {file, laterFile})
    {
        SCOPED_TRACE (path.toStdString());
        const auto before = dialogs.getShown().size();
        // Equal ids mean that the import went back to the statement already stored and made no
        // second one.
        EXPECT_EQ (importOnce (path), ids);
        EXPECT_EQ (paid (invoice), "50.00") << "paid once";
        EXPECT_EQ (boxesSince (before), titlesOf ({"ImportBank", "Iskanje placil izpiska"})) << "nothing asked";
    }
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM bizpisek"), statements);
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM transakcija"), std::to_string (entries + 1)) << "only the new entry";
    EXPECT_EQ (dialogs.getShown().back().text,
               summaryOf (ids[0], {juce::translate ("ni racuna s tem sklicem") + " 'SI00 6-none'"}));
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}
