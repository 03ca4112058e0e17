/*
 * Drives the received-invoice window and the liability and claim windows, together with the
 * settings rows and the browser that open them. Tests type into the windows through their bound
 * values, run the save or OK action, and compare the result with the database, the remembered
 * settings or the error message. Settings, registered screens and the company record are shared
 * between windows, so the tests set them before a window is built, and some clear them again at
 * the end. Clicks and window changes take effect only once the message queue has been pumped.
 */
#include "tests/invoices/EditorFixture.h"

#include "invoices/InvoiceSettingKeys.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "ui/windows/MainScreens.h"
#include "invoices/documents/DocumentsScreens.h"
#include "invoices/documents/Obveznost.h"
#include "invoices/documents/ObveznostButtonPropertyComponent.h"
#include "invoices/documents/PRacun.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "invoices/documents/Terjatev.h"
#include "invoices/documents/TerjatevButtonPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "tests/support/TestCompany.h"

namespace
{
    /** The received-invoice window with its state in reach of the tests. */
    template <typename Window> class Open : public Window
    {
    public:
        using Window::Window;

        PregledBazePostavka& grid() const { return *this->tableitems; }
        // Gives the window's own record, not a copy, so a test sees the current state after each
        // edit.
        racun& record() { return this->head; }

        // Collects the visible rows only, so a row that exists but is hidden counts as absent. The
        // names come back translated, and tests must translate their keys before comparing.
        juce::StringArray rowNames()
        {
            juce::StringArray names;
            for (auto* row : rowsOf<juce::PropertyComponent> (*this))
                if (row->isVisible())
                    names.add (row->getName());
            return names;
        }

        // Keeps the order of the toolbox, so an index into the result also fits commandAt().
        juce::Array<juce::TextButton*> buttons() const
        {
            juce::Array<juce::TextButton*> all;
            for (auto* b : this->toolboxButtons)
                all.add (b);
            return all;
        }

        int commandAt (int index) const { return this->toolboxCommands[index]; }

        using Window::datumplacilaValue;
        using Window::datumprejetoField;
        using Window::dobavnicaValue;
        using Window::kupecValue;
        using Window::m_terjatevobveznost;
        using Window::nacinplacilaValue;
        using Window::narocilnicaValue;
        using Window::oznakaValue;
        using Window::placanavrednostValue;
        using Window::seznamplacilValue;
        using Window::sklicValue;
        using Window::statusValue;
        using Window::tipValue;
    };

    // For whole-number columns only: std::stoi throws when the text does not start with a number.
    int stored (TestDatabase& db, const std::string& column, int id)
    {
        return std::stoi (db.value ("SELECT " + column + " FROM racun WHERE id=" + std::to_string (id)));
    }
} // namespace

/** Supplier 30, and the editor's premises, register and partners. */
class ReceivedInvoice : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        TestPartner (db, "Steklarna Rogaska")
            .id (30)
            .ulica ("Steklarska 1")
            .drzava (185)
            .davcna ("55554444")
            .tipdavka (1)
            .tipstranke (4)
            .active()
            .insert();
        // Windows remember their last type, payment, delivery and number under these keys. Both
        // families are removed, so that a value left by an earlier close cannot preset the windows
        // opened here.
        for (const auto& key :
             {DocumentSettingKeys::pRacunTip, DocumentSettingKeys::pRacunNacinplacila,
              DocumentSettingKeys::pRacunNacindostave, DocumentSettingKeys::pRacunZaporedna,
              InvoiceSettingKeys::racunTip, InvoiceSettingKeys::racunNacinplacila, InvoiceSettingKeys::racunZaporedna})
            SettingsStore::current().removeValue (key);
    }

    int count (const std::string& table) { return db.count (table); }
};

