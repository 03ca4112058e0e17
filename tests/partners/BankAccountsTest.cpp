/*
 * Exercises how bank accounts are typed, browsed, picked and stored, and checks the outcome in
 * database rows, log text and dialogs. saveNew() drives IBANEditor directly, while the picker
 * tests start at IBANButtonPropertyComponent, open PregledBazeIBAN in its child window and can go
 * on to the editor; the chosen account travels back to the row and to the form's slot. Found
 * numbers enter through dodajIBAN() and are written by shraniVseIBAN(), with
 * askAboutAccountsOfOthers() called first where another partner may hold the number. Accounts
 * given no holder or no SWIFT end up with partner 1 and bank 1.
 */
#include "PartnerFixture.h"

#include "partners/IBANButtonPropertyComponent.h"
#include "partners/IBANEditor.h"
#include "partners/PregledBazeIBAN.h"
#include "data/values/PaymentReference.h"
#include "tests/support/PostingRollback.h"

namespace
{
    /** A form that holds one bank-account row, as the partner forms do. */
    class AccountForm : public juce::Component, public PregledBazeIBAN::Listener
    {
    };

    // Builds the partner in memory only, so a test can pass ids that have no row, such as 0 or -1.
    stranka partnerOf (int id, const char* name)
    {
        stranka s;
        s.id = id;
        s.ime = name;
        return s;
    }

    // Sets only the holder; the other fields keep their defaults, and the IBAN and SWIFT come from
    // the text typed into the editor.
    iban accountOf (int holderId)
    {
        iban a;
        a.holder.id = holderId;
        return a;
    }
} // namespace

class BankAccounts : public PartnerTest
{
protected:
    /** Saves what is typed into an editor of a new account; the editor's result. */
    bool saveNew (const iban& account, const juce::String& typedIban, const juce::String& typedSwift)
    {
        // Both texts must be set before okAction(), and the message and account are read after it,
        // because that call validates, stores and fills in the id that tests later use to find the
        // row.
        IBANEditor editor (account, true);
        text (editor, "iban_iban")->setText (typedIban);
        text (editor, "iban_swift")->setText (typedSwift);
        const bool ok = editor.okAction();
        lastError = editor.getErrorMessage();
        saved = editor.getIBAN();
        return ok;
    }

    // The argument is pasted in after FROM, so a condition can ride along: count ("iban WHERE
    // stranka=5") counts that partner's accounts only.
    std::string count (const std::string& table) { return db.value ("SELECT COUNT(*) FROM " + table); }

    // Joins the row into one string in the order number, holder, bank, active. CONCAT_WS skips
    // NULL columns, so a NULL shows up as a missing part and the comparison fails.
    std::string storedOf (int accountId)
    {
        return db.value ("SELECT CONCAT_WS('|',iban,stranka,banka,active) FROM iban WHERE id="
                         + std::to_string (accountId));
    }

    // Both fields are overwritten by each saveNew(), also by one that is refused, so they must be
    // read before the next call.
    juce::String lastError;
    iban saved;
};

TEST_F (BankAccounts, anIbanIsStoredCleanAndShownInGroupsOfFour)
{
    const int holder = addPartner ("Vinar", 8);
    ASSERT_TRUE (saveNew (accountOf (holder), " si56 1910.0000-0123 438 ", ""));
    // Lower case, spaces, dots and dashes are gone from the stored number. The tail "1|1" is bank
    // 1, used because no SWIFT was typed, and an active row.
    EXPECT_EQ (storedOf (saved.id), "SI56191000000123438|" + std::to_string (holder) + "|1|1");
    EXPECT_EQ (count ("banka"), "1") << "no SWIFT, no bank row";

    PregledBazeIBAN browser (partnerOf (holder, "Vinar"), 1);
    settle();
    ASSERT_EQ (browser.getNumRows(), 1);
    // The grouped form exists on screen only: the editor opened from this row shows the 19 stored
    // characters as four groups of four and a last one of three.
    clickRow (browser, 0, 2);
    auto* editor = screenOf<IBANEditor> (browser.childWindow.get());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (text (*editor, "iban_iban")->getText(), "SI56 1910 0000 0123 438");
}

