/*
 * Drives the new-partner form through a register search against a local test site and checks both
 * what the form shows and which requests reach the site. A test sets the pages to serve, opens the
 * form with openForm, types a name and calls search, which opens the hits as a child window of the
 * form; confirming a hit fetches the company's details and accounts. The site is shared by the
 * whole suite and keeps its pages, so a test sets the ones it depends on before searching. A
 * RequestLog is created at the point from which requests should count.
 */
#include "PartnerFixture.h"

#include "bank/BankScreens.h"
#include "bank/BankSettingKeys.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "partners/AddStranka.h"
#include "partners/IBANButtonPropertyComponent.h"
#include "partners/PregledBazeStranka.h"
#include "records/PregledBazeAjpes.h"
#include "tests/bank/BankTestKit.h"
#include "tests/bank/RegisterPages.h"
#include "ui/windows/Gumbi.h"
#include "ui/forms/ValButtonPropertyComponent.h"

using namespace RegisterPages;

namespace
{
    // Method and path as RequestLog::lines() lists them; the queries are not part of these lines
    // and are checked through records().
    const juce::String login ("POST /MDScripts/ajax.asp"), find ("GET /prs/rezultati.asp"),
        detail ("GET /prs/podjetjeSRG.asp"), accounts ("GET /ertr/JavniDel/Rezultati.aspx"),
        logout ("GET /login/logout.asp");

    // Looks for a plain text row first and then for a value row with a button, since the form
    // shows its texts in both kinds. A missing row fails the test without stopping it and reads as
    // empty.
    juce::String textOf (juce::Component& form, const char* key)
    {
        if (auto* row = rowCaptioned<juce::TextPropertyComponent> (form, key))
            return row->getText();
        if (auto* row = rowCaptioned<ValButtonPropertyComponent> (form, key))
            return row->getText();
        ADD_FAILURE() << "no row " << key;
        return {};
    }

    // The key must belong to a plain text row of the form, as the row is used without a check.
    void type (juce::Component& form, const char* key, const juce::String& text)
    {
        rowCaptioned<juce::TextPropertyComponent> (form, key)->setText (text);
    }

    // Finds a button by command, not by position, so the order in the bar does not matter. The
    // window must be a MostrelWindow with a bar; null means that the bar has no such command.
    juce::Button* buttonOf (MWindow* window, int command)
    {
        auto* bar = dynamic_cast<MostrelWindow*> (window)->getButtonBar();
        for (int i = 0; i < bar->getNumButtons(); ++i)
            if (bar->getButton (i)->getCommandID() == command)
                return bar->getButton (i);
        return nullptr;
    }
} // namespace

/** The new-partner form with the program's register lookup, against the test
    site of the register. */
class PartnerFormRegister : public PartnerTest
{
protected:
    // Started once for the suite, so the tests share one running site; pages set by one test are
    // replaced, not cleared, by the next.
    static void SetUpTestSuite() { site = std::make_unique<AjpesSite> (bankPki()); }
    static void TearDownTestSuite() { site.reset(); }

    void SetUp() override
    {
        // The base goes first because it resets the register lookup and the settings; the site's
        // address, the account and the bank screens are set up on top of that.
        PartnerTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // site.
        ASSERT_TRUE (site->isRunning()) << site->getProblem();
        site->setAccount ("klet", "geslo");
        settings = std::make_unique<AjpesSettings> (site->getBaseUrl(), "klet", "geslo");
        registerBankScreens();
    }

    void TearDown() override
    {
        // The browser goes first, while the database and the UI beneath it still stand. formWindow
        // is only borrowed from it and is dangling from here on.
        browser.reset();
        PartnerTest::TearDown();
        settings.reset();
    }

