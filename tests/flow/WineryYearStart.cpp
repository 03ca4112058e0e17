/*
 * Takes an empty database through the program's first start: schema and seed rows, the company
 * with its account, the current user, the fiscal service, the business premises and a cash
 * register. The steps work mostly through the real windows, typing into captioned rows and
 * clicking commands, and then read the result from the database, the settings or the records the
 * local fiscal service received. Each step leaves ids that later ones need, such as companyId,
 * userId and premisesId, so the order matters. StartUp::checkDatabase is called again between the
 * steps to see what a next start would find or complain about.
 */
#include "tests/flow/WineryYear.h"

#include "fiscal/FiscalSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "records/CompanyRecord.h"
#include "app/PropertiesMostrel.h"
#include "app/SoftwareSupplierPropertyComponent.h"
#include "app/StartUp.h"
#include "app/pages/UporabnikButtonPropertyComponent.h"
#include "ui/browser/PregledBaze.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/AddBlagajna.h"
#include "fiscal/AddProstor.h"
#include "partners/AddStranka.h"
#include "partners/IBANButtonPropertyComponent.h"
#include "partners/IBANEditor.h"
#include "partners/PregledBazeIBAN.h"
#include "tests/ui/WindowStack.h"
#include "tests/support/TestPartner.h"
#include "warehouse/WarehouseSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"

using namespace year;

namespace
{
    // The winery's premises as the first start's form takes them.
    std::vector<std::pair<const char*, juce::String>> premisesTyped()
    {
        // Each pair is a row's caption key and the text typed into it. The refused attempt and the
        // successful one share these values, so the premises' own data cannot explain the
        // different outcome.
        return {{"prostor_oznakapp", "VK"},     {"prostor_kataster", "1234"},      {"prostor_stavba", "56"},
                {"prostor_delstavbe", "1"},     {"prostor_ulica", "Vinska cesta"}, {"prostor_hisna", "5"},
                {"prostor_obcina", "Ljutomer"}, {"prostor_mesto", "Ljutomer"},     {"prostor_postna", "9240"}};
    }
} // namespace

// Lets the start-up build the schema in an empty database. It creates db, which the other steps
// query, so it has to run before them. The answer is queued first because checkDatabase asks its
// question while it runs.
void WineryYear::newDatabase()
{
    db = std::make_unique<TestDatabase> (TestDatabase::Contents::empty);
    dialogs.thenAnswer (1);
    CompanyRecord company;
    ASSERT_TRUE (StartUp::checkDatabase (company));
    // The schema version is pinned, so a database upgrade that raises it has to raise this number
    // too.
    EXPECT_EQ (db->value ("SELECT val_i FROM settings WHERE ime='dbversion'"), "41");
    // The seed rows every later step relies on: the placeholder user, the
    // country of the partners and the VAT rates.
    EXPECT_EQ (db->value ("SELECT COUNT(*) FROM stranka WHERE id=1"), "1");
    EXPECT_EQ (db->value ("SELECT COUNT(*) FROM drzava WHERE id=185"), "1");
    EXPECT_NE (db->value ("SELECT COUNT(*) FROM ddv"), "0");
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}

// Sets up the company, its user and the fiscal side in the order they depend on each other. The
// current user can be picked only once the partner row exists, and premises can be registered only
// once the service, the certificate and the supplier's number are in place.
void WineryYear::companyAndUser()
{
    addCompanyInItsForm();
    // A failed ASSERT leaves only the helper it stands in, not this function. The helper sets
    // companyId near its end, so a zero here means that it stopped early and the later steps would
    // have no company to work with.
    if (companyId == 0)
        return;
    giveAddress (companyId, "Vinska cesta", "5", "9240", "Ljutomer");
    userId = TestPartner (*db, "Ana Vinar").drzava (185).davcna (userTax).tipdavka (0).tipstranke (1).active().insert();
    auto& settings = SettingsStore::current();
    settings.setValue (UpgradeSettingKeys::bPodjetje, companyId);
    chooseCurrentUser();

    // The start-up looks the company up again, as on the next start.
    CompanyRecord company;
    ASSERT_TRUE (StartUp::checkDatabase (company));
    EXPECT_EQ (company.id, companyId);
    EXPECT_EQ (company.facts.davcna, juce::String (companyTax));
    EXPECT_EQ (company.facts.tipdavka, 1);
    CompanyRecord::setPodjetje (company);

    // The company certificate for the tax administration and for e-invoices.
    service = std::make_unique<LocalFiscalService> (fiscalPki());
    ASSERT_TRUE (service->isRunning()) << service->getProblem();
    service->setScenario ("success");
    fiscal = std::make_unique<FiscalSettings> (service->getUrl(), TestPki::Company::winery);
    // E-invoices use the same certificate file as the fiscal service, so its path is read back
    // only after FiscalSettings has been created.
    settings.setValue (FiscalSettingKeys::eracunCert, settings.getValue (FiscalSettingKeys::p12File));
    settings.setValue (FiscalSettingKeys::eracunPassword, TestPki::password);

    // This order is the test: the refusal can be seen only while the supplier's number is unset,
    // the settings page then stores it, and the same premises go through afterwards.
    premisesRefusedWithoutTheSoftwareSupplier();
    softwareSupplierOnTheSettingsPage();
    registerPremises();
}

