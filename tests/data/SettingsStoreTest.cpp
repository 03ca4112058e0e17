/*
 * Checks the settings store against real files in a sandbox: passwords kept in a protected form
 * with their key in a separate file, damaged files set aside, file modes, failed saves, and things
 * at the settings path that are no file. Values are set through the store, saved, and read back
 * after reopen(), so that they come from the disk and not from memory. Several tests install a
 * null store before they change the files by hand. Failures are followed through three channels
 * that must agree: the return value, the last error and the handler that tells the user.
 */
#include "data/system/MostrelPaths.h"
#include "app/AppSettingKeys.h"
#include "bank/BankSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "data/system/PrivateFiles.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"
#include "tests/support/FileModeWatcher.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SettingsSandbox.h"
#include "ui/UiSettingKeys.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

TEST (SettingsStoreTest, passwordStoredInClearIsReadThenRewrittenProtected)
{
    LogCapture log;
    SettingsSandbox sandbox;
    const auto file = MostrelPaths::settingsFile();
    // Takes the sandbox's store out before the file is written by hand, so that reopen() is what
    // first meets the clear password.
    SettingsStore::install (nullptr);
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"dbpassword\" val=\"Sekret-geslo-42\"/>\n"
                          "  <VALUE name=\"dbhost\" val=\"db.local\"/>\n</PROPERTIES>\n");

    auto& store = sandbox.reopen();
    EXPECT_EQ (store.getValue (DataSettingKeys::dbpassword), "Sekret-geslo-42");
    EXPECT_EQ (store.getValue (DataSettingKeys::dbhost), "db.local");
    // No value has been set and no save asked for yet: opening the file is enough to have the
    // clear password replaced on disk.
    EXPECT_FALSE (sandbox.readFileText().contains ("Sekret-geslo-42"));

    // Survives a reopen, and only the protected form is on disk.
    auto& again = sandbox.reopen();
    EXPECT_EQ (again.getValue (DataSettingKeys::dbpassword), "Sekret-geslo-42");

    // The letter outside ASCII, the quotes and the XML signs must all survive protection and
    // storage. The searches below look for "ifra", the plain part, which would be found in clear
    // text however the other characters were escaped.
    again.setValue (FiscalSettingKeys::fursPassword, juce::String::fromUTF8 ("\xC5\xA1ifra \"<&>\""));
    again.saveIfNeeded();
    EXPECT_EQ (sandbox.reopen().getValue (FiscalSettingKeys::fursPassword),
               juce::String::fromUTF8 ("\xC5\xA1ifra \"<&>\""));
    EXPECT_FALSE (sandbox.readFileText().contains ("ifra"));

    struct stat st
    {
    };
    ASSERT_EQ (::stat (file.getSiblingFile ("Mostrel.key").getFullPathName().toRawUTF8(), &st), 0);
    // The mask 0777 drops the file type bits. What is left must let the owner read and write and
    // give nobody else anything.
    EXPECT_EQ (st.st_mode & 0777, 0600);

    EXPECT_FALSE (log.getText().contains ("Sekret-geslo-42"));
    EXPECT_FALSE (log.getText().contains ("ifra"));
}

TEST (SettingsStoreTest, protectedValueFromAnotherKeyIsNotMistakenForOurs)
{
    SettingsSandbox sandbox;
    auto& store = sandbox.getStore();
    store.setValue (BankSettingKeys::ajpesPassword, "one");
    store.saveIfNeeded();
    // Only shows that the saved file is well-formed XML; the parsed tree is not used further.
    const auto stored = juce::parseXML (sandbox.readFileText());
    ASSERT_NE (stored, nullptr);

    // A key file lost or replaced: the value no longer opens and reads as it stands,
    // never as some other text.
    MostrelPaths::settingsFile().getSiblingFile ("Mostrel.key").deleteFile();
    auto& reopened = sandbox.reopen();
    // Asks only that the old password does not come back without its key, not what is read in its
    // place.
    EXPECT_NE (reopened.getValue (BankSettingKeys::ajpesPassword), "one");
}

