#include "data/system/MostrelPaths.h"
#include "data/system/PrivateFiles.h"
#include "tests/support/SettingsSandbox.h"

#include <cstring>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
    struct stat statOf (const juce::File& f)
    {
        struct stat st
        {
        };
        if (::lstat (f.getFullPathName().toRawUTF8(), &st) != 0)
            st.st_mode = 0;
        return st;
    }

    /** Whether this user's folders get the user's own private group (the
        user's name, no other member), as on a usual desktop. */
    bool ownGroupIsPrivate()
    {
        const auto* user = ::getpwuid (::geteuid());
        const auto* group = ::getgrgid (::getegid());
        return user != nullptr && group != nullptr && std::strcmp (user->pw_name, group->gr_name) == 0
               && (group->gr_mem[0] == nullptr
                   || (std::strcmp (group->gr_mem[0], user->pw_name) == 0 && group->gr_mem[1] == nullptr));
    }

    int modeOf (const juce::File& f)
    {
        return (int) (statOf (f).st_mode & 07777);
    }
} // namespace

TEST (PrivateFilesTest, aFolderOthersShareOrTheHomeKeepsItsModeAndGetsNoPrivateFile)
{
    SettingsSandbox sandbox;
    const auto home = sandbox.getHome();
    const auto previousMask = ::umask (0);

    struct Case
    {
        const char* name;
        juce::File folder;
        int mode;
    };
    const Case cases[] = {
        {"like /tmp", home.getChildFile ("shared-tmp"), 01777},
        {"sticky, closed to others", home.getChildFile ("sticky"), 01700},
        {"world-writable", home.getChildFile ("open"), 0777},
        {"group-writable by a group not the user's own", home.getChildFile ("Documents"), 0775},
        {"the home folder", home, 0755},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.folder.createDirectory());
        ASSERT_EQ (::chmod (c.folder.getFullPathName().toRawUTF8(), (mode_t) c.mode), 0);
        if (c.folder.getFileName() == "Documents")
        {
            // Only root can give a folder a group that is not its own user's.
            if (::geteuid() != 0)
                continue;
            ASSERT_EQ (::chown (c.folder.getFullPathName().toRawUTF8(), (uid_t) -1, 65534), 0);
        }

        const auto made = PrivateFiles::makeFolder (c.folder);
        EXPECT_TRUE (made.failed());
        EXPECT_TRUE (made.getErrorMessage().contains (c.folder.getFullPathName()));
        EXPECT_EQ (modeOf (c.folder), c.mode);

        const auto file = c.folder.getChildFile ("Mostrel.settings");
        EXPECT_TRUE (PrivateFiles::writeFile (file, juce::String ("dbpassword")).failed());
        EXPECT_FALSE (file.exists());
        EXPECT_EQ (modeOf (c.folder), c.mode);
    }
    ::umask (previousMask);
    ASSERT_EQ (::chmod (home.getFullPathName().toRawUTF8(), 0700), 0);
}

TEST (PrivateFilesTest, theProgramsOwnFoldersAreNarrowedAndOthersLeftAsTheyStand)
{
    SettingsSandbox sandbox;
    const auto home = sandbox.getHome();
    const auto previousMask = ::umask (0);

    // An earlier version made them readable by everyone.
    for (const auto& own : {MostrelPaths::configFolder(), MostrelPaths::commonFolder().getChildFile ("xml_filled"),
                            MostrelPaths::cacheFolder().getChildFile ("previews")})
    {
        SCOPED_TRACE (own.getFullPathName());
        ASSERT_TRUE (own.createDirectory());
        ASSERT_EQ (::chmod (own.getFullPathName().toRawUTF8(), 0775), 0);
        EXPECT_TRUE (PrivateFiles::makeFolder (own).wasOk());
        EXPECT_EQ (modeOf (own), 0700);
    }

    // Another folder of the user's that no one else can write: used as it stands.
    const auto documents = home.getChildFile ("Dokumenti");
    ASSERT_TRUE (documents.createDirectory());
    ASSERT_EQ (::chmod (documents.getFullPathName().toRawUTF8(), 0755), 0);
    EXPECT_TRUE (PrivateFiles::makeFolder (documents).wasOk());
    EXPECT_EQ (modeOf (documents), 0755);

    // A missing one is made private, with what is missing above it.
    const auto fresh = documents.getChildFile ("a/b");
    EXPECT_TRUE (PrivateFiles::makeFolder (fresh).wasOk());
    EXPECT_EQ (modeOf (fresh), 0700);
    EXPECT_EQ (modeOf (fresh.getParentDirectory()), 0700);
    EXPECT_EQ (modeOf (documents), 0755);
    ::umask (previousMask);
}

