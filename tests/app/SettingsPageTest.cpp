#include "AppUiFixture.h"

#include "app/BackupButtonPropertyComponent.h"
#include "app/PNGFilenameButtonPropertyComponent.h"
#include "app/PropertiesMostrel.h"
#include "app/RestoreButtonPropertyComponent.h"
#include "app/SVGFilenameButtonPropertyComponent.h"
#include "app/FilenameButton.h"
#include "data/SettingsStore.h"
#include "print/ComPort.h"
#include "tests/support/TestDatabase.h"
#include "ui/LookAndFeel_Mostrel.h"
#include "ui/MostrelText2PropertyComponent.h"

namespace
{
    SettingsStore& settings()
    {
        return SettingsStore::current();
    }

    template <typename Row> Row* findRow (MostrelPropertyPanel& panel, const std::function<bool (Row&)>& matches = {})
    {
        for (auto* section : panel.getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* row = dynamic_cast<Row*> (section->getProperty (i)))
                    if (matches == nullptr || matches (*row))
                        return row;
        return nullptr;
    }

    FilenameButton* fileButtonOf (SettingsPropertyComponent& row)
    {
        return dynamic_cast<FilenameButton*> (row.getInnerComponent());
    }

    struct TempFolder
    {
        TempFolder() : folder (juce::File::createTempFile ("mostrel-page")) { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }
        juce::File folder;
    };
} // namespace

class SettingsPageTest : public AppUiTest
{
protected:
    void SetUp() override
    {
        AppUiTest::SetUp();
        settings().setValue ("posprinterdevice", "/dev/mostrel-test-printer");
        parent.setSize (900, 700);
        page = std::make_unique<PropertiesMostrel> (&parent);
        parent.addAndMakeVisible (page.get());
        page->setBounds (parent.getLocalBounds());
        pump();
        log.clear();
    }

    void TearDown() override
    {
        page.reset();
        AppUiTest::TearDown();
    }

    juce::Component parent;
    std::unique_ptr<PropertiesMostrel> page;
};

TEST_F (SettingsPageTest, theSectionsStartClosedInTheirOrder)
{
    juce::StringArray expected;
    for (auto& key : PropertiesMostrel::getSectionKeys())
        expected.add (juce::translate (key));
    EXPECT_EQ (page->getPanel().getSectionNames(), expected);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_FALSE (page->getPanel().isSectionOpen (i)) << i;
}

TEST_F (SettingsPageTest, choicesWriteTheirValuesAtOnce)
{
    struct Case
    {
        const char* key;
        int chosen;
        const char* logged;
    };
    const Case cases[] = {
        {"sklic_mode", 10, nullptr},
        {"racun_kupec_pozicija", 10, nullptr},
        {"racun_dobavnica_mode", 10, nullptr},
        {"racun_popust_mode", 10, nullptr},
        {"nqbuttons", 33, nullptr},
        {"artikel_sel_color", -23296, nullptr},
        {"logger_mode", 3, "Logger model 3 je bil izbran"},
    };
    for (auto& c : cases)
    {
        page->getValue (c.key) = c.chosen;
        pump();
        EXPECT_EQ (settings().getIntValue (c.key), c.chosen) << c.key;
        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (c.logged)) << c.key;
        }
    }
    EXPECT_TRUE (dialogs.getShown().empty());

    // The port is an index into the ports the machine has (a configured device
    // path counts as one more).
    if (const int last = getNumComPorts() - 1; last >= 1)
    {
        page->getValue ("posprinterport") = last;
        pump();
        EXPECT_EQ (settings().getIntValue ("posprinterport"), last);
        EXPECT_TRUE (log.contains ("POS printer port " + juce::String (last) + " je bil izbran"));
    }
}

TEST_F (SettingsPageTest, theVatMethodChangesOnlyWhenTheUserSaysYes)
{
    settings().setValue ("metoda_obracuna", 1);

    dialogs.thenAnswer (2);
    page->getValue ("metoda_obracuna") = 2;
    pump();
    EXPECT_EQ (settings().getIntValue ("metoda_obracuna"), 1);
    EXPECT_EQ ((int) page->getValue ("metoda_obracuna").getValue(), 1);
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].text, TRANS ("metoda_obracuna_opozorilo"));

    dialogs.thenAnswer (1);
    page->getValue ("metoda_obracuna") = 2;
    pump();
    EXPECT_EQ (settings().getIntValue ("metoda_obracuna"), 2);
    EXPECT_TRUE (log.contains ("nov nacin metoda_obracuna:2"));
    EXPECT_EQ (dialogs.getShown().size(), 2u);
}

TEST_F (SettingsPageTest, theFontSizeHoldsFromTheNextStart)
{
    page->getValue ("fontsize_mm") = 9;
    pump();
    EXPECT_EQ (settings().getIntValue ("fontsize_mm"), 9);
    ASSERT_EQ (dialogs.getShown().size(), 1u);
    EXPECT_EQ (dialogs.getShown()[0].text, TRANS ("fontsize changed after restart"));
}

