/*
 * Drives the new-partner and partner forms from opening to the stored row. The fixture keeps one
 * PregledBazeStranka; openAdd() and openEdit() replace it, select a row, call its insert or edit
 * action and hand back the form in its child window. A test then fills rows found by their
 * translated captions, queues dialog answers, saves, and compares the tables stranka and iban with
 * what was typed. A returned form lives only until the next open call, because that closes its
 * window first.
 */
#include "PartnerFixture.h"

#include "partners/PartnerSettingKeys.h"
#include "records/CompanyRecord.h"
#include "data/settings/SettingsStore.h"
#include "partners/EditStranka.h"
#include "partners/IBANButtonPropertyComponent.h"
#include "partners/IBANEditor.h"
#include "partners/PregledBazeIBAN.h"
#include "data/values/PaymentReference.h"
#include "partners/PregledBazeStranka.h"
#include "tests/support/PostingRollback.h"
#include "tests/support/TestText.h"
#include "ui/UiSettingKeys.h"

namespace
{
    // Ids of rows in the table drzava, as a partner's drzava column holds them.
    constexpr int austria = 12;
    constexpr int ireland = 102;

    juce::ChoicePropertyComponent* choice (juce::Component& form, const char* key)
    {
        return rowCaptioned<juce::ChoicePropertyComponent> (form, key);
    }

    /** The kind boxes as "0" and "1", bit 0 first. */
    std::string kinds (juce::Component& form)
    {
        // Rows are matched by translated name, so their order on the form does not matter. A
        // partner of kind 9, which is 1 + 8, gives 10010.
        std::string ticks;
        const auto rows = rowsOf<juce::BooleanPropertyComponent> (form);
        for (int bit = 0; bit < 5; ++bit)
            for (auto* row : rows)
                if (row->getName() == juce::translate ("tipstranke" + juce::String (bit)))
                    ticks += row->getState() ? "1" : "0";
        return ticks;
    }

    IBANButtonPropertyComponent* accounts (juce::Component& form)
    {
        auto rows = rowsOf<IBANButtonPropertyComponent> (form);
        return rows.isEmpty() ? nullptr : rows.getFirst();
    }
} // namespace

/** The new-partner and partner forms, opened from a browser as the program does. */
class PartnerEditor : public PartnerTest
{
protected:
    void TearDown() override
    {
        closeBrowser();
        PartnerTest::TearDown();
    }

    /** A new-partner form from a browser of the mask, with the row of that id selected (none for 0). */
    AddStranka* openAdd (int mask, int selectedId = 0)
    {
        // The selected row decides how the form starts: with none it has the defaults, with one it
        // is a copy of that partner. The result is null when no such form opened.
        openBrowser (mask, selectedId);
        browser->insertAction();
        return screenOf<AddStranka> (browser->childWindow.get());
    }

    // The partner's kind must share a bit with the mask, otherwise it is not in the list and there
    // is nothing to edit.
    EditStranka* openEdit (int mask, int id)
    {
        openBrowser (mask, id);
        browser->editAction();
        return screenOf<EditStranka> (browser->childWindow.get());
    }

    void save() { click (browser->childWindow.get(), 1); }

    /** The kind boxes, once they follow their values (on the message loop). */
    std::string kindsOf (juce::Component& form)
    {
        pump();
        return kinds (form);
    }

    std::string stored (const std::string& columns, const std::string& where)
    {
        // CONCAT_WS leaves out NULL columns, so a missing value shortens the text instead of
        // emptying it. With no matching row the result is an empty string, which the tests read as
        // nothing stored.
        return db.value ("SELECT CONCAT_WS('|'," + columns + ") FROM stranka WHERE " + where);
    }

    std::unique_ptr<PregledBazeStranka> browser;

private:
    // A form still open is closed first: its window reports to the browser.
    void closeBrowser()
    {
        if (browser != nullptr && browser->childWindow != nullptr)
            browser->childWindow->closeMW();
        // The message loop runs between closing the form and destroying the browser, so that
        // anything the closing window still has queued finds the browser alive.
        pump();
        browser.reset();
    }