/** Until the software supplier's number is set, the start names its settings
    row under the fiscal step, and the premises cannot be registered: the
    refusal says where the number is set. */
void WineryYear::premisesRefusedWithoutTheSoftwareSupplier()
{
    const auto row = TRANS ("furs_software_supplier_row");
    const auto startsBefore = dialogs.getShown().size();
    CompanyRecord company;
    ASSERT_TRUE (StartUp::checkDatabase (company));
    // Exactly one new message may appear, so the text read next is surely the one this start
    // showed.
    ASSERT_EQ (dialogs.getShown().size(), startsBefore + 1);
    const auto missing = dialogs.getShown().back().text;
    EXPECT_TRUE (missing.contains ("3. " + TRANS ("ERROR.MAIN.011"))) << missing;
    EXPECT_TRUE (TRANS ("ERROR.MAIN.011").contains (row));

    const auto sentBefore = service->getPeer().getRecords().size();
    // The safe pointer turns null when the window is deleted, which is how the checks below tell a
    // form that stayed open from one that closed.
    juce::Component::SafePointer<MostrelWindow> premises (
        MostrelWindow::launchNormal ("Prostor", std::make_unique<AddProstor> (nullptr, true), nullptr, nullptr));
    auto* form = premises != nullptr ? dynamic_cast<AddProstor*> (premises->getWindowAction()) : nullptr;
    ASSERT_NE (form, nullptr);
    // typeInto gives back what the field holds after typing, so a row that drops or changes
    // characters fails here, under its own key.
    for (auto& [key, text] : premisesTyped())
        EXPECT_EQ (typeInto (rowCaptioned<juce::TextPropertyComponent> (*form, key), text), text) << key;
    auto* registering = rowCaptioned<juce::BooleanPropertyComponent> (*form, "registerFurs1");
    ASSERT_NE (registering, nullptr);
    // Clicked only when off, since a click on a row that is already on would switch it off.
    // triggerClick is asynchronous, so the message loop has to run before OK is pressed.
    if (!registering->getState())
        rowsOf<juce::ToggleButton> (*registering).getFirst()->triggerClick();
    pump();
    dialogs.thenAnswer (1); // back to the form
    clickOk (*premises);
    pump();
    ASSERT_NE (premises.getComponent(), nullptr) << "the form stays open";
    EXPECT_TRUE (form->getErrorMessage().contains (row)) << form->getErrorMessage();
    // A refusal must leave no trace: nothing sent to the service and no premises row saved.
    EXPECT_EQ (service->getPeer().getRecords().size(), sentBefore);
    EXPECT_EQ (db->value ("SELECT COUNT(*) FROM fubprem"), "0");
    premises->closeMW();
    pump();
}

/** The number of whoever supplies and maintains the program, typed on the
    settings page as the README says, with the "SI" of a VAT number. */
void WineryYear::softwareSupplierOnTheSettingsPage()
{
    // The parent is declared before the page so that it is destroyed after it; the page was given
    // a pointer to it.
    juce::Component parent;
    parent.setSize (900, 700);
    PropertiesMostrel page (&parent);
    parent.addAndMakeVisible (page);
    page.setBounds (parent.getLocalBounds());
    pump();

    SoftwareSupplierPropertyComponent* row = nullptr;
    // The row is found by its type in whatever section holds it, so moving it to another section
    // does not break the test. It stays null if the page lacks it.
    for (auto* section : page.getPanel().getHolder().sections)
        for (int i = 0; i < section->getNumProperties(); ++i)
            if (auto* found = dynamic_cast<SoftwareSupplierPropertyComponent*> (section->getProperty (i)))
                row = found;
    ASSERT_NE (row, nullptr);
    // The prefix and the space may be typed but must not be stored: "SI 10293841" ends up as
    // "10293841".
    typeInto (row->getInnerComponent(), "SI 10293841");
    pump();
    EXPECT_EQ (SettingsStore::current().getValue (FiscalSettingKeys::fursSoftwareSupplier), "10293841");
}

/** The company as the first start's first step makes it: the new-partner
    form, its account row's list, Editing, Insert, the account's form and its
    Save, then the partner's Save; every window whole, each in front while it
    is open, the form in front again once the list is gone. */