TEST_F (ReceivedInvoice, aNewReceivedInvoiceStartsFromItsModeWithTheSuppliersForm)
{
    for (int type : {10, 12})
    {
        SCOPED_TRACE (type);
        // With id 0 the second argument is the type of the new document; for a stored one the
        // tests pass storedDocumentMode there.
        Open<PRacun> window (0, type);
        pump();
        // The record and the value bound to the form are checked separately, since one could be
        // set without the other.
        EXPECT_EQ (window.record().tip, type);
        EXPECT_EQ ((int) window.tipValue.getValue(), type);
        EXPECT_EQ (window.record().nacinplacila, 5);
        EXPECT_EQ ((int) window.nacinplacilaValue.getValue(), 5);
        EXPECT_EQ (window.record().nacindostave, 5);
        EXPECT_EQ (window.record().kupecracun, 0);
        EXPECT_EQ (window.kupecValue.toString(), "");
        // Type 10 is also the type of a liability, so the type alone must not make this window
        // count as one.
        EXPECT_FALSE (window.jeTerjatevObveznost (window.getRacun()));

        const auto rows = window.rowNames();
        for (auto* shown :
             {"invoicetype", "Racun_Letnik", "izdaniracuni_oznaka", "Invoice date", "Receive date", "Datum prejetja",
              "Nacin placila", "Order nr.", "izdaniracuni_sklic", "prejetiracuni_Dobavnica", "Due date", "Dobavitelj",
              "Opombe", "Stanje racuna", "Placana vrednost", "Placano dne", "Seznam placil", "Opombe placila"})
            EXPECT_TRUE (rows.contains (juce::translate (shown))) << shown;
        // These rows belong to the issued-invoice form. The supplier row takes the place of the
        // buyer, and the supplier's delivery note has a caption of its own.
        for (auto* absent : {"Kupec", "Prejemnik", "Nacin dostave", "Order nr. date", "Delivery nr."})
            EXPECT_FALSE (rows.contains (juce::translate (absent))) << absent;
    }
}

TEST_F (ReceivedInvoice, theFormTakesTheSuppliersDataButNeverTheStatusOrPayments)
{
    Open<PRacun> window (0, 10);
    window.setStrankaIDN (partner (30), 1);
    // juce::Time counts months from zero, so month 4 is May and the stored date is 2024-05-06.
    window.datumprejetoField->setDateTime (juce::Time (2024, 4, 6, 12, 0));
    edit (window.oznakaValue, "R-2024-118");
    edit (window.sklicValue, "SI12 2024-118");
    edit (window.dobavnicaValue, "DOB-7");
    // State, paid amount, payment date and payment list are edited on purpose, although saving
    // must leave them out: the row below still has state 10, amount 0 and two empty fields.
    edit (window.statusValue, 60);
    edit (window.placanavrednostValue, "100,00");
    edit (window.datumplacilaValue, "2024-05-06");
    edit (window.seznamplacilValue, "placano");
    ASSERT_TRUE (window.saveAction()) << window.getErrorMessage();

    const auto id = std::to_string (window.getId());
    // CONCAT_WS skips NULL arguments, so IFNULL keeps the places of the two empty payment fields;
    // they are the "||" at the end of the expected text. DATE drops the time of day.
    EXPECT_EQ (db.value ("SELECT CONCAT_WS('|', tip, kupecracun, oznaka, sklic, dobavnica, DATE(datumprejeto), "
                         "status, placanavrednost, IFNULL(datumplacila, ''), IFNULL(seznamplacil, '')) FROM racun "
                         "WHERE id="
                         + id),
               "10|30|R-2024-118|SI12 2024-118|DOB-7|2024-05-06|10|0||");

    // Opened again, it still shows the supplier's label and delivery note.
    Open<PRacun> again (window.getId(), Racun::storedDocumentMode);
    pump();
    EXPECT_EQ (again.oznakaValue.toString(), "R-2024-118");
    EXPECT_EQ (again.dobavnicaValue.toString(), "DOB-7");
    EXPECT_EQ (again.getRacun().oznaka, "R-2024-118");
    EXPECT_TRUE (again.kupecValue.toString().startsWith ("Steklarna Rogaska"));
    // Saving again without a change must keep the supplier's label and not replace it with a
    // generated one.
    ASSERT_TRUE (again.saveAction()) << again.getErrorMessage();
    EXPECT_EQ (db.value ("SELECT oznaka FROM racun WHERE id=" + id), "R-2024-118");
}