    void openBrowser (int mask, int selectedId)
    {
        closeBrowser();
        browser = std::make_unique<PregledBazeStranka> (mask, true);
        settle();
        if (selectedId > 0)
            browser->getTable().selectRow (rowWithId (*browser, selectedId));
    }
};

TEST_F (PartnerEditor, aNewPartnerStartsWithTheDefaults)
{
    auto* form = openAdd (12);
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (text (*form, "stranka_ime")->getText(), "");
    EXPECT_EQ (text (*form, "stranka_davcna")->getText(), "");
    EXPECT_EQ (chosenText (choice (*form, "stranka_DDV")), TRANS ("DDV zavezanec"));
    EXPECT_EQ (chosenText (choice (*form, "stranka_Drzava")),
               juce::translate (db.value ("SELECT ime FROM drzava WHERE id=185")));
    // The new partner takes its kinds from the browser's mask: 12 is 4 + 8, bits 2 and 3, hence
    // 00110.
    EXPECT_EQ (kindsOf (*form), "00110");
    ASSERT_NE (accounts (*form), nullptr);
    EXPECT_EQ (accounts (*form)->getButtonText(), TRANS ("Izberi IBAN"));
    EXPECT_EQ (form->getStranka().id, -1);

    text (*form, "stranka_ime")->setText ("Nova");
    text (*form, "stranka_davcna")->setText ("12345678");
    // The default is a registered partner, so 12345678 lacks its SI prefix and the save asks.
    // Answer 1 accepts the offered number.
    dialogs.thenAnswer (1);
    save();
    ASSERT_TRUE (dialogs.anyShownContaining (TRANS ("fix tax number") + " SI12345678?"));
    // The long name was left empty and is filled from the short one. With no account chosen the
    // iban column holds 1.
    EXPECT_EQ (stored ("ime,dolgoime,drzava,davcna,tipdavka,tipstranke,iban,active", "ime='Nova'"),
               "Nova|Nova|185|SI12345678|1|12|1|1");
}

TEST_F (PartnerEditor, aNewPartnerFromASelectedRowCopiesItAndHoldsItsRegisterAccounts)
{
    // With tipdavka 0 the number 12345678 is copied and saved without the question a registered
    // partner would bring.
    const int template_ = addPartner ("Vzor", 8,
                                      {{"dolgoime", "'Vzor d.o.o.'"},
                                       {"ulica", "'Pot'"},
                                       {"telefon", "'01 111'"},
                                       {"telefon2", "'02 222'"},
                                       {"davcna", "'12345678'"},
                                       {"tipdavka", "0"},
                                       {"popust", "5"},
                                       {"rokplacila", "15"},
                                       {"kmgmid", "'K1'"}});

    auto* form = openAdd (8, template_);
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (text (*form, "stranka_dolgoime")->getText(), "Vzor d.o.o.");
    EXPECT_EQ (text (*form, "stranka_telefon")->getText(), "01 111");
    EXPECT_EQ (chosenText (choice (*form, "stranka_DDV")), TRANS ("ni DDV zavezanec"));
    EXPECT_EQ (accounts (*form)->getState().holder.id, template_)
        << "the selected partner holds the accounts until the save";

    // The account goes in under the selected partner and the save has to move it: afterwards
    // iban.stranka is the new id and the new partner's iban column points at it. The spaces typed
    // are not stored.
    accounts (*form)->dodajIBAN ({"SI56 0110 0000 0000 011"});
    text (*form, "stranka_ime")->setText ("Kopija");
    save();

    const auto id = db.value ("SELECT id FROM stranka WHERE ime='Kopija'");
    ASSERT_FALSE (id.empty());
    EXPECT_EQ (stored ("dolgoime,ulica,telefon,telefon2,davcna,tipdavka,popust,rokplacila,kmgmid", "id=" + id),
               "Vzor d.o.o.|Pot|01 111|02 222|12345678|0|5|15|K1");
    EXPECT_EQ (db.value ("SELECT stranka FROM iban WHERE iban='SI56011000000000011'"), id);
    EXPECT_EQ (db.value ("SELECT i.iban FROM stranka s JOIN iban i ON i.id=s.iban WHERE s.id=" + id),
               "SI56011000000000011");
    // The 1 means that the account added through the copy did not become the template's chosen
    // one.
    EXPECT_EQ (stored ("ime,iban", "id=" + std::to_string (template_)), "Vzor|1") << "the row copied from stays";
}

