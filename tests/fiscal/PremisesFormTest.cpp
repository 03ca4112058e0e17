/*
 * Drives the premises form through its window, by typing, choosing and clicking OK, and judges a
 * save by everything it leaves behind: the versions in fubprem, the registers in blagajna, the
 * workstation's setting, the messages in fumessage and the requests the local service recorded.
 * The form is fed from the list's own query, as open does it. Tests that run a table of saves call
 * freshDatabase for each case, so ids and settings start from the same point, while the service
 * and its records carry on through the suite.
 */
#include "ListsFixture.h"
#include "PremisesFixture.h"

#include "fiscal/FiscalSettingKeys.h"
#include "records/CompanyRecord.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/AddProstor.h"
#include "fiscal/PregledBazeProstor.h"
#include "tests/support/ClockBracket.h"
#include "tests/support/PostingRollback.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"
#include "ui/windows/Gumbi.h"
#include "ui/windows/MostrelWindow.h"
#include "tests/support/TestText.h"
#include "tests/support/TestCompany.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{

    // Premises PP1 in two versions (1 old, 10 current, unregistered), STARO
    // deleted (5), REG registered (12); register B1 of PP1's current
    // version, B2 of REG, B3 left on PP1's old version.
    constexpr const char* fixtureRows =
        "INSERT INTO fubprem(id,taxnumber,oznakapp,prijava,tip,kataster,stavba,delstavbe,ulica,hisna,hisnadodatno,"
        "obcina,mesto,postna,veljava,opombe,mesid,status,active) VALUES"
        "(1,'12345678','PP1',0,'N','1234','12','1','Stara ulica','1','','Ljutomer','Ljutomer','9240',"
        "'2020-01-01 10:00:00','',2,0,0),"
        "(5,'12345678','STARO',0,'A','','','','','','','','','','2020-01-01 10:00:00','',0,0,0),"
        "(10,'12345678','PP1',0,'N','1234','12','1','Vinska cesta','5','a','Ljutomer','Ljutomer','9240',"
        "'2021-03-01 10:00:00','Odprto ob sobotah',7,0,1),"
        "(12,'12345678','REG',1,'B','','','','','','','','','','2022-05-01 00:00:00','',3,1,1)";
    constexpr const char* fixtureRegisters =
        "INSERT INTO blagajna(id,oznaka,opis,prostor,active) VALUES(1,'B1','',10,1),(2,'B2','',12,1),(3,'B3','',1,1)";

    // What premisesRows and registers return for the untouched fixture; a refused save must leave
    // both exactly so. The highest id is 12, so the first version stored gets 13.
    constexpr const char* baseRows = "1:PP1:N:0:2:0 5:STARO:A:0:0:0 10:PP1:N:0:7:1 12:REG:B:1:3:1";
    constexpr const char* baseRegisters = "1:10 2:12 3:1";

    using Typed = std::vector<std::pair<const char*, juce::String>>;

    Typed address()
    {
        // The street holds apostrophes and, like the town, a letter outside ASCII, so a save with
        // these values also tests quoting and encoding on the way to the database and into the
        // request.
        return {{"prostor_kataster", "11"},
                {"prostor_stavba", "22"},
                {"prostor_delstavbe", "3"},
                {"prostor_ulica", u8 ("Pot na 'Gri\xc4\x8d'")},
                {"prostor_hisna", "9"},
                {"prostor_obcina", u8 ("Ormo\xc5\xbe")},
                {"prostor_mesto", u8 ("Ormo\xc5\xbe")},
                {"prostor_postna", "2270"}};
    }

    Typed with (Typed typed, const char* key, const juce::String& text)
    {
        // The list is taken by value, so the caller's stays as it was; the added text comes first
        // and is typed before the rest.
        typed.insert (typed.begin(), {key, text});
        return typed;
    }
} // namespace

/** The premises form in a document window over a new database with the
    fixture rows, the local fiscal service and the test PKI; the company's
    tax number is SI12345678 and the workstation issues from row 10. */
