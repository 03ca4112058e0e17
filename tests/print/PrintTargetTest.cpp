/*
 * Follows a print job from its settings to its end: a preview file handed to the desktop viewer,
 * or a rendered document handed to CUPS. The fixture gives each test its own temp folder and
 * replaces the viewer; tests that print replace the job submitter or start a private CUPS server.
 * Most tests get a target from myPS::initPS, draw, call save and then read getSaveResult, since
 * save itself reports nothing to its caller. Settings, opener and submitter are shared by the
 * whole process, so TearDown puts the two hooks back. The last test covers how print options are
 * stored per group.
 */
#include "GhostscriptPeer.h"

#include "print/PrintSettingKeys.h"
#include "PrivateCupsServer.h"
#include "print/CupsPrinters.h"
#include "print/DesktopViewer.h"
#include "print/PreviewFolder.h"
#include "print/myPOS.h"
#include "print/myPS.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDialogs.h"
#include "data/settings/MostrelLanguage.h"
#include "data/settings/SettingsStore.h"
#include "ui/printdialog/PrintTargetFactory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
    class PrintTarget : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // createTempFile only picks an unused name; the folder itself has to be made.
            folder = juce::File::createTempFile ("mostrel-print-target");
            folder.createDirectory();
            SettingsStore::current().setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
            // With no printer configured, a job reaches a queue only when the test names one.
            SettingsStore::current().setValue (PrintSettingKeys::printer, "");
            // The opener captures this fixture, so it must be taken out again before the fixture
            // goes away. Tests set viewerResult to make the viewer fail.
            DesktopViewer::setOpener (
                [this] (const juce::File& f)
                {
                    opened.add (f);
                    return viewerResult;
                });
        }

        void TearDown() override
        {
            // An empty function brings back the desktop's own opener, which the test with a fake
            // xdg-open relies on.
            DesktopViewer::setOpener ({});
            CupsPrinters::setSubmitter ({});
            folder.deleteRecursively();
        }

        // Paper size 0 is upright A4 and 1 is landscape A4; 2 has no page target. The preview flag
        // decides between a file named after printName and a job for the printer.
        static MostrelPrintSettings settings (const juce::String& printName, bool preview, int paperSize = 0)
        {
            MostrelPrintSettings s;
            s.setDefaults ("printtarget");
            s.setValue ("printname", printName);
            s.setValue ("title", "Test document");
            s.setValue ("preview", preview);
            s.setValue ("papersize", paperSize);
            return s;
        }

        static void drawTwoPages (myPS& ps)
        {
            // startDocument opens the first page itself, so two pages need a single newPage.
            ps.startDocument (2);
            ps.drawBox ({10, 10, 100, 50});
            ps.newPage (1);
            ps.setFill (juce::Colours::black);
            ps.fillRect (juce::Rectangle<float> (100, 100, 200, 20));
        }

        juce::File folder;
        juce::Array<juce::File> opened;
        juce::Result viewerResult = juce::Result::ok();
    };

    TEST_F (PrintTarget, aPreviewReplacesTheNamedFileInTheTempFolderAndOpensIt)
    {
        const auto file = folder.getChildFile ("P.ps");
        // The old text is longer than a short header, so a file written over in place could keep
        // its tail; the checks on the ending and on "earlier preview" would show that.
        file.replaceWithText ("an earlier preview that is much longer than the new one would ever be, really");

        myPS::registerAsPageTarget();
        auto made = PrintTargetFactory::create (settings ("P", true));
        // The factory's pointer keeps ownership; ps only borrows it and is valid as long as made
        // lives.
        auto* ps = dynamic_cast<myPS*> (made.get());
        ASSERT_NE (ps, nullptr);
        EXPECT_EQ (ps->getFile(), file);

        ps->startDocument (1);
        ps->drawBox ({10, 10, 100, 50});
        ps->save ({});
        // Takes the registration out again, so that later tests do not find myPS as the page
        // target.
        PrintTargetFactory::install ({});

        ASSERT_EQ (opened.size(), 1);
        EXPECT_EQ (opened[0], file);
        const auto text = file.loadFileAsString();
        EXPECT_TRUE (text.startsWith ("%!PS-Adobe-3.0 \n"));
        EXPECT_TRUE (text.endsWith ("showpage\n"));
        EXPECT_FALSE (text.contains ("earlier preview"));
        // A box is a filled rectangle with a white one laid 1 point inside it. The box at y 10
        // with height 50 ends at 60, hence -60, and the inner one at 59 with a size of 98 by 48.
        EXPECT_TRUE (text.contains ("10 -60 100 50 rectfill\n1.000 1.000 1.000 c\n11 -59 98 48 rectfill\n"));
        EXPECT_TRUE (ps->getSaveResult().wasOk());
    }

    TEST_F (PrintTarget, aPreviewNameStaysInsideTheTempFolder)
    {
        // Letters lose their accents, other unsuitable characters become underscores, and leading
        // dots go: "../../etc/passwd" becomes ".._.._etc_passwd" and then "_.._etc_passwd". A
        // label with nothing left, such as "..", falls back to "printname".
        const struct
        {
            const char* label;
            const char* name;
        } cases[] = {
            {"../../etc/passwd", "_.._etc_passwd.ps"},
            {"Račun 2024/15", "Racun_2024_15.ps"},
            {"a\nb;rm -rf ~", "a_b_rm_-rf__.ps"},
            {"..", "printname.ps"},
            {"", "printname.ps"},
        };
        for (auto& c : cases)
        {
            // The label holds a two-byte letter, so it must be read as UTF-8 and not as plain
            // characters.
            const auto file = myPS::getPreviewFile (juce::CharPointer_UTF8 (c.label));
            EXPECT_EQ (file.getParentDirectory(), folder) << c.label;
            EXPECT_EQ (file.getFileName(), c.name) << c.label;
        }

        // Without a temp folder of its own the preview goes to the user's own.
        SettingsStore::current().setValue (PrintSettingKeys::tempfolder, "");
        EXPECT_EQ (myPS::getPreviewFile ("x").getParentDirectory(), PreviewFolder::getDefault());
    }

    TEST_F (PrintTarget, previewsArePrivateAndNeverFollowALinkAtTheirName)
    {
        // The user's own folder is made when missing, readable by the user alone.
        SettingsStore::current().setValue (PrintSettingKeys::tempfolder, "");
        const auto privateFolder = PreviewFolder::getDefault();
        privateFolder.deleteRecursively();
        EXPECT_EQ (PreviewFolder::get(), privateFolder);
        struct stat info = {};
        // lstat looks at the entry itself, so a link in the folder's place would not pass as a
        // directory. The mask 0777 leaves out the file type bits.
        ASSERT_EQ (::lstat (privateFolder.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISDIR (info.st_mode));
        EXPECT_EQ (info.st_mode & 0777, 0700u);

        const auto victim = folder.getChildFile ("victim.txt");
        victim.replaceWithText ("not yours");

        // Page previews and receipts are written by different classes, so each has its own entry.
        // print returns the written file, or an empty File when there was no target or saving
        // failed.
        struct Case
        {
            const char* what;
            juce::String extension;
            std::function<juce::File (const MostrelPrintSettings&)> print;
        };
        const Case cases[] = {
            {"page preview", ".ps",
             [] (const MostrelPrintSettings& s)
             {
                 auto ps = myPS::initPS (s);
                 if (ps == nullptr)
                     return juce::File();
                 ps->startDocument (1);
                 ps->drawBox ({10, 10, 100, 50});
                 ps->save ({});
                 return ps->getSaveResult().wasOk() ? ps->getFile() : juce::File();
             }},
            {"receipt text", ".txt",
             [] (const MostrelPrintSettings& s)
             {
                 auto pos = myPOS::initPOS (s);
                 if (pos == nullptr)
                     return juce::File();
                 pos->writeText ("racun");
                 pos->save ({});
                 return pos->getSaveResult().wasOk() ? pos->getFile() : juce::File();
             }},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto expected = privateFolder.getChildFile ("Racun_7" + c.extension);
            // Puts a link to the victim where the preview will be written. Writing through it
            // would change the victim's text, so the preview has to replace the link.
            ASSERT_TRUE (victim.createSymbolicLink (expected, true));

            const auto written = c.print (settings ("Racun_7", true));
            EXPECT_EQ (written, expected);
            EXPECT_EQ (victim.loadFileAsString(), "not yours") << "the link's target is untouched";
            EXPECT_FALSE (expected.isSymbolicLink());
            EXPECT_GT (expected.getSize(), 0);

            // expected is known not to be a link by now, so stat reports on the preview file
            // itself.
            ASSERT_EQ (::stat (expected.getFullPathName().toRawUTF8(), &info), 0);
            EXPECT_EQ (info.st_mode & 0777, 0600u);
            EXPECT_EQ (privateFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
                << "no temporary file stays behind";
            // The folder must be empty for the next case, which again expects exactly one entry in
            // it.
            expected.deleteFile();
        }
        EXPECT_EQ (opened.size(), 2) << "each preview was still opened";

        // An explicit folder still holds, and a folder made by someone else in
        // place of the user's own is refused.
        EXPECT_EQ (myPS::getPreviewFile ("x").getParentDirectory(), privateFolder);
        privateFolder.deleteRecursively();
        // Now the private folder's name is a link to the test folder. Its entries are counted
        // before and after printing, so a file written through the link would be noticed.
        ASSERT_TRUE (folder.createSymbolicLink (privateFolder, true));
        EXPECT_TRUE (PreviewFolder::makePrivate (privateFolder).failed());

        // Such a folder is not written into at all.
        EXPECT_EQ (PreviewFolder::get(), juce::File());
        const auto inFolder = folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
        for (auto& c : cases)
            EXPECT_EQ (c.print (settings ("Racun_8", true)), juce::File()) << c.what;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), inFolder);
        // Deletes the link and not the folder behind it. It has to go, because later tests use the
        // same default folder.
        privateFolder.deleteFile();
    }

    // What goes to the printer is rendered into a file that only the user can
    // read, in the user's private folder, and removed once the job is taken.
    TEST_F (PrintTarget, theDocumentForThePrinterIsTheUsersAlone)
    {
        SettingsStore::current().setValue (PrintSettingKeys::tempfolder, "");
        juce::File handed;
        struct stat seen = {};
        // Stays -1 when the submitter is not called, so the check after save also proves that a
        // job was handed over.
        int statResult = -1;
        CupsPrinters::setSubmitter (
            [&] (const juce::String&, const juce::File& file, const juce::String&)
            {
                // The file exists only while the submitter runs, so its mode has to be read here;
                // after save the test can only see that it is gone.
                handed = file;
                statResult = ::lstat (file.getFullPathName().toRawUTF8(), &seen);
                return juce::Result::ok();
            });

        auto ps = myPS::initPS (settings ("P", false));
        ASSERT_NE (ps, nullptr);
        drawTwoPages (*ps);
        ps->save ("Any_Queue");
        ASSERT_TRUE (ps->getSaveResult().wasOk()) << ps->getSaveResult().getErrorMessage();

        ASSERT_EQ (statResult, 0);
        EXPECT_EQ (handed.getParentDirectory(), PreviewFolder::getDefault());
        EXPECT_TRUE (S_ISREG (seen.st_mode));
        EXPECT_EQ (seen.st_mode & 0777, 0600u);
        EXPECT_FALSE (handed.exists());
    }

    TEST_F (PrintTarget, noTargetForAnUnknownPaperOrAFileThatCannotBeWritten)
    {
        LogCapture log;
        // Size 2 is refused for a preview and for a print alike, so each message is logged twice.
        EXPECT_EQ (myPS::initPS (settings ("receipt", true, 2)), nullptr);
        EXPECT_EQ (myPS::initPS (settings ("receipt", false, 2)), nullptr);
        EXPECT_EQ (log.count ("Other paper type not implemented yet"), 2);
        EXPECT_EQ (log.count ("ERROR: failed to init print stream"), 2);

        // A configured temp folder that does not exist is not created; the target fails to open
        // and the log names the full path.
        SettingsStore::current().setValue (PrintSettingKeys::tempfolder,
                                           folder.getChildFile ("missing").getFullPathName());
        EXPECT_EQ (myPS::initPS (settings ("P", true)), nullptr);
        EXPECT_TRUE (log.contains ("cant open file for postscript:" + folder.getFullPathName() + "/missing/P.ps"));
    }

    TEST_F (PrintTarget, drawsSvgImagesAsFilledPathsFittedAndCentredAndNoBitmaps)
    {
        const auto svg = folder.getChildFile ("square.svg");
        svg.replaceWithText (
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\" width=\"10\" height=\"10\">"
            "<path fill=\"#ff0000\" d=\"M0 0 L10 0 L10 10 L0 10 Z\"/></svg>");
        const auto png = folder.getChildFile ("square.png");
        {
            // The inner block closes the stream, so the PNG is complete on disk before it is
            // drawn.
            juce::Image image (juce::Image::RGB, 4, 4, true);
            juce::FileOutputStream stream (png);
            juce::PNGImageFormat().writeImageToStream (image, stream);
        }

        auto ps = myPS::initFile (folder.getChildFile ("images.ps"), 0, "images", false);
        ASSERT_NE (ps, nullptr);
        ps->drawImageFile (png, {0, 0, 100, 50});
        ps->drawImageFile (svg, {0, 0, 100, 50});
        ps->save ({});

        const auto text = folder.getChildFile ("images.ps").loadFileAsString();
        EXPECT_FALSE (text.contains ("colorimage"));
        EXPECT_TRUE (text.contains ("1.000 0.000 0.000 c\nfill\n")) << text;
        // The 10 by 10 square grows by 5, the smaller of 100/10 and 50/10, to 50 by 50. The 50
        // points left over in width are split, so it runs from x 25 to 75. The line breaks before
        // the fourth path element.
        EXPECT_TRUE (text.contains ("newpath 25.00 0.00 m 75.00 0.00 l 75.00 -50.00 l \n25.00 -50.00 l cp")) << text;
    }

    TEST_F (PrintTarget, aFailedViewerGhostscriptRunOrPrintJobIsReported)
    {
        ScriptedDialogs dialogs;

        // The file is written, but the viewer fails; this must count as a failed save and be shown
        // to the user.
        viewerResult = juce::Result::fail ("xdg-open: No such file or directory");
        auto preview = myPS::initPS (settings ("P", true));
        ASSERT_NE (preview, nullptr);
        preview->startDocument (1);
        preview->save ({});
        EXPECT_TRUE (preview->getSaveResult().failed());
        EXPECT_TRUE (dialogs.anyShownContaining ("xdg-open: No such file or directory"));

        juce::MemoryOutputStream notPostScript;
        // Starts like PostScript, but dividing by zero raises an error in the interpreter, so the
        // run itself fails and not the reading of the file.
        notPostScript << "%!PS\n1 0 div\n";
        const auto rendered = myPS::printEPSStream (notPostScript, "any", "broken");
        EXPECT_TRUE (rendered.failed());
        EXPECT_TRUE (rendered.getErrorMessage().contains ("Ghostscript")) << rendered.getErrorMessage();

        CupsPrinters::setSubmitter ([] (const juce::String& printer, const juce::File&, const juce::String&)
                                    { return juce::Result::fail ("printer " + printer + " not found"); });
        auto printing = myPS::initPS (settings ("P", false));
        ASSERT_NE (printing, nullptr);
        drawTwoPages (*printing);
        // The queue name given to save reaches the submitter, whose message then has to appear in
        // the dialog.
        printing->save ("Nobody_Here");
        EXPECT_TRUE (printing->getSaveResult().failed());
        EXPECT_TRUE (dialogs.anyShownContaining ("printer Nobody_Here not found"));
        EXPECT_EQ (dialogs.getUnexpected(), 0);
    }

    TEST_F (PrintTarget, aPreviewTheDesktopCannotShowIsToldInABoxNamingTheFile)
    {
        // The opener the desktop has, standing in for xdg-open: it ends with the
        // status xdg-open gives when no viewer takes the file (3), or when the
        // viewer failed (4).
        DesktopViewer::setOpener ({});
        const auto bin = folder.getChildFile ("bin");
        ASSERT_TRUE (bin.createDirectory());
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        // The script's folder comes first in PATH, so it is found before an installed xdg-open.
        // The rest of PATH stays, as other programs are still looked up there.
        setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);
        const auto preview = folder.getChildFile ("preview.ps");
        ASSERT_TRUE (preview.replaceWithText ("%!PS\n"));

        ScriptedDialogs dialogs;
        for (auto [status, key] : {std::pair (3, "PrintPreviewNoViewer"), std::pair (4, "PrintPreviewNotOpened")})
        {
            // The script needs plain line feeds: a carriage return after /bin/sh would count as
            // part of the interpreter's name.
            ASSERT_TRUE (bin.getChildFile ("xdg-open")
                             .replaceWithText ("#!/bin/sh\nexit " + juce::String (status) + "\n", false, false, "\n"));
            // A newly written text file is not executable, so the owner's right to run it is added
            // for each script.
            ASSERT_EQ (chmod (bin.getChildFile ("xdg-open").getFullPathName().toRawUTF8(), 0700), 0);
            const auto before = dialogs.getShown().size();
            // open succeeds as soon as the viewer is started. The exit status comes later, and its
            // box is shown from the message loop, so the test runs that loop for up to 500 * 20
            // ms, or 10 seconds.
            ASSERT_TRUE (DesktopViewer::open (preview).wasOk()) << status;
            for (int i = 0; i < 500 && dialogs.getShown().size() == before; ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            ASSERT_EQ (dialogs.getShown().size(), before + 1) << status;
            EXPECT_EQ (dialogs.getShown().back().text, TRANS (key) + "\n" + preview.getFullPathName()) << status;
        }
        // PATH belongs to the whole process, so it is put back for the tests that follow.
        setenv ("PATH", path.toRawUTF8(), 1);
        EXPECT_EQ (dialogs.getUnexpected(), 0);
    }

    TEST_F (PrintTarget, aQueueThatWillNotPrintIsNamedInTheBoxInTheUsersLanguage)
    {
        PrivateCupsServer cups (true);
        if (!cups.isRunning())
            GTEST_SKIP() << cups.getProblem() << "; the queues' states come from a scheduler";

        const auto slovenian = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("slovensko.txt").loadFileAsString();
        // setCurrentMappings takes ownership of the table, hence release; passing nullptr at the
        // end deletes it and returns to the untranslated texts.
        juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (slovenian).release());
        ScriptedDialogs dialogs;
        for (auto [queue, reason] :
             {std::pair (PrivateCupsServer::stoppedQueueName, "the queue is stopped"),
              std::pair (PrivateCupsServer::rejectingQueueName, "the queue does not accept jobs")})
        {
            auto printing = myPS::initPS (settings ("P", false));
            ASSERT_NE (printing, nullptr);
            drawTwoPages (*printing);
            printing->save (queue);
            EXPECT_TRUE (printing->getSaveResult().failed()) << queue;
            ASSERT_FALSE (dialogs.getShown().empty()) << queue;
            // The sentence is translated while it still holds %s, because that is the key in the
            // language file; the queue name goes in afterwards. The reason is translated on its
            // own.
            EXPECT_TRUE (dialogs.getShown().back().text.startsWith (
                TRANS ("PrintingFailed") + "\n" + TRANS ("printer %s refused the job: ").replace ("%s", queue)
                + TRANS (reason)))
                << dialogs.getShown().back().text;
            // TRANS returns its argument when there is no translation, so a difference proves that
            // the language file has the reason.
            EXPECT_NE (TRANS (reason), reason) << "in Slovenian";
        }
        juce::LocalisedStrings::setCurrentMappings (nullptr);
        EXPECT_EQ (dialogs.getUnexpected(), 0);
    }

    TEST_F (PrintTarget, printsTheRenderedPagesOnTheConfiguredCupsQueue)
    {
        PrivateCupsServer cups;

        // Where no scheduler can run, the job handed to CUPS is what is checked.
        juce::File handedOver;
        juce::String handedTo;
        if (!cups.isRunning())
        {
            std::cout << "[ NOTE     ] " << cups.getProblem() << "; checking the job handed to CUPS\n";
            handedOver = folder.getChildFile ("handed-over.pdf");
            CupsPrinters::setSubmitter (
                [&] (const juce::String& printer, const juce::File& file, const juce::String&)
                {
                    handedTo = printer;
                    // The document is removed once the job is taken, so the submitter keeps a copy
                    // to look at later.
                    file.copyFileTo (handedOver);
                    return juce::Result::ok();
                });
        }

        SettingsStore::current().setValue (PrintSettingKeys::printer, PrivateCupsServer::queueName);
        if (cups.isRunning())
        {
            EXPECT_TRUE (CupsPrinters::getPrinterNames().contains (PrivateCupsServer::queueName));
        }

        ScriptedDialogs dialogs;
        auto ps = myPS::initPS (settings ("P", false, 1));
        ASSERT_NE (ps, nullptr);
        // A job for the printer has no preview file to show, so getFile is empty.
        EXPECT_EQ (ps->getFile(), juce::File());
        drawTwoPages (*ps);
        // An empty name makes save use the queue from the settings, which was stored above.
        ps->save ({});
        ASSERT_TRUE (ps->getSaveResult().wasOk()) << ps->getSaveResult().getErrorMessage();
        EXPECT_TRUE (dialogs.getShown().empty());

        const auto printed = cups.isRunning() ? cups.waitForJobOutput() : handedOver;
        if (!cups.isRunning())
        {
            EXPECT_EQ (handedTo, PrivateCupsServer::queueName);
        }
        ASSERT_TRUE (printed.existsAsFile());
        EXPECT_TRUE (printed.loadFileAsString().startsWith ("%PDF"));

        // A landscape document reaches the printer turned onto portrait sheets.
        const auto pages = GhostscriptPeer::render (printed, 20);
        ASSERT_EQ (pages.pages.size(), 2) << pages.output;
        for (auto& page : pages.pages)
            EXPECT_LT (page.getWidth(), page.getHeight());
    }

    TEST (PrintSettingsStore, keepsEachGroupsUserOptionsUnderItsOwnPrefix)
    {
        auto& store = SettingsStore::current();
        MostrelPrintSettings invoices, tables;
        invoices.setDefaults ("printracun");
        // A group without a name is stored under "printdialog", as the keys checked below show.
        tables.setDefaults ("");
        invoices.setValue ("ncopies", 3);
        invoices.setValue ("fontsizenotes", 8.5);
        invoices.setValue ("zbirnik", true);
        tables.setValue ("ncopies", 2);
        invoices.saveUserSettings();
        tables.saveUserSettings();

        // Options that were not set above, such as lang, are stored too, with their default
        // values.
        for (auto* name : {"ncopies", "papersize", "lang", "dobavnica", "fontsizetable", "fontsizenotes", "zbirnik"})
        {
            EXPECT_TRUE (store.containsKey (SettingKey::composed ("printracun", name))) << name;
            EXPECT_TRUE (store.containsKey (SettingKey::composed ("printdialog", name))) << name;
        }
        // These describe a single document or its layout, so they must not be carried over to the
        // next one.
        for (auto* name : {"preview", "title", "printname", "headerlines", "border", "space"})
            EXPECT_FALSE (store.containsKey (SettingKey::composed ("printracun", name))) << name;

        // The store holds text, so loading has to turn it back into the option's own type:
        // papersize "1" must read as 1, and ncopies must come back as an int.
        store.setValue (SettingKey::composed ("printracun", "papersize"), "1");
        MostrelPrintSettings again;
        again.setDefaults ("printracun");
        again.loadUserSettings();
        EXPECT_TRUE (again.getValue (juce::Identifier ("ncopies")).getValue().isInt());
        EXPECT_EQ ((int) again.getValue (juce::Identifier ("ncopies")).getValue(), 3);
        EXPECT_EQ ((int) again.getValue (juce::Identifier ("papersize")).getValue(), 1);
        EXPECT_DOUBLE_EQ ((double) again.getValue (juce::Identifier ("fontsizenotes")).getValue(), 8.5);
        EXPECT_TRUE ((bool) again.getValue (juce::Identifier ("zbirnik")).getValue());

        MostrelPrintSettings other;
        other.setDefaults ("printdialog");
        other.loadUserSettings();
        // The other group kept its own 2 copies beside the 3 of the invoices.
        EXPECT_EQ ((int) other.getValue (juce::Identifier ("ncopies")).getValue(), 2);
    }
} // namespace
