/*
 * Builds rows on a settings key or a juce::Value, changes them from one side and checks what
 * arrives on the other: the store or value, the text shown, the log and the dialogs. juce::Value
 * tells its listeners through the message loop, so a test pumps before it checks a change that
 * travels that way; the changes checked without a pump are those that must arrive at once. The
 * settings store and the translation mappings are shared by the whole process, so tests that need
 * a decimal comma install a mapping first and clear it at the end.
 */
#include "PlainButtonRow.h"
#include "UiFixture.h"

#include "app/AppSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"
#include "ui/UiSettingKeys.h"
#include "ui/forms/ChooserFolder.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelFolderPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelPathPropertyComponent.h"
#include "ui/forms/MostrelSliderPropertyComponent.h"
#include "ui/forms/MostrelText2PropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/forms/PathButton.h"
#include "ui/forms/RTextPropertyComponent.h"
#include "ui/forms/ValChoicePropertyComponent.h"

#include "tests/support/TestText.h"

namespace
{

    // Gives null when the inner component is of another type, as it is for a masked row.
    juce::TextPropertyComponent* innerText (SettingsPropertyComponent& row)
    {
        return dynamic_cast<juce::TextPropertyComponent*> (row.getInnerComponent());
    }
} // namespace

using SettingsRowTest = UiTest;
using ValueRowTest = UiTest;

TEST_F (SettingsRowTest, aTextRowShowsItsKeyAndStoresEveryChangeAtOnce)
{
    auto& store = SettingsStore::current();
    store.setValue (DataSettingKeys::dbhost, "db.example");

    MostrelText2PropertyComponent row (DataSettingKeys::dbhost, "Database host", false);
    ASSERT_NE (innerText (row), nullptr);
    EXPECT_EQ (innerText (row)->getText(), "db.example");
    EXPECT_EQ (innerText (row)->getName(), "Database host");
    // An ordinary row logs the value it reads in clear text, which is what a secret row must not
    // do.
    EXPECT_TRUE (log.contains ("value for dbhost is db.example"));

    innerText (row)->setText ("db2.example");
    pump();
    EXPECT_EQ (store.getValue (DataSettingKeys::dbhost), "db2.example");
    EXPECT_TRUE (log.contains ("<SettingsPropertyComponent::saveSettings> value for dbhost set to db2.example"));

    // A key the store has no value for gives an empty row.
    MostrelText2PropertyComponent missing (SettingKey::composed ("no_such", "key"), "x", false);
    EXPECT_EQ (innerText (missing)->getText(), "");
}

TEST_F (SettingsRowTest, aSecretRowIsMaskedStoresWhatIsTypedAndNeverLogsIt)
{
    auto& store = SettingsStore::current();
    store.setValue (DataSettingKeys::dbpassword, "old-Secret-1");

    MostrelText2PropertyComponent row (DataSettingKeys::dbpassword, "Password", true);
    // A secret row has an inner component of its own type, so innerText() would not find it.
    auto* masked = dynamic_cast<MostrelText2PropertyComponent::MaskedText*> (row.getInnerComponent());
    ASSERT_NE (masked, nullptr);
    // A juce::TextEditor that masks nothing has the password character 0.
    EXPECT_NE (masked->editor.getPasswordCharacter(), 0);
    EXPECT_EQ (masked->editor.getText(), "old-Secret-1");

    masked->editor.setText ("new-Secret-2");
    // setText() alone is not the user's commit; calling the Return handler stands for pressing the
    // key.
    masked->editor.onReturnKey();
    pump();

    EXPECT_EQ (store.getValue (DataSettingKeys::dbpassword), "new-Secret-2");
    // Shows that the change was logged at all; without it the next check would also pass on an
    // empty log.
    EXPECT_TRUE (log.contains ("value for dbpassword set to "));
    // Both the old and the new password contain this word, so one search covers the reading and
    // the storing.
    EXPECT_FALSE (log.contains ("Secret")) << log.getText();
}