    // Opens the form through the browser's own insert action and remembers its window for
    // search(). A second call in the same test replaces the browser, so a form pointer from an
    // earlier call must not be used again.
    AddStranka* openForm()
    {
        browser = std::make_unique<PregledBazeStranka> (8, true);
        browser->insertAction();
        formWindow = browser->childWindow.get();
        return screenOf<AddStranka> (formWindow);
    }

    // Needs openForm first, since it clicks command 11 in formWindow. Null means that no hit list
    // was opened, which is what the failure cases expect.
    PregledBazeAjpes* search (AddStranka& form)
    {
        click (formWindow, 11);
        return screenOf<PregledBazeAjpes> (form.childWindow.get());
    }

    static void serveHits (const juce::String& html) { site->setPage (searchPath, html, true); }

    // Prepares a whole successful lookup: hits, details and accounts. The details page is the same
    // whichever hit is chosen, so a test has to look at the request's query to know which one was
    // asked for.
    static void serveCompany (const juce::String& shortName, const juce::String& vatId)
    {
        // Deliberately out of order: sorted by short name the rows become Agro, Bela, Cona, so row
        // 1 is Bela with id=2, whereas in page order row 1 would be Agro.
        serveHits (hitPage ({hit ("id=3&s=c", "Cona d.o.o.", "Cona"), hit ("id=1&s=a", "Agro d.o.o.", "Agro"),
                             hit ("id=2&s=b", u8 ("Vinska klet Čotar d.o.o."), "Bela")}));
        // The line breaks inside the number and the name are part of the check: they are dropped
        // without a space, so the name arrives as "Vinska kletČotar d.o.o.".
        site->setPage (detailPath,
                       detailPage (company ("5123456000\r\n", vatId, u8 ("Vinska klet\r\nČotar d.o.o."), shortName,
                                            "Vrh, Vinska cesta 5a, 5271 Vipava")),
                       true);
        site->setPage (accountPath, accountPage ({"SI56 0201 0000 0000 001", "SI56 0400 0000 0000 002"}), true);
    }

    static std::unique_ptr<AjpesSite> site;
    std::unique_ptr<AjpesSettings> settings;
    std::unique_ptr<PregledBazeStranka> browser;
    MWindow* formWindow = nullptr;
};

std::unique_ptr<AjpesSite> PartnerFormRegister::site;

