/*
 * Gives partner tests a clean start, short ways to insert rows and drive browsers, and a fake
 * business register. SetUp and TearDown both reset the same shared state (the register lookup, the
 * company and the stored user setting), so nothing leaks from one test into the next. A test that
 * wants the fake calls installFakeRegister after SetUp, fills its hits and companies, lets the
 * screen ask, and then reads searches and lastQuery.
 */
#include "PartnerFixture.h"

#include "partners/PartnerSettingKeys.h"
#include "records/CompanyRecord.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/TestPartner.h"

void PartnerTest::SetUp()
{
    PartnersTest::SetUp();
    parent.setSize (800, 600);
    AjpesLookup::install (nullptr);
    CompanyRecord::setPodjetje ({});
    SettingsStore::current().removeValue (PartnerSettingKeys::uporabnikId);
}

void PartnerTest::TearDown()
{
    PartnersTest::TearDown();
    AjpesLookup::install (nullptr);
    CompanyRecord::setPodjetje ({});
    SettingsStore::current().removeValue (PartnerSettingKeys::uporabnikId);
}

int PartnerTest::addPartner (const std::string& ime, int kinds, const std::map<std::string, std::string>& more)
{
    TestPartner partner (db, ime);
    partner.drzava (185).tipstranke (kinds).active();
    // The values are pasted as SQL, so a text brings its own quotes, as in {"naselje", "'Vas'"}.
    for (auto& [name, literal] : more)
        partner.sql (name, literal);
    return partner.insert();
}

int PartnerTest::addAccount (int holder, const std::string& iban, int active)
{
    db.exec ("INSERT INTO iban(stranka,banka,iban,active) VALUES(" + std::to_string (holder) + ",1,'" + iban + "',"
             + std::to_string (active) + ")");
    // The new id is read back as the highest one, which relies on ids growing and on no other
    // insert in between.
    return std::stoi (db.value ("SELECT MAX(id) FROM iban"));
}

void PartnerTest::clickRow (PregledBaze& browser, int row, int clicks)
{
    browser.getTable().selectRow (row);
    // The handler is called directly with a made-up mouse event, so no real mouse is involved;
    // clicks = 2 makes it a double click.
    browser.cellClicked (row, 2, mouseEventAt (browser, {5, 5}, {}, clicks));
}

int PartnerTest::rowWithId (PregledBaze& browser, int id)
{
    // Positions shift when the browser sorts, so look a row up after settle() and use the number
    // at once.
    for (int i = 0; i < browser.getNumRows(); ++i)
        if (browser.getRow (i)->getIntAttribute ("id") == id)
            return i;
    return -1;
}

juce::StringArray PartnerTest::column (PregledBaze& browser, const char* name)
{
    juce::StringArray texts;
    for (auto* row : browser.getRows())
        texts.add (row->getStringAttribute (name));
    return texts;
}

bool PartnerTest::choose (juce::PropertyComponent* choiceRow, const juce::String& itemText)
{
    // A null row is treated like a row without a combo box, so a caption that was not found gives
    // false instead of a crash.
    auto boxes = choiceRow != nullptr ? rowsOf<juce::ComboBox> (*choiceRow) : juce::Array<juce::ComboBox*>();
    if (boxes.isEmpty())
        return false;
    auto* box = boxes.getFirst();
    for (int i = 0; i < box->getNumItems(); ++i)
    {
        if (box->getItemText (i) == itemText)
        {
            // Sent synchronously, so the row's listeners have run before the test reads the
            // result.
            box->setSelectedItemIndex (i, juce::sendNotificationSync);
            return true;
        }
    }
    return false;
}

juce::String PartnerTest::chosenText (juce::PropertyComponent* choiceRow)
{
    auto boxes = choiceRow != nullptr ? rowsOf<juce::ComboBox> (*choiceRow) : juce::Array<juce::ComboBox*>();
    return boxes.isEmpty() ? juce::String() : boxes.getFirst()->getText();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> FakeRegister::findCompanies (const PrsSearchQuery& query)
{
    // Counted and remembered before the possible throw, so a failed search shows up in searches
    // and lastQuery too.
    ++searches;
    lastQuery = query;
    if (searchFailure.isNotEmpty())
        throw myexceptions::AjpesException (searchFailure);

    auto tree = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
    auto* columns = tree->createNewChildElement ("COLUMNS");
    int id = 0;
    for (auto* name : {"ime", "kratko_ime", "naslov", "maticna", "davcna", "ajpesid"})
    {
        auto* c = columns->createNewChildElement ("COLUMN");
        // Ids count from 1 in the order of the names: ime is column 1, ajpesid column 6.
        c->setAttribute ("columnId", ++id);
        c->setAttribute ("name", name);
        c->setAttribute ("org_name", name);
        c->setAttribute ("table", "Find");
        c->setAttribute ("org_table", "Find");
        c->setAttribute ("type", 0);
        c->setAttribute ("width", 10 * (int) strlen (name));
    }
    auto* rows = tree->createNewChildElement ("DATA");
    for (auto& hit : hits)
    {
        auto* row = rows->createNewChildElement ("ITEM");
        row->setAttribute ("ime", hit.ime);
        row->setAttribute ("ajpesid", hit.ajpesId);
        row->setAttribute ("kratko_ime", hit.kratkoIme);
        row->setAttribute ("naslov", "");
        row->setAttribute ("maticna", "");
        row->setAttribute ("davcna", "");
    }
    return tree;
}

PrsDataDetails FakeRegister::getCompany (const juce::String& ajpesId)
{
    if (fetchFailure.isNotEmpty())
        throw myexceptions::AjpesException (fetchFailure);
    // operator[] adds a default entry for an unknown id, so such an id yields default details and
    // no exception.
    return companies[ajpesId];
}

FakeRegister& installFakeRegister()
{
    auto fake = std::make_unique<FakeRegister>();
    // Taken before the move: ownership passes on but the object stays where it is. Do not use the
    // reference after the next install, which TearDown makes.
    auto& ref = *fake;
    AjpesLookup::install (std::move (fake));
    return ref;
}