TEST (SettingsStoreTest, passwordsWithoutTheirKeyAreReportedOnceAndKeptAsTheyStand)
{
    LogCapture log;
    SettingsSandbox sandbox;
    auto& store = sandbox.getStore();
    store.setValue (DataSettingKeys::dbpassword, "Geslo-baze-1");
    store.setValue (FiscalSettingKeys::fursPassword, "Geslo-furs-2");
    store.saveIfNeeded();
    // The file as saved under the first key. Each round below must leave it as it is, because
    // protecting the lost values a second time would put them out of reach even if the old key
    // file came back.
    const auto storedText = sandbox.readFileText();
    const auto keyFile = MostrelPaths::settingsFile().getSiblingFile ("Mostrel.key");

    // The key file gone, or left empty by a making that was cut off.
    for (bool emptyFile : {false, true})
    {
        SCOPED_TRACE (emptyFile ? "empty key file" : "no key file");
        keyFile.deleteFile();
        if (emptyFile)
            keyFile.create();
        // Cleared in each round, so the count of 1 below is for a single opening with two lost
        // passwords: one report names both.
        log.clear();

        auto& reopened = sandbox.reopen();
        auto lost = reopened.getLostSecrets();
        // Sorted with case counting, so the comparison does not depend on the order in which the
        // store lists the names.
        lost.sort (false);
        EXPECT_EQ (lost, juce::StringArray ({"dbpassword", "furs_password"}));
        EXPECT_EQ (log.count ("must be entered again: "), 1);
        // A lost password reads as empty, so its protected text is never handed out as if it were
        // the password.
        EXPECT_TRUE (reopened.getValue (DataSettingKeys::dbpassword).isEmpty());
        EXPECT_EQ (sandbox.readFileText(), storedText); // not wrapped again
    }

    // A value entered again is stored under a new key and is no longer lost.
    auto& store2 = SettingsStore::current();
    store2.setValue (DataSettingKeys::dbpassword, "Novo-geslo-3");
    // Setting the value takes its name off the list at once, before any save is asked for; the
    // other password stays lost.
    EXPECT_EQ (store2.getLostSecrets(), juce::StringArray ("furs_password"));
    EXPECT_EQ (keyFile.getSize(), 32);
    // No save is asked for before reopen(), so the value must have reached the file by the time
    // the old store is gone.
    EXPECT_EQ (sandbox.reopen().getValue (DataSettingKeys::dbpassword), "Novo-geslo-3");
    EXPECT_FALSE (log.getText().contains ("Geslo"));
}

TEST (SettingsStoreTest, damagedFileIsKeptAsideNotOverwritten)
{
    LogCapture log;
    SettingsSandbox sandbox;
    const auto file = MostrelPaths::settingsFile();
    SettingsStore::install (nullptr);
    const juce::String damaged = "<PROPERTIES><VALUE name=\"dbhost\" val=\"x\""; // cut short
    file.replaceWithText (damaged);

    auto& store = sandbox.reopen();
    ASSERT_TRUE (store.getSetAsideFile().existsAsFile());
    EXPECT_EQ (store.getSetAsideFile().loadFileAsString(), damaged);
    // The host name stands whole in the cut-off text, yet nothing is taken over from a damaged
    // file.
    EXPECT_FALSE (store.containsKey (DataSettingKeys::dbhost));
    EXPECT_TRUE (log.contains ("ERROR: settings file is damaged, kept as"));

    store.setValue (DataSettingKeys::dbhost, "new");
    store.saveIfNeeded();
    // The save writes a new settings file and must not touch the copy set aside, which is all that
    // is left of the old settings.
    EXPECT_EQ (store.getSetAsideFile().loadFileAsString(), damaged);
}

