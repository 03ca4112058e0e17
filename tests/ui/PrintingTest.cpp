/*
 * Prints demo screens into a recorder in place of a printer and compares the recorded calls, error
 * texts and stored settings with what is expected. The fixture installs the recorder before each
 * test, so a print started by a screen or by a dialog ends up in the same call list. The tests go
 * from the print run itself (copies, failures, language) to the dialog that edits the options, and
 * to the settings object that holds them, saves them under a prefix and merges them.
 */
#include "DemoScreen.h"
#include "RecordingTarget.h"
#include "UiFixture.h"

#include "data/settings/MostrelLanguage.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/Gumbi.h"
#include "ui/windows/MWManager.h"
#include "ui/forms/MostrelIntegerPropertyComponent.h"
#include "ui/printdialog/PrintDialog.h"
#include "ui/printdialog/PrintTargetFactory.h"

namespace
{
    struct PrintingTest : UiTest
    {
        void SetUp() override
        {
            UiTest::SetUp();
            RecordingTarget::install (calls);
        }
        void TearDown() override
        {
            // The installed factory holds a reference to `calls`, a member of this fixture; an
            // empty factory takes its place so that nothing writes to the list once the fixture is
            // gone.
            PrintTargetFactory::install ({});
            UiTest::TearDown();
        }

        // Starts from the defaults under the prefix "demo" and then overrides the copy count
        // alone.
        MostrelPrintSettings settingsWithCopies (int copies)
        {
            MostrelPrintSettings s;
            s.setDefaults ("demo");
            s.setValue ("ncopies", copies);
            return s;
        }

        std::vector<juce::String> calls;
    };

    using Calls = std::vector<juce::String>;

    // Two copies of three pages make a total of 6, announced before the first break. Six pages
    // need five breaks, and their numbering restarts with the second copy: "new 3" separates the
    // copies, then "new 1" and "new 2" follow.
    TEST_F (PrintingTest, everyCopyIsDrawnAfterCountingThePages)
    {
        DemoScreen screen ("report");
        screen.pages = 3;
        auto settings = settingsWithCopies (2);

        EXPECT_TRUE (screen.printAction (settings));
        EXPECT_EQ (calls, (Calls{"start 6", "new 1", "new 2", "new 3", "new 1", "new 2", "save"}));
        EXPECT_FALSE (screen.closeWindow);
    }

    TEST_F (PrintingTest, failuresAreReportedInTheScreensErrorText)
    {
        DemoScreen screen ("report");
        // A report of zero pages fails with a text of its own; the recorder still gets a "save",
        // but no "start".
        screen.pages = 0;
        auto settings = settingsWithCopies (1);
        EXPECT_FALSE (screen.printAction (settings));
        EXPECT_EQ (screen.errorText, TRANS ("Print_Error_01"));
        EXPECT_EQ (calls, (Calls{"save"}));

        // With an empty factory there is no target to print to, so even a report of two pages
        // fails, with a different text.
        PrintTargetFactory::install ({});
        screen.pages = 2;
        EXPECT_FALSE (screen.printAction (settings));
        EXPECT_EQ (screen.errorText, TRANS ("Printer not OK!"));

        // The print dialog is the window that asks about the failure, with the screen's reason.
        PrintDialog dialog (&screen, 15, "failing");
        // A message planted beforehand shows that the dialog reports the new failure and not a
        // text left over on the screen.
        screen.setErrorMessage ("an earlier failure");
        EXPECT_FALSE (dialog.previewAction());
        EXPECT_EQ (dialog.getErrorMessage(), TRANS ("Printer not OK!"));
        EXPECT_FALSE (dialog.printAction());
        EXPECT_EQ (dialog.getErrorMessage(), TRANS ("Printer not OK!"));
    }

