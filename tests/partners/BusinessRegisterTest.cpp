/*
 * Drives the new-partner form through a lookup in a business register, from the search to the rows
 * stored in the database. The windows form a chain reached through childWindow: the browser opens
 * the form, and the form opens the list of hits. Choosing a hit only fills the form's fields; the
 * form's own save writes the partner and its accounts. The tests set the fake register's hits,
 * details or failure text before the click that needs them, and queue the answers to message boxes
 * before the save that raises them. Results are then read from the form, the recorded boxes and
 * plain SQL.
 */
#include "PartnerFixture.h"

#include "partners/AddStranka.h"
#include "partners/IBANButtonPropertyComponent.h"
#include "partners/PregledBazeStranka.h"
#include "records/PregledBazeAjpes.h"
#include "ui/windows/Gumbi.h"

namespace
{

    // Searches the button bar by command id and returns null when the bar has no such button, so a
    // test can tell an absent command from a disabled one. The window must be a MostrelWindow.
    juce::Button* buttonOf (MWindow* window, int command)
    {
        auto* bar = dynamic_cast<MostrelWindow*> (window)->getButtonBar();
        for (int i = 0; i < bar->getNumButtons(); ++i)
            if (bar->getButton (i)->getCommandID() == command)
                return bar->getButton (i);
        return nullptr;
    }

    // Gives a complete register record in which only the short name and the accounts vary; tests
    // overwrite other fields afterwards. The long name holds a line break on purpose, to show what
    // the form makes of it.
    PrsDataDetails company (const char* ime, const juce::StringArray& accounts)
    {
        PrsDataDetails d;
        d.dolgoime = "Vinska klet\r\nGorica d.o.o.";
        d.ime = ime;
        d.naselje = "Gorica";
        d.ulica = "Vinska cesta";
        d.hisnast = "12";
        d.hisnastdod = "b";
        d.postnast = "5000";
        d.postaime = "Nova Gorica";
        d.ddvpredpona = "SI";
        d.davcna = "12345678";
        d.maticna = "1234567000";
        d.ibani = accounts;
        return d;
    }
} // namespace

/** The new-partner form in its window over a partner browser, as the main window opens it. */
class BusinessRegister : public PartnerTest
{
protected:
    void TearDown() override
    {
        // The browser is a member, so without this reset it would be destroyed only after the base
        // fixture's TearDown had run.
        browser.reset();
        PartnerTest::TearDown();
    }

    AddStranka* openForm()
    {
        // A second call replaces the browser, and with it the form opened before. Pointers from
        // the earlier call must not be used after that; formWindow is set anew here.
        browser = std::make_unique<PregledBazeStranka> (8, true);
        browser->insertAction();
        formWindow = browser->childWindow.get();
        return screenOf<AddStranka> (formWindow);
    }

    /** The register's hits for the form and its hit window. */
    PregledBazeAjpes* search (AddStranka& form)
    {
        // Command 11 starts the register search. The result is null when the search ends in a
        // message box instead of a hit window.
        click (formWindow, 11);
        return screenOf<PregledBazeAjpes> (form.childWindow.get());
    }

    std::unique_ptr<PregledBazeStranka> browser;
    // Not owned; it points into the current browser and is valid only while that browser keeps the
    // form open.
    MWindow* formWindow = nullptr;
};

TEST_F (BusinessRegister, withoutALookupTheCommandIsThereButDisabled)
{
    auto* form = openForm();
    ASSERT_NE (form, nullptr);
    auto* button = buttonOf (formWindow, 11);
    ASSERT_NE (button, nullptr);
    EXPECT_FALSE (button->isEnabled());
    // The command is also called directly, past the disabled button. It returns true, yet opens no
    // window and shows no box.
    EXPECT_TRUE (form->buttonAction (11));
    EXPECT_EQ (form->childWindow.get(), nullptr);
    EXPECT_TRUE (dialogs.getShown().empty());

    // The button is checked on a form opened after the register is there. That form replaces the
    // first one, so the pointer above is not used again.
    installFakeRegister();
    openForm();
    EXPECT_TRUE (buttonOf (formWindow, 11)->isEnabled());
}