TEST (SettingsStoreTest, valuesAreTextReadAsNumbersAndKeysAreCaseSensitive)
{
    SettingsSandbox sandbox;
    auto& store = sandbox.getStore();
    store.setValue (DataSettingKeys::dbport, "3306");
    // Set as a number but kept as text, like the port set as "3306" above; the typed getters
    // convert on reading.
    store.setValue (UiSettingKeys::fontsizeMm, 6.5);
    EXPECT_EQ (store.getIntValue (DataSettingKeys::dbport), 3306);
    EXPECT_DOUBLE_EQ (store.getDoubleValue (UiSettingKeys::fontsizeMm), 6.5);
    store.setValue (SettingKey::composed ("cased", "port"), "1");
    EXPECT_FALSE (store.containsKey (SettingKey::composed ("CASED", "PORT")));
    const auto missing = SettingKey::composed ("never", "set");
    // The default comes back only because the key was never set.
    EXPECT_EQ (store.getIntValue (missing, 7), 7);
    EXPECT_EQ (store.getValue (missing, "d"), "d");

    // An empty text is a value like any other: the key exists, and the default is not used in its
    // place.
    store.setValue (AppSettingKeys::invoicesdir, "");
    EXPECT_TRUE (store.containsKey (AppSettingKeys::invoicesdir));
    EXPECT_EQ (store.getValue (AppSettingKeys::invoicesdir, "default"), "");

    EXPECT_TRUE (store.needsToBeSaved());
    store.saveIfNeeded();
    EXPECT_EQ (sandbox.reopen().getIntValue (DataSettingKeys::dbport), 3306);
}

TEST (SettingsStoreTest, theFileAndItsCopyWhileWrittenAreTheUsersAloneFromTheFirstByteAndAnOlderFileIsNarrowed)
{
    SettingsSandbox sandbox;
    const auto file = MostrelPaths::settingsFile();
    const auto folder = file.getParentDirectory();
    SettingsStore::install (nullptr);
    // Under mask 022 new files come out readable by everyone, so private modes can only come from
    // the store and not from the environment of the test run. The mask belongs to the whole
    // process and is put back after the saves.
    const auto previousMask = ::umask (022);

    // As an earlier version left them: readable by everyone.
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"dbhost\" val=\"db.local\"/>\n</PROPERTIES>\n");
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0644), 0);
    // The mask 07777 keeps the set-id and sticky bits along with the permissions. A file that
    // cannot be examined gives -1, which equals no mode.
    const auto modeOf = [] (const juce::File& f)
    {
        struct stat st
        {
        };
        return ::stat (f.getFullPathName().toRawUTF8(), &st) == 0 ? (int) (st.st_mode & 07777) : -1;
    };

    auto& store = sandbox.reopen();
    // Opening alone narrows the folder from 0755 to 0700 and the file from 0644 to 0600; nothing
    // has been saved yet.
    EXPECT_EQ (modeOf (folder), 0700);
    EXPECT_EQ (modeOf (file), 0600);

    // Started after the narrowing, so that the wide modes set above are not among its sights.
    FileModeWatcher watcher (folder);
    for (int round = 0; round < 3; ++round)
    {
        // A different value in each round, vino0 to vino2, gives each save something to write.
        store.setValue (DataSettingKeys::dbname, "vino" + juce::String (round));
        ASSERT_TRUE (store.saveIfNeeded());
    }
    const auto sights = watcher.finish();
    ::umask (previousMask);

    // Without this a watcher that saw nothing would let the next check pass on an empty list.
    EXPECT_GE (sights.size(), 3u) << "the folder was watched";
    EXPECT_EQ (FileModeWatcher::notPrivate (sights), "");
    EXPECT_EQ (modeOf (file), 0600);
    // Only the settings file and its key file may remain, so the copies made during the three
    // saves must be gone.
    for (const auto& left : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
        EXPECT_TRUE (left == file || left == file.withFileExtension ("key")) << "left behind: " << left.getFileName();
    EXPECT_EQ (sandbox.reopen().getValue (DataSettingKeys::dbname), "vino2");
    EXPECT_EQ (sandbox.getStore().getValue (DataSettingKeys::dbhost), "db.local");
}