// Follows one lookup from the search to the filled form. The two cases differ in the short name,
// where "(ni vpisa)" makes the long name serve as the name, and in the VAT id, where the prefix SI
// selects the VAT-payer status and is cut off, leaving 12345678 both times.
TEST_F (PartnerFormRegister, aChosenHitFillsTheFormFromTheRegistersPages)
{
    struct Case
    {
        const char* what;
        juce::String shortName, vatId, ime, vatStatus;
    };
    const Case cases[] = {
        {"no short name in the register, registered for VAT", "(ni vpisa)", "SI 12345678",
         u8 ("Vinska kletČotar d.o.o."), TRANS ("DDV zavezanec")},
        {"a short name, not registered for VAT", "Bela", "12345678", "Bela", TRANS ("Ni DDV zavezanec")},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        serveCompany (c.shortName, c.vatId);
        auto* form = openForm();
        ASSERT_NE (form, nullptr);
        EXPECT_TRUE (buttonOf (formWindow, 11)->isEnabled());
        type (*form, "stranka_ime", u8 ("Klet Čotar"));

        // Created after the form is open, so records 0 and 1 are the log-in and the search.
        const RequestLog requests (*site);
        auto* hits = search (*form);
        ASSERT_NE (hits, nullptr);
        EXPECT_EQ (dynamic_cast<MostrelWindow*> (form->childWindow.get())->getTitle(), TRANS ("strankaajpes1"));
        ASSERT_EQ (requests.records().size(), 2u);
        // The name is sent as percent-encoded UTF-8: the space becomes %20 and Č its two bytes
        // %C4%8C.
        EXPECT_EQ (requests.records()[1]["query"].toString(), "naziv=Klet%20%C4%8Cotar&status=1&MAXREC=10000");

        // The sort is asynchronous; without this wait row 1 could still be another company.
        settle();
        EXPECT_EQ (column (*hits, "kratko_ime"), juce::StringArray ({"Agro", "Bela", "Cona"}));
        auto* table = rowsOf<juce::TableListBox> (*hits).getFirst();
        ASSERT_NE (table, nullptr);
        EXPECT_FALSE (table->getHeader().isColumnVisible (6)) << "ajpesid is hidden";
        EXPECT_TRUE (table->getHeader().isColumnVisible (2));

        clickRow (*hits, 1);
        click (form->childWindow.get(), 1);
        pump();
        EXPECT_EQ (form->childWindow.get(), nullptr);

        // One choice ends the session: the details and accounts need no second log-in, and the
        // log-out follows them. The second case therefore starts with a log-in again.
        EXPECT_EQ (requests.lines(), (juce::StringArray{login, find, detail, accounts, logout}));
        EXPECT_EQ (requests.records()[2]["query"].toString(), "id=2&s=b") << "the chosen hit's details";

        EXPECT_EQ (textOf (*form, "stranka_ime"), c.ime);
        EXPECT_EQ (textOf (*form, "stranka_dolgoime"), u8 ("Vinska kletČotar d.o.o."));
        // The single address line "Vrh, Vinska cesta 5a, 5271 Vipava" is split into settlement,
        // street, number 5, suffix a, post code and post name.
        EXPECT_EQ (textOf (*form, "stranka_ulica"), "Vinska cesta");
        EXPECT_EQ (textOf (*form, "stranka_hisnast"), "5");
        EXPECT_EQ (textOf (*form, "stranka_hisnastdod"), "a");
        EXPECT_EQ (textOf (*form, "stranka_naselje"), "Vrh");
        EXPECT_EQ (textOf (*form, "stranka_postnast"), "5271");
        EXPECT_EQ (textOf (*form, "stranka_postaime"), "Vipava");
        EXPECT_EQ (textOf (*form, "stranka_davcna"), "12345678");
        EXPECT_EQ (textOf (*form, "stranka_maticna"), "5123456000");
        EXPECT_EQ (chosenText (rowCaptioned<juce::ChoicePropertyComponent> (*form, "stranka_DDV")), c.vatStatus);

        auto* accountRow = rowsOf<IBANButtonPropertyComponent> (*form).getFirst();
        ASSERT_EQ (accountRow->getAccounts().size(), 2u);
        // The accounts come in reverse page order; the form shows the last one it took.
        EXPECT_EQ (accountRow->getIBANDetails().IBAN, "SI56020100000000001");
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM iban"), "1") << "the accounts wait for the save";
        EXPECT_TRUE (dialogs.getShown().empty());

        // Command 0 closes the form unsaved, so the next case starts from a fresh one.
        click (formWindow, 0);
        pump();
    }
}