TEST_F (PartnerEditor, theKindSwitchesSayWhetherTheyAreOn)
{
    auto* form = openEdit (8, addPartner ("Oboje", 9));
    ASSERT_NE (form, nullptr);
    ASSERT_EQ (kindsOf (*form), "10010");
    juce::StringArray texts;
    for (int bit = 0; bit < 5; ++bit)
        for (auto* row : rowsOf<juce::BooleanPropertyComponent> (*form))
            if (row->getName() == juce::translate ("tipstranke" + juce::String (bit)))
                texts.add (rowsOf<juce::ToggleButton> (*row).getFirst()->getButtonText());
    EXPECT_EQ (texts.joinIntoString ("|"),
               juce::StringArray (TRANS ("ON"), TRANS ("OFF"), TRANS ("OFF"), TRANS ("ON"), TRANS ("OFF"))
                   .joinIntoString ("|"));
}

TEST_F (PartnerEditor, anEditShowsThePartnersOwnKinds)
{
    const int both = addPartner ("Oboje", 9);
    // The mask is 8 but the boxes must show 9: an edit that took its kinds from the browser would
    // drop bit 0 at the next save.
    auto* form = openEdit (8, both);
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (kindsOf (*form), "10010");
    EXPECT_EQ (form->getStranka().id, both);
}

TEST_F (PartnerEditor, theDiscountIsRefusedOutsideNoughtToAHundredAndTheTermBelowNought)
{
    struct Case
    {
        const char *popust, *rokplacila, *expected;
        const char* refusedRow; ///< the row whose text stops the save, in its one box
        const char* why;        ///< what that box says of the text
    };
    // The save stops at the first row at fault: 5% is reported and the 30 dni after it is not,
    // whereas with 12,5 and abc the discount is fine and the term is named. The comma is the
    // decimal sign, and 12,345 has too many places for the discount. An empty expected text means
    // no partner was stored.
    const Case cases[] = {{"150", "0", "", "stranka_popust", "ni v obsegu"},
                          {"5", "-3", "", "stranka_rokplacila", "ni v obsegu"},
                          {"12,5", "abc", "", "stranka_rokplacila", "ni stevilo"},
                          {"12,345", "30", "", "stranka_popust", "ima vec decimalk kot"},
                          {"7", "30", "7|30", nullptr, nullptr},
                          {"5%", "30 dni", "", "stranka_popust", "ni stevilo"}};
    int n = 0;
    for (auto& c : cases)
    {
        auto* form = openAdd (8);
        ASSERT_NE (form, nullptr);
        const auto name = "Kupec " + juce::String (++n);
        text (*form, "stranka_ime")->setText (name);
        // Rules out the tax number dialogs, which would spoil the count below.
        choose (choice (*form, "stranka_DDV"), TRANS ("ni DDV zavezanec"));
        // Counted before the texts are set, so that a box raised by setText() is included as well
        // as one from the save. The pump() further down lets a late one appear; a refused case may
        // show one in total.
        const auto before = dialogs.getShown().size();
        text (*form, "stranka_popust")->setText (c.popust);
        text (*form, "stranka_rokplacila")->setText (c.rokplacila);
        save();
        pump();
        EXPECT_EQ (stored ("popust,rokplacila", "ime='" + name.toStdString() + "'"), c.expected) << c.popust;
        if (c.refusedRow == nullptr)
        {
            EXPECT_EQ (dialogs.getShown().size(), before) << c.popust << " " << c.rokplacila;
            continue;
        }
        ASSERT_EQ (dialogs.getShown().size() - before, 1u) << c.popust << " " << c.rokplacila;
        const auto& shown = dialogs.getShown().back().text;
        EXPECT_TRUE (shown.startsWith (juce::translate (c.refusedRow) + ": ")) << shown;
        EXPECT_TRUE (shown.contains (juce::translate (c.why))) << shown;
    }
}