class PremisesForm : public UiTest
{
protected:
    static void SetUpTestSuite()
    {
        service = std::make_unique<LocalFiscalService> (fiscalPki());
        texts = std::make_unique<SlovenianTexts>();
    }
    static void TearDownTestSuite()
    {
        texts.reset();
        service.reset();
    }

    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE (service->isRunning()) << service->getProblem();
        TestCompany().davcna ("SI12345678").install();
        freshDatabase();
    }

    void TearDown() override
    {
        UiTest::TearDown();
        TestCompany::forget();
    }

    /** A new database with the fixture, the service answering "success". */
    void freshDatabase()
    {
        // Case tables call this again inside one test, so it restores the scenario and the
        // workstation's premises as well as the rows. The settings object is released before the
        // database it was built over.
        fiscal.reset();
        db.reset();
        db = std::make_unique<TestDatabase>();
        fiscal = std::make_unique<FiscalSettings> (service->getUrl());
        db->exec (fixtureRows);
        db->exec (fixtureRegisters);
        auto& settings = SettingsStore::current();
        settings.setValue (FiscalSettingKeys::fursSoftwareSupplier, softwareSupplier);
        settings.setValue (WarehouseSettingKeys::oznakappId, 10);
        service->setScenario ("success");
    }

    /** The form over the list's row of that id (0: a new form), in a window. */
    static MostrelWindow* open (int rowId, bool asNew)
    {
        std::unique_ptr<juce::XmlElement> row;
        if (rowId > 0)
        {
            SQLtoXml list;
            // The condition is appended with AND, so the list's query has to end inside its WHERE
            // clause. Taking the row from that query gives the form the same attributes it gets
            // from the list.
            list.sqlQueryDirect (PregledBazeProstor::listQuery() + " AND fubprem.id=" + juce::String (rowId));
            // Copied, because the row belongs to the list, which is destroyed at the end of this
            // block.
            if (auto* found = list.getRow (0))
                row = std::make_unique<juce::XmlElement> (*found);
            EXPECT_NE (row, nullptr) << "no list row " << rowId;
        }
        // The row passed is null for id 0. Otherwise it is destroyed when open returns, so the
        // form can read through this pointer only until then and has to copy what it needs later.
        return MostrelWindow::launchNormal ("Prostor", std::make_unique<AddProstor> (row.get(), asNew), nullptr,
                                            nullptr);
    }

    static AddProstor* formOf (MostrelWindow* window)
    {
        return window != nullptr ? dynamic_cast<AddProstor*> (window->getWindowAction()) : nullptr;
    }

    static juce::TextPropertyComponent* textRow (AddProstor& form, const char* key)
    {
        return rowCaptioned<juce::TextPropertyComponent> (form, key);
    }

    static juce::BooleanPropertyComponent* registerSwitch (AddProstor& form)
    {
        return rowCaptioned<juce::BooleanPropertyComponent> (form, "registerFurs1");
    }

    static void type (AddProstor& form, const Typed& typed)
    {
        // typeInto's result is compared with the text meant, so a row that cuts or drops
        // characters fails here, under its key, and not later as a puzzling difference in the
        // database.
        for (auto& [key, text] : typed)
            EXPECT_EQ (typeInto (textRow (form, key), text), text) << key;
    }

    static void chooseKind (AddProstor& form, int index)
    {
        auto* row = rowCaptioned<juce::ChoicePropertyComponent> (form, "Tipprostora");
        ASSERT_NE (row, nullptr);
        auto combos = rowsOf<juce::ComboBox> (*row);
        ASSERT_FALSE (combos.isEmpty());
        // The synchronous notification lets the row take over the choice before this returns, so
        // no pump is needed. Index 2 is kind B, as the case that stores PPB shows.
        combos.getFirst()->setSelectedItemIndex (index, juce::sendNotificationSync);
    }

    /** Clicks the switch, as the user does, until it shows that state. */
    static void setSwitch (AddProstor& form, bool on)
    {
        auto* row = registerSwitch (form);
        ASSERT_NE (row, nullptr);
        // Clicking a switch that is already right would turn it over, so the state is compared
        // first. triggerClick only posts the click; without the pump the check below would still
        // see the old state.
        if (row->getState() != on)
        {
            rowsOf<juce::ToggleButton> (*row).getFirst()->triggerClick();
            pump();
        }
        EXPECT_EQ (row->getState(), on);
    }

    static void clickOk (MostrelWindow* window)
    {
        auto* bar = window->getButtonBar();
        // The OK button is the one with command 1. The window is not checked for null, so callers
        // assert that it is open first; the return leaves before FAIL is reached.
        for (int i = 0; i < bar->getNumButtons(); ++i)
            if (bar->getButton (i)->getCommandID() == 1)
                return bar->buttonClicked (bar->getButton (i));
        FAIL() << "no OK button";
    }

    /** Every premises row as "id:label:kind:status:mesid:active". */
    std::string premisesRows()
    {
        // The fixed order by id makes the text comparable as a whole: row 10 of the fixture reads
        // "10:PP1:N:0:7:1". CONCAT_WS skips nulls, so a null column would show as a missing part.
        return db->value ("SELECT GROUP_CONCAT(CONCAT_WS(':',id,oznakapp,tip,status,mesid,active) ORDER BY id "
                          "SEPARATOR ' ') FROM fubprem");
    }

    std::string registers()
    {
        // Each register as its id and the id of its premises version: "1:10" is B1 on row 10.
        return db->value ("SELECT GROUP_CONCAT(CONCAT_WS(':',id,prostor) ORDER BY id SEPARATOR ' ') FROM blagajna");
    }

    /** The key of the last premises message that went through. */
    std::string lastMessage() { return db->value ("SELECT MAX(id) FROM fumessage WHERE tip2=4 AND opomba='OK'"); }

    std::vector<juce::var> requestsSince (size_t before) const
    {
        auto records = service->getPeer().getRecords();
        return {records.begin() + (std::ptrdiff_t) juce::jmin (before, records.size()), records.end()};
    }

    static std::unique_ptr<LocalFiscalService> service;
    static std::unique_ptr<SlovenianTexts> texts;
    // Members are destroyed in reverse order: fiscal before db, and the sandbox last, which
    // matches the order in freshDatabase.
    SettingsSandbox sandbox;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<FiscalSettings> fiscal;
};