TEST_F (ReceivedInvoice, closingRemembersTheReceivedKeysApartFromTheEditors)
{
    auto& settings = SettingsStore::current();
    struct Case
    {
        const char* name;
        // A function and not a finished window, because the window must be built after the
        // settings below have been filled. The common base type lets one loop handle the three
        // classes.
        std::function<std::unique_ptr<Racun>()> make;
        const char* prefix; // whose keys the close writes
        int tip;
    };
    // The liability shares the keys of the received invoice, while the claim writes those of the
    // issued one.
    const Case cases[] = {
        {"received invoice", [] { return std::make_unique<PRacun> (0, 12); }, "PRacun", 12},
        {"liability", [] { return std::make_unique<Obveznost>(); }, "PRacun", 10},
        {"claim", [] { return std::make_unique<Terjatev>(); }, "Racun", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // 99 marks a key as untouched. After the close the family in use must hold the window's
        // own values, and the other family must still read 99 throughout.
        for (auto* prefix : {"Racun", "PRacun"})
            for (auto* key : {"tip", "nacinplacila", "nacindostave", "zaporedna"})
                settings.setValue (SettingKey::composed (prefix, key), 99);
        auto window = c.make();
        pump();
        window->prepareToClose();
        const auto other = juce::String (c.prefix) == "Racun" ? "PRacun" : "Racun";
        const auto head = window->getRacun();
        EXPECT_EQ (settings.getIntValue (SettingKey::composed (c.prefix, "tip"), -1), c.tip);
        // Payment 5 is expected although 99 was remembered. Delivery and number are compared with
        // the window's record, as their starting values are not fixed here.
        EXPECT_EQ (settings.getIntValue (SettingKey::composed (c.prefix, "nacinplacila"), -1), 5);
        EXPECT_EQ (settings.getIntValue (SettingKey::composed (c.prefix, "nacindostave"), -1), head.nacindostave);
        EXPECT_EQ (settings.getIntValue (SettingKey::composed (c.prefix, "zaporedna"), -1), head.zaporedna);
        for (auto* key : {"tip", "nacinplacila", "nacindostave", "zaporedna"})
            EXPECT_EQ (settings.getIntValue (SettingKey::composed (other, key), -1), 99) << other << key;
    }
}

TEST_F (ReceivedInvoice, theLineButtonsStandInTheirOrderAndExpensesAddTheirLine)
{
    Open<PRacun> window (0, 10);
    // Captions and command numbers in display order. The numbers do not rise evenly: 4 stands
    // before 3, 107 between 104 and 105, and 121 is not used, so sorting the toolbox by command
    // would break the order.
    const std::pair<const char*, int> expected[] = {
        {"DodajArtikel", 2},
        {"DodajVino", 4},
        {"DodajDrugo", 3},
        {"Stroski", 101},
        {"StroskiStoritev", 102},
        {"Potrosni", 103},
        {"Drobni", 104},
        {"Oprema", 107},
        {"StroskiG", 105},
        {"Zavarovanje", 106},
        {"PrispevkiSPIS", 108},
        {"PrispevkiZZ", 109},
        {"PlaceNeto", 110},
        {"AkontacijaDOH", 111},
        {"MaterialniStroski", 112},
        {"OprostitveBlago", 113},
        {"OprostitveStoritev", 114},
        {"Nepremicnine", 115},
        {"OprostitveNepremicnine", 116},
        {"StroskiReprezentance", 117},
        {"PSamoobdavcitev", 118},
        {"DeletePostavko", 119},
        {"DeletePostavkoVse", 120},
        {"CorrectInvoice2", 122},
        {"CancelInvoice", 123},
    };
    const auto buttons = window.buttons();
    // Must be fatal, as the loop uses the button index to read the expected table.
    ASSERT_EQ (buttons.size(), (int) std::size (expected));
    for (int i = 0; i < buttons.size(); ++i)
    {
        const auto [key, command] = expected[i];
        EXPECT_EQ (buttons[i]->getButtonText(), juce::translate (key)) << i;
        EXPECT_EQ (window.commandAt (i), command) << key;
        // Only the two expense buttons 101 and 112 carry a hint; for the others an empty tooltip
        // is required.
        const auto tooltip = command == 101   ? juce::translate ("Stroski_nasvet")
                             : command == 112 ? juce::translate ("MaterialniStroski_nasvet")
                                              : juce::String();
        EXPECT_EQ (buttons[i]->getTooltip(), tooltip) << key;
    }

    struct Click
    {
        int index, kind;
        const char* stem;
    };
    // Index 3 is command 101 and index 14 is command 112 in the table above. The stem selects the
    // ident_ and opis_ texts that the new line must carry.
    for (const auto& click : {Click{3, 101, "Stroski"}, Click{14, 112, "MaterialniStroski"}})
    {
        const int before = window.grid().getNumPostavk();
        // triggerClick only posts the click, so the line exists after pump() and not before.
        buttons[click.index]->triggerClick();
        pump();
        ASSERT_EQ (window.grid().getNumPostavk(), before + 1) << click.stem;
        auto* line = window.grid().getRows().back();
        // The new line is the last one, and its kind equals the command number of the button that
        // added it.
        EXPECT_EQ (line->getIntAttribute ("atip"), click.kind);
        EXPECT_EQ (line->getStringAttribute ("Ident"), juce::translate (juce::String ("ident_") + click.stem));
        EXPECT_EQ (line->getStringAttribute ("Naziv"), juce::translate (juce::String ("opis_") + click.stem));
        // juce::translate returns the key itself when it has no translation. Without this check
        // the identifier comparison above would also pass on an untranslated key.
        EXPECT_NE (juce::translate (juce::String ("ident_") + click.stem), juce::String ("ident_") + click.stem);
    }
}

TEST_F (ReceivedInvoice, aClaimOrLiabilityWithAFiscalMethodIsRefusedOnlyInAVatRegisteredCompany)
{
    struct Case
    {
        bool fiscalMethod;
        int companyTax;
        bool refused;
    };
    // Of the four combinations only a fiscal method together with tax kind 1 is refused; each
    // condition on its own lets the document through.
    const Case cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}, {false, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fiscalMethod ? "fiscal" : "other") + " method, tax kind "
                      + juce::String (c.companyTax));
        TestCompany().tipdavka (c.companyTax).install();

        racun document;
        document.nacinplacilafurs = c.fiscalMethod;
        MostrelWindowAction action;
        // Starts as true so that the check below proves okAction resets it, both when it refuses
        // and when it lets the issue run.
        action.setCloseWindow (true);
        bool issued = false;
        // The callback stands in for issuing. It must run exactly when the document is not
        // refused, and its result becomes the answer.
        const bool answer = Terjatev::okAction (document, action,
                                                [&]
                                                {
                                                    issued = true;
                                                    return true;
                                                });
        EXPECT_EQ (answer, !c.refused);
        EXPECT_EQ (issued, !c.refused);
        EXPECT_FALSE (action.getCloseWindow()) << "the window stays open unless the issue closes it";
        EXPECT_EQ (action.getErrorMessage(),
                   c.refused ? juce::translate ("Terjatev nacin placila furs ne dela") : juce::String());
    }
}