TEST_F (PartnerEditor, aTermThatIsNotANumberIsRefusedAndTheStoredOneKept)
{
    const int id = addPartner ("Kupec", 8, {{"rokplacila", "15"}});
    auto* form = openEdit (8, id);
    ASSERT_NE (form, nullptr);
    auto* term = text (*form, "stranka_rokplacila");
    term->setText ("abc");
    // The loop runs before the save, so the box and the return to 15 come from the refused text
    // itself. The save then has the old value to store.
    pump();
    EXPECT_EQ (term->getText(), "15");
    EXPECT_TRUE (dialogs.anyShownContaining (juce::translate ("stranka_rokplacila") + ": " + TRANS ("ni stevilo")));
    save();
    EXPECT_EQ (stored ("rokplacila", "id=" + std::to_string (id)), "15");
}

TEST_F (PartnerEditor, aNameIsStoredAsTypedOrRefusedWithItsMessageBeforeAnythingIsStored)
{
    int n = 0;
    for (const auto& t : awkwardTexts())
    {
        SCOPED_TRACE (t.what);
        auto* form = openAdd (8);
        ASSERT_NE (form, nullptr);
        const auto typedBefore = "Kupec " + juce::String (++n);
        // A good name comes first. If a refused text merely left the old value in place, the save
        // would store a partner under that name, and the count would give it away.
        text (*form, "stranka_ime")->setText (typedBefore);
        choose (choice (*form, "stranka_DDV"), TRANS ("ni DDV zavezanec"));
        const auto before = dialogs.getShown().size();
        const auto partners = db.value ("SELECT COUNT(*) FROM stranka");
        text (*form, "stranka_ime")->setText (t.text);
        text (*form, "stranka_dolgoime")->setText (t.text);
        save();
        pump();

        const auto stored = u8 (db.value ("SELECT CONCAT(ime,'|',dolgoime) FROM stranka WHERE id=(SELECT MAX(id) FROM "
                                          "stranka)")
                                    .c_str());
        if (t.storable)
        {
            EXPECT_EQ (stored, t.text + "|" + t.text);
            EXPECT_EQ (dialogs.getShown().size(), before);
            continue;
        }

        // The save stops at the first row that refused its text, named in
        // one box, and stores nothing.
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM stranka"), partners);
        ASSERT_EQ (dialogs.getShown().size(), before + 1);
        // Both name rows were given the bad text, but only the short name is reported, with the
        // character and its code point.
        EXPECT_TRUE (dialogs.getShown().back().text.startsWith (juce::translate ("stranka_ime") + ": "
                                                                + TRANS ("znak_ni_shranljiv") + " \""
                                                                + awkwardCharacter() + "\" (" + awkwardCodePoint + ")"))
            << dialogs.getShown().back().text;
    }
}

TEST_F (PartnerEditor, aMissingNameIsTakenFromTheOtherOrRefused)
{
    struct Case
    {
        const char *ime, *dolgoime, *expected;
    };
    // The copy works in both directions, and the spaces around Kratko are trimmed before it is
    // stored in either column.
    const Case cases[] = {{"", "Dolgo ime d.o.o.", "Dolgo ime d.o.o.|Dolgo ime d.o.o."},
                          {" Kratko ", "", "Kratko|Kratko"}};
    for (auto& c : cases)
    {
        auto* form = openAdd (8);
        text (*form, "stranka_ime")->setText (c.ime);
        text (*form, "stranka_dolgoime")->setText (c.dolgoime);
        choose (choice (*form, "stranka_DDV"), TRANS ("ni DDV zavezanec"));
        save();
        EXPECT_EQ (db.value ("SELECT CONCAT(ime,'|',dolgoime) FROM stranka WHERE id=(SELECT MAX(id) FROM stranka)"),
                   c.expected);
    }

    auto* form = openAdd (8);
    choose (choice (*form, "stranka_DDV"), TRANS ("ni DDV zavezanec"));
    dialogs.thenAnswer (1);
    save();
    EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("stranka_manjka ime")));
    EXPECT_NE (browser->childWindow.get(), nullptr) << "the form stays open";
    // The same total is expected after the next refusal, so that attempt added no partner either.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM stranka"), "3");

    // The same form goes on, now with a name but registered for VAT, so the tax number is what is
    // lacking.
    choose (choice (*form, "stranka_DDV"), TRANS ("DDV zavezanec"));
    dialogs.thenAnswer (1);
    text (*form, "stranka_ime")->setText ("Zavezanec");
    save();
    EXPECT_TRUE (dialogs.anyShownContaining (TRANS ("Missing Tax Number!")));
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM stranka"), "3");
}