TEST_F (SettingsRowTest, folderAndFileRowsTakeTheChooserResultAndCancelChangesNothing)
{
    auto& store = SettingsStore::current();
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto file = folder.getChildFile ("chosen.txt");

    MostrelFolderPropertyComponent folderRow (AppSettingKeys::invoicesdir, "Invoices", 0.1f);
    auto* folderButton = dynamic_cast<FolderButton*> (folderRow.getInnerComponent());
    ASSERT_NE (folderButton, nullptr);
    EXPECT_EQ (folderButton->getButtonText(), "...");

    // An empty juce::File is what a cancelled chooser hands back.
    dialogs.thenChoose ({});
    folderButton->buttonClicked();
    pump();
    // Asks for the key rather than its value, since a cancel that stored an empty path would look
    // the same to getValue().
    EXPECT_FALSE (store.containsKey (AppSettingKeys::invoicesdir));

    dialogs.thenChoose (folder);
    folderButton->buttonClicked();
    pump();
    EXPECT_EQ (store.getValue (AppSettingKeys::invoicesdir), folder.getFullPathName());
    EXPECT_EQ (dialogs.getShown().back().kind, DialogScript::Kind::folder);
    EXPECT_EQ (dialogs.getShown().back().title, TRANS ("Choose a file ..."));

    // Typing a path stores it without checking that it exists.
    folderButton->setText ("/no/such/folder");
    pump();
    EXPECT_EQ (store.getValue (AppSettingKeys::invoicesdir), "/no/such/folder");

    MostrelPathPropertyComponent pathRow (UiSettingKeys::logofile, "Logo", 0.1f, true);
    auto* pathButton = dynamic_cast<PathButton*> (pathRow.getInnerComponent());
    ASSERT_NE (pathButton, nullptr);
    // The file is never created: the row stores the chosen path as it is.
    dialogs.thenChoose (file);
    pathButton->buttonClicked();
    pump();
    EXPECT_EQ (store.getValue (UiSettingKeys::logofile), file.getFullPathName());
    // The last dialog is now a message and no longer the chooser, so the notice about the restart
    // came after the choice.
    EXPECT_EQ (dialogs.getShown().back().kind, DialogScript::Kind::message);
    EXPECT_EQ (dialogs.getShown().back().text, TRANS ("changed after restart"));
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

TEST_F (SettingsRowTest, aChooserStartsInTheFolderLastUsedForItsPurposeElseInTheHome)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Nothing is remembered for this purpose yet, so the home folder is the answer.
    EXPECT_EQ (ChooserFolder::startFor ("backup"), home);

    const auto folder = home.getChildFile ("kopije");
    // The folder has to exist, because a remembered folder that is gone falls back to the home
    // folder, as the last check shows.
    ASSERT_TRUE (folder.createDirectory());
    // klet.db itself does not exist; its parent folder is what gets remembered.
    ChooserFolder::remember ("backup", folder.getChildFile ("klet.db"));
    EXPECT_EQ (ChooserFolder::startFor ("backup"), folder) << "the chosen file's folder";
    EXPECT_EQ (ChooserFolder::startFor ("restore"), home) << "each purpose keeps its own";

    ChooserFolder::remember ("restore", folder);
    EXPECT_EQ (ChooserFolder::startFor ("restore"), folder) << "a chosen folder itself";

    ChooserFolder::remember ("backup", {});
    EXPECT_EQ (ChooserFolder::startFor ("backup"), folder) << "a cancelled chooser forgets nothing";
    // Cleans up and at the same time sets up the last case, a remembered folder that was deleted.
    ASSERT_TRUE (folder.deleteRecursively());
    EXPECT_EQ (ChooserFolder::startFor ("backup"), home) << "a folder gone since";
}

TEST_F (SettingsRowTest, aRefusedValueIsReportedAndTheStoredTextComesBack)
{
    // Replaces only the validity check, so the message, the log line and the return to the stored
    // text are the row's own work.
    struct Refusing : MostrelText2PropertyComponent
    {
        using MostrelText2PropertyComponent::MostrelText2PropertyComponent;
        bool isValid (const juce::Value& v) override { return v.toString() != "bad"; }
    };

    SettingsStore::current().setValue (FiscalSettingKeys::fursUrl, "good");
    Refusing row (FiscalSettingKeys::fursUrl, "URL", false);
    // Writes to the row's value as an edit would; the refusal happens when the pump delivers the
    // change.
    row.getValue() = "bad";
    pump();

    EXPECT_EQ (SettingsStore::current().getValue (FiscalSettingKeys::fursUrl), "good");
    EXPECT_EQ (row.getValue().toString(), "good");
    EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("sprememba ni veljavna")));
    EXPECT_TRUE (log.contains ("value for furs_url restored to good"));
}

