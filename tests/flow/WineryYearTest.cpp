/*
 * Takes one winery through a whole business year in a single test, from an empty database to a
 * restored backup. The fixture sets up the screens, and the test then runs a table of step methods
 * in a fixed order. Later steps build on what earlier ones left in the database and in fixture
 * fields such as lotId, premisesId and issuedDocuments. The helpers here seed and read rows by
 * SQL, press a window's OK button and keep count of the issued documents. Because the state is
 * shared, the first failed step ends the run.
 */
#include "tests/flow/WineryYear.h"

#include "bank/BankScreens.h"
#include "cellar/CellarScreens.h"
#include "cellar/operations/OperationsScreens.h"
#include "cellar/plan/KletScreens.h"
#include "cellar/treatments/TreatmentsScreens.h"
#include "app/pages/SettingsPages.h"
#include "data/values/DateTime.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalServices.h"
#include "invoices/documents/DocumentsScreens.h"
#include "partners/DDV.h"
#include "partners/PartnersScreens.h"
#include "reports/ReportsScreens.h"
#include "warehouse/WarehouseScreens.h"
#include "cellar/plan/PosodaStore.h"
#include "tests/support/TestDocument.h"
#include "tests/support/SlovenianTranslations.h"
#include "warehouse/WarehouseSettingKeys.h"

#include <algorithm>
#include <functional>

namespace
{
    // The winemaker works in Slovenian, with its decimal comma.
    ::testing::Environment* const translations = ::testing::AddGlobalTestEnvironment (new SlovenianTranslations());

    // The registrations in the order the program makes them at its start.
    void registerProgramScreens()
    {
        registerPartnersScreens();
        registerCellarScreens();
        registerKletScreens();
        registerOperationsScreens();
        registerSettingsPages();
        registerBankScreens();
        registerFiscalServices();
        registerTreatmentsScreens();
        registerWarehouseScreens();
        registerReportsScreens();
        registerDocumentsScreens();
    }
} // namespace

void WineryYear::SetUp()
{
    UiTest::SetUp();
    registerProgramScreens();
    // The VAT table is read once per program; this one starts on an empty database.
    delete DDV::getInstance();
}

void WineryYear::TearDown()
{
    // A step that stopped early can leave its window open, so it is closed while the base fixture
    // is still up.
    if (window != nullptr)
        window->closeMW();
    UiTest::TearDown();
    // The table read during this test describes its own database and must not outlive it in the
    // same program.
    delete DDV::getInstance();
}

// Gives noon of the day that lies the given number of days before the start of the test. Noon
// keeps the date right when the clocks change in between: a shift by whole 24-hour days then lands
// on 11:00 or 13:00, still on the intended day, where midnight could slip to the neighbouring
// date.
juce::Time WineryYear::day (int before) const
{
    return juce::Time (started.getYear(), started.getMonth(), started.getDayOfMonth(), 12, 0)
           - juce::RelativeTime::days (before);
}

std::string WineryYear::text (const std::string& sql)
{
    return db->text (sql);
}

// A failed load marks the test as failed but does not stop it, so the caller still gets a record
// back, with its id set.
posoda WineryYear::vessel (int id)
{
    posoda record;
    record.id = id;
    EXPECT_TRUE (PosodaStore::reloadPosoda (record, nullptr)) << "vessel " << id;
    return record;
}

std::string WineryYear::stockOf (int vesselId)
{
    return text ("SELECT vino, volumen FROM zaloga WHERE posoda=" + std::to_string (vesselId) + " ORDER BY id");
}

// Clicks the button with command id 1 and returns true if the window is gone once the messages are
// pumped. A false result means that no window was open or that it stayed open, and errorSeen then
// tells why if the window gave a reason. The old error text is cleared first, so errorSeen can't
// show that of an earlier press.
bool WineryYear::pressOk()
{
    if (window == nullptr)
        return false;
    window->getWindowAction()->setErrorMessage ({});
    auto* bar = window->getButtonBar();
    for (int i = 0; i < bar->getNumButtons(); ++i)
        if (auto* button = bar->getButton (i); button != nullptr && button->getCommandID() == 1)
        {
            // The click may close the window and take the bar with it, so the loop must end here
            // and window is tested again before it is used.
            bar->buttonClicked (button);
            break;
        }
    errorSeen = window != nullptr ? window->getWindowAction()->getErrorMessage() : juce::String();
    pump();
    return window == nullptr;
}

void WineryYear::giveAddress (int partner, const char* street, const char* house, const char* postCode,
                              const char* postName)
{
    db->exec (std::string ("UPDATE stranka SET ulica='") + street + "', hisnast='" + house + "', postnast='" + postCode
              + "', postaime='" + postName + "', drzava=185 WHERE id=" + std::to_string (partner));
}