TEST (SettingsStoreTest, aValueComesBackAsTheTextItWasWhateverItStartsWith)
{
    SettingsSandbox sandbox;
    // Texts that would change if they were taken for markup. A parser would turn the two blanks
    // and single quotes of the second into its own form, and &amp; must not come back as a bare &.
    const juce::StringArray texts{
        "<b>Hvala</b> za nakup", "<a  x='1' />", "<a/>", "<?xml version=\"1.0\"?><PROPERTIES/>",
        "  ob robu  ",           "\"&amp;\" < >"};
    for (int i = 0; i < texts.size(); ++i)
        sandbox.getStore().setValue (SettingKey::composed ("footer", juce::String (i)), texts[i]);
    ASSERT_TRUE (sandbox.getStore().saveIfNeeded());

    auto& store = sandbox.reopen();
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ (store.getValue (SettingKey::composed ("footer", juce::String (i))), texts[i]);
}

TEST (SettingsStoreTest, aFailedSaveIsToldOnceWithTheFileAndTheReasonAndTheOldFileStays)
{
    LogCapture log;
    SettingsSandbox sandbox;
    const auto file = MostrelPaths::settingsFile();
    auto& store = sandbox.getStore();
    store.setValue (UiSettingKeys::fontsizeMm, 15);
    ASSERT_TRUE (store.saveIfNeeded());

    juce::StringArray told;
    // The handler adds to a list, so the test can tell how often the user is told and not only
    // that it happened.
    store.setSaveFailureHandler ([&] (const juce::String& reason) { told.add (reason); });
    // Something that is no file where the settings go: every save fails.
    const auto moved = file.getSiblingFile ("kept");
    ASSERT_TRUE (file.moveFileTo (moved));
    ASSERT_TRUE (file.createDirectory());
    // Three failing saves, with 16, 17 and 18, must give one message: each call returns false, but
    // the handler runs only for the first.
    for (int change = 16; change <= 18; ++change)
    {
        store.setValue (UiSettingKeys::fontsizeMm, change);
        EXPECT_FALSE (store.saveTellingFailure());
    }
    ASSERT_EQ (told.size(), 1);
    EXPECT_TRUE (told[0].contains (file.getFullPathName())) << told[0];
    EXPECT_TRUE (told[0].contains ("not a file")) << told[0];
    EXPECT_EQ (store.getLastSaveError(), told[0]);
    EXPECT_TRUE (log.contains (told[0]));

    // Mended, the next save works and a later failure is told again.
    ASSERT_TRUE (file.deleteRecursively());
    // A save that works clears the last error and readies the handler again, which is why the
    // failure with 19 brings the count from 1 to 2.
    EXPECT_TRUE (store.saveTellingFailure());
    EXPECT_EQ (store.getLastSaveError(), "");
    ASSERT_TRUE (file.deleteFile() && file.createDirectory());
    store.setValue (UiSettingKeys::fontsizeMm, 19);
    EXPECT_FALSE (store.saveTellingFailure());
    EXPECT_EQ (told.size(), 2);
    // The handler refers to the local list, which is destroyed before the sandbox declared above
    // it, so it must be taken off here.
    store.setSaveFailureHandler (nullptr);
    ASSERT_TRUE (file.deleteRecursively());
}

TEST (SettingsStoreTest, aSettingsFileInAFolderOthersCanWriteIsNotWrittenAndTheFolderKeepsItsMode)
{
    LogCapture log;
    SettingsSandbox sandbox;
    const auto shared = sandbox.getHome().getChildFile ("tmp");
    ASSERT_TRUE (shared.createDirectory());
    // Mode 01777 lets everyone write, with the sticky bit set, as is usual for /tmp.
    ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 01777), 0);
    const auto file = shared.getChildFile ("Mostrel.settings");
    {
        SettingsStore store (file);
        store.setValue (DataSettingKeys::dbhost, "db.local");
        EXPECT_FALSE (store.saveIfNeeded());
        EXPECT_TRUE (store.getLastSaveError().contains ("others can write")) << store.getLastSaveError();
        store.removeValue (DataSettingKeys::dbhost);
    }
    struct stat st
    {
    };
    ASSERT_EQ (::stat (shared.getFullPathName().toRawUTF8(), &st), 0);
    // The store narrows its own folder in another test, but here it must refuse and leave the mode
    // alone: other users depend on a shared folder staying open.
    EXPECT_EQ (st.st_mode & 07777, 01777u);
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (log.contains (shared.getFullPathName() + " is a folder others can write to"));
}

