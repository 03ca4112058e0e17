/*
 * Drives the settings page as a user would: a fixture builds PropertiesMostrel inside a parent
 * component, and tests assign to its values or press the button of a row. Results are read from
 * the current SettingsStore, the row, the captured log and the scripted dialogs, whose answers are
 * queued before the action that asks for them. A file chooser counts as a shown dialog too, so the
 * message after it has index 1. The backup and restore tests work on a test database and hold the
 * work up with a table lock to look at its progress window.
 */
#include "AppUiFixture.h"

#include "app/AppSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "fiscal/FiscalSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "print/PrintSettingKeys.h"

#include "app/BackupButtonPropertyComponent.h"
#include "app/PNGFilenameButtonPropertyComponent.h"
#include "app/PrinterChoicePropertyComponent.h"
#include "app/PropertiesMostrel.h"
#include "app/RestoreButtonPropertyComponent.h"
#include "app/SVGFilenameButtonPropertyComponent.h"
#include "app/SoftwareSupplierPropertyComponent.h"
#include "app/FilenameButton.h"
#include "data/settings/SettingsStore.h"
#include "print/ComPort.h"
#include "tests/print/PrivateCupsServer.h"
#include "tests/support/TestDatabase.h"
#include "ui/UiSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "warehouse/WarehouseSettingKeys.h"
#include "ui/forms/FolderButton.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/forms/MostrelFolderPropertyComponent.h"
#include "ui/forms/MostrelText2PropertyComponent.h"

#include <cups/cups.h>
#include <cstdlib>
#include <sys/stat.h>

namespace
{
    SettingsStore& settings()
    {
        return SettingsStore::current();
    }

    // Walks the sections in panel order and returns the first row of type Row that the predicate
    // accepts. An empty predicate accepts any row of that type. The result is nullptr when nothing
    // fits, so callers assert on it before using it.
    template <typename Row> Row* findRow (MostrelPropertyPanel& panel, const std::function<bool (Row&)>& matches = {})
    {
        for (auto* section : panel.getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* row = dynamic_cast<Row*> (section->getProperty (i)))
                    if (matches == nullptr || matches (*row))
                        return row;
        return nullptr;
    }

    // Gives nullptr when the inner component of the row is not a FilenameButton.
    FilenameButton* fileButtonOf (SettingsPropertyComponent& row)
    {
        return dynamic_cast<FilenameButton*> (row.getInnerComponent());
    }

    struct TempFolder
    {
        // createTempFile only picks an unused name and creates nothing, so the folder has to be
        // made here. The destructor removes it with whatever a test wrote into it.
        TempFolder() : folder (juce::File::createTempFile ("mostrel-page")) { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }
        juce::File folder;
    };
} // namespace

class SettingsPageTest : public AppUiTest
{
protected:
    // The printer device is stored before the page is built, so that the page finds it among the
    // ports. The log is cleared last, which leaves each test with the lines of its own actions and
    // none from building the page.
    void SetUp() override
    {
        AppUiTest::SetUp();
        settings().setValue (PrintSettingKeys::posprinterdevice, "/dev/mostrel-test-printer");
        parent.setSize (900, 700);
        page = std::make_unique<PropertiesMostrel> (&parent);
        parent.addAndMakeVisible (page.get());
        page->setBounds (parent.getLocalBounds());
        pump();
        log.clear();
    }

    // The page was given a pointer to parent and is its child, so it goes first, while the parent
    // and what the base fixture set up still exist.
    void TearDown() override
    {
        page.reset();
        AppUiTest::TearDown();
    }

    // Declared before page: members are destroyed in reverse order, so the parent outlives the
    // page even if TearDown did not reset it.
    juce::Component parent;
    std::unique_ptr<PropertiesMostrel> page;
};

TEST_F (SettingsPageTest, theSectionsStartClosedInTheirOrder)
{
    // The expected names are the translated section keys, in the order of getSectionKeys(), so
    // this holds in whatever language is loaded.
    juce::StringArray expected;
    for (auto& key : PropertiesMostrel::getSectionKeys())
        expected.add (juce::translate (key));
    EXPECT_EQ (page->getPanel().getSectionNames(), expected);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_FALSE (page->getPanel().isSectionOpen (i)) << i;
}