void WineryYear::addCompanyInItsForm()
{
    juce::Component::SafePointer<MostrelWindow> form (MostrelWindow::launchNormal (
        juce::translate ("Dodaj stranko"), std::make_unique<AddStranka> (nullptr, 1, nullptr), nullptr, &opener));
    pump();
    auto* partner = form != nullptr ? dynamic_cast<AddStranka*> (form->getWindowAction()) : nullptr;
    ASSERT_NE (partner, nullptr);
    expectWhole (form);
    for (auto [key, typed] : {std::pair ("stranka_ime", companyName), std::pair ("stranka_dolgoime", companyName),
                              std::pair ("stranka_davcna", companyTax)})
        EXPECT_EQ (typeInto (rowCaptioned<juce::TextPropertyComponent> (*partner, key), typed), typed) << key;

    auto* accountRow = rowsOf<IBANButtonPropertyComponent> (*partner).getFirst();
    ASSERT_NE (accountRow, nullptr);
    accountRow->buttonClicked();
    pump();
    auto* choosing = dynamic_cast<MostrelWindow*> (accountRow->childWindow.get());
    expectWhole (choosing);
    clickCommand (*choosing, 3);
    pump();
    // The row's child window is fetched again because Editing puts another window in its place.
    // The earlier pointer must not be used from here on.
    auto* editing = dynamic_cast<MostrelWindow*> (accountRow->childWindow.get());
    expectWhole (editing);
    clickCommand (*editing, 6);
    pump();
    auto* list = dynamic_cast<PregledBazeIBAN*> (editing->getWindowAction());
    ASSERT_NE (list, nullptr);
    // The account's form is a child of the editing list, not of the partner's row, and it may take
    // a while to show.
    auto* accountWindow = dynamic_cast<MostrelWindow*> (list->childWindow.get());
    ASSERT_TRUE (waitUntilShown (accountWindow));
    expectWhole (accountWindow);
    // The comparison is exact, front to back: the account's form, the editing list and the
    // partner's form. A first list left open would make it fail.
    EXPECT_EQ (windowsFrontFirst(), (std::vector<juce::Component*>{accountWindow, editing, form.getComponent()}));
    auto* accountForm = dynamic_cast<IBANEditor*> (accountWindow->getWindowAction());
    ASSERT_NE (accountForm, nullptr);
    typeInto (rowCaptioned<juce::TextPropertyComponent> (*accountForm, "iban_iban"), companyAccount);
    typeInto (rowCaptioned<juce::TextPropertyComponent> (*accountForm, "iban_swift"), bankBic);
    clickOk (*accountWindow);
    pump (100);
    // The account is compared without its spaces, the form in which the row and the database must
    // hold it.
    const auto clean = juce::String (companyAccount).removeCharacters (" ");
    EXPECT_EQ (accountRow->getIBANDetails().IBAN, clean);
    // One OK has to close two windows, the account's form and the list behind it, and hand the
    // account to the partner's row.
    EXPECT_EQ (accountRow->childWindow.get(), nullptr) << "the account is taken and its list closed";
    ASSERT_TRUE (waitUntilShown (form.getComponent()));
    EXPECT_EQ (windowsFrontFirst(), (std::vector<juce::Component*>{form.getComponent()}));

    dialogs.thenAnswer (2); // the tax number stays as typed
    clickOk (*form);
    pump (100);
    ASSERT_EQ (form.getComponent(), nullptr);
    // Read only after the form is known to have closed: without a saved row the text would be no
    // number and std::stoi would throw.
    companyId = std::stoi (db->value ("SELECT id FROM stranka WHERE ime='" + std::string (companyName) + "'"));

    // The account is the company's own, so its statements import.
    EXPECT_EQ (text ("SELECT i.iban, i.stranka, b.swift FROM stranka AS s JOIN iban AS i ON i.id=s.iban "
                     "JOIN banka AS b ON b.id=i.banka WHERE s.id="
                     + std::to_string (companyId)),
               clean.toStdString() + ":" + std::to_string (companyId) + ":" + bankBic);
}