TEST_F (ValueRowTest, aNumberRowTakesOnlyNumbersAndNamesTheRowItRefuses)
{
    using Kind = MostrelNumberPropertyComponent::Kind;
    // JUCE takes ownership of the mappings. Only the decimal separator is mapped, which is why
    // 12.5 is expected back as 12,5.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("\"decimalna_vejica\" = \",\"\n", false));
    struct Case
    {
        const char* typed;
        Kind kind;
        const char* stored; ///< null: refused
    };
    // Spaces around a number are dropped, but one inside it refuses it ("- 2"). Empty text is a
    // valid entry and is stored as empty. A decimal row takes a point or a comma and stores a
    // comma, but takes no grouping ("1.234,5"), no exponent, and no separator without digits on
    // both sides ("12,", ",5"). The second "3O" character is a letter.
    const Case cases[] = {
        {" 30 ", Kind::whole, "30"},         {"", Kind::whole, ""},           {"abc", Kind::whole, nullptr},
        {"3O", Kind::whole, nullptr},        {"-2", Kind::whole, "-2"},       {"- 2", Kind::whole, nullptr},
        {"2,5", Kind::whole, nullptr},       {"12,5", Kind::decimal, "12,5"}, {"12.5", Kind::decimal, "12,5"},
        {"1.234,5", Kind::decimal, nullptr}, {"12,", Kind::decimal, nullptr}, {",5", Kind::decimal, nullptr},
        {"1e3", Kind::decimal, nullptr},     {"-", Kind::decimal, nullptr},   {"-0.5", Kind::decimal, "-0,5"},
    };
    for (const auto& c : cases)
    {
        // Each case starts from a fresh 7, so a refusal is seen by the 7 coming back.
        juce::Value value ("7");
        MostrelNumberPropertyComponent row (value, "Rok", 10, c.kind);
        // The list of shown dialogs grows from case to case, so only the difference counts.
        const auto before = dialogs.getShown().size();
        row.getValue() = juce::String (c.typed);
        pump();
        if (c.stored != nullptr)
        {
            EXPECT_EQ (value.toString(), c.stored) << c.typed;
            EXPECT_EQ (dialogs.getShown().size(), before) << c.typed;
        }
        else
        {
            EXPECT_EQ (value.toString(), "7") << c.typed << " is refused";
            EXPECT_EQ (row.getValue().toString(), "7") << "the row shows the value it had";
            ASSERT_EQ (dialogs.getShown().size(), before + 1) << c.typed;
            EXPECT_TRUE (dialogs.getShown().back().text.startsWith ("Rok: ")) << dialogs.getShown().back().text;
        }
    }
    // Deletes the mappings installed above, so that later tests do not inherit the comma.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

// A refusal says what the row takes: both ends of its range, or the one end
// a row has (a quantity is at least 0, a discount at most 100), never an
// end left blank.
TEST_F (ValueRowTest, aNumberOutsideItsRangeIsRefusedWithTheEndsTheRowHas)
{
    using Number = MostrelNumberPropertyComponent;
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("\"decimalna_vejica\" = \",\"\n", false));
    struct Case
    {
        const char* typed;
        // Number of decimals, lowest and highest value; {} leaves that end open.
        Number::Limits limits;
        const char* refusal;
    };
    // The decimals also shape the message: with 2 the ends read 0,00 and 1000,00, with 0 the lower
    // end reads just 0. An accepted number gives an empty refusal, as 99 does under a limit of
    // 100.
    const Case cases[] = {
        {"-5", {2, 0.0, 1000.0}, "\"-5\" ni v obsegu 0,00 - 1000,00"},
        {"-5", {0, 0.0, {}}, "\"-5\" ni v obsegu: najmanj 0"},
        {"150", {2, {}, 100.0}, "\"150\" ni v obsegu: najvec 100,00"},
        {"99", {2, {}, 100.0}, ""},
    };
    // The check is static and needs neither a row nor the message loop. Its text lacks the row's
    // name, which stands in front only in the dialog.
    for (const auto& c : cases)
        EXPECT_EQ (Number::refusal (c.typed, Number::Kind::decimal, c.limits), c.refusal) << c.typed;
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (ValueRowTest, aSliderBoxShowsAndReadsTheUsersDecimalSeparator)
{
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("\"decimalna_vejica\" = \",\"\n", false));
    struct Case
    {
        double from, interval, value;
        const char* shown;
    };
    // The first case has a whole interval but starts at 0.0001: decimals counted from the interval
    // alone would show it as 0. The third shows that 12 gets no needless decimals.
    for (const auto& c : {Case{0.0001, 1.0, 0.0001, "0,0001"}, Case{0.0, 0.1, 2.5, "2,5"}, Case{2.0, 1.0, 12.0, "12"},
                          Case{0.0, 0.01, 1.25, "1,25"}})
    {
        juce::Value value (c.value);
        MostrelSliderPropertyComponent row (value, "Volumen", c.from, 100.0, c.interval);
        auto* slider = rowsOf<juce::Slider> (row).getFirst();
        ASSERT_NE (slider, nullptr);
        EXPECT_EQ (slider->getTextFromValue (slider->getValue()), c.shown) << c.shown;
        // Reading a text does not snap it to the interval: 3.5 comes back even where the interval
        // is 1.
        EXPECT_DOUBLE_EQ (slider->getValueFromText ("3,5"), 3.5) << c.shown;
    }
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (ValueRowTest, aTextRowKeepsWhatIsTypedAsItStandsAndRefusesWhatTheDatabaseCannotHold)
{
    // Runs every text through both kinds of editor, since a one-line and a multi-line row must
    // keep or refuse the same texts.
    for (bool multiLine : {false, true})
        for (const auto& t : awkwardTexts())
        {
            SCOPED_TRACE (juce::String (t.what) + (multiLine ? ", several lines" : ", one line"));
            juce::Value value ("Vinoteka");
            MostrelTextPropertyComponent row (value, "Ime", 100, multiLine);
            const auto before = dialogs.getShown().size();
            row.setText (t.text);
            pump();
            if (t.storable)
            {
                EXPECT_EQ (value.toString(), t.text);
                EXPECT_EQ (dialogs.getShown().size(), before);
                continue;
            }

            EXPECT_EQ (value.toString(), "Vinoteka");
            EXPECT_EQ (row.getText(), "Vinoteka") << "the row shows the value it had";
            ASSERT_EQ (dialogs.getShown().size(), before + 1);
            const auto message = dialogs.getShown().back().text;
            // The message must name the row, show the offending character and give its code point,
            // as the character alone may not be visible.
            EXPECT_TRUE (message.startsWith ("Ime: ") && message.contains (awkwardCharacter())
                         && message.contains (awkwardCodePoint))
                << message;
        }

    // What the form puts into the value itself is shown as it is.
    juce::Value value ("Vinoteka");
    MostrelTextPropertyComponent row (value, "Ime", 100, false);
    value = "Klet";
    pump();
    EXPECT_EQ (row.getText(), "Klet");
}

TEST_F (ValueRowTest, aTextRowTakesATextAsLongAsItsLimitWholeAndRefusesALongerOneNamingTheRow)
{
    // The letter takes two bytes in UTF-8, so 128 of them are 256 bytes: the limit counts
    // characters, not bytes.
    const auto letters = [] (int n) { return juce::String::repeatedString (u8 ("\xc5\xa1"), n); };
    // 128 is the last length accepted and 129 the first refused; 300 is far beyond the limit.
    for (bool multiLine : {false, true})
        for (const int length : {128, 129, 300})
        {
            SCOPED_TRACE (juce::String (length) + (multiLine ? ", several lines" : ", one line"));
            juce::Value value ("Klet");
            MostrelTextPropertyComponent row (value, "Oznaka", 128, multiLine);
            const auto before = dialogs.getShown().size();
            row.setText (letters (length));
            pump();
            if (length <= 128)
            {
                EXPECT_EQ (value.toString(), letters (length));
                EXPECT_EQ (dialogs.getShown().size(), before);
                continue;
            }
            EXPECT_EQ (value.toString(), "Klet") << "nothing of it is kept, cut or whole";
            EXPECT_EQ (row.getText(), "Klet");
            ASSERT_EQ (dialogs.getShown().size(), before + 1);
            const auto message = dialogs.getShown().back().text;
            // For 129 letters the message ends in "129 / 128", the length typed and the limit.
            EXPECT_TRUE (message.startsWith ("Oznaka: ") && message.endsWith (juce::String (length) + " / 128"))
                << message;
        }
}

TEST_F (ValueRowTest, aSwitchSaysWhetherItIsOnAndFollowsItsValue)
{
    juce::Value on (false);
    MostrelBooleanPropertyComponent row (on, "Kupec", "on", "off");
    juce::ToggleButton* button = nullptr;
    for (auto* child : row.getChildren())
        if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child))
            button = toggle;
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getButtonText(), "off");
    EXPECT_FALSE (button->getToggleState());

    // triggerClick() only posts the click, so nothing has changed until the pump.
    button->triggerClick();
    pump();
    EXPECT_TRUE ((bool) on.getValue());
    EXPECT_EQ (button->getButtonText(), "on");
    EXPECT_TRUE (row.getState());

    // The other direction: the value changes from outside, and both text and state of the button
    // must follow.
    on = false;
    pump();
    EXPECT_EQ (button->getButtonText(), "off");
    EXPECT_FALSE (button->getToggleState());
}