TEST_F (SettingsPageTest, aNewLookIsInstalledAtOnceAndOnlyAKnownOne)
{
    page->getValue ("LookAndFeel") = 2;
    pump();
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V3*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (dynamic_cast<LookAndFeel_Mostrel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (&parent.getLookAndFeel(), page->getCurrentLook());
    EXPECT_EQ (settings().getIntValue ("LookAndFeel"), 2);

    auto* before = page->getCurrentLook();
    EXPECT_FALSE (page->changeLookAndFeel (9));
    EXPECT_EQ (page->getCurrentLook(), before);
    EXPECT_TRUE (log.contains ("ERROR: napaka pri nastavitvi novega stila"));
}

TEST_F (SettingsPageTest, thePasswordRowNeverShowsThePassword)
{
    settings().setValue ("dbpassword", "tajno-geslo");
    page = std::make_unique<PropertiesMostrel> (&parent);
    auto* row =
        findRow<MostrelText2PropertyComponent> (page->getPanel(), [] (auto& r) { return r.getKey() == "dbpassword"; });
    ASSERT_NE (row, nullptr);
    auto* masked = dynamic_cast<MostrelText2PropertyComponent::MaskedText*> (row->getInnerComponent());
    ASSERT_NE (masked, nullptr);
    EXPECT_NE (masked->editor.getPasswordCharacter(), 0);
    EXPECT_EQ (masked->editor.getText(), "tajno-geslo");
    EXPECT_FALSE (log.contains ("tajno-geslo"));
}

//==============================================================================
TEST_F (SettingsPageTest, backupWritesADumpFileAndRestoreAsksBeforeReplacingTheDatabase)
{
    TestDatabase db;
    TempFolder temp;
    BackupButtonPropertyComponent backup ("Database backup");
    RestoreButtonPropertyComponent restore ("Database restore");

    dialogs.thenChoose (temp.folder.getChildFile ("kopija.sql"));
    backup.buttonClicked();
    const auto dump = temp.folder.getChildFile ("kopija.db");
    ASSERT_TRUE (dump.existsAsFile());
    ASSERT_EQ (dialogs.getShown().size(), 2u);
    EXPECT_EQ (dialogs.getShown()[1].text, TRANS ("Database backuped to ") + dump.getFullPathName());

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
    dialogs.thenChoose ({}).thenChoose ({});
    backup.buttonClicked();
    restore.buttonClicked();
    EXPECT_EQ (dialogs.getShown().size(), shown + 2);
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (SettingsPageTest, aFailedBackupIsNoSuccess)
{
    TestDatabase db;
    BackupButtonPropertyComponent backup ("Database backup");
    dialogs.thenChoose (juce::File ("/nonexistent-folder/kopija.db"));
    backup.buttonClicked();
    ASSERT_EQ (dialogs.getShown().size(), 2u);
    EXPECT_EQ (dialogs.getShown()[1].iconKind, 2);
    EXPECT_TRUE (dialogs.getShown()[1].text.startsWith (TRANS ("Problems occured when storing database to ")));
}

TEST_F (SettingsPageTest, drawingFileRowsTakeOnlyFilesThatLoadAsDrawings)
{
    TempFolder temp;
    const auto fake = temp.folder.getChildFile ("slika.png");
    fake.replaceWithText ("not a picture");
    const auto logo = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("logo.png");
    const auto svg = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("jajce.svg");

    settings().setValue ("backgroundfile", "old.png");
    PNGFilenameButtonPropertyComponent background ("backgroundfile", "Background filename");
    auto* button = fileButtonOf (background);
    ASSERT_NE (button, nullptr);

    struct Case
    {
        juce::File chosen;
        const char* message;
    };
    for (auto& c : {Case{fake, "Izbrana datoteka ne ustreza."}, Case{temp.folder, "Izbrana datoteka ne obstaja."},
                    Case{temp.folder.getChildFile ("gone.png"), "Izbrana datoteka ne obstaja."}})
    {
        const auto before = dialogs.getShown().size();
        dialogs.thenChoose (c.chosen);
        button->buttonClicked();
        pump();
        EXPECT_EQ (settings().getValue ("backgroundfile"), "old.png") << c.chosen.getFullPathName();
        ASSERT_EQ (dialogs.getShown().size(), before + 2);
        EXPECT_EQ (dialogs.getShown().back().text, juce::translate (c.message));
    }

    dialogs.thenChoose (logo);
    button->buttonClicked();
    pump();
    EXPECT_EQ (settings().getValue ("backgroundfile"), logo.getFullPathName());
    EXPECT_EQ (dialogs.getShown().back().text, TRANS ("changed after restart"));

    SVGFilenameButtonPropertyComponent printLogo ("logofile", "Logo filename");
    const auto before = dialogs.getShown().size();
    dialogs.thenChoose (svg);
    fileButtonOf (printLogo)->buttonClicked();
    pump();
    EXPECT_EQ (settings().getValue ("logofile"), svg.getFullPathName());
    EXPECT_EQ (dialogs.getShown().size(), before + 1) << "no restart notice for the logo";
    EXPECT_TRUE (log.contains ("loading SVG file:" + svg.getFullPathName()));
}