TEST_F (BankAccounts, aSwiftFindsItsBankOrAddsOneButNeverTakesThePlaceholder)
{
    const int holder = addPartner ("Vinar", 8);
    db.exec ("INSERT INTO banka(stranka,swift,active) VALUES(1,'LJBASI2X',1)");
    const auto known = db.value ("SELECT id FROM banka WHERE swift='LJBASI2X'");
    // Bank 1 gets a SWIFT of its own so that the third case matches it exactly. A lookup by SWIFT
    // alone would return id 1; the test expects a second row with the same SWIFT instead.
    db.exec ("UPDATE banka SET swift='PLACEHOLD' WHERE id=1");

    struct Case
    {
        const char* swift;
        bool adds;
    };
    const Case cases[] = {{"LJBASI2X", false}, {"NOVABANKA", true}, {"PLACEHOLD", true}};
    // One number per case, taken in step through n. Each has valid check digits, since the editor
    // would otherwise refuse the account before its bank mattered.
    const char* const ibans[] = {"SI56000000000000001", "SI29000000000000002", "SI02000000000000003"};
    int n = 0;
    for (auto& c : cases)
    {
        const int banks = std::stoi (count ("banka"));
        ASSERT_TRUE (saveNew (accountOf (holder), ibans[n++], c.swift)) << c.swift;
        const auto bank = db.value ("SELECT banka FROM iban WHERE id=" + std::to_string (saved.id));
        EXPECT_EQ (std::stoi (count ("banka")), banks + (c.adds ? 1 : 0)) << c.swift;
        EXPECT_EQ (db.value ("SELECT CONCAT(swift,'|',stranka,'|',active) FROM banka WHERE id=" + bank),
                   std::string (c.swift) + "|1|1");
        if (!c.adds)
        {
            EXPECT_EQ (bank, known);
        }
        EXPECT_NE (bank, "1");
    }
}

TEST_F (BankAccounts, theEditorRefusesWhatItCannotStoreWhole)
{
    // The typed text consists of separators only and cleans to nothing. The SWIFT is filled in so
    // that the bank count at the end also shows that this refusal left no bank behind.
    ASSERT_FALSE (saveNew (accountOf (1), " .-/ ", "LJBASI2X"));
    EXPECT_EQ (lastError, TRANS ("IBAN nima vnosa"));

    // Holder ids below 1 are not refused: the account is stored under partner 1.
    for (auto [holder, typed] : {std::pair (0, "SI07000000000000010"), std::pair (-1, "SI34000000000000009")})
    {
        ASSERT_TRUE (saveNew (accountOf (holder), typed, ""));
        EXPECT_EQ (db.value ("SELECT stranka FROM iban WHERE id=" + std::to_string (saved.id)), "1") << holder;
    }

    // A bank the server refuses fails the save, and the account is not stored
    // with the placeholder bank instead.
    db.exec ("CREATE TRIGGER no_banks BEFORE INSERT ON banka FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
             "MESSAGE_TEXT='no new banks'");
    const auto accounts = count ("iban");
    // The check digits are valid here, so the refusal can come only from the trigger that blocks
    // the new bank.
    ASSERT_FALSE (saveNew (accountOf (1), "SI76000000000000999", "NOVABANKA"));
    EXPECT_EQ (lastError, TRANS ("Napaka pri shranjevanju banke s SWIFT ") + "NOVABANKA");
    EXPECT_EQ (count ("iban"), accounts);
    EXPECT_EQ (count ("banka"), "1");
}

TEST_F (BankAccounts, theEditorRefusesAnIbanWhoseCheckDigitsAreWrongAndSaysSo)
{
    const int holder = addPartner ("Vinar", 8);
    // Three typical slips against the valid number saved at the end: a wrong last digit, swapped
    // check digits (65 for 56), and neighbouring digits swapped (2030 986 for 2039 086).
    for (auto* typed : {"SI56 2633 0001 2039 087", "SI65 2633 0001 2039 086", "SI56 2633 0001 2030 986"})
    {
        ASSERT_FALSE (saveNew (accountOf (holder), typed, "")) << typed;
        EXPECT_EQ (lastError, TRANS ("IBAN ima napacni kontrolni stevilki") + "\n" + formatIBAN (cleanIBAN (typed)));
    }
    // Counting by holder shows that none of the three refused attempts left a row.
    EXPECT_EQ (count ("iban WHERE stranka=" + std::to_string (holder)), "0");
    EXPECT_TRUE (saveNew (accountOf (holder), "SI56 2633 0001 2039 086", ""));
}

