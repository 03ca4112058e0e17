#include "tests/bank/StatementFixture.h"

#include "data/MyExceptions.h"

namespace
{
    /** Presses the window's Cancel while the first file is being written, and
        lets that file go on only once the worker has been asked to stop. */
    class CancellingWorker : public BankaProgressThread
    {
    public:
        using BankaProgressThread::BankaProgressThread;

        void waitAfterEntry (int) override
        {
            if (pressed)
                return;
            pressed = true;
            juce::MessageManager::callAsync (
                [this]
                {
                    if (auto* alert = getAlertWindow())
                        for (auto* child : alert->getChildren())
                            if (auto* button = dynamic_cast<juce::Button*> (child))
                                button->triggerClick();
                });
            for (int i = 0; i < 1000 && !threadShouldExit(); ++i)
                juce::Thread::sleep (10);
        }

    private:
        bool pressed = false;
    };
} // namespace

TEST_F (StatementTest, theWorkerImportsWholeFilesAndMatchesOnlyAfterACompleteImport)
{
    enum File
    {
        good,        // one credit paying the case's invoice
        second,      // another statement of one credit without an invoice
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
        bool cancel;
        std::vector<int> answers;
        int icon;            // of the first box
        const char* outcome; // the first box's text key; null for the failure's own message
        const char* failure; // a piece of that message
        int statementsAdded, entriesAdded;
        std::initializer_list<const char*> boxesAfterFirst;
        const char* paid; // the case's invoice
    } const cases[] = {
        {"a file that is no statement",
         {notXml},
         false,
         {},
         2,
         nullptr,
         "Error in Xml file BankStatement",
         0,
         0,
         {},
         "0.00"},
        {"a file that does not exist", {missing}, false, {}, 2, nullptr, "does not exist", 0, 0, {}, "0.00"},
        {"a damaged second file is found while counting",
         {good, damaged},
         false,
         {},
         2,
         nullptr,
         "Error in Xml file BankStatement",
         0,
         0,
         {},
         "0.00"},
        {"an unknown account of the second file is found while importing",
         {good, foreignIban},
         false,
         {},
         2,
         nullptr,
         "IBAN ne obstaja!",
         1,
         1,
         {},
         "0.00"},
        {"two statements, the matching over each",
         {good, second},
         false,
         {1},
         3,
         "ImportBank_ok",
         nullptr,
         2,
         2,
         {"?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska", "Iskanje placil izpiska"},
         "122.00"},
        {"the same file twice",
         {good, good},
         false,
         {1},
         3,
         "ImportBank_ok",
         nullptr,
         1,
         1,
         {"?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska", "Iskanje placil izpiska"},
         "122.00"},
        {"a file of two statements, the matching over each",
         {both},
         false,
         {1},
         3,
         "ImportBank_ok",
         nullptr,
         2,
         2,
         {"?okno_transakcija_placaj", "okno Placilo racuna", "Iskanje placil izpiska", "Iskanje placil izpiska"},
         "122.00"},
        {"cancel between two files", {good, second}, true, {}, 2, "ImportBank_canceled", nullptr, 1, 1, {}, "0.00"},
    };

    int caseNumber = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto n = juce::String (++caseNumber);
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
                case notXml:
                    file = CamtWriter::writeFile ("to ni izpisek", folder, name);
                    break;
                case missing:
                    file = folder.getChildFile (name);
                    break;
                case damaged:
                {
                    const auto text = CamtWriter::toXml (CamtStatement());
                    file = CamtWriter::writeFile (text.substring (0, text.length() / 2), folder, name);
                    break;
                }
                case both:
                {
                    CamtStatement first, other;
                    first.id = "IZP-A" + n;
                    other.id = "IZP-B" + n;
                    first.account = other.account = companyIban;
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
                    statement.account = "SI56047000000999888";
                    file = CamtWriter::writeFile (CamtWriter::toXml (statement), folder, name);
                    break;
                }
            }
            paths.add (file.getFullPathName());
        }

        for (int answer : c.answers)
            dialogs.thenAnswer (answer);
        const auto before = dialogs.getShown().size();
        const int statementsBefore = std::stoi (db.value ("SELECT COUNT(*) FROM bizpisek"));
        const int entriesBefore = std::stoi (db.value ("SELECT COUNT(*) FROM transakcija"));

        bool completed = false;
        if (c.cancel)
        {
            CancellingWorker worker (paths, nullptr, 0);
            completed = worker.runThread();
        }
        else
        {
            BankaProgressThread worker (paths, nullptr, 0);
            completed = worker.runThread();
            EXPECT_EQ (worker.hasError(), c.outcome == nullptr);
        }
        EXPECT_EQ (completed, !c.cancel);

        const auto& shown = dialogs.getShown();
        ASSERT_GT (shown.size(), before);
        const auto& first = shown[before];
        EXPECT_EQ (first.kind, DialogScript::Kind::message);
        EXPECT_EQ (first.iconKind, c.icon);
        EXPECT_EQ (first.title, juce::translate ("ImportBank"));
        if (c.outcome != nullptr)
            EXPECT_EQ (first.text, juce::translate (c.outcome));
        else
            EXPECT_TRUE (first.text.contains (juce::translate (c.failure))) << first.text;
        EXPECT_EQ (boxesSince (before + 1), titlesOf (c.boxesAfterFirst));

        EXPECT_EQ (std::stoi (db.value ("SELECT COUNT(*) FROM bizpisek")) - statementsBefore, c.statementsAdded);
        EXPECT_EQ (std::stoi (db.value ("SELECT COUNT(*) FROM transakcija")) - entriesBefore, c.entriesAdded);
        EXPECT_EQ (paid (invoice), c.paid);
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (StatementTest, afterAnImportTheStatementBrowserSelectsTheFirstImportedStatement)
{
    const auto older = writeStatement ("older.xml", "IZP-OLD", {""});
    CamtStatement later;
    later.id = "IZP-NEW";
    later.account = companyIban;
    later.balanceDate = juce::String ("2018-03-31");
    later.entries.front().reference = juce::String ("SI00 9-none");
    const auto newer = CamtWriter::writeFile (CamtWriter::toXml (later), folder, "newer.xml");

    juce::Component bankWindow;
    auto* browser = new BIzpisek (&bankWindow);
    bankWindow.addAndMakeVisible (browser);
    std::unique_ptr<BIzpisek> owned (browser);

    {
        BankaProgressThread worker ({older.getFullPathName(), newer.getFullPathName()}, &bankWindow, 0);
        ASSERT_TRUE (worker.runThread());
        ASSERT_EQ (worker.getIzpisekIds().size(), 2);
    }
    EXPECT_EQ (boxesSince (0), titlesOf ({"ImportBank", "Iskanje placil izpiska", "Iskanje placil izpiska"}));
    EXPECT_EQ (dialogs.getShown()[2].text, juce::translate ("Iskanje placil izpiska") + "IZP-NEW\n1. "
                                               + juce::translate ("ni racuna s tem sklicem") + " 'SI00 9-none'");

    browser->conditions.clear();
    browser->reloadData();
    settle();
    auto* selected = browser->getSelectedRow();
    ASSERT_NE (selected, nullptr);
    EXPECT_EQ (selected->getStringAttribute ("oznaka"), "IZP-OLD");
    EXPECT_EQ (browser->getRow (0)->getStringAttribute ("oznaka"), "IZP-NEW") << "newest first";
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}
