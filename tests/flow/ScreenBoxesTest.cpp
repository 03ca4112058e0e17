#include "tests/flow/ScreenWindows.h"

#include "tests/flow/ScreenWalk.h"
#include "tests/support/TestCellar.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestPartner.h"
#include "ui/browser/PregledBaze.h"
#include "tests/ui/ManagerRequests.h"
#include "ui/windows/BoxesUp.h"
#include "ui/windows/Dialogs.h"
#include "ui/windows/MWManager.h"
#include "ui/windows/WindowCommand.h"

#include <cstdlib>
#include <iostream>
#include <functional>
#include <map>
#include <optional>
#include <set>

/*
    Every window a user reaches, each button of its bar clicked once: where a
    box, question, text box or chooser comes up, the window is closed by its
    frame while the box is up, and the box answered with each of its answers.
    The program goes on, stores what the same answer stores with the window
    left open (or nothing), leaves no box up, and opens the window again.
*/
namespace
{
    using BoxKind = DialogScript::Kind;

    /** The answers a box of that kind takes: Yes, No, Cancel; OK, Cancel;
        a message's one button; a chooser's cancel. */
    std::vector<int> answersOf (BoxKind kind)
    {
        switch (kind)
        {
            case BoxKind::yesNoCancel:
                return {1, 2, 0};
            case BoxKind::okCancel:
            case BoxKind::textEntry:
                return {1, 0};
            default:
                return {0};
        }
    }

    /** What the tables hold, but for the times the program stamps rows with:
        the count and a checksum of every table, and where new rows begin. */
    class Tables
    {
    public:
        explicit Tables (TestDatabase& database) : db (database)
        {
            name = db.value ("SELECT DATABASE()");
            for (auto& row : db.rows ("SELECT TABLE_NAME, GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`') ORDER BY "
                                      "ORDINAL_POSITION) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='"
                                      + name
                                      + "' AND DATA_TYPE NOT IN ('date','datetime','timestamp','time') GROUP BY "
                                        "TABLE_NAME ORDER BY TABLE_NAME"))
                columns[*row[0]] = *row[1];
        }

        std::string fingerprint()
        {
            std::string all;
            for (auto& [table, cols] : columns)
                all += table + "="
                       + db.value ("SELECT CONCAT(COUNT(*), ':', COALESCE(BIT_XOR(CRC32(CONCAT_WS('|'," + cols
                                   + "))), 0)) FROM `" + table + "`")
                       + " ";
            return all;
        }

        /** Keeps the rows as they are, to be put back by restore. */
        void keep()
        {
            db.exec ("DROP DATABASE IF EXISTS `" + name + "_kept`");
            db.exec ("CREATE DATABASE `" + name + "_kept`");
            increments.clear();
            for (auto& [table, cols] : columns)
            {
                db.exec ("CREATE TABLE `" + name + "_kept`.`" + table + "` LIKE `" + table + "`");
                db.exec ("INSERT INTO `" + name + "_kept`.`" + table + "` SELECT * FROM `" + table + "`");
                increments[table] = db.value ("SELECT COALESCE(AUTO_INCREMENT, 0) FROM information_schema.TABLES "
                                              "WHERE TABLE_SCHEMA='"
                                              + name + "' AND TABLE_NAME='" + table + "'");
            }
        }

        void restore()
        {
            db.exec ("SET FOREIGN_KEY_CHECKS=0");
            for (auto& [table, cols] : columns)
            {
                db.exec ("DELETE FROM `" + table + "`");
                db.exec ("INSERT INTO `" + table + "` SELECT * FROM `" + name + "_kept`.`" + table + "`");
                if (increments[table] != "0")
                    db.exec ("ALTER TABLE `" + table + "` AUTO_INCREMENT=" + increments[table]);
            }
            db.exec ("SET FOREIGN_KEY_CHECKS=1");
        }

        ~Tables() { db.exec ("DROP DATABASE IF EXISTS `" + name + "_kept`", true); }