    TEST_F (PrintingTest, theStandardPageIsOnePageWithItsTexts)
    {
        DemoScreen screen ("plain");
        auto settings = settingsWithCopies (1);
        EXPECT_TRUE (screen.printAction (settings));
        // Stops the test here if nothing was recorded, since front() and back() are undefined on
        // an empty vector.
        ASSERT_FALSE (calls.empty());
        EXPECT_EQ (calls.front(), "start 1");
        EXPECT_EQ (calls.back(), "save");
        EXPECT_EQ (std::count (calls.begin(), calls.end(), juce::String ("text")), 2) << "footer and placeholder";
    }

    TEST_F (PrintingTest, thePrintLanguageHoldsOnlyForThePrint)
    {
        struct LanguageProbe : DemoScreen
        {
            LanguageProbe() : DemoScreen ("probe") { pages = 1; }
            int printReport (juce::Rectangle<int>, myPrint*, MostrelPrintSettings&, myPrint* target, int) override
            {
                // The target is null while pages are only counted, so the language is noted in the
                // drawing pass.
                if (target != nullptr)
                    seen = MostrelLanguage::getInstance()->getCurrent();
                return 1;
            }
            int seen = 0;
        };

        // An existing language object is kept; one is created only when there is none, since the
        // reference below must not come from a null pointer.
        auto* previous = MostrelLanguage::getInstance();
        if (previous == nullptr)
            MostrelLanguage::install (std::make_unique<MostrelLanguage>());
        auto& language = *MostrelLanguage::getInstance();
        // Distinct values tell the outcomes apart: `seen` starts at 0, the screen runs in language
        // 2 and the print asks for 3. Afterwards the language must be back at 2.
        language.setLanguage (2);

        LanguageProbe screen;
        auto settings = settingsWithCopies (1);
        settings.setValue ("lang", 3);
        EXPECT_TRUE (screen.printAction (settings));
        EXPECT_EQ (screen.seen, 3);
        EXPECT_EQ (language.getCurrent(), 2);
    }

    TEST_F (PrintingTest, theDialogShowsTheFlaggedOptionsAndStoresThemWhenItCloses)
    {
        struct Case
        {
            int flags;
            juce::StringArray shown;
        };
        // The two masks share no bit (15 is 0x0f), yet both must show the copy count.
        const Case cases[] = {{15, {"papersize", "ncopies", "lang"}}, {0x90, {"ncopies", "dobavnica", "zbirnik"}}};
        for (auto& c : cases)
        {
            PrintDialog dialog (nullptr, c.flags, "demo");
            EXPECT_EQ (dialog.getShownOptions(), c.shown);
            EXPECT_EQ (dialog.getMessage(), TRANS ("Want to print?"));
        }
        EXPECT_TRUE (log.contains ("property not existing or not on dialog:headerlines"));

        DemoScreen owner ("owner");
        owner.pages = 1;
        auto* w = owner.launchPrintDialog (&owner, 15, "demo");
        ASSERT_NE (w, nullptr);
        EXPECT_TRUE (dynamic_cast<juce::Component*> (w)->isCurrentlyModal());
        ASSERT_NE (owner.getPrintDialog(), nullptr);
        EXPECT_EQ (w->getButton (0)->getCommandID(), 8);
        EXPECT_EQ (w->getButton (2)->getCommandID(), 0);

        // Preview prints and leaves the dialog open.
        auto* bar = dynamic_cast<MostrelWindow*> (w)->getButtonBar();
        // The bar's handler is called directly, so no mouse event is needed; button 1 is the
        // preview, button 2 closes the dialog.
        bar->buttonClicked (w->getButton (1));
        EXPECT_EQ (calls.front(), "start 1");
        pump();
        EXPECT_NE (owner.getPrintDialog(), nullptr);

        // The new count goes into the open dialog's settings only. Closing must carry the 4 into
        // the store, and the dialog reopened below under the same prefix must read it back.
        owner.getPrintDialog()->getSettings().setValue ("ncopies", 4);
        bar->buttonClicked (w->getButton (2));
        // The owner lets go of the dialog within the click itself, before pump() runs; the stored
        // value is checked only after it.
        EXPECT_EQ (owner.childWindow.get(), nullptr) << "the default callback forgets the dialog";
        pump();
        EXPECT_EQ (SettingsStore::current().getIntValue (SettingKey::composed ("demo", "ncopies")), 4);

        PrintDialog reopened (nullptr, 15, "demo");
        EXPECT_EQ ((int) reopened.getSettings().getValue (juce::Identifier ("ncopies")).getValue(), 4);
    }