TEST_F (BankAccounts, insertStartsFromTheSelectedAccountAndThePickerTakesTheSavedOne)
{
    const int holder = addPartner ("Vinar", 8);
    db.exec ("INSERT INTO banka(stranka,swift,active) VALUES(1,'LJBASI2X',1)");
    db.exec ("INSERT INTO iban(stranka,banka,iban,active) VALUES(" + std::to_string (holder)
             + ",(SELECT MAX(id) FROM banka),'SI56020110000000001',1)");

    AccountForm form;
    IBANButtonPropertyComponent row (TRANS ("Izberi IBAN"), "IBAN", &form);
    row.fixNosilec (partnerOf (holder, "Vinar"));
    row.buttonClicked();
    // Command 3 leads to a browser in edit mode, so the window and browser pointers are taken only
    // after the click and pump().
    click (row.childWindow.get(), 3);
    pump();

    auto* window = row.childWindow.get();
    auto* browser = screenOf<PregledBazeIBAN> (window);
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isEditing());
    settle();
    clickRow (*browser, 0);
    // Command 6 opens the editor for a new account, prefilled from the selected row. Without the
    // clickRow() before it there would be no number or SWIFT to start from.
    click (window, 6);
    auto* editor = screenOf<IBANEditor> (browser->childWindow.get());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (text (*editor, "iban_iban")->getText(), "SI56 0201 1000 0000 001");
    EXPECT_EQ (text (*editor, "iban_swift")->getText(), "LJBASI2X");

    text (*editor, "iban_iban")->setText ("SI89 0201 1000 0000 099");
    // Saving closes the whole chain: the new account goes to the row and the form, and
    // row.childWindow becomes empty. Don't use window, browser or editor after this click.
    click (browser->childWindow.get(), 1);

    EXPECT_EQ (count ("iban WHERE stranka=" + std::to_string (holder)), "2") << "the row copied from stays";
    const auto id = db.value ("SELECT id FROM iban WHERE iban='SI89020110000000099'");
    EXPECT_EQ (row.getIBANDetails().id, std::stoi (id));
    EXPECT_EQ (row.getButtonText(), "SI89 0201 1000 0000 099");
    EXPECT_EQ (form.getIBAN().id, std::stoi (id)) << "the form's slot has it";
    EXPECT_EQ (row.childWindow.get(), nullptr);
    pump();
    EXPECT_EQ (openWindows(), 0);
}

TEST_F (BankAccounts, oneClickPicksAndAClickOnTheChosenRowOnlyDeselects)
{
    const int holder = addPartner ("Vinar", 8);
    const int first = addAccount (holder, "SI56000000000000001");
    addAccount (holder, "SI56000000000000002");

    AccountForm form;
    IBANButtonPropertyComponent row (TRANS ("Izberi IBAN"), "IBAN", &form);
    row.fixNosilec (partnerOf (holder, "Vinar"));
    row.buttonClicked();
    auto* browser = screenOf<PregledBazeIBAN> (row.childWindow.get());
    ASSERT_NE (browser, nullptr);
    EXPECT_FALSE (browser->isEditing());
    settle();

    // A click on the row already chosen deselects it: nothing is taken.
    const int r = rowWithId (*browser, first);
    // Puts the browser in the state where this row is already chosen, without going through a
    // click, which would pick the account and close the window.
    browser->selectedRowElement = browser->getRow (r);
    log.clear();
    clickRow (*browser, r);
    EXPECT_TRUE (log.contains ("WARNING: row pointer is empty"));
    EXPECT_NE (row.childWindow.get(), nullptr);
    EXPECT_EQ (row.getIBANDetails().id, -1);

    // The same click now meets a row that is no longer chosen, so it selects it, hands over the
    // account and closes the window.
    clickRow (*browser, r);
    EXPECT_EQ (row.getIBANDetails().id, first);
    EXPECT_EQ (row.getIBANDetails().IBAN, "SI56000000000000001");
    EXPECT_EQ (row.childWindow.get(), nullptr);
}

TEST_F (BankAccounts, aPartnerNotStoredYetSeesPartnerOnesAccountsAndItsOwnFound)
{
    addAccount (1, "SI56111111111111111");
    AccountForm form;
    IBANButtonPropertyComponent row (TRANS ("Izberi IBAN"), "IBAN", &form);
    row.fixNosilec (partnerOf (0, "Nova"));
    row.dodajIBAN ({"SI56 2222 2222 2222 222"});

    // The order matters: the second pass clicks in the window that the first one opened.
    for (int command : {0, 3})
    {
        if (command == 0)
            row.buttonClicked();
        else
        {
            click (row.childWindow.get(), 3);
            pump();
        }
        auto* browser = screenOf<PregledBazeIBAN> (row.childWindow.get());
        ASSERT_NE (browser, nullptr);
        // For a stored partner command 3 turns editing on; for partner id 0 it stays off, and the
        // accounts listed are those of partner 1.
        EXPECT_FALSE (browser->isEditing()) << command;
        EXPECT_EQ (browser->getHolder().id, 1);
        settle();
        auto ibans = column (*browser, "iban");
        // Sorted so that the check doesn't depend on the order of stored and found rows.
        ibans.sort (false);
        EXPECT_EQ (ibans, juce::StringArray ({"SI56111111111111111", "SI56222222222222222"})) << command;
        juce::XmlElement* found = nullptr;
        // A found account has no database id yet, so its row carries "auto" instead.
        for (auto* r : browser->getRows())
            if (r->getStringAttribute ("id") == "auto")
                found = r;
        ASSERT_NE (found, nullptr);
        EXPECT_EQ (MySQLtoXml::isInserted (found), command == 3) << "found accounts show as new when editing";
    }
}