TEST_F (ReceivedInvoice, theClaimAndLiabilityWindowsRefuseBeforeWritingAnything)
{
    // The journal may already hold rows from the fixture, so it is compared with its starting
    // count; the invoice table is expected to be empty.
    const int journalRows = count ("glavna");
    // A generic lambda, because the liability and the claim are different window types. A failing
    // ASSERT leaves only the lambda, so the second window is still tested.
    auto check = [this, journalRows] (auto& window, int tip)
    {
        pump();
        EXPECT_EQ (window.getRacun().tip, tip);
        EXPECT_TRUE (window.jeTerjatevObveznost (window.getRacun()));

        edit (window.nacinplacilaValue, 2); // cash, fiscally verified
        // Makes sure that choosing method 2 really set the fiscal flag, on which the refusal below
        // depends.
        ASSERT_TRUE (window.getRacun().nacinplacilafurs);

        EXPECT_FALSE (window.okAction());
        EXPECT_EQ (window.getErrorMessage(), juce::translate ("Terjatev nacin placila furs ne dela"));
        EXPECT_FALSE (window.getCloseWindow());
        EXPECT_EQ (count ("racun"), 0);
        EXPECT_EQ (count ("glavna"), journalRows);
    };
    {
        SCOPED_TRACE ("liability");
        // The block ends this window's life before the claim is opened.
        Open<Obveznost> liability;
        check (liability, 10);
    }
    {
        SCOPED_TRACE ("claim");
        Open<Terjatev> claim;
        check (claim, 0);
    }
}

