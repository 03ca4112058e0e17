/*
 * Prepares the state that the list tests start from and gives them lookups by meaning instead of
 * position. The fiscal service and the translations live as long as the suite, while freshDatabase
 * replaces the database and the fiscal settings for each test, as the last step of SetUp. The
 * helpers find a button by its command, a list row by an attribute's value and a text row by its
 * translated caption. What the service received is read as the records added since a count taken
 * earlier.
 */
#include "ListsFixture.h"

#include "fiscal/FiscalSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "records/CompanyRecord.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/Gumbi.h"
#include "ui/windows/MWManager.h"
#include "tests/support/TestCompany.h"
#include "warehouse/WarehouseSettingKeys.h"

std::unique_ptr<LocalFiscalService> FiscalListsTest::service;
std::unique_ptr<SlovenianTexts> FiscalListsTest::texts;

void FiscalListsTest::SetUpTestSuite()
{
    service = std::make_unique<LocalFiscalService> (fiscalPki());
    texts = std::make_unique<SlovenianTexts>();
}

void FiscalListsTest::TearDownTestSuite()
{
    texts.reset();
    service.reset();
}

void FiscalListsTest::SetUp()
{
    UiTest::SetUp();
    // The service was started once for the whole suite; a fatal failure here skips the test's body
    // but still runs TearDown.
    ASSERT_TRUE (service->isRunning()) << service->getProblem();
    TestCompany().davcna ("SI12345678").install();
    freshDatabase();
}

void FiscalListsTest::TearDown()
{
    UiTest::TearDown();
    TestCompany::forget();
}

void FiscalListsTest::freshDatabase()
{
    // The settings object goes before the database and is built again after it, so it never spans
    // two databases.
    fiscal.reset();
    db.reset();
    db = std::make_unique<TestDatabase>();
    fiscal = std::make_unique<FiscalSettings> (service->getUrl());
    // Ids are given so that tests can name rows. Each tuple ends in mesid, status and active: row
    // 10 closes with 7,0,1, so it has message 7, is not registered and is active.
    db->exec ("INSERT INTO fubprem(id,taxnumber,oznakapp,prijava,tip,kataster,stavba,delstavbe,ulica,hisna,"
              "hisnadodatno,obcina,mesto,postna,veljava,opombe,mesid,status,active) VALUES"
              "(1,'12345678','PP1',0,'N','1234','12','1','Stara ulica','1','','Ljutomer','Ljutomer','9240',"
              "'2020-01-01 10:00:00','',2,0,0),"
              "(2,'12345678','ZED',0,'A','','','','','','','','','','2019-06-30 00:00:00','',0,0,1),"
              "(3,'12345678','GONE',0,'A','','','','','','','','','','2019-01-01 00:00:00','',0,0,1),"
              "(4,'12345678','GONE',0,'A','','','','','','','','','','2019-02-01 00:00:00','',0,0,0),"
              "(5,'12345678','STARO',0,'A','','','','','','','','','','2020-01-01 10:00:00','',0,0,0),"
              "(10,'12345678','PP1',0,'N','1234','12','1','Vinska cesta','5','a','Ljutomer','Ljutomer','9240',"
              "'2021-03-01 10:00:00','Odprto ob sobotah',7,0,1),"
              "(12,'12345678','REG',1,'B','','','','','','','','','','2022-05-01 00:00:00','',3,1,1)");
    // B1 and OLD both belong to premises 10 and differ in active, so a list that ignored that
    // column would show both.
    db->exec ("INSERT INTO blagajna(id,oznaka,opis,prostor,active) VALUES(1,'B1','pri vhodu',10,1),"
              "(2,'B2','',12,1),(3,'OLD','',10,0)");
    auto& settings = SettingsStore::current();
    settings.setValue (FiscalSettingKeys::fursSoftwareSupplier, softwareSupplier);
    // This setting holds the id of one version, the next one only the label, which rows 1 and 10
    // share.
    settings.setValue (WarehouseSettingKeys::oznakappId, 10);
    settings.setValue (InvoiceSettingKeys::oznakapp, "PP1");
    // The service outlives the test, so a scenario set by an earlier one has to be undone here.
    service->setScenario ("success");
}

bool FiscalListsTest::press (MostrelWindow* window, int command)
{
    if (window == nullptr)
        return false;
    auto* bar = window->getButtonBar();
    for (int i = 0; i < bar->getNumButtons(); ++i)
    {
        if (bar->getButton (i)->getCommandID() == command)
        {
            // The bar's handler is called directly, so the click needs no message loop to arrive.
            bar->buttonClicked (bar->getButton (i));
            return true;
        }
    }
    return false;
}

PregledBaze* FiscalListsTest::listOf (MWindow* window)
{
    // A window whose action is something other than a list gives null too, just like a null
    // window.
    return window != nullptr ? dynamic_cast<PregledBaze*> (window->getWindowAction()) : nullptr;
}

int FiscalListsTest::indexWhere (PregledBaze& list, const char* attribute, const juce::String& value)
{
    const auto& rows = list.getRows();
    // The first match wins when several rows share the value, as two versions of a label do. A row
    // without the attribute reads as empty text, so searching for "" finds it.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->getStringAttribute (attribute) == value)
            return (int) i;
    return -1;
}

bool FiscalListsTest::selectWhere (PregledBaze& list, const char* attribute, const juce::String& value)
{
    const int index = indexWhere (list, attribute, value);
    if (index < 0)
        return false;
    list.getTable().selectRow (index);
    // Asks the list which row it now holds as selected, so a selection that did not take effect
    // returns false.
    return list.getSelectedRow() == list.getRow (index);
}

juce::StringArray FiscalListsTest::column (PregledBaze& list, const char* attribute)
{
    juce::StringArray values;
    for (auto* row : list.getRows())
        values.add (row->getStringAttribute (attribute));
    return values;
}

juce::TextPropertyComponent* FiscalListsTest::textRow (juce::Component& c, const char* key)
{
    for (auto* row : rowsOf<juce::TextPropertyComponent> (c))
        if (row->getName() == juce::translate (key))
            return row;
    return nullptr;
}

bool FiscalListsTest::shown (const ScriptedDialogs& script, const char* key)
{
    return script.anyShownContaining (juce::translate (key));
}

void FiscalListsTest::closeWindows()
{
    if (auto* manager = MWManager::getInstanceWithoutCreating())
        for (int n = manager->getNumActiveWindows(); --n >= 0;)
            manager->finishWindow (manager->getActiveWindow (n), 0);
    pump();
}

std::vector<juce::var> FiscalListsTest::requestsSince (size_t before) const
{
    auto records = service->getPeer().getRecords();
    // The start is capped at the size: with 7 records, 5 before gives the last two and 9 before
    // gives none instead of reading past the end.
    return {records.begin() + (std::ptrdiff_t) juce::jmin (before, records.size()), records.end()};
}