std::unique_ptr<LocalFiscalService> PremisesForm::service;
std::unique_ptr<SlovenianTexts> PremisesForm::texts;

// The label can be edited only where the save will create a separate premises: a new form or a
// copy. Row 10 opened for editing keeps its label locked, since its versions belong together by
// that label. A copy of a registered row opens with the switch on.
TEST_F (PremisesForm, opensWithTheFactsOfItsRowAndKeepsAStoredLabel)
{
    struct Case
    {
        const char* what;
        int rowId;
        bool asNew;
        bool labelEnabled, switchOn;
        const char* label;
        const char* kind;
    };
    const Case cases[] = {
        {"a new form", 0, false, true, false, "", "N-bprem"},
        {"a new form from the list", 0, true, true, false, "", "N-bprem"},
        {"an existing row", 10, false, false, false, "PP1", "N-bprem"},
        {"a copy of a registered row", 12, true, true, true, "REG", "B-bprem"},
    };

    for (auto& c : cases)
    {
        // The safe pointer turns null once the window is deleted, so it never dangles after the
        // close below.
        juce::Component::SafePointer<MostrelWindow> window (open (c.rowId, c.asNew));
        auto* form = formOf (window);
        ASSERT_NE (form, nullptr) << c.what;

        auto* label = textRow (*form, "prostor_oznakapp");
        ASSERT_NE (label, nullptr) << c.what;
        EXPECT_EQ (label->isEnabled(), c.labelEnabled) << c.what;
        EXPECT_EQ (label->getText(), c.label) << c.what;
        EXPECT_EQ (textRow (*form, "taxnumber_fubprem")->getText(), "12345678") << c.what;
        EXPECT_EQ (registerSwitch (*form)->getState(), c.switchOn) << c.what;
        auto kind = rowsOf<juce::ComboBox> (*rowCaptioned<juce::ChoicePropertyComponent> (*form, "Tipprostora"));
        EXPECT_EQ (kind.getFirst()->getText(), juce::translate (c.kind)) << c.what;
        // Closed and pumped before the next case, so that no two forms are open at once.
        window->closeMW();
        pump();
    }
}

TEST_F (PremisesForm, eachTextRowTakesNoMoreThanItsColumnHolds)
{
    struct Case
    {
        const char* key;
        int holds;
    };
    // One character more than the limit is typed and exactly the limit must remain: 65 sevens in
    // the label's row leave 64. That is the width of the column; the save itself refuses a label
    // of more than 20 characters.
    const Case cases[] = {{"prostor_oznakapp", 64}, {"prostor_kataster", 64}, {"prostor_ulica", 128},
                          {"prostor_hisna", 32},    {"prostor_postna", 32},   {"taxnumber_fubprem", 20},
                          {"prostor_opombe", 2000}};

    juce::Component::SafePointer<MostrelWindow> window (open (0, true));
    auto* form = formOf (window);
    ASSERT_NE (form, nullptr);
    for (auto& c : cases)
        EXPECT_EQ (typeInto (textRow (*form, c.key), juce::String::repeatedString ("7", c.holds + 1)).length(), c.holds)
            << c.key;
}