// What a desktop user's mkdir or file manager makes under umask 002 is the
// user's, group and all, when the group is the user's own private group.
TEST (PrivateFilesTest, aFolderOfTheUsersOwnGroupTakesPrivateFilesAndOneOthersShareDoesNot)
{
    SettingsSandbox sandbox;
    const auto home = sandbox.getHome();
    const auto previousMask = ::umask (0);

    struct Case
    {
        int mode;
        bool anotherOwner, written;
    };
    const Case cases[] = {{0700, false, true},  {0750, false, true},  {0770, false, true},   {0775, false, true},
                          {02775, false, true}, {0777, false, false}, {01777, false, false}, {0700, true, false}};
    for (const auto& c : cases)
    {
        const auto octal = juce::String::formatted ("%o", (unsigned) c.mode);
        SCOPED_TRACE (octal + (c.anotherOwner ? " of another user" : ""));
        if (c.anotherOwner && ::geteuid() != 0)
            continue;
        if ((c.mode & 020) != 0 && c.written && !ownGroupIsPrivate())
            continue;
        const auto folder = home.getChildFile ("furs-" + octal + (c.anotherOwner ? "-other" : ""));
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), (mode_t) c.mode), 0);
        if (c.anotherOwner)
        {
            ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), 65534, 65534), 0);
        }

        const auto file = folder.getChildFile ("request.xml");
        const auto written = PrivateFiles::writeFile (file, juce::String ("<x/>"));
        EXPECT_EQ (written.wasOk(), c.written) << written.getErrorMessage();
        EXPECT_EQ (PrivateFiles::checkFolder (folder).wasOk(), c.written);
        if (c.written)
        {
            EXPECT_EQ (modeOf (file), 0600);
        }
        else
        {
            EXPECT_TRUE (written.getErrorMessage().contains (folder.getFullPathName())) << written.getErrorMessage();
        }
        EXPECT_EQ (modeOf (folder), c.mode);
    }
    ::umask (previousMask);
}