// Registers the premises that were refused before, then creates a register in them. Both are also
// stored as the workstation's own, which the last start-up check needs in order to pass without a
// message.
void WineryYear::registerPremises()
{
    const auto before = service->getPeer().getRecords().size();
    juce::Component::SafePointer<MostrelWindow> premises (
        MostrelWindow::launchNormal ("Prostor", std::make_unique<AddProstor> (nullptr, true), nullptr, nullptr));
    auto* form = premises != nullptr ? dynamic_cast<AddProstor*> (premises->getWindowAction()) : nullptr;
    ASSERT_NE (form, nullptr);
    for (auto& [key, text] : premisesTyped())
        EXPECT_EQ (typeInto (rowCaptioned<juce::TextPropertyComponent> (*form, key), text), text) << key;
    auto* registering = rowCaptioned<juce::BooleanPropertyComponent> (*form, "registerFurs1");
    ASSERT_NE (registering, nullptr);
    if (!registering->getState())
        rowsOf<juce::ToggleButton> (*registering).getFirst()->triggerClick();
    pump();
    ASSERT_TRUE (registering->getState());
    clickOk (*premises);
    pump();
    // The window owns the form, so the form may be used here only because the message is built on
    // failure alone, while the window is still open.
    ASSERT_EQ (premises.getComponent(), nullptr) << form->getErrorMessage();

    const auto& records = service->getPeer().getRecords();
    // Registering sends exactly one record, and the service's own checks of it must all have
    // passed.
    ASSERT_EQ (records.size(), before + 1);
    for (auto* check : {"signature", "issuer_serial", "schema"})
        EXPECT_EQ (records.back()["checks"][check].toString(), "ok") << check;
    EXPECT_EQ (text ("SELECT oznakapp, tip, status, taxnumber FROM fubprem WHERE active=1"), "VK:N:1:55667788");
    premisesId = std::stoi (db->value ("SELECT id FROM fubprem WHERE active=1"));
    auto& settings = SettingsStore::current();
    // The label and the row's id are stored separately, and both before the register's form opens,
    // since that form takes its premises from the workstation.
    settings.setValue (InvoiceSettingKeys::oznakapp, "VK");
    settings.setValue (WarehouseSettingKeys::oznakappId, premisesId);

    // A new register starts with the workstation's premises.
    juce::Component::SafePointer<MostrelWindow> cashRegister (MostrelWindow::launchNormal (
        "Blagajna", std::make_unique<AddBlagajna> (nullptr, nullptr, true), nullptr, nullptr));
    auto* registerForm =
        cashRegister != nullptr ? dynamic_cast<AddBlagajna*> (cashRegister->getWindowAction()) : nullptr;
    ASSERT_NE (registerForm, nullptr);
    EXPECT_EQ (registerForm->getProstor (1).id, premisesId);
    EXPECT_EQ (typeInto (rowCaptioned<juce::TextPropertyComponent> (*registerForm, "blagajna_oznaka"), "K1"), "K1");
    clickOk (*cashRegister);
    pump();
    ASSERT_EQ (cashRegister.getComponent(), nullptr) << registerForm->getErrorMessage();
    EXPECT_EQ (text ("SELECT oznaka, prostor FROM blagajna WHERE active=1"), "K1:" + std::to_string (premisesId));
    settings.setValue (InvoiceSettingKeys::blagajna, "K1");
    settings.setValue (WarehouseSettingKeys::blagajnaid,
                       std::stoi (db->value ("SELECT id FROM blagajna WHERE active=1")));

    // The next start finds the workstation's premises and register in place.
    const auto shownBefore = dialogs.getShown().size();
    CompanyRecord company;
    ASSERT_TRUE (StartUp::checkDatabase (company));
    // Before the supplier's number was set the same call showed one message; now it must show
    // none.
    EXPECT_EQ (dialogs.getShown().size(), shownBefore) << dialogs.getShown().back().text;
}

// Picks the user by clicking the partner's row in the list, which must store both the id and the
// tax number in the settings. The partner has to be in the database already.
void WineryYear::chooseCurrentUser()
{
    // The current-user row of the company page, picked from the own-side partners.
    juce::Component page;
    page.setSize (600, 400);
    UporabnikButtonPropertyComponent row (&page);
    page.addAndMakeVisible (row);
    row.getButton()->triggerClick();
    pump();
    auto* list = row.childWindow != nullptr ? dynamic_cast<PregledBaze*> (row.childWindow->getWindowAction()) : nullptr;
    ASSERT_NE (list, nullptr);
    pump (40); // the list sorts itself on the message loop
    // The index is looked up only after the sorting, as one found earlier could point to another
    // partner. It stays at -1 when the user is not listed.
    int index = -1;
    for (int i = 0; i < list->getNumRows(); ++i)
        if (list->getRow (i)->getIntAttribute ("id") == userId)
            index = i;
    ASSERT_GE (index, 0);
    list->getTable().selectRow (index);
    list->cellClicked (index, 2, mouseEventAt (*list, {}));
    pump();
    // The click closes the list, so the list pointer must not be used any more.
    EXPECT_EQ (row.childWindow.get(), nullptr);
    auto& settings = SettingsStore::current();
    EXPECT_EQ (settings.getIntValue (PartnerSettingKeys::uporabnikId), userId);
    EXPECT_EQ (settings.getValue (PartnerSettingKeys::uporabnikTax), juce::String (userTax));
}