    TEST_F (PrintingTest, printSettingsAreAPlainValueTypeWithTheirUserKeys)
    {
        MostrelPrintSettings s;
        EXPECT_EQ (s.getPrefix(), "printdialog");
        s.setDefaults ("x");
        EXPECT_EQ (s.size(), 15);
        s.saveUserSettings();
        // Saving is selective: of the 15 options these seven must reach the store, while the four
        // in the next loop must not.
        for (auto key : {"ncopies", "papersize", "lang", "dobavnica", "fontsizetable", "fontsizenotes", "zbirnik"})
            EXPECT_TRUE (SettingsStore::current().containsKey (SettingKey::composed ("x", key))) << key;
        for (auto key : {"preview", "title", "headerlines", "border"})
            EXPECT_FALSE (SettingsStore::current().containsKey (SettingKey::composed ("x", key))) << key;

        MostrelPrintSettings copy (s);
        copy.setValue ("ncopies", 9);
        EXPECT_EQ ((int) s.getValue (juce::Identifier ("ncopies")).getValue(), 1) << "a copy shares no value";

        // A missing key yields a void value and a log line, so the returned reference can be read
        // even then.
        auto& missing = s.getValue (juce::Identifier ("nothing"));
        EXPECT_TRUE (missing.getValue().isVoid());
        EXPECT_TRUE (log.contains ("ERROR: ne najdem tega:nothing"));

        s = s; // assigning an object to itself keeps its options
        EXPECT_EQ (s.size(), 15);

        // The store is given text while the option is an integer: loading "3" must give the
        // integer 3, which equalsWithSameType tells from the string "3".
        SettingsStore::current().setValue (SettingKey::composed ("x", "ncopies"), "3");
        s.loadUserSettings();
        EXPECT_TRUE (s.getValue (juce::Identifier ("ncopies")).getValue().equalsWithSameType (3)) << "the type stays";

        MostrelPrintSettings other;
        other.setDefaults ("y");
        other.setValue ("extra", "e");
        other.setOndialog ("extra", true);
        // A merge brings in options, even one `s` did not have, but not the prefix: `s` gains
        // "extra" and stays under "x", not "y".
        s.update (other);
        EXPECT_EQ (s.getPrefix(), "x");
        EXPECT_EQ (s.getStringValue ("extra"), "e");
        EXPECT_EQ (s.getComponent ("headerlines", "headerlines", {}), nullptr);
        EXPECT_NE (s.getComponent ("papersize", {}, {}), nullptr);
    }