// Four ways a search can end without a list. In each the user gets exactly one message box, and
// the form stays open with the typed name.
TEST_F (PartnerFormRegister, noHitOrAFailedSearchShowsAWarningAndKeepsTheFormOpen)
{
    // The expected text goes through the same translation as the exception's own message, so the
    // test holds for the translated wording.
    const auto shownText = [] (const char* message)
    { return myexceptions::myException::translateMessage (message).trim(); };

    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        juce::String text;
    };
    const Case cases[] = {
        {"a page without company link",
         [] {
             serveHits (hitPage ({juce::StringArray ({"Vino", "Vrh"})}));
         },
         shownText ("Ni zadetkov!")},
        {"every link in the last cell of its row",
         [] {
             serveHits (
                 hitPage ({juce::StringArray{juce::String ("Vino"), companyLink ("podjetje.asp?id=1", "Vino")}}));
         },
         TRANS ("ajpes ni zadetkov")},
        {"a search page of status 500",
         []
         {
             AjpesSite::Page page;
             page.status = 500;
             site->setPage (searchPath, page);
         },
         shownText ("Error: Sending the message to Ajpes server failed!")},
        {"no folder for the cookie file",
         [] { SettingsStore::current().setValue (BankSettingKeys::xmlAjpesReplyDir, ""); },
         shownText ("Error: the folder of the Ajpes cookie file is not set!")},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Settings are made anew before prepare(), so a change made there, such as the empty
        // cookie folder of the last case, is not overwritten.
        settings = std::make_unique<AjpesSettings> (site->getBaseUrl(), "klet", "geslo");
        c.prepare();
        // Boxes pile up over the cases, so the check is for one more than before and not for a
        // fixed number.
        const auto before = dialogs.getShown().size();
        auto* form = openForm();
        type (*form, "stranka_ime", "Vino");

        EXPECT_EQ (search (*form), nullptr);
        ASSERT_EQ (dialogs.getShown().size(), before + 1);
        const auto& box = dialogs.getShown().back();
        EXPECT_EQ (box.kind, DialogScript::Kind::message);
        EXPECT_EQ (box.title, TRANS ("Napaka"));
        EXPECT_EQ (box.text, c.text);
        EXPECT_EQ (browser->childWindow.get(), formWindow) << "the form stays open";
        EXPECT_EQ (textOf (*form, "stranka_ime"), "Vino");
    }
}

TEST_F (PartnerFormRegister, aFailedDetailFetchIsOnlyLoggedAndTheFormKeepsItsFields)
{
    serveCompany ("Bela", "SI 12345678");
    // Set after serveCompany, which would otherwise put a good accounts page back. The details
    // page still succeeds, so only the second half of the fetch fails.
    AjpesSite::Page failing;
    failing.status = 500;
    site->setPage (accountPath, failing);

    auto* form = openForm();
    type (*form, "stranka_ime", "Vino");
    type (*form, "stranka_ulica", "Stara ulica");
    auto* hits = search (*form);
    ASSERT_NE (hits, nullptr);

    // Created after the search, which leaves log-in and search out of the list below.
    const RequestLog requests (*site);
    clickRow (*hits, 0);
    click (form->childWindow.get(), 1);
    pump();

    // The log-out is sent even though the accounts failed.
    EXPECT_EQ (requests.lines(), (juce::StringArray{detail, accounts, logout}));
    EXPECT_TRUE (log.contains ("Trying ajpes:"));
    EXPECT_TRUE (dialogs.getShown().empty());
    EXPECT_EQ (form->childWindow.get(), nullptr);
    // The details had already arrived, yet none of them show: the form is filled only once the
    // accounts are there too.
    EXPECT_EQ (textOf (*form, "stranka_ime"), "Vino");
    EXPECT_EQ (textOf (*form, "stranka_ulica"), "Stara ulica");
    EXPECT_EQ (textOf (*form, "stranka_maticna"), "");
    EXPECT_TRUE (rowsOf<IBANButtonPropertyComponent> (*form).getFirst()->getAccounts().empty());
}

TEST_F (PartnerFormRegister, closingTheHitsSendsNothingMoreAndChangesNothing)
{
    serveCompany ("Bela", "SI 12345678");
    auto* form = openForm();
    type (*form, "stranka_ime", "Vino");
    // Created before the search, so the list below covers the whole exchange.
    const RequestLog requests (*site);
    ASSERT_NE (search (*form), nullptr);

    // Command 0 closes the hit list without choosing; the form underneath must stay.
    click (form->childWindow.get(), 0);
    pump();
    EXPECT_EQ (form->childWindow.get(), nullptr);
    EXPECT_EQ (requests.lines(), (juce::StringArray{login, find})) << "no log-out without a choice";
    EXPECT_EQ (textOf (*form, "stranka_ime"), "Vino");
    EXPECT_EQ (browser->childWindow.get(), formWindow);
}