// Adds an account and makes it the one the partner's row points to. An empty BIC takes bank 1; any
// other is looked up and its bank added when missing. lastId() names the latest insert, so the
// bank's id is taken before the account is inserted and the account's id right after.
void WineryYear::giveAccount (int partner, const char* iban, const char* bic)
{
    auto bank = std::string ("1");
    if (*bic != 0)
    {
        bank = db->value (std::string ("SELECT MIN(id) FROM banka WHERE swift='") + bic + "'");
        // MIN over no rows still yields one row, holding NULL, so the text "NULL" means that no
        // bank has this BIC.
        if (bank.empty() || bank == "NULL")
        {
            db->exec (std::string ("INSERT INTO banka (stranka, swift, active) VALUES (1, '") + bic + "', 1)");
            bank = std::to_string (lastId());
        }
    }
    // Accounts are kept in their clean form, without the spaces of print.
    const auto clean = juce::String (iban).removeCharacters (" ").toStdString();
    db->exec ("INSERT INTO iban (iban, stranka, banka, active) VALUES ('" + clean + "', " + std::to_string (partner)
              + ", " + bank + ", 1)");
    db->exec ("UPDATE stranka SET iban=" + std::to_string (lastId()) + " WHERE id=" + std::to_string (partner));
}

std::string WineryYear::vatRate22()
{
    const auto id = db->value ("SELECT MIN(id) FROM ddv WHERE active=1 AND tip=1 AND stopnja=22");
    EXPECT_FALSE (id.empty() || id == "NULL") << "no VAT rate of 22 %";
    return id;
}

// Needs premisesId and lotId from earlier steps. The line's article is read from the same lot it
// links to, so the two agree.
int WineryYear::draftInvoice (int buyer, int paymentMethod, int bottleCount, const char* price)
{
    const auto today = sqlDate (0);
    const int id =
        TestDocument (*db)
            .tip (0)
            .status (10)
            .leto (day (0).getYear())
            .fubprem (premisesId)
            .sql ("blagajna", SettingsStore::current().getValue (WarehouseSettingKeys::blagajnaid).toStdString())
            .kupec (buyer)
            .nacinplacila (paymentMethod)
            .datum (today)
            .datumopravila (today)
            .datumprejeto (today)
            .insert();
    TestDocument::Line (*db, id)
        .tip (2)
        .sql ("artikel", db->value ("SELECT artikel FROM hramba WHERE id=" + lotId))
        .sql ("link", lotId)
        .ident ("SB-1")
        .opis ("Sauvignon")
        .kolicina (std::to_string (bottleCount))
        .cena (price)
        .popust (0)
        .sql ("ddv", vatRate22())
        .insert();
    return id;
}

// Notes a document as issued and works out the number it should carry: one more than the documents
// of the same year noted before it. After two of one year the third gets 3, while the first of the
// next year gets 1. Call it once per document and in the order of issue, as a second call would
// count the document twice.
WineryYear::Issued WineryYear::issued (int id)
{
    Issued document;
    document.id = id;
    document.date = db->value ("SELECT DATE(datum) FROM racun WHERE id=" + std::to_string (id));
    // A malformed date returns before the year is parsed, and the document is not noted, so it
    // takes no number.
    if (document.date.size() != 10 || !DateTime::isValidSqlDateTime (document.date))
    {
        ADD_FAILURE() << "document " << id << " is dated \"" << document.date << "\"";
        return document;
    }
    document.year = std::stoi (document.date.substr (0, 4));
    document.number = 1
                      + (int) std::count_if (issuedDocuments.begin(), issuedDocuments.end(),
                                             [&] (const Issued& earlier) { return earlier.year == document.year; });
    issuedDocuments.push_back (document);
    return document;
}

const WineryYear::Issued& WineryYear::issuedOf (int id) const
{
    for (const auto& document : issuedDocuments)
        if (document.id == id)
            return document;
    ADD_FAILURE() << "document " << id << " was not issued";
    // The reference returned needs an object that outlives the call, hence the static one.
    static const Issued none;
    return none;
}

TEST_F (WineryYear, fromAnEmptyDatabaseThroughTheCellarSalesAndBankToARestoredBackup)
{
    // The order of this table is the order of the year; a step moved up would miss the records it
    // relies on.
    const std::vector<std::pair<const char*, void (WineryYear::*)()>> steps = {
        {"new database", &WineryYear::newDatabase}, {"company and workstation", &WineryYear::companyAndUser},
        {"partners", &WineryYear::partners},        {"vineyard and cellar", &WineryYear::cellarAndVineyard},
        {"harvest", &WineryYear::harvest},          {"transfer", &WineryYear::transfer},
        {"cellar work", &WineryYear::cellarWork},   {"bottling", &WineryYear::bottling},
        {"invoice A", &WineryYear::invoiceA},       {"receipt R", &WineryYear::receiptR},
        {"e-invoice E", &WineryYear::eInvoiceE},    {"wine stock on a date", &WineryYear::wineStock},
        {"VAT book", &WineryYear::vatBook},         {"bank statement", &WineryYear::bankStatement},
        {"backup", &WineryYear::backupAndRestore},
    };

    for (auto& [name, run] : steps)
    {
        SCOPED_TRACE (name);
        (this->*run)();
        // HasFailure also sees failed EXPECTs, and an ASSERT inside a step leaves just that step,
        // so the check here is what stops the year.
        if (HasFailure())
            FAIL() << "the year stopped at step \"" << name << "\"";
    }
}