TEST_F (PartnerEditor, theOfferedTaxNumberIsTakenKeptOrTheSaveCancelled)
{
    struct Case
    {
        int answer;
        const char* stored; // nullptr: nothing stored
    };
    // Typed as 123-456-78 for Austria, the number is offered as ATU12345678. Answer 1 stores the
    // offer, 2 stores the text as typed, and 0 abandons the save.
    const Case cases[] = {{1, "ATU12345678"}, {2, "123-456-78"}, {0, nullptr}};
    int n = 0;
    for (auto& c : cases)
    {
        const size_t first = dialogs.getShown().size();
        auto* form = openAdd (8);
        const auto name = "Dunaj " + juce::String (++n);
        text (*form, "stranka_ime")->setText (name);
        text (*form, "stranka_davcna")->setText ("123-456-78");
        ASSERT_TRUE (choose (choice (*form, "stranka_Drzava"), juce::translate ("AVSTRIJA")));
        dialogs.thenAnswer (c.answer);
        // Declining brings up a second box, which needs an answer of its own, queued after the
        // first.
        if (c.stored == nullptr)
            dialogs.thenAnswer (1); // fix the error: the form stays
        save();

        const auto& shown = dialogs.getShown();
        ASSERT_GT (shown.size(), first);
        EXPECT_EQ (shown[first].title, TRANS ("Dodaj stranko"));
        EXPECT_EQ (shown[first].text, TRANS ("fix tax number") + " ATU12345678?");
        EXPECT_EQ (db.value ("SELECT davcna FROM stranka WHERE ime='" + name.toStdString() + "'"),
                   c.stored != nullptr ? c.stored : "");
        // Both sides are yes or no: the second box must appear when the save was cancelled and
        // must not in the other two cases.
        EXPECT_EQ (shown.size() > first + 1 && shown[first + 1].text.contains (TRANS ("fix tax number2")),
                   c.stored == nullptr);
    }
}

TEST_F (PartnerEditor, aNumberAlreadyRightOrOfAnInactiveCountryIsNotQuestioned)
{
    // With Austria active the number 123-456-78 would be questioned and ATU12345678 offered.
    // Deactivating the country has to switch that check off.
    db.exec ("UPDATE drzava SET active=0 WHERE id=" + std::to_string (austria));
    struct Case
    {
        int country;
        const char* davcna;
    };
    // IE1234567X already carries its prefix and is unchanged by the normalisation, so there is
    // nothing to offer.
    const Case cases[] = {{ireland, "IE1234567X"}, {austria, "123-456-78"}};
    int n = 0;
    for (auto& c : cases)
    {
        const int id = addPartner ("Tujec " + std::to_string (++n), 8,
                                   {{"drzava", std::to_string (c.country)},
                                    {"davcna", std::string ("'") + c.davcna + "'"},
                                    {"tipdavka", "1"}});
        auto* form = openEdit (8, id);
        ASSERT_NE (form, nullptr);
        save();
        EXPECT_TRUE (dialogs.getShown().empty()) << c.davcna;
        EXPECT_EQ (db.value ("SELECT davcna FROM stranka WHERE id=" + std::to_string (id)), c.davcna);
    }
}