// An edit never changes the facts of a stored row: it writes a new row, makes the old one inactive
// and moves the registers and the workstation's setting from the old id to the new one. With the
// switch on, the service must accept the premises before anything is stored. Each case performs
// one save and compares all of these places, including those that must not change.
TEST_F (PremisesForm, savingWritesANewVersionAndRegistersItFirstWhenAsked)
{
    struct Case
    {
        const char* what;
        int rowId;
        bool asNew;
        Typed typed;
        int kind; // -1: as opened
        bool registering;
        const char* error; // key of the refusal; nullptr: saved
        int sent;          // registrations the service received
        // The message's id is known only after the save, so the mark is replaced when the rows are
        // compared.
        juce::String rows; // "{M}": the key of the premises message
        const char* registersAfter = baseRegisters;
        // The workstation's premises id follows an edit only if it names the edited row: after row
        // 10 becomes 13, a setting of 10 turns into 13 while one of 12 stays 12.
        int settingBefore = 10, settingAfter = 10;
        const char* scenario = "success";
        // Run after the fixture and before the form opens.
        const char* extraRows = nullptr;
        const char* sentElement = nullptr; // compared in the request
        juce::String sentOutline = {};
        // A query for one value that is compared with checkValue after the save; an empty query
        // skips that check.
        std::string checkQuery = {}; // "{today}" is today
        juce::String checkValue = {};
    };
    // Editing row 10 moves B1 from 10 to 13, while B3 stays on the old version 1. An unregistered
    // new version keeps message 7, but an unregistered copy of REG starts again with message 0. A
    // label counts as taken only while a row with it is active, so STARO can be used again and PP1
    // cannot. With rows 8 and 10 both active under PP1, editing 10 makes both inactive. For kind B
    // the street is stored but left out of the request. An error reply counts as one request sent
    // and stores no premises.
    const Case cases[] = {
        {"a new label typed with blanks", 0, true, with (address(), "prostor_oznakapp", "  PP7  "), -1, true, nullptr,
         1, juce::String (baseRows) + " 13:PP7:N:1:{M}:1", baseRegisters, 10, 10, "success", nullptr,
         "fu:BusinessPremiseID", "BusinessPremiseID(PP7)",
         "SELECT CONCAT_WS('/',taxnumber,veljava,prijava,ulica,obcina) FROM fubprem WHERE id=13",
         u8 ("12345678/{today} 00:00:00/1/Pot na 'Gri\xc4\x8d'/Ormo\xc5\xbe")},
        {"the label of a deleted premises, new form",
         0,
         false,
         {{"prostor_oznakapp", "STARO"}},
         -1,
         false,
         nullptr,
         0,
         juce::String (baseRows) + " 13:STARO:N:0:0:1"},
        {"the label of a present premises", 0, true, with (address(), "prostor_oznakapp", "PP1"), -1, true,
         "napaka isto oznakapp", 0, baseRows},
        {"row 10 edited, the workstation on it",
         10,
         false,
         {{"prostor_ulica", "Vinska cesta 2"}},
         -1,
         false,
         nullptr,
         0,
         "1:PP1:N:0:2:0 5:STARO:A:0:0:0 10:PP1:N:0:7:0 12:REG:B:1:3:1 13:PP1:N:0:7:1",
         "1:13 2:12 3:1",
         10,
         13,
         "success",
         nullptr,
         nullptr,
         {},
         "SELECT CONCAT_WS('/',ulica,hisna,hisnadodatno,opombe,prijava) FROM fubprem WHERE id=13",
         "Vinska cesta 2/5/a/Odprto ob sobotah/0"},
        {"row 10 edited, the workstation elsewhere",
         10,
         false,
         {},
         -1,
         false,
         nullptr,
         0,
         "1:PP1:N:0:2:0 5:STARO:A:0:0:0 10:PP1:N:0:7:0 12:REG:B:1:3:1 13:PP1:N:0:7:1",
         "1:13 2:12 3:1",
         12,
         12},
        {"rows 8 and 10 active with one label, 10 edited",
         10,
         false,
         {},
         -1,
         false,
         nullptr,
         0,
         "1:PP1:N:0:2:0 5:STARO:A:0:0:0 8:PP1:N:0:4:0 10:PP1:N:0:7:0 12:REG:B:1:3:1 13:PP1:N:0:7:1",
         "1:13 2:12 3:1",
         10,
         13,
         "success",
         "INSERT INTO fubprem(id,taxnumber,oznakapp,tip,mesid,status,active) VALUES(8,'12345678','PP1','N',4,0,1)"},
        {"a copy with its label unchanged", 10, true, {}, -1, true, "napaka isto oznakapp", 0, baseRows},
        {"a copy with a new label",
         10,
         true,
         {{"prostor_oznakapp", "PP9"}},
         -1,
         true,
         nullptr,
         1,
         juce::String (baseRows) + " 13:PP9:N:1:{M}:1",
         baseRegisters,
         10,
         10,
         "success",
         nullptr,
         "fu:Address",
         "Address[Street(Vinska cesta) HouseNumber(5) HouseNumberAdditional(a) Community(Ljutomer) City(Ljutomer) "
         "PostalCode(9240)]"},
        {"a copy of a registered premises, switch off",
         12,
         true,
         {{"prostor_oznakapp", "REG2"}},
         -1,
         false,
         nullptr,
         0,
         juce::String (baseRows) + " 13:REG2:B:0:0:1"},
        {"kind B with an address",
         0,
         true,
         {{"prostor_oznakapp", "PPB"}, {"prostor_ulica", "Trg 1"}},
         2,
         true,
         nullptr,
         1,
         juce::String (baseRows) + " 13:PPB:B:1:{M}:1",
         baseRegisters,
         10,
         10,
         "success",
         nullptr,
         "fu:BPIdentifier",
         "BPIdentifier[PremiseType(B)]",
         "SELECT ulica FROM fubprem WHERE id=13",
         "Trg 1"},
        {"a reply with an error",
         0,
         true,
         with (address(), "prostor_oznakapp", "PP8"),
         -1,
         true,
         "Error in reply from Furs server!",
         1,
         baseRows,
         baseRegisters,
         10,
         10,
         "error",
         nullptr,
         nullptr,
         {},
         "SELECT CONCAT_WS('/',tip2,opomba) FROM fumessage",
         u8 ("4/Error in xml reply: S002: Sporo\xc4\x8dilo ni v skladu s shemo")},
        {"the switch on for a registered row", 12, false, {}, -1, true, "Already registered on FURS!", 0, baseRows},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        freshDatabase();
        if (c.extraRows != nullptr)
            db->exec (c.extraRows);
        SettingsStore::current().setValue (WarehouseSettingKeys::oznakappId, c.settingBefore);
        service->setScenario (c.scenario);
        // The service keeps its records across cases and tests, so only those beyond this count
        // belong to the present save.
        const auto before = service->getPeer().getRecords().size();

        juce::Component::SafePointer<MostrelWindow> window (open (c.rowId, c.asNew));
        auto* form = formOf (window);
        ASSERT_NE (form, nullptr);
        // The text goes in before the kind changes: the kind B case types its street while the
        // form still stands on N, and that street has to survive the change.
        type (*form, c.typed);
        if (c.kind >= 0)
            chooseKind (*form, c.kind);
        setSwitch (*form, c.registering);

        // Queued before the click, because the refusal's box is answered while the click and the
        // pump run.
        if (c.error != nullptr)
            dialogs.thenAnswer (1); // back to the form
        // Brackets the save alone, so that the stored day is compared with the time of saving and
        // not with the later time of the check, which may fall after midnight.
        ClockBracket saving;
        clickOk (window);
        pump();
        saving.close();

        if (c.error == nullptr)
        {
            // A null safe pointer means that the window has been deleted, which is how a
            // successful save ends.
            EXPECT_EQ (window.getComponent(), nullptr) << "the window closes";
        }
        else
        {
            ASSERT_NE (window.getComponent(), nullptr) << "the form stays open";
            EXPECT_EQ (form->getErrorMessage(), juce::translate (c.error));
            EXPECT_TRUE (dialogs.anyShownContaining (juce::translate (c.error)));
            // A refused form stays open, so the test closes it itself before the next case.
            window->closeMW();
            pump();
        }

        const auto sent = requestsSince (before);
        EXPECT_EQ ((int) sent.size(), c.sent);
        // Holds for the error reply as well: the request was in order and only the answer was a
        // refusal.
        for (auto& record : sent)
            expectAcceptedPremisesRequest (record);
        // The test for an empty list protects back(); the wrong count has already been reported
        // above.
        if (c.sentElement != nullptr && !sent.empty())
        {
            auto request = requestBody (sent.back());
            ASSERT_NE (request, nullptr);
            auto* part = findElement (*request, c.sentElement);
            ASSERT_NE (part, nullptr);
            EXPECT_EQ (outline (*part), c.sentOutline);
        }

        // lastMessage looks only at premises messages marked OK, so it is read after the save.
        // Rows without the mark are compared as they stand.
        EXPECT_EQ (premisesRows(), c.rows.replace ("{M}", lastMessage()).toStdString());
        EXPECT_EQ (registers(), c.registersAfter);
        EXPECT_EQ (SettingsStore::current().getIntValue (WarehouseSettingKeys::oznakappId), c.settingAfter);
        // The company's number is SI12345678, but rows carry it without the country prefix; one
        // stored with the prefix would be counted here.
        EXPECT_EQ (db->value ("SELECT COUNT(*) FROM fubprem WHERE taxnumber<>'12345678'"), "0");
        if (!c.checkQuery.empty())
        {
            // The database returns UTF-8 bytes, which have to be decoded as such before a value
            // like the town's name can match.
            const auto stored = juce::String::fromUTF8 (db->value (c.checkQuery).c_str());
            // The mark becomes a time format that the bracket fills in, so the expected value
            // keeps its other parts literally, including the midnight time after the date.
            if (c.checkValue.contains ("{today}"))
                EXPECT_TRUE (saving.shows (stored, c.checkValue.replace ("{today}", "%Y-%m-%d")));
            else
                EXPECT_EQ (stored, c.checkValue);
        }
    }
}