    private:
        TestDatabase& db;
        std::string name;
        std::map<std::string, std::string> columns;
        std::map<std::string, std::string> increments;
    };

    /** The bar buttons a walk clicks: all but those that close the window or
        open the print dialog, which wait in a window of their own. */
    juce::Array<juce::Button*> buttonsToTry (MostrelWindow& window)
    {
        juce::Array<juce::Button*> buttons;
        if (auto* bar = window.getButtonBar())
            for (int i = 0; i < bar->getNumButtons(); ++i)
                if (auto* b = bar->getButton (i); b != nullptr && b->isVisible() && b->isEnabled())
                    if (const int command = b->getCommandID();
                        command != WindowCommand::close && command != WindowCommand::cancelAsking
                        && command != WindowCommand::print && command != WindowCommand::preview)
                        buttons.add (b);
        return buttons;
    }

    juce::Button* buttonCaptioned (MostrelWindow& window, const juce::String& caption)
    {
        for (auto* b : buttonsToTry (window))
            if (b->getButtonText() == caption)
                return b;
        return nullptr;
    }

    /** Closes the windows a click opened beside the one clicked. */
    void closeWindowsOpenedSince (const std::set<juce::Component*>& before)
    {
        auto* manager = MWManager::getInstance();
        for (int n = manager->getNumActiveWindows(); --n >= 0;)
            if (auto* w = dynamic_cast<MostrelWindow*> (manager->getActiveWindow (n));
                w != nullptr && before.count (w) == 0)
                w->closeMW();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    }

    std::set<juce::Component*> openWindows()
    {
        std::set<juce::Component*> open;
        auto* manager = MWManager::getInstance();
        for (int n = 0; n < manager->getNumActiveWindows(); ++n)
            open.insert (manager->getActiveWindow (n));
        return open;
    }

    /** The boxes a user meets, by where they come up ("window | button"),
        with the title of the first box of the click. */
    const std::map<std::string, std::string> expectedBoxes = {
        {"Blagajna | Zaključi račun", "Napaka"},
        {"Izdani računi > Insert | Zaključi račun", "Napaka"},
        {"Izdani računi | Briši", "Napaka"},
        {"Izdani računi | Uredi", "Napaka"},
        {"Kleti > Insert | Shrani", "Napaka"},
        {"Kleti | Briši", "Briši"},
        {"Nastavitve > Države > Insert | Shrani", "Napaka"},
        {"Nastavitve > Države | Briši", "Briši"},
        {"Nastavitve > Serija > Insert | Shrani", "Napaka"},
        {"Nastavitve > Steklenica | Uredi", "Uredi"},
        {"Nastavitve > Stopnje DDV > Insert | Shrani", "Napaka"},
        {"Nastavitve > Stopnje DDV | Briši", "Briši"},
        {"Opravilo | V redu", "Napaka"},
        {"Poročila | Izvoz", "Izberi datoteko za shranjevanje ..."},
        {"Prejeti računi > Insert | Zaključi račun", "Napaka"},
        {"Prejeti računi | Briši", "Napaka"},
        {"Prejeti računi | Uredi", "Napaka"},
        {"Pretok | V redu", "Napaka"},
        {"Steklenice > Serija > Insert | Shrani", "Napaka"},
        {"Steklenice | V redu", "Napaka"},
        {"Stranke > Insert | AJPES", "Napaka"},
        {"Stranke > Insert | Shrani", "Napaka"},
        {"Stranke | Briši", "Briši"},
        {"Stranke | Izvoz", "Izberi datoteko za shranjevanje ..."},
        {"Trgatev | V redu", "Napaka"},
        {"Zaloga > Insert | Shrani", "Napaka"},
        {"Zaloga | Briši", "Napaka"},
        {"Zaloga | Prenos", "Napaka"},
        {"Zaloga | Prenos v drugo skladišče", "Napaka"},
        {"Zaloga | Uredi", "Napaka"},
    };
} // namespace