TEST_F (ReceivedInvoice, theClaimHidesItsLabelAndStoresTheTypedReference)
{
    Open<Terjatev> claim;
    pump();
    const auto rows = claim.rowNames();
    // The reference row stays while the label row is hidden, and the buyer row shows that the form
    // is not the supplier's.
    EXPECT_TRUE (rows.contains (juce::translate ("izdaniracuni_sklic")));
    EXPECT_FALSE (rows.contains (juce::translate ("izdaniracuni_oznaka")));
    EXPECT_TRUE (rows.contains (juce::translate ("Kupec"))) << "otherwise the invoice editor's form";

    claim.setStrankaIDN (partner (20), 1);
    edit (claim.sklicValue, "SI00 77-2024");
    ASSERT_TRUE (claim.saveAction()) << claim.getErrorMessage();
    // The typed reference must reach the database unchanged, with no generated one in its place.
    EXPECT_EQ (db.value ("SELECT sklic FROM racun WHERE id=" + std::to_string (claim.getId())), "SI00 77-2024");
    EXPECT_EQ (stored (db, "tip", claim.getId()), 0);
}

TEST_F (ReceivedInvoice, theSettingsRowsOpenOneDocumentAtATime)
{
    // The screen registry is static, so it is emptied before registering and again at the end;
    // otherwise rows would carry over between tests.
    MainScreens::clear();
    registerDocumentsScreens();
    juce::Component page;
    page.setSize (400, 300);

    struct Case
    {
        const char* row;
        const char* buttonText;
        std::function<bool (MWindow*)> isTheirs;
    };
    const Case cases[] = {
        {"Obveznost", "Obveznosti", [] (MWindow* w) { return screenOf<Obveznost> (w) != nullptr; }},
        {"Terjatev", "Terjatve", [] (MWindow* w) { return screenOf<Terjatev> (w) != nullptr; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        auto maker = MainScreens::getSettingsRow (c.row);
        ASSERT_NE (maker, nullptr);
        // The maker returns a plain pointer, which is owned here from now on. The page is declared
        // earlier and so outlives the row.
        std::unique_ptr<juce::PropertyComponent> row (maker (&page));
        // One object plays both parts: it is the button that is clicked and the holder of the
        // window it opened.
        auto* button = dynamic_cast<MostrelButtonPropertyComponent*> (row.get());
        auto* setup = dynamic_cast<MostrelWindowSetup*> (row.get());
        ASSERT_NE (button, nullptr);
        ASSERT_NE (setup, nullptr);
        EXPECT_EQ (row->getName(), juce::translate ("Edit"));
        EXPECT_EQ (button->getButton()->getButtonText(), juce::translate (c.buttonText));

        const int before = openWindows();
        button->getButton()->triggerClick();
        pump();
        // Kept to compare with after the second click, which must bring this same window forward
        // and not open another.
        auto* first = setup->childWindow.get();
        ASSERT_TRUE (c.isTheirs (first));
        for (int command : {2, 8, 4, 1})
            EXPECT_TRUE (hasVisibleButton (first, command)) << command;
        EXPECT_EQ (openWindows(), before + 1);

        button->getButton()->triggerClick();
        pump();
        EXPECT_EQ (setup->childWindow.get(), first) << "brought to the front";
        EXPECT_EQ (openWindows(), before + 1);

        // A report that does not end it keeps it; the ending ones free the button.
        first->setExitValue (3);
        first->notifyListener();
        EXPECT_EQ (setup->childWindow.get(), first);
        for (int exitValue : {0, 1, 2, 4, 8})
        {
            // Taken before the report, because the report empties childWindow while the window
            // itself still has to be closed through this pointer.
            auto* open = setup->childWindow.get();
            ASSERT_NE (open, nullptr) << exitValue;
            open->setExitValue (exitValue);
            open->notifyListener();
            EXPECT_EQ (setup->childWindow.get(), nullptr) << exitValue;
            open->closeMW();
            pump();
            // Opens a fresh window, which also serves the next exit value. The count stays at one
            // above the start because the old window was closed first.
            button->getButton()->triggerClick();
            pump();
            EXPECT_TRUE (c.isTheirs (setup->childWindow.get())) << "a new one after " << exitValue;
            EXPECT_EQ (openWindows(), before + 1) << exitValue;
        }
        // The last round leaves a newly opened window behind, which is closed before the next row
        // is tried.
        setup->childWindow->closeMW();
        pump();
    }
    MainScreens::clear();
}

TEST_F (ReceivedInvoice, theBrowserOpensReceivedDocumentsInTheReceivedInvoiceWindow)
{
    registerDocumentsScreens();
    const int id = addDocument (12, 4, 30, 2024, ", kupecracun", ", 30");
    PregledBazeRacun browser (false);
    // Filter value 13 has to let the document of type 12 through, otherwise the loop below would
    // find no row to select.
    browser.filter.tip = 13;
    browser.filter.leto = 2024;
    browser.reload();
    // Selects by id, since the position of the document in the list is not known.
    for (int i = 0; i < browser.getNumRows(); ++i)
        if (browser.getRow (i)->getIntAttribute ("id") == id)
            browser.getTable().selectRow (i, false, false);

    ASSERT_TRUE (browser.editAction());
    auto* opened = screenOf<PRacun> (browser.childWindow.get());
    ASSERT_NE (opened, nullptr);
    EXPECT_EQ (opened->getId(), id);
    EXPECT_EQ (opened->getRacun().tip, 12);
    browser.childWindow->closeMW();
    pump();

    // The answer is queued beforehand because insertAction asks while it runs. The new document
    // must then start as type 10 with id 0, although a type 12 document is selected.
    dialogs.thenAnswer (2); // not a copy of the selected one
    ASSERT_TRUE (browser.insertAction());
    opened = screenOf<PRacun> (browser.childWindow.get());
    ASSERT_NE (opened, nullptr);
    EXPECT_EQ (opened->getRacun().tip, 10);
    EXPECT_EQ (opened->getRacun().id, 0);
    browser.childWindow->closeMW();
    pump();
    // The maker is static and outlives the browser, so it is reset here for the tests that follow.
    PregledBazeRacun::setPRacunMaker (nullptr);
}