TEST_F (BankAccounts, foundIbansAreCleanedAndTheLastBecomesTheChosenOne)
{
    AccountForm form;
    IBANButtonPropertyComponent row (TRANS ("Izberi IBAN"), "IBAN", &form);
    row.fixNosilec (partnerOf (7, "Vinar"));

    log.clear();
    row.dodajIBAN ({});
    EXPECT_TRUE (log.contains ("stevilo IBAN:0"));
    EXPECT_TRUE (row.getAccounts().empty());

    // Short numbers are enough here: dodajIBAN() cleans the text but, unlike the editor, doesn't
    // refuse it for its check digits.
    row.dodajIBAN ({" -- ", "si56 1111", "SI56-2222", "SI56 3333"});
    ASSERT_EQ (row.getAccounts().size(), 3u) << "a text that cleans to nothing adds nothing";
    EXPECT_TRUE (log.contains ("1. IBAN:SI561111"));
    EXPECT_EQ (row.getIBANDetails().IBAN, "SI563333");
    EXPECT_EQ (row.getButtonText(), "SI56 3333");
    EXPECT_EQ (form.getIBAN().IBAN, "SI563333");
    for (auto& account : row.getAccounts())
    {
        EXPECT_EQ (account.holder.id, 7);
        EXPECT_EQ (account.bank.id, 1);
        // An id below 1 marks an account that is not stored yet.
        EXPECT_LT (account.id, 1);
    }
}

TEST_F (BankAccounts, storingTheFoundAccountsKeepsTheirOwnersUnlessTheUserAgrees)
{
    const int vinar = addPartner ("Vinar", 8);
    const int other = addPartner ("Sosed", 8);
    const int own = addAccount (vinar, "SI56000000000000001");
    const int neighbours = addAccount (other, "SI56000000000000002");
    const int nobodys = addAccount (1, "SI56000000000000003");
    const int deleted = addAccount (vinar, "SI56000000000000004", 0);

    struct Case
    {
        const char* name;
        int account; // 0: not stored yet
        const char* iban;
        int answer; // -1: nothing asked
        int holderAfter;
        bool attached;
    };
    // The cases share one database and run in order. "No" must come before "Yes": once the
    // neighbour's account has moved to vinar, it is his own and no question would be asked.
    const Case cases[] = {
        {"its own", own, "SI56000000000000001", -1, vinar, true},
        {"another partner's, No", neighbours, "SI56000000000000002", 2, other, false},
        {"another partner's, Yes", neighbours, "SI56000000000000002", 1, vinar, true},
        {"partner 1's", nobodys, "SI56000000000000003", -1, vinar, true},
        {"softly deleted", deleted, "SI56000000000000004", -1, vinar, true},
        {"new", 0, "SI56000000000000005", -1, vinar, true},
    };

    for (auto& c : cases)
    {
        AccountForm form;
        IBANButtonPropertyComponent row (TRANS ("Izberi IBAN"), "IBAN", &form);
        row.fixNosilec (partnerOf (vinar, "Vinar"));
        row.dodajIBAN ({c.iban});

        // The dialog count is compared before and after, so an unexpected question fails the case
        // just as a missing one does. The answer has to be queued before the call that asks.
        const size_t asked = dialogs.getShown().size();
        if (c.answer >= 0)
            dialogs.thenAnswer (c.answer);
        SQLtoXml data;
        row.askAboutAccountsOfOthers (data, vinar);
        ASSERT_EQ (dialogs.getShown().size(), asked + (c.answer >= 0 ? 1u : 0u)) << c.name;
        if (c.answer >= 0)
        {
            EXPECT_TRUE (dialogs.getShown().back().text.contains ("Sosed")) << "the question names the holder";
        }

        log.clear();
        ASSERT_TRUE (row.shraniVseIBAN (data)) << c.name;
        if (c.account == own)
        {
            EXPECT_FALSE (log.contains ("UPDATE") || log.contains ("INSERT")) << "nothing to write";
        }

        const auto id = db.value ("SELECT id FROM iban WHERE iban='" + std::string (c.iban) + "'");
        if (c.account != 0)
        {
            EXPECT_EQ (id, std::to_string (c.account)) << c.name << ": the row is reused";
        }
        // The active flag is 1 in every case, so the softly deleted account, inserted with 0, must
        // have been revived rather than duplicated.
        EXPECT_EQ (db.value ("SELECT CONCAT(stranka,'|',active) FROM iban WHERE id=" + id),
                   std::to_string (c.holderAfter) + "|1")
            << c.name;
        // After a "No" the row keeps id -1: the neighbour's account is neither moved nor attached
        // to this form.
        EXPECT_EQ (row.getIBANDetails().id, c.attached ? std::stoi (id) : -1) << c.name;
    }

    // A second run stores nothing and says so once for each stored account.
    AccountForm form;
    IBANButtonPropertyComponent row (TRANS ("Izberi IBAN"), "IBAN", &form);
    row.fixNosilec (partnerOf (vinar, "Vinar"));
    row.dodajIBAN ({"SI56000000000000006", "SI56000000000000007"});
    SQLtoXml data;
    ASSERT_TRUE (row.shraniVseIBAN (data));
    const auto accounts = count ("iban");
    // Cleared between the runs so that the two messages counted below come from the second run
    // alone, one for each account that already has an id.
    log.clear();
    ASSERT_TRUE (row.shraniVseIBAN (data));
    EXPECT_EQ (count ("iban"), accounts);
    EXPECT_EQ (log.count ("je vecji od nic. Preskocim"), 2);
}

