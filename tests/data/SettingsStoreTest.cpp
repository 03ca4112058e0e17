#include "data/MostrelPaths.h"
#include "data/SettingsStore.h"
#include "tests/support/FileModeWatcher.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST (SettingsStoreTest, passwordStoredInClearIsReadThenRewrittenProtected)
{
    LogCapture log;
    SettingsSandbox sandbox;
    const auto file = MostrelPaths::settingsFile();
    SettingsStore::install (nullptr);
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"dbpassword\" val=\"Sekret-geslo-42\"/>\n"
                          "  <VALUE name=\"dbhost\" val=\"db.local\"/>\n</PROPERTIES>\n");

    auto& store = sandbox.reopen();
    EXPECT_EQ (store.getValue ("dbpassword"), "Sekret-geslo-42");
    EXPECT_EQ (store.getValue ("dbhost"), "db.local");
    EXPECT_FALSE (sandbox.readFileText().contains ("Sekret-geslo-42"));

    // Survives a reopen, and only the protected form is on disk.
    auto& again = sandbox.reopen();
    EXPECT_EQ (again.getValue ("dbpassword"), "Sekret-geslo-42");

    again.setValue ("furs_password", juce::String::fromUTF8 ("\xC5\xA1ifra \"<&>\""));
    again.saveIfNeeded();
    EXPECT_EQ (sandbox.reopen().getValue ("furs_password"), juce::String::fromUTF8 ("\xC5\xA1ifra \"<&>\""));
    EXPECT_FALSE (sandbox.readFileText().contains ("ifra"));

    struct stat st
    {
    };
    ASSERT_EQ (::stat (file.getSiblingFile ("Mostrel.key").getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 0777, 0600);

    EXPECT_FALSE (log.getText().contains ("Sekret-geslo-42"));
    EXPECT_FALSE (log.getText().contains ("ifra"));
}

TEST (SettingsStoreTest, protectedValueFromAnotherKeyIsNotMistakenForOurs)
{
    SettingsSandbox sandbox;
    auto& store = sandbox.getStore();
    store.setValue ("ajpes_password", "one");
    store.saveIfNeeded();
    const auto stored = juce::parseXML (sandbox.readFileText());
    ASSERT_NE (stored, nullptr);

    // A key file lost or replaced: the value no longer opens and reads as it stands,
    // never as some other text.
    MostrelPaths::settingsFile().getSiblingFile ("Mostrel.key").deleteFile();
    auto& reopened = sandbox.reopen();
    EXPECT_NE (reopened.getValue ("ajpes_password"), "one");
}

TEST (SettingsStoreTest, passwordsWithoutTheirKeyAreReportedOnceAndKeptAsTheyStand)
{
    LogCapture log;
    SettingsSandbox sandbox;
    auto& store = sandbox.getStore();
    store.setValue ("dbpassword", "Geslo-baze-1");
    store.setValue ("furs_password", "Geslo-furs-2");
    store.saveIfNeeded();
    const auto storedText = sandbox.readFileText();
    const auto keyFile = MostrelPaths::settingsFile().getSiblingFile ("Mostrel.key");

    // The key file gone, or left empty by a making that was cut off.
    for (bool emptyFile : {false, true})
    {
        SCOPED_TRACE (emptyFile ? "empty key file" : "no key file");
        keyFile.deleteFile();
        if (emptyFile)
            keyFile.create();
        log.clear();

        auto& reopened = sandbox.reopen();
        auto lost = reopened.getLostSecrets();
        lost.sort (false);
        EXPECT_EQ (lost, juce::StringArray ({"dbpassword", "furs_password"}));
        EXPECT_EQ (log.count ("must be entered again: "), 1);
        EXPECT_TRUE (reopened.getValue ("dbpassword").isEmpty());
        EXPECT_EQ (sandbox.readFileText(), storedText); // not wrapped again
    }

    // A value entered again is stored under a new key and is no longer lost.
    auto& store2 = SettingsStore::current();
    store2.setValue ("dbpassword", "Novo-geslo-3");
    EXPECT_EQ (store2.getLostSecrets(), juce::StringArray ("furs_password"));
    EXPECT_EQ (keyFile.getSize(), 32);
    EXPECT_EQ (sandbox.reopen().getValue ("dbpassword"), "Novo-geslo-3");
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
    EXPECT_FALSE (store.containsKey ("dbhost"));
    EXPECT_TRUE (log.contains ("ERROR: settings file is damaged, kept as"));

    store.setValue ("dbhost", "new");
    store.saveIfNeeded();
    EXPECT_EQ (store.getSetAsideFile().loadFileAsString(), damaged);
}

TEST (SettingsStoreTest, valuesAreTextReadAsNumbersAndKeysAreCaseSensitive)
{
    SettingsSandbox sandbox;
    auto& store = sandbox.getStore();
    store.setValue ("dbport", "3306");
    store.setValue ("fontsize_mm", 6.5);
    EXPECT_EQ (store.getIntValue ("dbport"), 3306);
    EXPECT_DOUBLE_EQ (store.getDoubleValue ("fontsize_mm"), 6.5);
    EXPECT_FALSE (store.containsKey ("DBPORT"));
    EXPECT_EQ (store.getIntValue ("missing", 7), 7);
    EXPECT_EQ (store.getValue ("missing", "d"), "d");

    store.setValue ("invoicesdir", "");
    EXPECT_TRUE (store.containsKey ("invoicesdir"));
    EXPECT_EQ (store.getValue ("invoicesdir", "default"), "");

    EXPECT_TRUE (store.needsToBeSaved());
    store.saveIfNeeded();
    EXPECT_EQ (sandbox.reopen().getIntValue ("dbport"), 3306);
}

TEST (SettingsStoreTest, theFileAndItsCopyWhileWrittenAreTheUsersAloneFromTheFirstByteAndAnOlderFileIsNarrowed)
{
    SettingsSandbox sandbox;
    const auto file = MostrelPaths::settingsFile();
    const auto folder = file.getParentDirectory();
    SettingsStore::install (nullptr);
    const auto previousMask = ::umask (022);

    // As an earlier version left them: readable by everyone.
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"dbhost\" val=\"db.local\"/>\n</PROPERTIES>\n");
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0644), 0);
    const auto modeOf = [] (const juce::File& f)
    {
        struct stat st
        {
        };
        return ::stat (f.getFullPathName().toRawUTF8(), &st) == 0 ? (int) (st.st_mode & 07777) : -1;
    };

    auto& store = sandbox.reopen();
    EXPECT_EQ (modeOf (folder), 0700);
    EXPECT_EQ (modeOf (file), 0600);

    FileModeWatcher watcher (folder);
    for (int round = 0; round < 3; ++round)
    {
        store.setValue ("dbname", "vino" + juce::String (round));
        ASSERT_TRUE (store.saveIfNeeded());
    }
    const auto sights = watcher.finish();
    ::umask (previousMask);

    EXPECT_GE (sights.size(), 3u) << "the folder was watched";
    EXPECT_EQ (FileModeWatcher::notPrivate (sights), "");
    EXPECT_EQ (modeOf (file), 0600);
    for (const auto& left : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
        EXPECT_TRUE (left == file || left == file.withFileExtension ("key")) << "left behind: " << left.getFileName();
    EXPECT_EQ (sandbox.reopen().getValue ("dbname"), "vino2");
    EXPECT_EQ (sandbox.getStore().getValue ("dbhost"), "db.local");
}