/** Answers every box in place of the user: the first of a click with the
    answer asked for, after the window was closed by its frame when asked;
    every later one refused, but a question of the close itself, which lets
    the close go through. */
struct ScreenBoxAnswers : DialogScript
{
    int first = 0;
    std::function<void()> whileFirstUp;
    int boxes = 0;
    bool closing = false;
    std::optional<Kind> firstKind;
    juce::String firstTitle;

    void reset (int answerOfFirst, std::function<void()> duringFirst)
    {
        first = answerOfFirst;
        whileFirstUp = std::move (duringFirst);
        boxes = 0;
        closing = false;
        firstKind.reset();
        firstTitle.clear();
    }

    int next (Kind kind, const juce::String& title)
    {
        if (boxes++ == 0)
        {
            firstKind = kind;
            firstTitle = title;
            if (whileFirstUp)
                whileFirstUp();
            return first;
        }
        return closing ? 1 : 0;
    }

    int answer (Kind kind, int, const juce::String& title, const juce::String&) override { return next (kind, title); }

    int answerTexts (int, const juce::String& title, const juce::String&, juce::StringArray&) override
    {
        return next (Kind::textEntry, title);
    }

    juce::File chooseFile (Kind kind, const juce::String& title, const juce::File&) override
    {
        next (kind, title);
        return {};
    }

    juce::Array<juce::File> chooseFiles (const juce::String& title, const juce::File&) override
    {
        next (Kind::openFiles, title);
        return {};
    }
};

class ScreenBoxes : public ScreenWindows
{
protected:
    void SetUp() override
    {
        ScreenWindows::SetUp();
        DialogScript::install (&answers);
    }

    void TearDown() override
    {
        DialogScript::install (&dialogs);
        ScreenWindows::TearDown();
    }

    /** Clicks the button and waits for what it does; the window closed by
        its frame while the first box is up when closeUnderBox. */
    void clickAndAnswer (MostrelWindow& window, juce::Button& button, int answer, bool closeUnderBox)
    {
        juce::Component::SafePointer<MostrelWindow> target (&window);
        answers.reset (answer,
                       [this, target, closeUnderBox]
                       {
                           if (!closeUnderBox || target == nullptr)
                               return;
                           log.clear();
                           askManagerToClose (*target);
                           for (int i = 0; i < 100 && !log.contains ("closes once its box is answered"); ++i)
                               juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
                           heldUnderBox = log.contains ("closes once its box is answered");
                           answers.closing = true;
                       });
        heldUnderBox = false;
        // A list acts on its first row, as on the one a user picked.
        if (auto* screen = window.getWindowAction() != nullptr ? window.getWindowAction()->getComponent() : nullptr)
        {
            auto lists = rowsOf<PregledBaze> (*screen);
            if (auto* own = dynamic_cast<PregledBaze*> (screen))
                lists.add (own);
            for (auto* list : lists)
                if (list->getNumRows() > 0 && list->getTable().getNumSelectedRows() == 0)
                    list->getTable().selectRow (0);
        }
        if (auto* bar = window.getButtonBar())
            bar->buttonClicked (&button);
        pump (100);
    }

    ScreenBoxAnswers answers;
    bool heldUnderBox = false;
};

