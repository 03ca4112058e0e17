/*
 * Checks what StartUp::prepareSettings does with the three message folders named in the settings.
 * Both tests first remove the three settings and delete the furs folder, because the settings
 * store and the common folder are shared and may hold what an earlier test left. One test then
 * expects default folders, open to their owner alone, whose paths can be read back from the
 * settings. The other sets one path beforehand and expects that no folder is made for it.
 */
#include "app/StartUp.h"

#include "data/system/MostrelPaths.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
    // Permission bits without the file type, so the result compares directly with 0700; -1 when
    // stat fails, which equals no mode.
    int modeOf (const juce::File& folder)
    {
        struct stat facts
        {
        };
        if (::stat (folder.getFullPathName().toRawUTF8(), &facts) != 0)
            return -1;
        return (int) (facts.st_mode & 0777);
    }

    const SettingKey keys[] = {FiscalSettingKeys::xmlFilledDir, FiscalSettingKeys::xmlSignedDir,
                               FiscalSettingKeys::xmlReplyDir};
} // namespace

// A new installation must be able to send its first message: the client
// makes no folders, so start-up makes the default ones.
TEST (FiscalFolders, startUpMakesTheDefaultFoldersForTheUserOnly)
{
    auto& settings = SettingsStore::current();
    for (const auto& key : keys)
        settings.removeValue (key);
    const auto furs = MostrelPaths::commonFolder().getChildFile ("furs");
    furs.deleteRecursively();
    // One left open to others by an earlier version is narrowed.
    ASSERT_TRUE (furs.getParentDirectory().createDirectory());
    ASSERT_EQ (::mkdir (furs.getFullPathName().toRawUTF8(), 0700), 0);
    // mkdir cuts the mode by the process's umask, so the chmod below sets it again: under umask
    // 077 the folder would start at 0700 and there would be nothing to narrow.
    ASSERT_EQ (::mkdir (furs.getChildFile ("poslana").getFullPathName().toRawUTF8(), 0755), 0);
    ::chmod (furs.getChildFile ("poslana").getFullPathName().toRawUTF8(), 0755);

    StartUp::prepareSettings (settings);

    for (const auto& key : keys)
    {
        const juce::File folder (settings.getValue (key));
        EXPECT_EQ (folder.getParentDirectory(), furs) << key;
        EXPECT_TRUE (folder.isDirectory()) << key;
        EXPECT_EQ (modeOf (folder), 0700) << key;
    }
    EXPECT_EQ (modeOf (furs), 0700);
}

TEST (FiscalFolders, foldersTheUserChoseAreLeftAlone)
{
    auto& settings = SettingsStore::current();
    for (const auto& key : keys)
        settings.removeValue (key);
    const auto furs = MostrelPaths::commonFolder().getChildFile ("furs");
    furs.deleteRecursively();
    const auto chosen = MostrelPaths::commonFolder().getChildFile ("elsewhere").getChildFile ("replies");
    settings.setValue (FiscalSettingKeys::xmlReplyDir, chosen.getFullPathName());

    StartUp::prepareSettings (settings);

    // The chosen path is absent and stays so, and no default is made in its place; the two
    // settings without a value still get theirs.
    EXPECT_FALSE (chosen.exists());
    EXPECT_FALSE (furs.getChildFile ("odgovori").exists());
    EXPECT_TRUE (furs.getChildFile ("poslana").isDirectory());
    EXPECT_TRUE (furs.getChildFile ("potrjena").isDirectory());
}