    // A job names only the options it sets; the others, and what a merge
    // carries, stay as they were, and the options keep the keys they are
    // stored under.
    TEST_F (PrintingTest, aPrintJobSetsAndReadsItsOptionsByField)
    {
        MostrelPrintSettings empty;
        const auto none = empty.getOptions();
        // The fields are tested for presence, not for value. Below, a paperSize or headerStyle of
        // 0 is a value that is present.
        EXPECT_FALSE (none.paperSize || none.headerLines || none.fontSizeTable || none.title || none.printName
                      || none.headerStyle || none.preview);

        MostrelPrintSettings s;
        s.setDefaults ("job");
        const auto standard = s.getOptions();
        EXPECT_EQ (standard.paperSize, 0);
        EXPECT_EQ (standard.headerLines, 1);
        EXPECT_EQ (standard.fontSizeTable, 10.0);
        EXPECT_EQ (standard.title, juce::String ("title"));
        EXPECT_EQ (standard.printName, juce::String ("printname"));
        EXPECT_EQ (standard.headerStyle, 0);
        EXPECT_EQ (standard.preview, true);

        // Designated initializers must follow the order in which the fields are declared. Fields
        // not named here stay empty and leave their option alone, so headerLines keeps 1 and
        // preview keeps true.
        s.setOptions ({.paperSize = 1, .title = "report", .printName = "porocilo", .headerStyle = 2});
        const auto set = s.getOptions();
        EXPECT_EQ (set.paperSize, 1);
        EXPECT_EQ (set.title, juce::String ("report"));
        EXPECT_EQ (set.printName, juce::String ("porocilo"));
        EXPECT_EQ (set.headerStyle, 2);
        EXPECT_EQ (set.headerLines, 1) << "a field left empty is not written";
        EXPECT_EQ (set.preview, true);
        s.saveUserSettings();
        // The fallback of -1 tells a missing key from a stored value.
        EXPECT_EQ (SettingsStore::current().getIntValue (SettingKey::composed ("job", "papersize"), -1), 1);

        // Only the options a job named travel with a merge.
        MostrelPrintSettings job;
        // Without setDefaults the object holds just the two options named, so the merge moves
        // headerLines from 1 to 3 and the table font from 10 to 12, and has no default title to
        // put over "report".
        job.setOptions ({.headerLines = 3, .fontSizeTable = 12.0});
        EXPECT_EQ (job.size(), 2);
        s.update (job);
        EXPECT_EQ (s.getOptions().headerLines, 3);
        EXPECT_EQ (s.getOptions().fontSizeTable, 12.0);
        EXPECT_EQ (s.getOptions().title, juce::String ("report"));
    }

    TEST_F (PrintingTest, theCopyCountTakesWholeNumbersFromOneTo99Only)
    {
        DemoScreen screen ("report");
        screen.pages = 1;
        PrintDialog dialog (&screen, 15, "copies");
        // Bound to the value inside the dialog's settings and not to a copy, so what the row
        // writes later is seen through it.
        auto& copies = dialog.getSettings().getValue (juce::Identifier ("ncopies"));

        // The row is found by its type, not by its position, so the order of the rows does not
        // matter; with several integer rows the last one would be taken.
        juce::TextPropertyComponent* row = nullptr;
        for (auto* section : dialog.getPanel().getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* text = dynamic_cast<MostrelIntegerPropertyComponent*> (section->getProperty (i)))
                    row = text;
        ASSERT_NE (row, nullptr) << "the copy count has a checked row";

        // 2 differs from the default of 1, so a refused entry that reset the count would be
        // noticed below.
        row->setText ("2");
        EXPECT_TRUE (copies.getValue().equalsWithSameType (2));

        // 0 and 100 are the nearest whole numbers outside the range; the others try a negative,
        // letters, a fraction, empty input and a far larger number.
        for (auto* typed : {"0", "-2", "100", "abc", "2.5", "", "100000"})
        {
            row->setText (typed);
            EXPECT_TRUE (copies.getValue().equalsWithSameType (2)) << typed << " is refused";
            EXPECT_EQ (row->getText(), "2") << typed << ": the row shows the count it keeps";
        }

        // Spaces around the number are accepted, and the value kept is the integer 3, not the
        // typed text.
        row->setText (" 3 ");
        EXPECT_TRUE (copies.getValue().equalsWithSameType (3));
        EXPECT_TRUE (dialog.previewAction());
        EXPECT_EQ (calls, (Calls{"start 3", "new 1", "new 2", "save"})) << "three copies of the one page";

        // A count that reaches the print loop from elsewhere (a stored setting,
        // code) outside the range prints nothing.
        for (juce::var count : {juce::var (0), juce::var (-2), juce::var (100000), juce::var ("abc")})
        {
            // The preview above has filled the list, so it is emptied to judge each count by its
            // own calls. Unlike the report without pages, which records a "save", a refused count
            // must leave no call at all.
            calls.clear();
            auto settings = settingsWithCopies (1);
            settings.setValue ("ncopies", count);
            EXPECT_FALSE (screen.printAction (settings)) << count.toString();
            EXPECT_EQ (screen.errorText, TRANS ("PrintCopiesOutOfRange"));
            EXPECT_TRUE (calls.empty()) << count.toString() << ": no document is started";
        }
    }
} // namespace