TEST_F (ScreenBoxes, aWindowClosedByItsFrameUnderItsBoxGoesOnAsAnsweredAndOpensAgain)
{
    if (std::getenv ("MOSTREL_BOX_WALK") == nullptr)
        GTEST_SKIP() << "run by the screen-boxes tests of each window manager";

    // A row in each of the main lists, for their buttons to act on.
    const int buyer = TestPartner (*db, "Gostilna Breg").drzava (185).davcna ("12345678").tipstranke (8).insert();
    const int cellar = TestCellar (*db, "Klet").active (1).insert();
    TestCellar::newVessel (*db, "S1", cellar, 500.0).insert();
    TestRow (*db, "skladisce").set ("ime", "Glavno").set ("konsig", 1).insert();
    TestDocument (*db).tip (0).status (0).leto (started.getYear()).kupec (buyer).insert();

    Tables tables (*db);
    ScreenWalk walk (*main);
    struct Met
    {
        size_t entry;
        juce::String button;
        BoxKind kind;
        juce::String title;
    };
    std::vector<Met> met;
    std::map<std::string, std::string> found;

    // Found by clicking, as a user meets them: each box refused.
    const auto notOpened = walk.walk (
        [&] (size_t n, MostrelWindow& window)
        {
            juce::StringArray captions;
            for (auto* b : buttonsToTry (window))
                captions.add (b->getButtonText());
            for (auto& caption : captions)
            {
                auto* open = walk.ensureOpen (n);
                auto* button = open != nullptr ? buttonCaptioned (*open, caption) : nullptr;
                if (button == nullptr)
                    continue;
                const auto before = openWindows();
                clickAndAnswer (*open, *button, 0, false);
                closeWindowsOpenedSince (before);
                if (answers.firstKind.has_value())
                {
                    met.push_back ({n, caption, *answers.firstKind, answers.firstTitle});
                    found[(walk.entries[n].name + " | " + caption).toStdString()] = answers.firstTitle.toStdString();
                }
            }
        });
    // Some lists insert a row in place rather than in a window of its own.
    std::cout << "not opened " << notOpened.size() << ": " << notOpened.joinIntoString ("; ") << "\n";

    std::string table;
    for (auto& [where, title] : found)
        table += "        {\"" + where + "\", \"" + title + "\"},\n";
    EXPECT_EQ (found, expectedBoxes) << "the boxes met, as the table holds them:\n" << table;

    // Every run starts from the rows as the walk left them.
    tables.keep();
    const auto before = tables.fingerprint();
    for (auto& m : met)
    {
        const auto name = walk.entries[m.entry].name + " | " + m.button;
        for (const int answer : answersOf (m.kind))
        {
            SCOPED_TRACE (name + ", answered " + juce::String (answer));
            // The same answer with the window left open.
            auto* window = walk.ensureOpen (m.entry);
            ASSERT_NE (window, nullptr);
            auto* button = buttonCaptioned (*window, m.button);
            ASSERT_NE (button, nullptr);
            auto opened = openWindows();
            clickAndAnswer (*window, *button, answer, false);
            closeWindowsOpenedSince (opened);
            if (auto* still = dynamic_cast<MostrelWindow*> (walk.entries[m.entry].window.get()))
                still->closeMW();
            pump (100);
            const auto leftOpen = tables.fingerprint();
            if (leftOpen != before)
                tables.restore();

            // Closed by its frame while its box is up.
            window = walk.ensureOpen (m.entry);
            ASSERT_NE (window, nullptr);
            button = buttonCaptioned (*window, m.button);
            ASSERT_NE (button, nullptr);
            juce::Component::SafePointer<MostrelWindow> closed (window);
            opened = openWindows();
            opened.erase (window);
            clickAndAnswer (*window, *button, answer, true);
            EXPECT_TRUE (heldUnderBox) << "the close did not wait for the box";
            for (int i = 0; i < 100 && closed != nullptr; ++i)
                pump (30);
            EXPECT_EQ (closed, nullptr) << "the close asked was not carried out";
            closeWindowsOpenedSince (opened);
            EXPECT_EQ (boxesUp(), 0);
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "a box is left behind";
            const auto closedUnder = tables.fingerprint();
            EXPECT_TRUE (closedUnder == leftOpen || closedUnder == before)
                << "stored otherwise than with the window left open";
            EXPECT_NE (mainWindow, nullptr);

            // And it opens again.
            auto* again = walk.ensureOpen (m.entry);
            ASSERT_NE (again, nullptr) << "it does not open again";
            EXPECT_TRUE (again->isShowing());
            if (closedUnder != before)
                tables.restore();
        }
    }
}
