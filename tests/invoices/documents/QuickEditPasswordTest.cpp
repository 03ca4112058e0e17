/*
 * Drives the password row of QuickEditRacunProperty from the typed text to the window it opens,
 * checking it against a digest kept in the settings. The first test sends one row through a list
 * of cases that share the stored digest and the opened window, so the order of the cases matters.
 * The second lets the administrator's option write the digest, examines its text, and then opens
 * the row with it. Both look for the clear password in the log and in the settings file and expect
 * it in neither.
 */
#include "BrowserFixture.h"

#include "app/QuickEditPasswordOption.h"
#include "data/system/PasswordDigest.h"
#include "invoices/documents/QuickEditRacun.h"
#include "invoices/documents/QuickEditRacunProperty.h"

#include <sstream>

namespace
{
    class QuickEditPassword : public BrowserTest
    {
    protected:
        void SetUp() override
        {
            BrowserTest::SetUp();
            // A digest left by an earlier test would spoil the cases that need none, so each test
            // starts without the key.
            SettingsStore::current().removeValue (QuickEditRacunProperty::digestKey);
        }

        /** Types into the row's field and presses its button. */
        static void tryPassword (QuickEditRacunProperty& row, const juce::String& text)
        {
            // The second argument sends the change notification, so the row learns of the text as
            // it would of typed keys.
            row.getPasswordField().setText (text, true);
            // triggerClick only posts a message. The button's handler runs inside pump(), so
            // results may be read only after that.
            row.getButton().triggerClick();
            pump();
        }

        // Counts over all dialogs shown so far, so the number only grows within a test and has to
        // be compared with a running total.
        int warnings() const
        {
            int n = 0;
            for (auto& shown : dialogs.getShown())
                n += shown.text == juce::translate ("geslo ni pravo") ? 1 : 0;
            return n;
        }

        static constexpr const char* secret = "Trg Rebula 7!";
    };

    TEST_F (QuickEditPassword, onlyTheRightPasswordOpensTheBrowserAndOnlyOnce)
    {
        juce::Value typed (juce::String{});
        QuickEditRacunProperty row (typed, juce::translate ("QuickEditRacun_Password"));
        EXPECT_EQ (row.getButton().getButtonText(), juce::translate ("QuickEditRacun_Login"));
        EXPECT_EQ (row.getPasswordField().getPasswordCharacter(), (juce::juce_wchar) 0x2022);
        // Taken before the first attempt, so that windows already open are not counted as the
        // row's.
        const int windows = openWindows();

        struct Case
        {
            const char* name;
            const char* digestOf; // null: no digest stored
            juce::String typedText;
            bool opens;
        };
        // The first two cases run without a digest and must fail even for an empty field: a
        // missing digest is not a digest of nothing.
        const Case cases[] = {
            {"no digest, empty field", nullptr, "", false},       {"no digest, any text", nullptr, secret, false},
            {"a wrong password", secret, "Trg Rebula 8!", false}, {"an empty password", secret, "", false},
            {"the right password", secret, secret, true},         {"the right password again", secret, secret, true},
        };
        int expectedWarnings = 0;
        MWindow* opened = nullptr;
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Stored once, at "a wrong password". The later cases find the key filled and go on
            // with the same digest.
            if (c.digestOf != nullptr
                && SettingsStore::current().getValue (QuickEditRacunProperty::digestKey).isEmpty())
                SettingsStore::current().setValue (QuickEditRacunProperty::digestKey,
                                                   PasswordDigest::make (c.digestOf));

            tryPassword (row, c.typedText);
            // Each refusal adds one warning: the total runs 1, 2, 3, 4 over the first four cases
            // and stays at 4 for the two that open.
            expectedWarnings += c.opens ? 0 : 1;
            EXPECT_EQ (warnings(), expectedWarnings);
            EXPECT_TRUE (typed.toString().isEmpty()) << "nothing typed is kept after the check";
            EXPECT_TRUE (row.getPasswordField().isEmpty());
            // At the first right password opened is still null, which is why c.opens is asked too.
            // Both right cases expect one window more than at the start.
            EXPECT_EQ (openWindows(), windows + (opened != nullptr || c.opens ? 1 : 0)) << "never a second window";

            if (c.opens)
            {
                auto* window = row.childWindow.get();
                ASSERT_NE (screenOf<QuickEditRacun> (window), nullptr);
                if (opened == nullptr)
                    opened = window;
                // The second right password has to lead to the same window object as the first.
                EXPECT_EQ (window, opened);
                EXPECT_EQ (dynamic_cast<MostrelWindow*> (window)->getTitle(), juce::translate ("QuickEditRacun_Main"));
                for (int command : {0, 8, 5})
                    EXPECT_TRUE (hasVisibleButton (window, command)) << command;
            }
        }
        EXPECT_EQ (dialogs.getShown().back().title, juce::translate ("QuickEditRacun_Main"));