TEST_F (ValueRowTest, valueChoicePicksTheSameTypeFirstAndWritesThePickedValue)
{
    juce::Value text (juce::var ("2.5")), unit (juce::var (3));
    // Labels and values go in pairs: the first is the string "3", the third the number 3, and the
    // empty label in between makes a separator.
    ValChoicePropertyComponent row (text, unit, "Quantity", juce::StringArray{"three as text", "", "three"},
                                    {juce::var ("3"), juce::var(), juce::var (3)}, 0.3f);

    auto& combo = row.getComboBox();
    // getNumItems() leaves separators out, so three choices count as two items.
    EXPECT_EQ (combo.getNumItems(), 2);
    EXPECT_EQ (combo.getItemId (1), 3) << "choice i is item i + 1, separators included";
    // As plain vars "3" and 3 compare equal, so a search that took the first equal value would
    // pick item 1 here.
    EXPECT_EQ (combo.getSelectedId(), 3);
    EXPECT_EQ (row.getLabel().getText(), "2.5");

    unit = juce::var ("3");
    pump();
    EXPECT_EQ (combo.getSelectedId(), 1);

    unit = 42;
    pump();
    // A value that matches no choice leaves the box without a selection, which is id 0.
    EXPECT_EQ (combo.getSelectedId(), 0);

    combo.setSelectedId (3, juce::sendNotificationSync);
    // Compares the type too, since a plain comparison would also accept the string "3".
    EXPECT_TRUE (unit.getValue().equalsWithSameType (juce::var (3)));

    text = "7";
    pump();
    EXPECT_EQ (row.getLabel().getText(), "7");
}