TEST_F (BusinessRegister, noHitOrAFailedSearchIsShownInAWarningBox)
{
    auto& fake = installFakeRegister();
    auto* form = openForm();
    text (*form, "stranka_ime")->setText ("Vino");
    text (*form, "stranka_hisnast")->setText ("12");
    text (*form, "stranka_hisnastdod")->setText ("b");
    text (*form, "stranka_maticna")->setText ("123");

    // The fake has no hits yet, so this search succeeds with an empty result, which gives a box
    // and not an empty list.
    EXPECT_EQ (search (*form), nullptr);
    EXPECT_EQ (fake.lastQuery.naziv, "Vino");
    // The house number and its suffix are two fields in the form but one in the query: "12" and
    // "b" go out as "12b".
    EXPECT_EQ (fake.lastQuery.h_st, "12b");
    EXPECT_EQ (fake.lastQuery.maticna, "123");
    EXPECT_TRUE (fake.lastQuery.obcina.isEmpty() && fake.lastQuery.oblika.isEmpty());

    // Now the search itself fails. The box shows the register's own text, translated, where the
    // empty result above has a fixed text.
    fake.searchFailure = "Ni zadetkov!";
    EXPECT_EQ (search (*form), nullptr);

    const auto& shown = dialogs.getShown();
    // One box for each of the two searches, in order: the empty result first, the failure second.
    ASSERT_EQ (shown.size(), 2u);
    for (auto& box : shown)
    {
        EXPECT_EQ (box.kind, DialogScript::Kind::message);
        EXPECT_EQ (box.iconKind, 2);
        EXPECT_EQ (box.title, TRANS ("Napaka"));
    }
    EXPECT_EQ (shown[0].text, TRANS ("ajpes ni zadetkov"));
    EXPECT_EQ (shown[1].text, juce::translate ("Ni zadetkov!"));
    EXPECT_NE (browser->childWindow.get(), nullptr) << "the form stays open";
}

TEST_F (BusinessRegister, aChosenHitFillsTheFormAndItsAccountsWaitForTheSave)
{
    auto& fake = installFakeRegister();
    fake.hits = {{"Vinska klet Gorica", "Gorica", "id=2"}, {"Agro d.o.o.", "Agro", "id=1"}};
    // The short name "ni vpisa" counts as no short name, so the form will offer the long name in
    // its place.
    fake.companies["id=2"] = company ("ni vpisa", {"SI56 0201 0000 0000 001", "SI56 0400 0000 0000 002"});

    auto* form = openForm();
    text (*form, "stranka_ime")->setText ("klet");
    auto* hits = search (*form);
    ASSERT_NE (hits, nullptr);
    auto* hitWindow = form->childWindow.get();
    EXPECT_EQ (dynamic_cast<MostrelWindow*> (hitWindow)->getTitle(), TRANS ("strankaajpes1"));
    EXPECT_TRUE (hasVisibleButton (hitWindow, 0) && hasVisibleButton (hitWindow, 1));
    settle();
    // The fake returns Gorica first, but the list is sorted by short name, so Gorica with "id=2"
    // is now row 1. The click below relies on this.
    EXPECT_EQ (column (*hits, "kratko_ime"), juce::StringArray ({"Agro", "Gorica"}));

    // While the hits are open the form's own commands do nothing.
    for (int command : {1, 0, 11})
        click (formWindow, command);
    // Still one search, the same two windows and no new partner: commands 1, 0 and 11 neither
    // saved, closed nor searched again.
    EXPECT_EQ (fake.searches, 1);
    EXPECT_EQ (form->childWindow.get(), hitWindow);
    EXPECT_EQ (browser->childWindow.get(), formWindow);
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM stranka"), "1");

    clickRow (*hits, 1);
    EXPECT_EQ (form->childWindow.get(), hitWindow) << "a click only chooses";
    click (hitWindow, 1);
    EXPECT_EQ (form->childWindow.get(), nullptr);
    pump();

    // The line break is removed and no space takes its place, so "klet\r\nGorica" becomes
    // "kletGorica". Both names come from the long name here.
    EXPECT_EQ (text (*form, "stranka_ime")->getText(), "Vinska kletGorica d.o.o.");
    EXPECT_EQ (text (*form, "stranka_dolgoime")->getText(), "Vinska kletGorica d.o.o.");
    EXPECT_EQ (text (*form, "stranka_hisnastdod")->getText(), "b");
    EXPECT_EQ (text (*form, "stranka_davcna")->getText(), "12345678");
    EXPECT_EQ (chosenText (rowCaptioned<juce::ChoicePropertyComponent> (*form, "stranka_DDV")),
               TRANS ("DDV zavezanec"));

    auto* accounts = rowsOf<IBANButtonPropertyComponent> (*form).getFirst();
    ASSERT_EQ (accounts->getAccounts().size(), 2u);
    // Spaces are stripped from the account number. Of the two accounts the row shows the last one,
    // and after the save that same account is the partner's main one.
    EXPECT_EQ (accounts->getIBANDetails().IBAN, "SI56040000000000002");
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM iban"), "1") << "nothing is stored before the save";

    dialogs.thenAnswer (1); // SI12345678
    click (formWindow, 1);
    const auto id = db.value ("SELECT id FROM stranka WHERE maticna='1234567000'");
    ASSERT_FALSE (id.empty());
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM iban WHERE stranka=" + id), "2");
    EXPECT_EQ (db.value ("SELECT i.iban FROM stranka s JOIN iban i ON i.id=s.iban WHERE s.id=" + id),
               "SI56040000000000002");
}