TEST_F (BankAccounts, accountsWithoutAHolderBelongToPartnerOne)
{
    for (int holder : {0, -1})
    {
        AccountForm form;
        IBANButtonPropertyComponent row (TRANS ("Izberi IBAN"), "IBAN", &form);
        row.fixNosilec (partnerOf (holder, "Nova"));
        // The holder makes the numbers differ, ending in 0 for holder 0 and in 1 for -1, so the
        // second pass can't find the row stored by the first.
        const auto text = "SI5688888888888888" + juce::String (-holder);
        row.dodajIBAN ({text});
        SQLtoXml data;
        ASSERT_TRUE (row.shraniVseIBAN (data));
        EXPECT_EQ (db.value ("SELECT stranka FROM iban WHERE iban='" + text.toStdString() + "'"), "1") << holder;
    }
}

TEST_F (BankAccounts, theListenerRefusesSlotsItDoesNotHave)
{
    PregledBazeIBAN::Listener listener;
    iban account;
    account.id = 4;
    // Slot 2 is out of range: the call logs an error and leaves the listener's account at its
    // default id -1, while slot 1 takes the same account.
    listener.setIDN (account, 2);
    EXPECT_TRUE (log.contains ("<PregledBazeIBAN::Listener::setIDN> ERROR idn is wrong"));
    EXPECT_EQ (listener.getIBAN().id, -1);
    listener.setIDN (account, 1);
    EXPECT_EQ (listener.getIBAN().id, 4);
}

TEST_F (BankAccounts, anAccountWithANewBankIsStoredWholeOrNotAtAll)
{
    // Lives outside the call because both lambdas share it by reference: the first builds and
    // fills the editor, the second saves through it and so must run after the first.
    std::unique_ptr<IBANEditor> editor;
    PostingRollback::check (db, {"account of a bank not known yet",
                                 {"iban", "banka"},
                                 [&]
                                 {
                                     editor = std::make_unique<IBANEditor> (accountOf (addPartner ("Vinar", 8)), true);
                                     text (*editor, "iban_iban")->setText ("SI56191000000123438");
                                     text (*editor, "iban_swift")->setText ("LJBASI2X");
                                 },
                                 [&]
                                 {
                                     // Clears any earlier message, so that a failure reports the
                                     // text of this attempt.
                                     editor->setErrorMessage ({});
                                     return editor->okAction() ? juce::Result::ok()
                                                               : juce::Result::fail (editor->getErrorMessage());
                                 }});
    // Exactly one bank row remains for the SWIFT, so no attempt left a duplicate behind.
    EXPECT_EQ (count ("banka WHERE swift='LJBASI2X'"), "1");
}