TEST_F (PartnerEditor, editingTheCompanyOrTheUserRefreshesWhatTheProgramHoldsOfThem)
{
    const int company =
        addPartner ("Klet", 1, {{"dolgoime", "'Klet d.o.o.'"}, {"davcna", "'SI11111111'"}, {"tipdavka", "1"}});
    const int user =
        addPartner ("Ana", 1, {{"dolgoime", "'Ana Novak'"}, {"davcna", "'SI22222222'"}, {"tipdavka", "1"}});
    {
        SQLtoXml data;
        // Makes this partner the company the program holds, which is the copy that saving its form
        // has to refresh.
        CompanyRecord::setPodjetje (CompanyRecord::load (data, company));
    }
    SettingsStore::current().setValue (PartnerSettingKeys::uporabnikId, user);
    SettingsStore::current().setValue (UiSettingKeys::uporabnikdolgoime, "Ana Novak");

    auto* form = openEdit (1, company);
    text (*form, "stranka_dolgoime")->setText ("Vinska klet d.o.o.");
    text (*form, "stranka_ulica")->setText ("Trg 1");
    save();
    EXPECT_EQ (CompanyRecord::getPodjetje().id, company);
    EXPECT_EQ (CompanyRecord::getPodjetje().facts.dolgoime, "Vinska klet d.o.o.");
    // The trailing space is part of the expected value: street and house number are joined by a
    // space even when the number is empty.
    EXPECT_EQ (CompanyRecord::getPodjetje().facts.naslov, "Trg 1 ");
    EXPECT_EQ (SettingsStore::current().getValue (UiSettingKeys::uporabnikdolgoime), "Ana Novak")
        << "the user is someone else";

    form = openEdit (1, user);
    text (*form, "stranka_dolgoime")->setText (u8 ("Ana Kovač"));
    text (*form, "stranka_davcna")->setText ("SI33333333");
    save();
    EXPECT_EQ (SettingsStore::current().getValue (UiSettingKeys::uporabnikdolgoime), u8 ("Ana Kovač"));
    // The setting holds the digits without the SI that was typed into the form.
    EXPECT_EQ (SettingsStore::current().getValue (PartnerSettingKeys::uporabnikTax), "33333333");
    EXPECT_EQ (CompanyRecord::getPodjetje().facts.dolgoime, "Vinska klet d.o.o.");
}

TEST_F (PartnerEditor, aTextRowTakesNoMoreThanItsColumnHolds)
{
    auto* form = openAdd (8);
    ASSERT_NE (form, nullptr);
    // 21 characters are typed and 20 kept, so the last digit is lost. The limits for the other
    // three rows are 8, 100 and 200.
    EXPECT_EQ (typeInto (text (*form, "stranka_davcna"), "SI1234567890123456789"), "SI123456789012345678");
    EXPECT_EQ (typeInto (text (*form, "stranka_hisnastdod"), "abcdefghij"), "abcdefgh");
    EXPECT_EQ (typeInto (text (*form, "stranka_ime"), juce::String::repeatedString ("x", 150)).length(), 100);
    EXPECT_EQ (typeInto (text (*form, "stranka_dolgoime"), juce::String::repeatedString ("x", 250)).length(), 200);
}

// The new partner and the edited one, each with an account not stored yet,
// refused at their first, middle and last row and stopped before their commit,
// leave the partners and accounts as they were.
TEST_F (PartnerEditor, eachSaveWithItsAccountIsStoredWholeOrNotAtAll)
{
    // Set by the preparing lambdas and used by the saving ones and the checks at the end, so both
    // live outside the cases. An edit form fits the same pointer because EditStranka is an
    // AddStranka.
    AddStranka* form = nullptr;
    int edited = 0;
    const PostingRollback::Case cases[] = {
        {"copy of a partner with a new account",
         {"stranka", "iban", "banka"},
         [&]
         {
             const int template_ = addPartner ("Vzor", 8, {{"tipdavka", "0"}});
             form = openAdd (8, template_);
             ASSERT_NE (form, nullptr);
             accounts (*form)->dodajIBAN ({"SI56 0110 0000 0000 011"});
             text (*form, "stranka_ime")->setText ("Kopija");
         },
         [&] { return form->save(); }},
        {"partner edited with a new main account",
         {"stranka", "iban", "banka"},
         [&]
         {
             edited = addPartner ("Urejena", 8, {{"tipdavka", "0"}});
             form = openEdit (8, edited);
             ASSERT_NE (form, nullptr);
             accounts (*form)->dodajIBAN ({"SI56 1910 0000 0123 438"});
             text (*form, "stranka_ime")->setText ("Preimenovana");
         },
         [&] { return form->save(); }},
    };
    for (auto& c : cases)
        PostingRollback::check (db, c);

    // Once the checks are through, the partner and its account must both be stored and linked, as
    // the last save was allowed to finish.
    const auto id = db.value ("SELECT id FROM stranka WHERE ime='Kopija'");
    EXPECT_EQ (db.value ("SELECT i.iban FROM stranka s JOIN iban i ON i.id=s.iban WHERE s.id=" + id),
               "SI56011000000000011");
    EXPECT_EQ (db.value ("SELECT CONCAT(s.ime,'|',i.iban) FROM stranka s JOIN iban i ON i.id=s.iban WHERE s.id="
                         + std::to_string (edited)),
               "Preimenovana|SI56191000000123438");
}