TEST_F (BusinessRegister, aLongLegalNameStaysWholeInTheLongNameAndAShortNameTooLongIsLeftForTheUserToShorten)
{
    auto& fake = installFakeRegister();
    fake.hits = {{"Vinska klet", "Klet", "id=3"}};
    // The short name holds 100 characters; the register has no short name, so
    // the form offers the legal name for it.
    for (const int length : {100, 101})
    {
        SCOPED_TRACE (length);
        // The repeated character takes two bytes in UTF-8. For length 100 the name has 99 of them
        // and a "d", which is 100 characters but 199 bytes, so the test also shows that the limit
        // counts characters.
        const auto legal = juce::String::repeatedString (u8 ("\xc5\xbe"), length - 1) + "d";
        // Each pass gets its own number, 1234567100 and then 1234567101, so the query below cannot
        // find the partner stored by the other pass.
        const auto registration = juce::String (1234567000 + length);
        auto details = company ("ni vpisa", {});
        details.dolgoime = legal;
        details.maticna = registration;
        fake.companies["id=3"] = details;

        auto* form = openForm();
        auto* hits = search (*form);
        ASSERT_NE (hits, nullptr);
        clickRow (*hits, 0);
        click (form->childWindow.get(), 1);
        pump();
        EXPECT_EQ (text (*form, "stranka_dolgoime")->getText(), legal);
        EXPECT_EQ (text (*form, "stranka_ime")->getText(), legal);

        // Queries the database afresh on each call and gives both names as one text, or an empty
        // text when no partner has this registration number.
        const auto stored = [&]
        {
            return u8 (db.value ("SELECT CONCAT(ime,'|',dolgoime) FROM stranka WHERE maticna='"
                                 + registration.toStdString() + "'")
                           .c_str());
        };
        dialogs.thenAnswer (1); // SI12345678
        click (formWindow, 1);
        if (length == 100)
        {
            EXPECT_EQ (stored(), legal + "|" + legal);
            // The name of 100 characters just fits and its pass ends here; the rest is for 101
            // only.
            continue;
        }
        EXPECT_EQ (stored(), "") << "nothing is stored, cut or whole";
        EXPECT_TRUE (dialogs.anyShownContaining (juce::translate ("stranka_ime") + ": " + TRANS ("besedilo_predolgo")
                                                 + " 101 / 100"));
        EXPECT_NE (browser->childWindow.get(), nullptr) << "the form stays open";

        // Only the short name is changed before the second save. The long name is still stored
        // with all its 101 characters.
        text (*form, "stranka_ime")->setText ("Klet");
        dialogs.thenAnswer (1);
        click (formWindow, 1);
        EXPECT_EQ (stored(), "Klet|" + legal);
    }
}

TEST_F (BusinessRegister, aFailedDetailFetchLeavesTheFormAsItWas)
{
    auto& fake = installFakeRegister();
    fake.hits = {{"Agro d.o.o.", "Agro", "id=1"}};
    // The search works and only the fetch of the chosen company fails, so the hit window opens as
    // usual.
    fake.fetchFailure = "Prevec zadetkov!";

    auto* form = openForm();
    text (*form, "stranka_ime")->setText ("Agro");
    auto* hits = search (*form);
    ASSERT_NE (hits, nullptr);
    clickRow (*hits, 0);
    click (form->childWindow.get(), 1);
    pump();
    // The typed name survives and the empty fields stay empty, so no part of a failed fetch
    // reaches the form. The hit window closes all the same.
    EXPECT_EQ (text (*form, "stranka_ime")->getText(), "Agro");
    EXPECT_EQ (text (*form, "stranka_ulica")->getText(), "");
    EXPECT_TRUE (rowsOf<IBANButtonPropertyComponent> (*form).getFirst()->getAccounts().empty());
    EXPECT_EQ (form->childWindow.get(), nullptr);
}