        // Closing forgets the window; the password is asked for again.
        click (opened, 0);
        pump();
        EXPECT_EQ (row.childWindow.get(), nullptr);
        tryPassword (row, "nope");
        EXPECT_EQ (row.childWindow.get(), nullptr);

        // The settings file must be up to date on disk before it is read below, as a search in an
        // older file would prove nothing.
        ASSERT_TRUE (SettingsStore::current().saveIfNeeded() || !SettingsStore::current().needsToBeSaved());
        for (auto* text : {secret, "Trg Rebula 8!"})
        {
            EXPECT_FALSE (log.contains (text)) << text;
            EXPECT_FALSE (SettingsStore::current().getFile().loadFileAsString().contains (text)) << text;
        }
    }

    TEST_F (QuickEditPassword, theAdministratorsOptionStoresADigestTheRowAccepts)
    {
        std::ostringstream errors;
        // An empty line is refused with 1, and the key stays absent.
        std::istringstream empty ("\n");
        EXPECT_EQ (QuickEditPasswordOption::run (empty, errors, SettingsStore::current()), 1);
        EXPECT_FALSE (SettingsStore::current().containsKey (QuickEditRacunProperty::digestKey));

        std::istringstream input (std::string (secret) + "\n");
        ASSERT_EQ (QuickEditPasswordOption::run (input, errors, SettingsStore::current()), 0) << errors.str();
        const auto stored = SettingsStore::current().getValue (QuickEditRacunProperty::digestKey);
        // Four parts joined by "$": the scheme's name comes first, a number second and the Base64
        // digest last.
        const auto parts = juce::StringArray::fromTokens (stored, "$", {});
        ASSERT_EQ (parts.size(), 4) << stored;
        EXPECT_EQ (parts[0], "pbkdf2-sha256");
        EXPECT_GE (parts[1].getIntValue(), 100000);
        juce::MemoryOutputStream digest;
        ASSERT_TRUE (juce::Base64::convertFromBase64 (digest, parts[3]));
        // 32 bytes are the 256 bits that SHA-256 yields.
        EXPECT_EQ (digest.getDataSize(), 32u);
        EXPECT_FALSE (SettingsStore::current().getFile().loadFileAsString().contains (secret));

        // A new salt each time: the same password never gives the same text.
        EXPECT_NE (PasswordDigest::make (secret), stored);
        // The match is exact: another case, a blank at the end or an empty text must fail, so
        // nothing may trim or fold the text on its way.
        for (auto [text, matches] : {std::pair{juce::String (secret), true},
                                     {juce::String ("trg rebula 7!"), false},
                                     {juce::String (secret) + " ", false},
                                     {juce::String(), false}})
            EXPECT_EQ (PasswordDigest::matches (text, stored), matches) << text;
        // A damaged or foreign text opens nothing.
        for (auto* damaged : {"", "pbkdf2-sha256$200000$$", "md5$1$abc$def", "pbkdf2-sha256$0$c2FsdA==$AAAA"})
            EXPECT_FALSE (PasswordDigest::matches (secret, damaged)) << damaged;

        // Joins both ends: the row has to accept what the option wrote, so neither can change the
        // stored form alone.
        juce::Value typed (juce::String{});
        QuickEditRacunProperty row (typed, "row");
        tryPassword (row, secret);
        EXPECT_NE (screenOf<QuickEditRacun> (row.childWindow.get()), nullptr);
        EXPECT_FALSE (log.contains (secret));
    }
} // namespace