// The premises label begins every invoice number and is the premises in every
// message: the form takes only what the service takes, registered or not.
TEST_F (PremisesForm, aLabelTheServiceWouldRefuseIsRefusedWithTheRule)
{
    // A letter and 19 digits: 20 characters, the longest label that is accepted. The case with one
    // more zero is refused.
    const juce::String twenty ("P1234567890123456789");
    struct Case
    {
        juce::String label;
        bool registering;
        const char* error; // nullptr: saved (and registered when asked)
    };
    // The label with a letter outside ASCII has the switch off, which shows that the rule holds
    // without a registration too. A blank inside is refused by the rule, while a label of blanks
    // alone gets a message of its own.
    const Case cases[] = {
        {"K1", true, nullptr},
        {twenty, true, nullptr},
        {"K 1", true, "napaka oznakapp pravilo"},
        {juce::CharPointer_UTF8 ("To\xc4\x8dilnica"), false, "napaka oznakapp pravilo"},
        {twenty + "0", true, "napaka oznakapp pravilo"},
        {"   ", true, "napaka oznakapp prazna"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        freshDatabase();
        const auto before = service->getPeer().getRecords().size();
        juce::Component::SafePointer<MostrelWindow> window (open (0, true));
        auto* form = formOf (window);
        ASSERT_NE (form, nullptr);
        type (*form, with (address(), "prostor_oznakapp", c.label));
        setSwitch (*form, c.registering);
        if (c.error != nullptr)
            dialogs.thenAnswer (1); // back to the form
        clickOk (window);
        pump();

        const auto sent = requestsSince (before);
        if (c.error == nullptr)
        {
            EXPECT_EQ (window.getComponent(), nullptr) << "the window closes";
            ASSERT_EQ (sent.size(), 1u);
            expectAcceptedPremisesRequest (sent.back());
            EXPECT_EQ (premisesRows(),
                       (juce::String (baseRows) + " 13:" + c.label + ":N:1:" + juce::String (lastMessage()) + ":1")
                           .toStdString());
            // The window is gone after a successful save, so the checks of the refusal below do
            // not apply.
            continue;
        }
        ASSERT_NE (window.getComponent(), nullptr) << "the form stays open";
        // The message names the label as the form trimmed it: "K 1" keeps its inner blank and
        // three blanks become empty text.
        const auto refusal = juce::translate (c.error).replace ("%s", c.label.trim());
        EXPECT_EQ (form->getErrorMessage(), refusal);
        EXPECT_TRUE (dialogs.anyShownContaining (refusal));
        // The refusal comes before any contact: no request reaches the service, and the message
        // table checked below stays empty.
        EXPECT_TRUE (sent.empty());
        EXPECT_EQ (premisesRows(), baseRows);
        EXPECT_EQ (db->value ("SELECT COUNT(*) FROM fumessage"), "0");
        window->closeMW();
        pump();
    }
}

// The service has registered the premises: a replies folder that is gone
// must not leave it unstored, or the next save would register it again.
TEST_F (PremisesForm, aRegistrationWhoseReplyFileCannotBeKeptIsStoredAndSaysSo)
{
    fiscal->replyDir.deleteRecursively();
    // A plain file takes the folder's place, so the folder cannot simply be created again when the
    // reply is to be kept.
    fiscal->replyDir.replaceWithText ("not a folder");
    juce::Component::SafePointer<MostrelWindow> window (open (0, true));
    auto* form = formOf (window);
    ASSERT_NE (form, nullptr);
    type (*form, with (address(), "prostor_oznakapp", "PP7"));
    setSwitch (*form, true);
    clickOk (window);
    pump();

    EXPECT_EQ (window.getComponent(), nullptr) << "the window closes";
    EXPECT_EQ (premisesRows(), juce::String (baseRows).toStdString() + " 13:PP7:N:1:" + lastMessage() + ":1");
    // Only the text before the placeholder is compared, since what fills it is not fixed by this
    // test.
    const auto told = juce::translate ("furs_reply_not_kept_premises").upToFirstOccurrenceOf ("%s", false, false);
    EXPECT_TRUE (dialogs.anyShownContaining (told));
    EXPECT_FALSE (fiscal->replyDir.isDirectory()) << "the file is left as it is";
    // Removes the blocking file again, so that the path is free.
    fiscal->replyDir.deleteFile();
}

// A registration the service does not confirm stores nothing: the form stays
// open with the reason, OK again tries again, and once the service answers
// the premises is stored once.
TEST_F (PremisesForm, aRegistrationTheServiceDoesNotConfirmStoresNothingAndIsStoredOnceWhenItAnswers)
{
    // Started only to obtain an address and then stopped, so that nothing answers there.
    LocalFiscalService stopped (fiscalPki());
    stopped.stop();
    struct Case
    {
        const char* what;
        std::function<void()> fail;
        const char* shown;
    };
    // Returns a function that sets the scenario later, when its case runs. The name is captured by
    // value because the inner function outlives this call; the service is static and needs no
    // capture.
    const auto scenario = [] (const char* name) { return [name] { service->setScenario (name); }; };
    const Case cases[] = {
        {"HTTP 500", scenario ("http500"), "Error: Sending the message to Furs server failed!"},
        {"not listening", [&] { SettingsStore::current().setValue (FiscalSettingKeys::fursUrl, stopped.getUrl()); },
         "Error: Sending the message to Furs server failed!"},
        {"hanging past the timeout", scenario ("stall"), "Error: Sending the message to Furs server failed!"},
        {"a forged reply refused", scenario ("unsigned"), "Error: Cannot check signature!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        freshDatabase();
        // Must come after freshDatabase, which sets the scenario back to "success".
        c.fail();
        juce::Component::SafePointer<MostrelWindow> window (open (0, true));
        auto* form = formOf (window);
        ASSERT_NE (form, nullptr);
        type (*form, with (address(), "prostor_oznakapp", "PP7"));
        setSwitch (*form, true);

        // The second press shows that a failed try leaves the form able to fail in the same way
        // again, still without storing a row or moving a register.
        for (int press = 1; press <= 2; ++press)
        {
            SCOPED_TRACE (press);
            // The script keeps the boxes of earlier presses and cases, so only those from this
            // count on are searched. Otherwise the first press's message would satisfy the second.
            const auto shown = dialogs.getShown().size();
            dialogs.thenAnswer (1); // back to the form
            clickOk (window);
            pump();
            ASSERT_NE (window.getComponent(), nullptr) << "the form stays open";
            EXPECT_EQ (premisesRows(), baseRows);
            EXPECT_EQ (registers(), baseRegisters);
            bool told = false;
            for (auto i = shown; i < dialogs.getShown().size(); ++i)
                told = told || dialogs.getShown()[i].text.contains (juce::translate (c.shown));
            EXPECT_TRUE (told) << "the reason is named";
        }

        // Both causes are undone, since a case fails either through the scenario or through the
        // address. The same form with its typed text is then saved by a third click.
        service->setScenario ("success");
        SettingsStore::current().setValue (FiscalSettingKeys::fursUrl, service->getUrl());
        clickOk (window);
        pump();
        EXPECT_EQ (window.getComponent(), nullptr) << "stored";
        // The id is still 13: none of the failed presses used up a key, as even a rolled-back
        // insert would.
        EXPECT_EQ (premisesRows(), juce::String (baseRows).toStdString() + " 13:PP7:N:1:" + lastMessage() + ":1")
            << "one version, registered";
        // Needed only if the save above failed; an open form would otherwise reach into the next
        // case.
        if (window != nullptr)
            window->closeMW();
        pump();
    }
}

// A trigger makes the database refuse one step of the save. After the refusal the old version must
// still be active, with its registers and the workstation on it; once the trigger is dropped, the
// same form must save without being opened again.
TEST_F (PremisesForm, aVersionThatCannotBeWrittenLeavesEverythingAsItWasAndCanBeSavedAgain)
{
    struct Case
    {
        const char* what;
        const char* trigger;
        bool registering;
        const char* error;
        const char* journal; // fumessage after the refusal
        int newId;           // a rolled-back insert has used up its key
        juce::String rows;   // after the second save
    };
    // The first trigger stops the new row itself, after the service has accepted the premises, so
    // the message 4/OK remains although no version is stored. The second lets the insert through
    // and stops the registers' move: the rollback takes row 13 back but not its key, so the next
    // save gets 14.
    const Case cases[] = {
        {"the new row refused after the registration",
         "CREATE TRIGGER refuse BEFORE INSERT ON fubprem FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT='refused'",
         true, "Business Premise registered on FURS but not written to database! Save it again.", "4/OK", 13,
         "1:PP1:N:0:2:0 5:STARO:A:0:0:0 10:PP1:N:0:7:0 12:REG:B:1:3:1 13:PP1:N:1:{M}:1"},
        {"the move of the registers refused",
         "CREATE TRIGGER refuse BEFORE UPDATE ON blagajna FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT='refused'",
         false, "Cannot write Business Premise to database!", "", 14,
         "1:PP1:N:0:2:0 5:STARO:A:0:0:0 10:PP1:N:0:7:0 12:REG:B:1:3:1 14:PP1:N:0:7:1"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        freshDatabase();
        db->exec (c.trigger);
        const auto before = service->getPeer().getRecords().size();

        juce::Component::SafePointer<MostrelWindow> window (open (10, false));
        auto* form = formOf (window);
        ASSERT_NE (form, nullptr);
        setSwitch (*form, c.registering);
        dialogs.thenAnswer (1); // back to the form
        clickOk (window);
        pump();

        ASSERT_NE (window.getComponent(), nullptr) << "the form stays open";
        EXPECT_EQ (form->getErrorMessage(), juce::translate (c.error));
        // Row 10 being active again shows that its deactivation was undone too, not just the
        // insert.
        EXPECT_EQ (premisesRows(), baseRows);
        EXPECT_EQ (registers(), baseRegisters);
        EXPECT_EQ (SettingsStore::current().getIntValue (WarehouseSettingKeys::oznakappId), 10);
        // This comparison is made before the second save, which may add a message of its own. With
        // no messages at all the value is expected to be empty.
        EXPECT_EQ (db->value ("SELECT GROUP_CONCAT(CONCAT_WS('/',tip2,opomba)) FROM fumessage"), c.journal);

        db->exec ("DROP TRIGGER refuse");
        clickOk (window);
        pump();
        EXPECT_EQ (window.getComponent(), nullptr) << "the second save closes the window";
        EXPECT_EQ (premisesRows(), c.rows.replace ("{M}", lastMessage()).toStdString());
        // Only B1 moves to the stored version; B3 stays on the older version 1 even after an edit.
        EXPECT_EQ (registers(), "1:" + std::to_string (c.newId) + " 2:12 3:1");
        EXPECT_EQ (SettingsStore::current().getIntValue (WarehouseSettingKeys::oznakappId), c.newId);
        // The first registration was accepted but no premises was stored for it, so the second
        // save sends it again: two requests with the switch on, none with it off.
        EXPECT_EQ ((int) requestsSince (before).size(), c.registering ? 2 : 0);
    }
}

TEST_F (PremisesForm, aNewVersionIsStoredWholeOrNotAtAll)
{
    // Declared outside because the preparing step sets them and the saving step and the final
    // close use them.
    juce::Component::SafePointer<MostrelWindow> window;
    AddProstor* form = nullptr;
    // Names the two tables that the save writes together. The save is called directly and not
    // through the OK button, so that its result goes back to the check.
    PostingRollback::check (*db, {"version of premises with registers",
                                  {"fubprem", "blagajna"},
                                  [&]
                                  {
                                      window = open (10, false);
                                      form = formOf (window);
                                      ASSERT_NE (form, nullptr);
                                      setSwitch (*form, false);
                                  },
                                  [&] { return form->save(); }});
    // The id is queried, not written out, because rolled-back inserts use up keys and the number
    // of tries is not visible here.
    EXPECT_EQ (registers(), "1:" + db->value ("SELECT MAX(id) FROM fubprem") + " 2:12 3:1") << "moved to the version";
    if (window != nullptr)
        window->closeMW();
    pump();
}

// Saving a row must make every other active row of its label inactive, however many there are. A
// repair that collected their ids in one concatenated text would lose those beyond the server's
// limit and leave them active.
TEST_F (PremisesForm, theRepairOfDuplicatesReachesEveryRowOfALongList)
{
    // Active rows of one label whose ids, joined by commas, take more than the
    // server's own limit of a concatenated list (1024 bytes in MySQL, 1 MiB
    // in MariaDB): ten-digit ids of eleven bytes each.
    const auto limit = std::stoll (db->value ("SELECT @@global.group_concat_max_len"));
    const auto first = 1000000001LL;
    // With a limit of 1024 this gives 1024 / 11 = 93, plus 100: 194 rows, whose joined ids take
    // 2133 bytes. The extra hundred rows keep the list clearly above the limit, and the ids stay
    // at ten digits, within an int.
    const auto last = first + limit / 11 + 100;
    // The seq_..._to_... table comes from MariaDB's Sequence engine and yields each number in the
    // range, so one statement writes all rows.
    db->exec (
        "INSERT INTO fubprem(id,taxnumber,oznakapp,tip,mesid,status,active) SELECT seq,'12345678','DUP','A',0,0,1 "
        "FROM seq_"
        + std::to_string (first) + "_to_" + std::to_string (last));
    // The key continues after the highest id inserted, so the new version's id is known
    // beforehand.
    const auto newId = std::to_string (last + 1);

    juce::Component::SafePointer<MostrelWindow> window (open ((int) last, false));
    auto* form = formOf (window);
    ASSERT_NE (form, nullptr);
    // If the save is refused, its box is answered and the test goes on to report the reason below.
    dialogs.thenAnswer (1);
    clickOk (window);
    pump();

    // The form may be read only while its window exists; after a successful save the pointer to it
    // is no longer valid.
    if (window != nullptr)
        ADD_FAILURE() << "the save was refused: " << form->getErrorMessage();
    // Joins the ids of all rows still active, so a single one left over would show beside the new
    // id.
    EXPECT_EQ (db->value ("SELECT GROUP_CONCAT(id) FROM fubprem WHERE oznakapp='DUP' AND active>0"), newId);
    // Both ends of the range count, hence the plus one: 194 rows for a limit of 1024.
    EXPECT_EQ (db->value ("SELECT COUNT(*) FROM fubprem WHERE oznakapp='DUP' AND active=0"),
               std::to_string (last - first + 1));
    EXPECT_EQ (db->value ("SELECT active FROM fubprem WHERE id=10"), "1") << "other labels keep their rows";
}