// The company's own account as the first start makes it: the form of the new
// partner, its account row, Editing, Insert and the account's Save, then the
// partner's Save. The account, added while its holder did not exist yet (and
// stored meanwhile for nobody, or for the partner a copy was made from), is
// the partner's and its chosen account; so is one of nobody's picked for it.
TEST_F (PartnerEditor, anAccountAddedOrPickedForANewPartnerIsItsOnceThePartnerIsSaved)
{
    // Unregistered, so that a copy of it saves without a tax number.
    const int template_ = addPartner ("Vzor", 1, {{"tipdavka", "0"}});
    // Holder 1 stands for nobody, so this account is free to be picked for a new partner.
    const int nobodys = addAccount (1, "SI56191000000123438");

    struct Case
    {
        const char* name;
        bool fromCopy, adds;
        const char* iban;
    };
    // fromCopy decides whom the account belongs to before the save, the selected partner or
    // nobody; adds decides between entering a new account and picking the free one. The three
    // numbers differ, so a match identifies the case.
    const Case cases[] = {{"Vinska klet", false, true, "GB82WEST12345698765432"},
                          {"Klet Breg", true, true, "SI56263300012039086"},
                          {"Klet Dol", false, false, "SI56191000000123438"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* form = openAdd (1, c.fromCopy ? template_ : 0);
        ASSERT_NE (form, nullptr);
        text (*form, "stranka_ime")->setText (c.name);
        ASSERT_TRUE (choose (choice (*form, "stranka_DDV"), TRANS ("ni DDV zavezanec")));
        auto* row = accounts (*form);
        ASSERT_NE (row, nullptr);
        row->buttonClicked();
        if (c.adds)
        {
            // The list opens for choosing. Button 3 switches to editing on the message loop, and
            // the list is fetched only afterwards because the window has changed. Button 6 then
            // opens the account editor.
            click (row->childWindow.get(), 3);
            pump();
            auto* list = screenOf<PregledBazeIBAN> (row->childWindow.get());
            ASSERT_NE (list, nullptr);
            click (row->childWindow.get(), 6);
            auto* editor = screenOf<IBANEditor> (list->childWindow.get());
            ASSERT_NE (editor, nullptr);
            text (*editor, "iban_iban")->setText (formatIBAN (c.iban));
            click (list->childWindow.get(), 1);
        }
        else
        {
            auto* list = screenOf<PregledBazeIBAN> (row->childWindow.get());
            ASSERT_NE (list, nullptr);
            settle();
            clickRow (*list, rowWithId (*list, nobodys));
        }
        pump();
        ASSERT_EQ (row->getIBANDetails().IBAN, c.iban);
        EXPECT_EQ (row->childWindow.get(), nullptr) << "the account is taken and its list closed";

        save();
        pump();
        const auto id = db.value ("SELECT id FROM stranka WHERE ime='" + std::string (c.name) + "'");
        ASSERT_FALSE (id.empty());
        // One query checks both directions of the link, from the partner to its chosen account and
        // from the account back to its holder. Setting just one of them would not pass.
        EXPECT_EQ (
            db.value ("SELECT CONCAT(i.iban,'|',i.stranka) FROM stranka s JOIN iban i ON i.id=s.iban WHERE s.id=" + id),
            std::string (c.iban) + "|" + id);

        // The partner's own list shows it.
        stranka holder;
        // Only the id is set; it is what the list needs to find the holder's accounts.
        holder.id = std::stoi (id);
        PregledBazeIBAN own (holder, 0);
        settle();
        EXPECT_EQ (column (own, "iban"), juce::StringArray (c.iban));
    }
    // In the copied case the account was held for the template until the save, and it must have
    // left the template completely.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM iban WHERE stranka=" + std::to_string (template_)), "0");
}