TEST_F (ValueRowTest, valueButtonLaysOutByItsFractionAndFollowsItsValueBothWays)
{
    juce::Value value (juce::var ("start"));
    PlainButtonRow row (value, "Partner", 100, false, 0.1f, true);
    // The button and label have no bounds to check until the row is given a size.
    row.setSize (500, row.getPreferredHeight());

    const auto content = look->getPropertyComponentContentPosition (row);
    // The width is the fraction of the content area, not of the whole row, cut down to whole
    // pixels.
    EXPECT_EQ (row.getButton().getWidth(), (int) (content.getWidth() * 0.1f));
    EXPECT_EQ (row.getButton().getRight(), content.getRight());
    EXPECT_EQ (row.getLabel().getX(), content.getX());

    row.setText ("typed");
    // Text set through the row reaches the value without a pump; a change from the value's side
    // needs one.
    EXPECT_EQ (value.toString(), "typed");
    value = "from code";
    pump();
    EXPECT_EQ (row.getText(), "from code");

    row.getLabel().filesDropped ({"/a/one", "/b/two"}, 0, 0);
    // Dropped files are appended to the text already there, with a comma between the paths.
    EXPECT_EQ (value.toString(), "from code/a/one, /b/two");
    // Closes any open editor and discards its contents, so nothing more is written.
    row.getLabel().hideEditor (true);
}

TEST_F (ValueRowTest, rightAlignedTextAndLanguageChoice)
{
    juce::Value amount (juce::var ("12,50"));
    RTextPropertyComponent row (amount, "Amount");
    EXPECT_EQ (row.getLabel().getJustificationType(), juce::Justification (juce::Justification::topRight));
    EXPECT_EQ (row.getLabel().getText(), "12,50");

    juce::Value lang (juce::var (0));
    auto choice = MostrelChoicePropertyComponent::createLanguageChoice (lang, "Language");
    EXPECT_EQ (choice->getChoices(),
               juce::StringArray (TRANS ("language_combo_2"), TRANS ("language_combo_3"), TRANS ("language_combo_4")));
    juce::ComboBox* combo = nullptr;
    for (auto* child : choice->getChildren())
        if (auto* c = dynamic_cast<juce::ComboBox*> (child))
            combo = c;
    ASSERT_NE (combo, nullptr);
    EXPECT_EQ (combo->getSelectedId(), 0) << "code 0 matches no item";
    combo->setSelectedId (2, juce::sendNotificationSync);
    // Item 2 is language_combo_3, and the value takes the 3 of that key rather than the item id.
    EXPECT_EQ ((int) lang.getValue(), 3);
}