TEST_F (SettingsPageTest, choicesWriteTheirValuesAtOnce)
{
    // One setting, the value picked for it, and the log line the pick must leave; nullptr means
    // that no log line is checked.
    struct Case
    {
        SettingKey key;
        int chosen;
        const char* logged;
    };
    const Case cases[] = {
        {UpgradeSettingKeys::sklicMode, 10, nullptr},
        {InvoiceSettingKeys::racunKupecPozicija, 10, nullptr},
        {InvoiceSettingKeys::racunDobavnicaMode, 10, nullptr},
        {InvoiceSettingKeys::racunPopustMode, 10, nullptr},
        {DocumentSettingKeys::nqbuttons, 33, nullptr},
        {WarehouseSettingKeys::artikelSelColor, -23296, nullptr},
        {AppSettingKeys::loggerMode, 3, "Logger model 3 je bil izbran"},
    };
    for (auto& c : cases)
    {
        // A juce::Value tells its listeners through the message loop, not inside the assignment,
        // so pump() has to run before the store is read.
        page->getValue (c.key) = c.chosen;
        pump();
        EXPECT_EQ (settings().getIntValue (c.key), c.chosen) << c.key;
        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (c.logged)) << c.key;
        }
    }
    // None of the choices above may ask or tell the user anything; a box from any of them would
    // show up here.
    EXPECT_TRUE (dialogs.getShown().empty());

    // The port is an index into the ports the machine has (a configured device
    // path counts as one more).
    if (const int last = getNumComPorts() - 1; last >= 1)
    {
        page->getValue (PrintSettingKeys::receiptPort) = last;
        pump();
        EXPECT_EQ (settings().getIntValue (PrintSettingKeys::receiptPort), last);
        EXPECT_TRUE (log.contains ("POS printer port " + juce::String (last) + " je bil izbran"));
    }
}

// Changing the method from 1 to 2 asks first. Answer 2 leaves the setting at 1, answer 1 stores 2
// and logs it. Each attempt shows one box, which gives two in the end.
TEST_F (SettingsPageTest, theVatMethodChangesOnlyWhenTheUserSaysYes)
{
    settings().setValue (InvoiceSettingKeys::metodaObracuna, 1);

    dialogs.thenAnswer (2);
    page->getValue (InvoiceSettingKeys::metodaObracuna) = 2;
    pump();
    EXPECT_EQ (settings().getIntValue (InvoiceSettingKeys::metodaObracuna), 1);
    // After a refusal the row must go back to 1 as well. Otherwise it would show a method that is
    // not in force, and assigning 2 again below would be no change and ask nothing.
    EXPECT_EQ ((int) page->getValue (InvoiceSettingKeys::metodaObracuna).getValue(), 1);
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].text, TRANS ("metoda_obracuna_opozorilo"));

    dialogs.thenAnswer (1);
    page->getValue (InvoiceSettingKeys::metodaObracuna) = 2;
    pump();
    EXPECT_EQ (settings().getIntValue (InvoiceSettingKeys::metodaObracuna), 2);
    EXPECT_TRUE (log.contains ("nov nacin metoda_obracuna:2"));
    EXPECT_EQ (dialogs.getShown().size(), 2u);
}

// The new size is stored straight away, and a single message says that it shows after a restart.
TEST_F (SettingsPageTest, theFontSizeHoldsFromTheNextStart)
{
    page->getValue (UiSettingKeys::fontsizeMm) = 9;
    pump();
    EXPECT_EQ (settings().getIntValue (UiSettingKeys::fontsizeMm), 9);
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].text, TRANS ("fontsize changed after restart"));
}