TEST (SettingsStoreTest, whatAnInterruptedSaveLeftIsRemovedAndAnOlderKeyFileNarrowed)
{
    SettingsSandbox sandbox;
    sandbox.getStore().setValue (DataSettingKeys::dbpassword, "geslo");
    ASSERT_TRUE (sandbox.getStore().saveIfNeeded());
    SettingsStore::install (nullptr);

    const auto file = MostrelPaths::settingsFile();
    const auto key = file.withFileExtension ("key");
    ASSERT_TRUE (key.existsAsFile());
    ASSERT_EQ (::chmod (key.getFullPathName().toRawUTF8(), 0644), 0);
    // The two names share their beginning. One ends in six letters and digits, the other in the
    // five letters of "notes", and only the first may go: a clean-up by the beginning alone would
    // delete both.
    const auto left = file.getSiblingFile (".Mostrel.settings.a1B2c3");
    const auto notOurs = file.getSiblingFile (".Mostrel.settings.notes");
    ASSERT_TRUE (left.replaceWithText ("<PROPERTIES>"));
    ASSERT_TRUE (notOurs.replaceWithText ("kept"));

    auto& store = sandbox.reopen();
    EXPECT_FALSE (left.exists());
    EXPECT_TRUE (notOurs.exists());
    struct stat st
    {
    };
    ASSERT_EQ (::stat (key.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 07777, 0600u);
    // The key file must be narrowed and not made anew, or the stored password could no longer be
    // opened.
    EXPECT_EQ (store.getValue (DataSettingKeys::dbpassword), "geslo");
}

TEST (SettingsStoreTest, onAFullFileSystemTheChangeIsToldAndTheNextStartHasTheOldValue)
{
    SettingsSandbox sandbox;
    const auto folder = MostrelPaths::configFolder();
    SettingsStore::install (nullptr);
    // A small file system of its own where the settings go; only root may mount one.
    if (::geteuid() != 0
        || std::system (("mount -t tmpfs -o size=16k,mode=0700 tmpfs '" + folder.getFullPathName() + "' 2>/dev/null")
                            .toRawUTF8())
               != 0)
        GTEST_SKIP() << "no small file system could be mounted here";
    // Unmounts on each way out of the test, a failed ASSERT included. Being declared after the
    // sandbox, it runs before the sandbox is destroyed.
    struct Unmount
    {
        juce::File folder;
        ~Unmount()
        {
            const int status = std::system (("umount '" + folder.getFullPathName() + "'").toRawUTF8());
            juce::ignoreUnused (status);
        }
    } unmount{folder};

    auto& store = sandbox.reopen();
    store.setValue (UiSettingKeys::fontsizeMm, 15);
    // This 15 is the last value that reaches the disk, and the one the next start must find.
    ASSERT_TRUE (store.saveIfNeeded());
    juce::StringArray told;
    store.setSaveFailureHandler ([&] (const juce::String& reason) { told.add (reason); });

    const auto filler = folder.getChildFile ("filler");
    {
        juce::FileOutputStream out (filler);
        const juce::MemoryBlock page (4096, true);
        // 64 pages of 4096 bytes are 256 KiB, sixteen times what the file system holds, so the
        // loop ends on a failed write and not on its count. Flushing after each page makes the
        // shortage show here and not in a buffer.
        for (int i = 0; i < 64 && out.write (page.getData(), page.getSize()); ++i)
            out.flush();
    }
    store.setValue (UiSettingKeys::fontsizeMm, 17);
    EXPECT_FALSE (store.saveTellingFailure());
    // Fails again without a second message, hence the single entry in the list below.
    EXPECT_FALSE (store.saveTellingFailure());
    EXPECT_EQ (store.getIntValue (UiSettingKeys::fontsizeMm), 17) << "the change is shown";
    ASSERT_EQ (told.size(), 1);
    EXPECT_TRUE (told[0].contains (MostrelPaths::settingsFile().getFullPathName())
                 && told[0].contains (std::strerror (ENOSPC)))
        << told[0];
    store.setSaveFailureHandler (nullptr);

    // Memory held 17, but the save that failed never replaced the file, so a fresh store reads 15.
    EXPECT_EQ (sandbox.reopen().getIntValue (UiSettingKeys::fontsizeMm), 15);
    // The pattern picks names that begin with a dot, like the leftover copy in the test of an
    // interrupted save.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, ".*").size(), 0) << "no copy left behind";
    filler.deleteFile();
}

// What stands at the settings path and is no file is refused before it is
// opened: a FIFO there would hold the start in its open, with no window.
TEST (SettingsStoreTest, somethingThatIsNoFileAtTheSettingsPathIsRefusedWithoutOpeningIt)
{
    SettingsSandbox sandbox;
    SettingsStore::install (nullptr);
    const auto file = MostrelPaths::settingsFile();
    ASSERT_TRUE (PrivateFiles::makeFolder (file.getParentDirectory()).wasOk());
    file.deleteFile();

    const auto fifo = file.getSiblingFile ("fifo");
    const auto elsewhere = file.getSiblingFile ("a folder");
    ASSERT_TRUE (elsewhere.createDirectory());
    // Three things that are no file: a FIFO, a folder, and a symbolic link to a FIFO, which looks
    // harmless unless its target is examined.
    for (const auto& make :
         {std::function<bool()> ([&] { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0; }),
          std::function<bool()> ([&] { return file.createDirectory().wasOk(); }),
          std::function<bool()> (
              [&] {
                  return ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600) == 0
                         && fifo.createSymbolicLink (file, true);
              })})
    {
        ASSERT_TRUE (make());
        // lstat looks at the link itself and not at its target, so the comparison below would
        // notice a link replaced by a file.
        struct stat before = {};
        ASSERT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &before), 0);

        // Opened on a thread of its own: a store that blocks in the open is
        // released by a writer that comes and goes, and the case fails.
        auto opening = std::async (std::launch::async, [&] { return std::make_unique<SettingsStore> (file); });
        if (opening.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the store blocked opening " << file.getFullPathName();
            // Opening a FIFO to read waits for a writer. With O_NONBLOCK the open to write fails
            // at once when no reader waits, so this loop cannot hang itself. Both paths are tried,
            // and it goes on until the thread ends, because the future's destructor would
            // otherwise wait for it without end.
            while (opening.wait_for (std::chrono::milliseconds (50)) != std::future_status::ready)
                for (const auto& node : {file, fifo})
                    if (const int fd = ::open (node.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
                        ::close (fd);
        }
        auto store = opening.get();
        EXPECT_TRUE (store->getOpenProblem().contains (file.getFullPathName())) << store->getOpenProblem();
        store->setValue (DataSettingKeys::dbhost, "x");
        EXPECT_FALSE (store->saveIfNeeded());

        struct stat after = {};
        ASSERT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &after), 0);
        // The same mode and inode show that the refused save neither changed nor replaced what
        // stood there.
        EXPECT_EQ (after.st_mode, before.st_mode);
        EXPECT_EQ (after.st_ino, before.st_ino);
        // The store goes before the path is cleared for the next round. A folder needs rmdir, a
        // FIFO or link needs unlink; the call that does not fit simply fails.
        store.reset();
        ::rmdir (file.getFullPathName().toRawUTF8());
        ::unlink (file.getFullPathName().toRawUTF8());
        ::unlink (fifo.getFullPathName().toRawUTF8());
    }
}