TEST (PrivateFilesTest, theWriterReplacesOnlyFilesAndFollowsALinkToTheFileItNames)
{
    SettingsSandbox sandbox;
    const auto folder = MostrelPaths::configFolder();
    ASSERT_TRUE (PrivateFiles::makeFolder (folder).wasOk());

    // Nodes that are no files: refused, and left exactly as they were.
    const auto fifo = folder.getChildFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto subfolder = folder.getChildFile ("folder");
    ASSERT_TRUE (subfolder.createDirectory());
    juce::Array<juce::File> nodes{fifo, subfolder};
    const auto device = folder.getChildFile ("null");
    if (::geteuid() == 0)
    {
        ASSERT_EQ (::mknod (device.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)), 0);
        nodes.add (device);
    }
    else
        std::cout << "not root: no device node is made\n";
    const auto linkToFifo = folder.getChildFile ("link-to-fifo");
    ASSERT_TRUE (fifo.createSymbolicLink (linkToFifo, true));

    for (const auto& node : nodes)
    {
        SCOPED_TRACE (node.getFileName());
        const auto before = statOf (node);
        for (const auto& target : {node, linkToFifo})
        {
            if (target == linkToFifo && node != fifo)
                continue;
            const auto written = PrivateFiles::writeFile (target, juce::String ("<PROPERTIES/>"));
            EXPECT_TRUE (written.failed());
            EXPECT_TRUE (written.getErrorMessage().contains (node.getFullPathName())) << written.getErrorMessage();
            EXPECT_FALSE (PrivateFiles::makeFile (target));
        }
        const auto after = statOf (node);
        EXPECT_EQ (after.st_mode, before.st_mode);
        EXPECT_EQ (after.st_ino, before.st_ino);
        EXPECT_EQ (after.st_rdev, before.st_rdev);
    }
    EXPECT_TRUE (linkToFifo.isSymbolicLink());
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, ".*").size(), 0) << "a copy was left behind";

    // A link, through a relative link, to a file in another private folder (a
    // backup folder on a stick, say): the file it names is replaced, the links stay.
    const auto stick = sandbox.getHome().getChildFile ("stick");
    ASSERT_TRUE (PrivateFiles::makeFolder (stick).wasOk());
    const auto named = stick.getChildFile ("kept.settings");
    ASSERT_TRUE (named.replaceWithText ("old"));
    const auto link = folder.getChildFile ("kept.settings");
    const auto relative = folder.getChildFile ("relative");
    ASSERT_TRUE (named.createSymbolicLink (relative, true));
    ASSERT_EQ (::symlink ("relative", link.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (PrivateFiles::writeFile (link, juce::String ("new")).wasOk());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (relative.isSymbolicLink());
    EXPECT_EQ (named.loadFileAsString(), "new");
    EXPECT_EQ (modeOf (named), 0600);

    // A link to a file not there yet: it is made where the link points.
    const auto dangling = folder.getChildFile ("dangling");
    ASSERT_TRUE (stick.getChildFile ("backup.sql").createSymbolicLink (dangling, true));
    ASSERT_TRUE (PrivateFiles::writeFile (dangling, juce::String ("dump")).wasOk());
    EXPECT_EQ (stick.getChildFile ("backup.sql").loadFileAsString(), "dump");
    EXPECT_TRUE (dangling.isSymbolicLink());
}

// The program resolves links itself, so the kernel's guard on links in shared
// folders does not hold for it: a link is followed only when it is the user's
// own and stands in a folder no one else can write. Every other link is
// refused naming it, the file it names is left as it was, and no folder's
// mode changes through a link.
TEST (PrivateFilesTest, aLinkIsFollowedOnlyWhenItIsTheUsersOwnInAFolderOnlyTheUserWrites)
{
    SettingsSandbox sandbox;
    const auto home = sandbox.getHome();
    const auto previousMask = ::umask (0);

    const auto mine = home.getChildFile ("Dokumenti");
    ASSERT_TRUE (mine.createDirectory());
    ASSERT_EQ (::chmod (mine.getFullPathName().toRawUTF8(), 0700), 0);
    const auto victim = mine.getChildFile ("racuni.ods");
    ASSERT_TRUE (victim.replaceWithText ("the user's own"));
    ASSERT_EQ (::chmod (victim.getFullPathName().toRawUTF8(), 0644), 0);

    const auto shared = home.getChildFile ("shared-tmp");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 01777), 0);
    const auto group = home.getChildFile ("group");
    ASSERT_TRUE (group.createDirectory());
    ASSERT_EQ (::chmod (group.getFullPathName().toRawUTF8(), 02775), 0);
    const auto own = home.getChildFile ("own");
    ASSERT_TRUE (own.createDirectory());
    ASSERT_EQ (::chmod (own.getFullPathName().toRawUTF8(), 0700), 0);

    // Another account: "nobody" stands for the one who planted the link.
    const auto* other = ::getpwnam ("nobody");
    const bool canPlant = ::geteuid() == 0 && other != nullptr;
    if (!canPlant)
        std::cout << "not root: no link of another user is made\n";
    // The group folder is shared only when its group is not the user's own
    // private one (whose write is the user's); as root it is given one.
    const auto* sharedGroup = ::getgrnam ("users");
    const bool groupShared = canPlant && sharedGroup != nullptr
                             && ::chown (group.getFullPathName().toRawUTF8(), (uid_t) -1, sharedGroup->gr_gid) == 0
                             && ::chmod (group.getFullPathName().toRawUTF8(), 02775) == 0;
    if (!groupShared)
        std::cout << "not root: the group folder keeps the user's own group\n";

    struct Case
    {
        const char* what;
        juce::File folder;
        bool plantedByAnother;
    };
    std::vector<Case> cases{{"the user's own link in a folder like /tmp", shared, false},
                            {"the user's own link in a folder its group can write", group, false}};
    if (canPlant)
    {
        cases.push_back ({"another user's link in a folder like /tmp", shared, true});
        cases.push_back ({"another user's link in the user's own folder", own, true});
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto link = c.folder.getChildFile ("backup.sql");
        link.deleteFile();
        ASSERT_TRUE (victim.createSymbolicLink (link, true));
        if (c.plantedByAnother)
        {
            ASSERT_EQ (::lchown (link.getFullPathName().toRawUTF8(), other->pw_uid, other->pw_gid), 0);
        }
        const auto folderMode = modeOf (c.folder);

        const auto written = PrivateFiles::writeFile (link, juce::String ("the dump"));
        EXPECT_TRUE (written.failed());
        EXPECT_TRUE (written.getErrorMessage().contains (link.getFullPathName())) << written.getErrorMessage();
        juce::File resolved;
        EXPECT_TRUE (PrivateFiles::resolveTarget (link, resolved).failed());
        EXPECT_EQ (victim.loadFileAsString(), "the user's own");
        EXPECT_EQ (modeOf (victim), 0644);
        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (modeOf (c.folder), folderMode);
    }

    // A link one folder above the file is walked as the file's own link is:
    // the user's own in a folder only the user writes is followed, another
    // user's in a folder like /tmp is refused, naming it.
    {
        const auto above = own.getChildFile ("kopije");
        ASSERT_TRUE (mine.createSymbolicLink (above, true));
        const auto written = PrivateFiles::writeFile (above.getChildFile ("nova.sql"), juce::String ("the dump"));
        EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
        EXPECT_EQ (mine.getChildFile ("nova.sql").loadFileAsString(), "the dump");
    }
    if (canPlant)
    {
        const auto above = shared.getChildFile ("kopije");
        ASSERT_TRUE (mine.createSymbolicLink (above, true));
        ASSERT_EQ (::lchown (above.getFullPathName().toRawUTF8(), other->pw_uid, other->pw_gid), 0);
        const auto written = PrivateFiles::writeFile (above.getChildFile ("racuni.ods"), juce::String ("the dump"));
        EXPECT_TRUE (written.failed());
        EXPECT_TRUE (written.getErrorMessage().contains (above.getFullPathName())) << written.getErrorMessage();
        EXPECT_EQ (victim.loadFileAsString(), "the user's own");
    }

    // The program's own folder given as a link to a folder its group shares:
    // refused as that folder stands, and not narrowed through the link.
    const auto config = MostrelPaths::configFolder();
    config.deleteRecursively();
    ASSERT_TRUE (config.getParentDirectory().createDirectory());
    ASSERT_EQ (::chmod (config.getParentDirectory().getFullPathName().toRawUTF8(), 0700), 0);
    ASSERT_TRUE (group.createSymbolicLink (config, true));
    const auto made = PrivateFiles::makeFolder (config);
    if (groupShared)
    {
        EXPECT_TRUE (made.failed());
        EXPECT_TRUE (made.getErrorMessage().contains (config.getFullPathName())) << made.getErrorMessage();
        EXPECT_TRUE (PrivateFiles::writeFile (config.getChildFile ("Mostrel.settings"), juce::String ("x")).failed());
        EXPECT_FALSE (group.getChildFile ("Mostrel.settings").exists());
    }
    EXPECT_EQ (modeOf (group), 02775);
    group.getChildFile ("Mostrel.settings").deleteFile();

    // A link of the user's own, in the user's own closed folder, to a private
    // folder: followed, and that folder kept as it stands.
    config.deleteFile();
    ASSERT_TRUE (mine.createSymbolicLink (config, true));
    EXPECT_TRUE (PrivateFiles::makeFolder (config).wasOk());
    EXPECT_EQ (modeOf (mine), 0700);
    ::umask (previousMask);
}