TEST_F (SettingsPageTest, aNewLookIsInstalledAtOnceAndOnlyAKnownOne)
{
    page->getValue (AppSettingKeys::lookAndFeel) = 2;
    pump();
    // The two casts together tell which look is installed: one of the V3 family, and not
    // LookAndFeel_Mostrel.
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V3*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (dynamic_cast<LookAndFeel_Mostrel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    // The look must reach the parent component too, not just the page, since the parent holds what
    // is drawn around it.
    EXPECT_EQ (&parent.getLookAndFeel(), page->getCurrentLook());
    EXPECT_EQ (settings().getIntValue (AppSettingKeys::lookAndFeel), 2);

    auto* before = page->getCurrentLook();
    // 9 stands for no look: the call returns false, leaves the current look in place and logs the
    // error.
    EXPECT_FALSE (page->changeLookAndFeel (9));
    EXPECT_EQ (page->getCurrentLook(), before);
    EXPECT_TRUE (log.contains ("ERROR: napaka pri nastavitvi novega stila"));
}

TEST_F (SettingsPageTest, thePasswordRowNeverShowsThePassword)
{
    settings().setValue (DataSettingKeys::dbpassword, "tajno-geslo");
    // The page from SetUp was built before the password was stored, so a second one is built. The
    // new page is complete before the assignment destroys the old one, so both exist for a moment.
    // It is not added to the parent, as the search needs only its panel.
    page = std::make_unique<PropertiesMostrel> (&parent);
    auto* row = findRow<MostrelText2PropertyComponent> (page->getPanel(), [] (auto& r)
                                                        { return r.getKey() == DataSettingKeys::dbpassword; });
    ASSERT_NE (row, nullptr);
    auto* masked = dynamic_cast<MostrelText2PropertyComponent::MaskedText*> (row->getInnerComponent());
    ASSERT_NE (masked, nullptr);
    // A password character other than 0 makes the editor draw that character for every letter,
    // while getText() still returns the real text. That is why the next check can find the
    // password in the field.
    EXPECT_NE (masked->editor.getPasswordCharacter(), 0);
    EXPECT_EQ (masked->editor.getText(), "tajno-geslo");
    EXPECT_FALSE (log.contains ("tajno-geslo"));
}

// Typed as the user types: the row's field, then Return.
TEST_F (SettingsPageTest, theSoftwareSuppliersNumberIsStoredInItsOneFormOrRefused)
{
    struct Case
    {
        const char* typed;
        const char* stored; // nullptr: refused, the earlier number stays
    };
    // Blanks at the ends and a leading SI in either case are dropped, then eight digits with a
    // fitting last digit are needed. The accepted numbers fit weights 8 down to 2 modulo 11:
    // 12345679 sums to 112, which leaves 2, and 11 - 2 = 9 is its last digit. For 87654321 the sum
    // is 203, which leaves 5, so the last digit would have to be 6 and the number is refused.
    const Case cases[] = {
        {"12345679", "12345679"},  {"  87654326 ", "87654326"}, {"SI10293841", "10293841"}, {"si 10203044", "10203044"},
        {"87654321", nullptr},     {"12345678", nullptr},       {"1234567", nullptr},       {"123456789", nullptr},
        {"SI 1234 5678", nullptr}, {"00000000", nullptr},       {"ABCDEFGH", nullptr},
    };

    auto* row = findRow<SoftwareSupplierPropertyComponent> (page->getPanel());
    ASSERT_NE (row, nullptr) << "the fiscal section has the row";
    EXPECT_EQ (row->getKey(), FiscalSettingKeys::fursSoftwareSupplier);
    // The index is the position of the fiscal section in the panel, so a section put in before it
    // moves this number.
    auto* fiscalSection = page->getPanel().getHolder().sections[3];
    bool inFiscalSection = false;
    for (int i = 0; i < fiscalSection->getNumProperties(); ++i)
        inFiscalSection = inFiscalSection || fiscalSection->getProperty (i) == row;
    EXPECT_TRUE (inFiscalSection);
    EXPECT_EQ (settings().getValue (FiscalSettingKeys::fursSoftwareSupplier), "") << "no number is invented";

    // The row wraps a text property component; setText() on that inner component stands for typing
    // into the field and pressing Return.
    auto* field = dynamic_cast<juce::TextPropertyComponent*> (row->getInnerComponent());
    ASSERT_NE (field, nullptr);
    // The number in force before the current case. It starts empty, as the store does, and after
    // the four accepted cases it stays at 10203044 through the refused ones.
    juce::String earlier;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Counted before typing, because the script keeps the boxes of the earlier cases; the
        // checks below look at the difference.
        const auto boxes = dialogs.getShown().size();
        field->setText (c.typed);
        pump();
        const juce::String expected = c.stored != nullptr ? c.stored : earlier;
        EXPECT_EQ (settings().getValue (FiscalSettingKeys::fursSoftwareSupplier), expected);
        EXPECT_EQ (field->getText(), expected) << "the row shows what is stored";
        if (c.stored == nullptr)
        {
            ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
            EXPECT_EQ (dialogs.getShown().back().text, TRANS ("furs_software_supplier_wrong"));
        }
        else
        {
            EXPECT_EQ (dialogs.getShown().size(), boxes);
        }
        earlier = expected;
    }
}