TEST_F (BusinessRegister, aRefusedAccountStoresNothingAndTheNextSaveStoresEverythingOnce)
{
    auto& fake = installFakeRegister();
    fake.hits = {{"Agro d.o.o.", "Agro", "id=1"}};
    fake.companies["id=1"] = company ("Agro", {"SI56 0201 0000 0000 001", "SI56 0400 0000 0000 002"});
    // With the prefix emptied, the one answer queued before the save goes to the error box and not
    // to a question about the VAT number.
    fake.companies["id=1"].ddvpredpona = {};
    fake.companies["id=1"].davcna = "87654321";

    auto* form = openForm();
    auto* hits = search (*form);
    ASSERT_NE (hits, nullptr);
    clickRow (*hits, 0);
    click (form->childWindow.get(), 1);
    pump();

    // The trigger accepts the first account and refuses the second, so the save fails partway. The
    // counts after it show that partner, bank and first account are all undone together.
    db.exec ("CREATE TRIGGER refuse_second BEFORE INSERT ON iban FOR EACH ROW BEGIN IF NEW.iban='SI56040000000000002' "
             "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='account refused'; END IF; END");
    const auto partners = db.value ("SELECT COUNT(*) FROM stranka");
    dialogs.thenAnswer (1); // fix the error
    click (formWindow, 1);

    EXPECT_TRUE (dialogs.anyShownContaining ("account refused"));
    EXPECT_EQ (browser->childWindow.get(), formWindow) << "the form stays open";
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM stranka"), partners);
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM iban"), "1");
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM banka"), "1");
    // The id must still be -1, the mark of an unsaved partner. Otherwise the next save would work
    // on a row that was rolled back.
    EXPECT_EQ (form->getStranka().id, -1);

    db.exec ("DROP TRIGGER refuse_second");
    // The same form is saved again without being refilled, so it must have kept both accounts
    // after the failure.
    click (formWindow, 1);
    const auto id = db.value ("SELECT id FROM stranka WHERE ime='Agro'");
    ASSERT_FALSE (id.empty());
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM stranka"), std::to_string (std::stoi (partners) + 1));
    EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(iban ORDER BY iban) FROM iban WHERE stranka=" + id),
               "SI56020100000000001,SI56040000000000002");
    // The one row that was there before plus the two new accounts; a leftover from the failed save
    // would make it more.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM iban"), "3");
    EXPECT_EQ (db.value ("SELECT i.iban FROM stranka s JOIN iban i ON i.id=s.iban WHERE s.id=" + id),
               "SI56040000000000002");
}

TEST_F (BusinessRegister, anAccountOfAnotherPartnerMovesOnlyAfterTheUserAgrees)
{
    const int neighbour = addPartner ("Sosed", 8);
    // The neighbour's account is stored without spaces while the register delivers it with them,
    // so the two match only once the spaces are gone.
    addAccount (neighbour, "SI56020100000000001");

    auto& fake = installFakeRegister();
    fake.hits = {{"Agro d.o.o.", "Agro", "id=1"}};
    fake.companies["id=1"] = company ("Agro", {"SI56 0201 0000 0000 001"});
    fake.companies["id=1"].ddvpredpona = {};

    auto* form = openForm();
    auto* hits = search (*form);
    ASSERT_NE (hits, nullptr);
    clickRow (*hits, 0);
    click (form->childWindow.get(), 1);
    pump();

    dialogs.thenAnswer (2); // No: the account stays the neighbour's
    click (formWindow, 1);
    ASSERT_FALSE (dialogs.getShown().empty());
    EXPECT_TRUE (dialogs.getShown().back().text.contains ("Sosed"));
    // Refusing the move concerns the account alone; the new partner is stored anyway.
    const auto id = db.value ("SELECT id FROM stranka WHERE ime='Agro'");
    ASSERT_FALSE (id.empty());
    EXPECT_EQ (db.value ("SELECT stranka FROM iban WHERE iban='SI56020100000000001'"), std::to_string (neighbour));
    EXPECT_EQ (db.value ("SELECT iban FROM stranka WHERE id=" + id), "1") << "not attached";
}