//==============================================================================
TEST_F (SettingsPageTest, backupWritesADumpFileAndRestoreAsksBeforeReplacingTheDatabase)
{
    TestDatabase db;
    TempFolder temp;
    BackupButtonPropertyComponent backup ("Database backup");
    RestoreButtonPropertyComponent restore ("Database restore");

    // The name is chosen with the ending .sql, yet the dump is expected as kopija.db: the backup
    // puts its own ending in place of the chosen one.
    dialogs.thenChoose (temp.folder.getChildFile ("kopija.sql"));
    backup.buttonClicked();
    const auto dump = temp.folder.getChildFile ("kopija.db");
    ASSERT_TRUE (dump.existsAsFile());
    // The chooser is the first entry and the success message the second.
    ASSERT_EQ (dialogs.getShown().size(), 2u);
    EXPECT_EQ (dialogs.getShown()[1].text, TRANS ("Database backuped to ") + dump.getFullPathName());

    // Changed after the dump was written, so the value shows which state the database is in: "po
    // kopiji" as long as nothing was restored, empty again once the dump is back.
    db.exec ("UPDATE settings SET val_s='po kopiji' WHERE ime='dbversion'");

    // Declined: nothing changes.
    dialogs.thenChoose (dump).thenAnswer (2);
    restore.buttonClicked();
    EXPECT_EQ (db.value ("SELECT val_s FROM settings WHERE ime='dbversion'"), "po kopiji");

    dialogs.thenChoose (dump).thenAnswer (1);
    restore.buttonClicked();
    EXPECT_EQ (db.value ("SELECT val_s FROM settings WHERE ime='dbversion'"), "");
    EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Database restored from ") + dump.getFullPathName());

    // Cancelled choosers write nothing and say nothing.
    const auto shown = dialogs.getShown().size();
    // An empty File is what a cancelled chooser returns. One is queued for the backup and one for
    // the restore, and these two choosers are the only entries the count below allows.
    dialogs.thenChoose ({}).thenChoose ({});
    backup.buttonClicked();
    restore.buttonClicked();
    EXPECT_EQ (dialogs.getShown().size(), shown + 2);
    // Every dialog the test met had an answer waiting for it in the script.
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (SettingsPageTest, aFailedRestoreSaysWhyUnderItsSentence)
{
    TestDatabase db;
    TempFolder temp;
    const auto notADump = temp.folder.getChildFile ("nakupi.db");
    // Plain text with semicolons is not SQL the server can run, so the restore goes wrong after
    // the user has agreed to it.
    ASSERT_TRUE (notADump.replaceWithText ("vino;2024;12,50\n"));

    RestoreButtonPropertyComponent restore ("Database restore");
    dialogs.thenChoose (notADump).thenAnswer (1);
    restore.buttonClicked();

    ASSERT_FALSE (dialogs.getShown().empty());
    const auto text = dialogs.getShown().back().text;
    const auto sentence = TRANS ("Problems occured when restoring database from ") + notADump.getFullPathName();
    EXPECT_TRUE (text.startsWith (sentence + "\n")) << text;
    // The extra 1 is the line break after the sentence, so the text must go on for at least one
    // character of reason.
    EXPECT_GT (text.length(), sentence.length() + 1) << "the reason follows the sentence";
}

TEST_F (SettingsPageTest, aFailedBackupIsNoSuccess)
{
    TestDatabase db;
    BackupButtonPropertyComponent backup ("Database backup");
    // The folder does not exist, so the dump file cannot be written, whatever the state of the
    // database.
    dialogs.thenChoose (juce::File ("/nonexistent-folder/kopija.db"));
    backup.buttonClicked();
    ASSERT_EQ (dialogs.getShown().size(), 2u);
    EXPECT_EQ (dialogs.getShown()[1].iconKind, 2);
    EXPECT_TRUE (dialogs.getShown()[1].text.startsWith (TRANS ("Problems occured when storing database to ")));
}

namespace
{
    // Watches, on the message thread, the progress window of work that the
    // test holds up with a table lock of its own, and lets the work go on (or
    // presses Cancel) once it has seen the window for a few ticks.
    struct ProgressWatch : juce::Timer
    {
        // The watch keeps a reference, so the database must outlive it. LOCK TABLES belongs to the
        // session that took it, which is why the watch unlocks through the same TestDatabase the
        // test locked with.
        ProgressWatch (TestDatabase& database, bool pressCancel) : db (database), cancel (pressCancel)
        {
            // A tick every 20 ms makes the fifth one with a window come about 100 ms after the
            // window opened, and later if the message thread is busy.
            startTimer (20);
        }
        ~ProgressWatch() override { stopTimer(); }

        // Runs from the message loop that the modal progress window keeps going. Ticks without an
        // alert window only raise the first counter, so the time before the window appears does
        // not count towards the five.
        void timerCallback() override
        {
            ++ticks;
            if (auto* window = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
            {
                ++ticksWithWindow;
                buttons = window->getNumButtons();
                title = window->getName();
                // Equality, not "at least", so that the lock is released or the button pressed
                // once, though further ticks may still see the window. The button is found by its
                // translated text.
                if (ticksWithWindow == 5)
                {
                    if (cancel)
                        window->triggerButtonClick (TRANS ("Cancel"));
                    else
                        db.exec ("UNLOCK TABLES");
                }
            }
        }

        TestDatabase& db;
        bool cancel;
        // buttons starts at -1 for "no window seen", which keeps it apart from 0, a window without
        // any button.
        int ticks = 0, ticksWithWindow = 0, buttons = -1;
        juce::String title;
    };
} // namespace

TEST_F (SettingsPageTest, aBackupRunsBehindAProgressWindowWhileTheScreenKeepsAnswering)
{
    TestDatabase db;
    TempFolder temp;
    BackupButtonPropertyComponent backup ("Database backup");
    const auto dump = temp.folder.getChildFile ("kopija.db");

    // The dump waits for this lock, so it is still running while the test looks.
    db.exec ("LOCK TABLES settings WRITE");
    // Started before the click, because buttonClicked() comes back only when the backup is over.
    // Without the watch nothing would release the lock and the dump would go on waiting.
    ProgressWatch watch (db, false);
    dialogs.thenChoose (dump);
    backup.buttonClicked();

    EXPECT_GE (watch.ticksWithWindow, 5) << "timers fire while the backup runs";
    EXPECT_EQ (watch.title, TRANS ("Database backup"));
    EXPECT_EQ (watch.buttons, 1) << "a backup can be cancelled";
    ASSERT_TRUE (dump.existsAsFile());
    // The dump tool writes this line at the very end, so its presence shows that the file was not
    // cut short.
    EXPECT_TRUE (dump.loadFileAsString().contains ("-- Dump completed"));
    ASSERT_EQ (dialogs.getShown().size(), 2u);
    EXPECT_EQ (dialogs.getShown()[1].text, TRANS ("Database backuped to ") + dump.getFullPathName());
}

TEST_F (SettingsPageTest, aCancelledBackupKeepsTheEarlierFileAndARestoreCannotBeCancelled)
{
    TestDatabase db;
    TempFolder temp;
    const auto dump = temp.folder.getChildFile ("kopija.db");
    ASSERT_TRUE (dump.replaceWithText ("an earlier backup"));

    {
        BackupButtonPropertyComponent backup ("Database backup");
        db.exec ("LOCK TABLES settings WRITE");
        // This watch presses Cancel and leaves the lock in place, so the dump cannot finish before
        // it is cancelled. The test releases the lock itself afterwards.
        ProgressWatch watch (db, true);
        dialogs.thenChoose (dump);
        backup.buttonClicked();
        db.exec ("UNLOCK TABLES");

        EXPECT_GE (watch.ticksWithWindow, 5);
        // The earlier file must be unchanged and no partial file may stay beside it, so a
        // cancelled run leaves the folder as it was.
        EXPECT_EQ (dump.loadFileAsString(), "an earlier backup");
        EXPECT_FALSE (dump.getSiblingFile ("kopija.db.partial").exists());
        ASSERT_EQ (dialogs.getShown().size(), 2u);
        EXPECT_EQ (dialogs.getShown()[1].text, TRANS ("BackupCancelled"));
    }

    // A real backup to restore from, then a restore held up by a lock on a
    // table it must replace: its window has no Cancel.
    dialogs.thenChoose (dump);
    BackupButtonPropertyComponent ("Database backup").buttonClicked();
    // Marks the database after the real backup, so that a finished restore can be told by the
    // value going back to empty.
    db.exec ("UPDATE settings SET val_s='po kopiji' WHERE ime='dbversion'");

    RestoreButtonPropertyComponent restore ("Database restore");
    db.exec ("LOCK TABLES settings WRITE");
    // With false the watch unlocks on its fifth tick, so the restore waits long enough to be
    // looked at and then runs to its end.
    ProgressWatch watch (db, false);
    dialogs.thenChoose (dump).thenAnswer (1);
    restore.buttonClicked();

    EXPECT_GE (watch.ticksWithWindow, 5);
    EXPECT_EQ (watch.title, TRANS ("Database restore"));
    EXPECT_EQ (watch.buttons, 0) << "no Cancel for a restore";
    EXPECT_EQ (db.value ("SELECT val_s FROM settings WHERE ime='dbversion'"), "");
    EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Database restored from ") + dump.getFullPathName());
}

TEST_F (SettingsPageTest, thePrinterListIsReadWhenTheRowIsOpenedNotWhileThePageIsBuilt)
{
    settings().setValue (PrintSettingKeys::printer, "Pisarna");

    // A print server that takes the connection and never answers.
    juce::StreamingSocket silent;
    // Port 0 lets the system pick a free one. The socket listens but nobody reads from it, so a
    // client gets its connection and then waits for an answer that never comes.
    ASSERT_TRUE (silent.createListener (0, "127.0.0.1"));
    const auto address = "127.0.0.1:" + juce::String (silent.getBoundPort());
    ::setenv ("CUPS_SERVER", address.toRawUTF8(), 1);
    // CUPS keeps the server set by this call separately for each thread. The environment variable
    // above covers threads that have not set one.
    cupsSetServer (address.toRawUTF8());

    const auto started = juce::Time::getMillisecondCounter();
    page = std::make_unique<PropertiesMostrel> (&parent);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2000u) << "the page does not wait for the server";

    auto* row = findRow<PrinterChoicePropertyComponent> (page->getPanel());
    ASSERT_NE (row, nullptr);
    // Without asking the server the row can offer just the default entry and the stored name, and
    // it shows the stored name as chosen.
    EXPECT_EQ (row->getChoices(), (juce::StringArray{TRANS ("Printer_Default"), "Pisarna"}));
    EXPECT_EQ (row->getComboBox().getText(), "Pisarna");
    silent.close();
    ::unsetenv ("CUPS_SERVER");
    cupsSetServer (nullptr);

    // Opening the list asks the server.
    PrivateCupsServer cups;
    // GTEST_FAIL leaves the test at once, so the checks below do not run against a server that did
    // not start.
    if (!cups.isRunning())
        GTEST_FAIL() << cups.getProblem();
    // Opening the popup is what makes the row ask the server. The menu is dismissed right away, as
    // nobody is there to pick from it; the refreshed choices stay in the row.
    row->getComboBox().showPopup();
    juce::PopupMenu::dismissAllActiveMenus();
    // The stored name is no queue of this server, yet it stays in the list after the real one, so
    // the user's setting does not vanish.
    EXPECT_EQ (row->getChoices(),
               (juce::StringArray{TRANS ("Printer_Default"), PrivateCupsServer::queueName, "Pisarna"}));

    row->getComboBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    pump();
    EXPECT_EQ (settings().getValue (PrintSettingKeys::printer), PrivateCupsServer::queueName);
    // The default entry is stored as an empty name, not as its translated text. The "?" fallback
    // below shows that the key is still there.
    row->getComboBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    pump();
    EXPECT_EQ (settings().getValue (PrintSettingKeys::printer, "?"), "");
}

TEST_F (SettingsPageTest, drawingFileRowsTakeOnlyFilesThatLoadAsDrawings)
{
    TempFolder temp;
    // The ending says PNG but the content is text, so a check of the name alone would let it
    // through.
    const auto fake = temp.folder.getChildFile ("slika.png");
    fake.replaceWithText ("not a picture");
    const auto logo = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("logo.png");
    const auto svg = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("jajce.svg");

    // A known value that each refused file must leave in place.
    settings().setValue (UiSettingKeys::backgroundfile, "old.png");
    PNGFilenameButtonPropertyComponent background (UiSettingKeys::backgroundfile, "Background filename");
    auto* button = fileButtonOf (background);
    ASSERT_NE (button, nullptr);

    struct Case
    {
        juce::File chosen;
        const char* message;
    };
    // A file that does not load as a picture gets one message; a folder and a missing file share
    // the other, since neither exists as a file.
    for (auto& c : {Case{fake, "Izbrana datoteka ne ustreza."}, Case{temp.folder, "Izbrana datoteka ne obstaja."},
                    Case{temp.folder.getChildFile ("gone.png"), "Izbrana datoteka ne obstaja."}})
    {
        const auto before = dialogs.getShown().size();
        dialogs.thenChoose (c.chosen);
        button->buttonClicked();
        pump();
        EXPECT_EQ (settings().getValue (UiSettingKeys::backgroundfile), "old.png") << c.chosen.getFullPathName();
        // Two more entries per case: the chooser and the refusal.
        ASSERT_EQ (dialogs.getShown().size(), before + 2);
        EXPECT_EQ (dialogs.getShown().back().text, juce::translate (c.message));
    }

    dialogs.thenChoose (logo);
    button->buttonClicked();
    pump();
    EXPECT_EQ (settings().getValue (UiSettingKeys::backgroundfile), logo.getFullPathName());
    // The background is stored at once and the message says it shows after a restart; the print
    // logo below is stored without such a notice.
    EXPECT_EQ (dialogs.getShown().back().text, TRANS ("changed after restart"));

    SVGFilenameButtonPropertyComponent printLogo (UiSettingKeys::logofile, "Logo filename");
    const auto before = dialogs.getShown().size();
    dialogs.thenChoose (svg);
    fileButtonOf (printLogo)->buttonClicked();
    pump();
    EXPECT_EQ (settings().getValue (UiSettingKeys::logofile), svg.getFullPathName());
    EXPECT_EQ (dialogs.getShown().size(), before + 1) << "no restart notice for the logo";
    EXPECT_TRUE (log.contains ("loading SVG file:" + svg.getFullPathName()));
}

// A folder of the fiscal messages is checked when it is chosen, as an issue
// checks it: one of the user's own is taken, group write of the user's own
// group too; one others can write to is refused by name with what to do.
TEST_F (SettingsPageTest, aFiscalFolderIsCheckedWhenItIsChosen)
{
    TempFolder place;
    const auto previousMask = ::umask (0);
    struct Case
    {
        int mode;
        bool taken;
    };
    // Three folder settings times four modes give twelve runs, each with a folder of its own named
    // after the key and the mode, for example with the ending "-1777". Mode 01777 is refused like
    // 0777: the sticky bit limits who may delete files, but others can still add them.
    for (const auto& key :
         {FiscalSettingKeys::xmlFilledDir, FiscalSettingKeys::xmlSignedDir, FiscalSettingKeys::xmlReplyDir})
        for (const auto& c : {Case{0700, true}, Case{0770, true}, Case{0777, false}, Case{01777, false}})
        {
            const auto octal = juce::String::formatted ("%o", (unsigned) c.mode);
            SCOPED_TRACE (key.getText() + " " + octal);
            auto* row = findRow<MostrelFolderPropertyComponent> (
                page->getPanel(), [key] (MostrelFolderPropertyComponent& r) { return r.getKey() == key; });
            ASSERT_NE (row, nullptr);
            auto* button = dynamic_cast<FolderButton*> (row->getInnerComponent());
            ASSERT_NE (button, nullptr);

            const auto folder = place.folder.getChildFile (key.getText() + "-" + octal);
            ASSERT_TRUE (folder.createDirectory());
            // Sets the mode exactly, whatever mode the folder was created with.
            ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), (mode_t) c.mode), 0);
            // A refused folder must leave this value standing, and a taken one must replace it.
            settings().setValue (key, "earlier");
            const auto shown = dialogs.getShown().size();
            dialogs.thenChoose (folder);
            button->buttonClicked();
            pump();
            EXPECT_EQ (settings().getValue (key), c.taken ? folder.getFullPathName() : juce::String ("earlier"));
            if (c.taken)
            {
                EXPECT_EQ (dialogs.getShown().size(), shown + 1) << "the chooser alone";
            }
            else
            {
                ASSERT_EQ (dialogs.getShown().size(), shown + 2);
                const auto& box = dialogs.getShown().back().text;
                EXPECT_TRUE (box.contains (folder.getFullPathName())) << box;
                EXPECT_TRUE (box.contains (TRANS ("Fiscal folder advice"))) << box;
                EXPECT_FALSE (box.contains ("others can write")) << "the file system's English reason: " << box;
            }
        }
    ::umask (previousMask);
}
