/*
 * Follows a premises record from its checks to the reply of a local fiscal service. Constructing a
 * BusinessPremise checks the record, writes a journal row and saves the filled request;
 * sendMessage() then sends it and brings the journal row up to date. The tests compare what each
 * stage leaves behind: the exception, the row in fumessage, the file in the filled folder and the
 * service's own record. The service is shared by the whole suite, while the database and the
 * settings are made anew for each test.
 */
#include "PremisesFixture.h"

#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/BusinessPremise.h"
#include "fiscal/FiscalSettingKeys.h"
#include "tests/support/FileModeWatcher.h"
#include "tests/support/FiscalSchema.h"
#include "tests/support/TestDatabase.h"

#include <functional>
#include <sys/stat.h>
#include "tests/support/TestText.h"

namespace
{

    // Outcome of one construction: either message is set and thrown is empty, or message is null
    // and thrown holds the text.
    struct Built
    {
        std::unique_ptr<BusinessPremise> message;
        juce::String thrown;
        // Tells a BusinessPremiseException from another myException, so a test can insist on the
        // type as well as the text.
        bool premiseException = false;
    };

    // Turns the constructor's exceptions into values, so that a table of cases can go on after a
    // refusal. Other exception types pass through and fail the test. The message is given the
    // address of data, and callers keep data alive longer than the result.
    Built build (const BusinessPremiseData& record, SQLtoXml& data)
    {
        Built built;
        try
        {
            built.message = std::make_unique<BusinessPremise> (record, &data);
        }
        catch (const myexceptions::BusinessPremiseException& e)
        {
            built.thrown = juce::String::fromUTF8 (e.what());
            built.premiseException = true;
        }
        catch (const myexceptions::myException& e)
        {
            built.thrown = juce::String::fromUTF8 (e.what());
        }
        return built;
    }
} // namespace

class PremisesMessage : public ::testing::Test
{
protected:
    // Started once for the suite, so its records pile up over the tests; a request is therefore
    // looked up by its uuid and not by position.
    static void SetUpTestSuite() { service = std::make_unique<LocalFiscalService> (fiscalPki()); }
    static void TearDownTestSuite() { service.reset(); }

    // The scenario is set again because the service outlives the single test, and the supplier
    // because cases overwrite it.
    void SetUp() override
    {
        ASSERT_TRUE (service->isRunning()) << service->getProblem();
        service->setScenario ("success");
        SettingsStore::current().setValue (FiscalSettingKeys::fursSoftwareSupplier, softwareSupplier);
    }

    // Counts plain files directly in the folder; subfolders and what they contain are left out.
    int filledFiles() const { return settings.filledDir.getNumberOfChildFiles (juce::File::findFiles); }

    // Reads "4/NI ok" once the message is built and "4/OK" once the service has accepted it; after
    // a refusal the error text stands behind the slash.
    std::string journal (int id)
    {
        return db.value ("SELECT CONCAT_WS('/',tip2,opomba) FROM fumessage WHERE id=" + std::to_string (id));
    }

    static std::unique_ptr<LocalFiscalService> service;
    TestDatabase db;
    // Initialised when the fixture is constructed, which is before SetUp() but after
    // SetUpTestSuite(), so the service can already be asked for its address.
    FiscalSettings settings{service->getUrl()};
    SQLtoXml data;
};

std::unique_ptr<LocalFiscalService> PremisesMessage::service;

// Each case spoils one thing in a record that would otherwise pass, so the text thrown can be put
// down to that change.
TEST_F (PremisesMessage, aFaultOfTheRecordStopsItBeforeAnythingIsJournalled)
{
    struct Case
    {
        const char* what;
        std::function<void (BusinessPremiseData&)> change;
        const char* thrown;
        // Valid unless a case says otherwise; two cases replace it to reach the check of the
        // supplier.
        const char* supplier = softwareSupplier;
    };
    // The bounds show against the accepted record: cadastral number 1234 passes and 12345 does
    // not, building number 12345 passes and 123456 does not. An empty tax number or label counts
    // as missing, whereas an empty cadastral or building number counts as wrong. Kind 4 stands for
    // no choice made.
    const Case cases[] = {
        {"fresh from init", [] (auto& r) { r.init(); }, "Wrong Tax Number!"},
        {"a tax number of zeros", [] (auto& r) { r.TaxNumber = "00000000"; }, "Wrong Tax Number!"},
        {"a label with a hyphen", [] (auto& r) { r.BusinessPremiseID = "PP-1"; }, "Wrong Business Premise ID!"},
        {"an empty cadastral number", [] (auto& r) { r.CadastralNumber = ""; }, "Wrong Cadastral Number!"},
        {"an empty building number", [] (auto& r) { r.BuildingNumber = ""; }, "Wrong Building Number!"},
        {"no software supplier set", [] (auto&) {}, "Wrong Software Supplier Tax Number!", ""},
        {"a software supplier of 7 digits", [] (auto&) {}, "Wrong Software Supplier Tax Number!", "1029384"},
        {"no tax number", [] (auto& r) { r.TaxNumber = ""; }, "Missing Tax Number!"},
        {"7 digits", [] (auto& r) { r.TaxNumber = "1234567"; }, "Wrong Tax Number!"},
        {"9 digits", [] (auto& r) { r.TaxNumber = "123456789"; }, "Wrong Tax Number!"},
        {"a letter in the tax number", [] (auto& r) { r.TaxNumber = "1234567a"; }, "Wrong Tax Number!"},
        {"no label", [] (auto& r) { r.BusinessPremiseID = ""; }, "Missing Business Premise ID!"},
        {"kind not chosen", [] (auto& r) { r.PremiseKind = 4; }, "Choose BP type!"},
        {"cadastral number of 5", [] (auto& r) { r.CadastralNumber = "12345"; }, "Wrong Cadastral Number!"},
        {"cadastral number with a letter", [] (auto& r) { r.CadastralNumber = "12a"; }, "Wrong Cadastral Number!"},
        {"building number of 6", [] (auto& r) { r.BuildingNumber = "123456"; }, "Wrong Building Number!"},
        {"building number with a letter", [] (auto& r) { r.BuildingNumber = "1b"; }, "Wrong Building Number!"},
        {"section number of 5", [] (auto& r) { r.BuildingSectionNumber = "12345"; }, "Wrong Building Section Number!"},
        {"section number with a letter", [] (auto& r) { r.BuildingSectionNumber = "x"; },
         "Wrong Building Section Number!"},
        {"no street", [] (auto& r) { r.Street = ""; }, "Missing Street!"},
        {"no house number", [] (auto& r) { r.HouseNumber = ""; }, "Missing House Number!"},
        {"no community", [] (auto& r) { r.Community = ""; }, "Missing Community!"},
        {"no city", [] (auto& r) { r.City = ""; }, "Missing City!"},
        {"postal code of 5", [] (auto& r) { r.PostalCode = "92400"; }, "Wrong Postal Code!"},
        {"postal code of 3", [] (auto& r) { r.PostalCode = "924"; }, "Wrong Postal Code!"},
        {"postal code with a letter", [] (auto& r) { r.PostalCode = "924a"; }, "Wrong Postal Code!"},
    };

    for (auto& c : cases)
    {
        // Written for every case, so that a supplier spoiled by one does not carry over to the
        // next.
        SettingsStore::current().setValue (FiscalSettingKeys::fursSoftwareSupplier, c.supplier);
        auto record = immovable();
        c.change (record);
        const auto built = build (record, data);
        EXPECT_EQ (built.thrown, c.thrown) << c.what;
        EXPECT_TRUE (built.premiseException) << c.what;
    }
    // Counted once after the loop: a single case that got as far as the journal or the folder
    // would show here.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM fumessage"), "0");
    EXPECT_EQ (filledFiles(), 0);
}

TEST_F (PremisesMessage, anAcceptedRecordGoesOutAsTheServiceExpectsIt)
{
    const auto supplier = juce::String ("SoftwareSupplier[TaxNumber(") + softwareSupplier + ")]";
    const auto head = "BusinessPremise[TaxNumber(12345678) BusinessPremiseID(PP1) ";
    // Notation of outline(): brackets hold child elements, parentheses hold text, and the
    // namespace prefix is dropped. The letter e after the accented one is written \x65 because a
    // hex escape takes in all hex digits that follow, so a plain e would be read as part of \xa1.
    const auto realEstate = "BPIdentifier[RealEstateBP[PropertyID[CadastralNumber(1234) BuildingNumber(12345) "
                            "BuildingSectionNumber(12)] Address[Street("
                            + u8 ("Pre\xc5\xa1\x65rnova cesta")
                            + ") HouseNumber(5) Community(Ljutomer) City(Ljutomer) PostalCode(9240)]]] ";

    struct Case
    {
        const char* what;
        std::function<void (BusinessPremiseData&)> change;
        // Cases that touch one block compare that block alone; those that add an element to the
        // premises compare the whole, which also fixes its place among the others.
        const char* element; // the part of the request compared
        juce::String expected;
    };
    // Order matters in the expected texts: ClosingTag stands between the validity date and the
    // supplier, SpecialNotes after the supplier. The notes must come back from the parser with <
    // and & intact, which they do only if the file holds them escaped.
    const Case cases[] = {
        {"an immovable premises", [] (auto&) {}, "fu:BusinessPremise",
         head + realEstate + "ValidityDate({today}) " + supplier + "]"},
        {"kind B with its address facts left empty or wrong",
         [] (auto& r)
         {
             // Kinds 1, 2 and 3 go out as A, B and C with no address or property. Values that
             // would be refused for an immovable premises, like the postal code "x", therefore
             // must not stop this one.
             r.PremiseKind = 2;
             r.Street = r.City = r.Community = r.HouseNumber = "";
             r.PostalCode = "x";
             r.CadastralNumber = "abcdef";
         },
         "fu:BPIdentifier", "BPIdentifier[PremiseType(B)]"},
        {"kinds A and C", [] (auto& r) { r.PremiseKind = 1; }, "fu:BPIdentifier", "BPIdentifier[PremiseType(A)]"},
        {"kind C", [] (auto& r) { r.PremiseKind = 3; }, "fu:BPIdentifier", "BPIdentifier[PremiseType(C)]"},
        {"a cadastral number of one digit", [] (auto& r) { r.CadastralNumber = "7"; }, "fu:PropertyID",
         "PropertyID[CadastralNumber(7) BuildingNumber(12345) BuildingSectionNumber(12)]"},
        {"an addition to the house number", [] (auto& r) { r.HouseNumberAdditional = "a"; }, "fu:Address",
         "Address[Street(" + u8 ("Pre\xc5\xa1\x65rnova cesta")
             + ") HouseNumber(5) HouseNumberAdditional(a) Community(Ljutomer) City(Ljutomer) PostalCode(9240)]"},
        {"closing", [] (auto& r) { r.ClosingTag = true; }, "fu:BusinessPremise",
         head + realEstate + "ValidityDate({today}) ClosingTag(Z) " + supplier + "]"},
        {"notes with markup characters", [] (auto& r) { r.SpecialNotes = "Odprto ob sobotah <9 & 12>"; },
         "fu:BusinessPremise",
         head + realEstate + "ValidityDate({today}) " + supplier + " SpecialNotes(Odprto ob sobotah <9 & 12>)]"},
    };

    juce::Array<juce::File> requests;
    for (auto& c : cases)
    {
        auto record = immovable();
        c.change (record);
        // The constructor puts the current day into the request. With the day read before and
        // after, a run across midnight is noticed and the comparison skipped, as either date could
        // be in the file.
        const auto dayBefore = today();
        const auto built = build (record, data);
        const auto dayAfter = today();
        ASSERT_NE (built.message, nullptr) << c.what << ": " << built.thrown;
        auto& message = *built.message;

        // Parsed before sending, so what is compared is the request as filled in, and a null
        // result means it is not well-formed XML.
        const auto filled = juce::parseXML (juce::File (message.getFilledFile()));
        ASSERT_NE (filled, nullptr) << c.what;
        EXPECT_EQ (filled->getTagName(), "soapenv:Envelope");
        auto* part = findElement (*filled, c.element);
        ASSERT_NE (part, nullptr) << c.what;
        if (dayBefore == dayAfter)
        {
            EXPECT_EQ (outline (*part), c.expected.replace ("{today}", dayBefore)) << c.what;
        }
        // Checked on both sides of sendMessage(), which shows that the row exists before the
        // service is contacted and that sending updates this same row.
        EXPECT_EQ (journal (message.getMessageID()), "4/NI ok") << c.what;

        EXPECT_NO_THROW (message.sendMessage()) << c.what;
        EXPECT_EQ (journal (message.getMessageID()), "4/OK") << c.what;
        expectAcceptedPremisesRequest (recordOf (service->getPeer().getRecords(), message.getUuid()));
        requests.add (juce::File (message.getSignedFile()));
    }
    EXPECT_VALID_FISCAL_MESSAGES (requests);
}

TEST_F (PremisesMessage, aTextAtItsLimitIsSentAndOnePastItIsRefusedBeforeAnythingIsJournalled)
{
    // Decodes the letter first and then repeats it, so times counts characters: 100 times the two
    // bytes of the Street case is 100 characters but 200 bytes. A limit measured in bytes would
    // refuse it.
    const auto repeated = [] (const char* utf8, int times)
    { return juce::String::repeatedString (juce::String::fromUTF8 (utf8), times); };
    struct Case
    {
        const char* field;
        int limit;
        std::function<void (BusinessPremiseData&, const juce::String&)> set;
        const char* refusal;
        const char* letter = "a"; // the text is made of it; a letter of two bytes shows characters are counted
    };
    const Case cases[] = {
        {"BusinessPremiseID", 20, [] (auto& r, auto& t) { r.BusinessPremiseID = t; }, "Wrong Business Premise ID!",
         "P"},
        {"Street", 100, [] (auto& r, auto& t) { r.Street = t; }, "Street longer than 100 characters!", "\xc5\xa1"},
        {"HouseNumber", 10, [] (auto& r, auto& t) { r.HouseNumber = t; }, "House Number longer than 10 characters!"},
        {"HouseNumberAdditional", 10, [] (auto& r, auto& t) { r.HouseNumberAdditional = t; },
         "House Number Addition longer than 10 characters!"},
        {"Community", 100, [] (auto& r, auto& t) { r.Community = t; }, "Community longer than 100 characters!",
         "\xc4\x8d"},
        {"City", 100, [] (auto& r, auto& t) { r.City = t; }, "City longer than 100 characters!", "\xc5\xbe"},
        {"SpecialNotes", 1000, [] (auto& r, auto& t) { r.SpecialNotes = t; },
         "Special Notes longer than 1000 characters!", "\xc4\x8d"},
    };

    juce::Array<juce::File> requests;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        auto record = immovable();
        c.set (record, repeated (c.letter, c.limit));
        auto built = build (record, data);
        ASSERT_NE (built.message, nullptr) << built.thrown;
        EXPECT_NO_THROW (built.message->sendMessage());
        EXPECT_EQ (journal (built.message->getMessageID()), "4/OK");
        requests.add (juce::File (built.message->getSignedFile()));

        // Taken between the two constructions: the accepted text has left its row and its file by
        // now, and the refused one must add to neither.
        const auto journalled = db.value ("SELECT COUNT(*) FROM fumessage");
        const auto files = filledFiles();
        // Starts again from a good record, leaving the text that is one too long as the sole
        // fault.
        record = immovable();
        c.set (record, repeated (c.letter, c.limit + 1));
        built = build (record, data);
        EXPECT_EQ (built.message, nullptr);
        EXPECT_EQ (built.thrown, juce::String (c.refusal));
        EXPECT_TRUE (built.premiseException);
        EXPECT_EQ (db.value ("SELECT COUNT(*) FROM fumessage"), journalled);
        EXPECT_EQ (filledFiles(), files);
    }
    EXPECT_VALID_FISCAL_MESSAGES (requests);
}

TEST_F (PremisesMessage, theFilledRequestIsTheUsersAloneFromItsFirstByte)
{
    // Under mask 022 a file created in the ordinary way with 0666 ends up as 0644, readable by
    // others. The privacy checked here must therefore come from the code that writes the file and
    // not from a strict mask. The old mask is put back before the first assertion, since a failing
    // ASSERT leaves the test at once.
    const auto previousMask = ::umask (022);
    // Has to be watching before the message is built, because a file that is readable at first and
    // restricted later would look right afterwards.
    FileModeWatcher watcher (juce::File (SettingsStore::current().getValue (FiscalSettingKeys::xmlFilledDir)));
    const auto built = build (immovable(), data);
    ::umask (previousMask);
    ASSERT_NE (built.message, nullptr) << built.thrown;

    const auto sights = watcher.finish();
    // Without a sighting the next check would pass having looked at nothing.
    EXPECT_FALSE (sights.empty());
    EXPECT_EQ (FileModeWatcher::notPrivate (sights), "");
}

// Kind 7 gets through the constructor, unlike kind 4, so here it is the service that turns the
// request down.
TEST_F (PremisesMessage, theServiceRefusesARequestOutsideItsSchema)
{
    struct Case
    {
        const char* what;
        std::function<void (BusinessPremiseData&)> change;
        const char* supplier;
    };
    const Case cases[] = {
        {"a kind the message has no element for", [] (auto& r) { r.PremiseKind = 7; }, softwareSupplier},
    };

    for (auto& c : cases)
    {
        SettingsStore::current().setValue (FiscalSettingKeys::fursSoftwareSupplier, c.supplier);
        auto record = immovable();
        c.change (record);
        auto built = build (record, data);
        ASSERT_NE (built.message, nullptr) << c.what << ": " << built.thrown;

        // Stays empty if nothing is thrown, which fails the comparison below; an exception of
        // another type is not caught and fails the test too.
        juce::String thrown;
        try
        {
            built.message->sendMessage();
        }
        catch (const myexceptions::FursException& e)
        {
            thrown = e.what();
        }
        EXPECT_EQ (thrown, "Error in reply from Furs server!") << c.what;
        // The exception carries a general text, while the code and wording of the service's reply
        // are kept in the journal.
        EXPECT_EQ (journal (built.message->getMessageID()),
                   u8 ("4/Error in xml reply: S002: Sporo\xc4\x8dilo ni v skladu s shemo"))
            << c.what;
        const auto record2 = recordOf (service->getPeer().getRecords(), built.message->getUuid());
        // A good signature beside a failed schema check shows that the content was the reason for
        // the refusal.
        EXPECT_EQ (record2["checks"]["signature"].toString(), "ok") << c.what;
        EXPECT_NE (record2["checks"]["schema"].toString(), "ok") << c.what;
    }
}

TEST_F (PremisesMessage, theJournalRowAndTheFilledFileFailLoudly)
{
    struct Case
    {
        const char* what;
        const char* trigger;   // on fumessage, before insert
        bool openFilledFolder; // to every user
        // Null where the text contains the folder's path, which is known only at run time.
        const char* thrown;
        const char* journalAfter; // the rows of fumessage
    };
    // The faults strike at successive steps. A refused insert leaves no row; a row whose key
    // cannot be read back stays as "NI ok"; a refused folder comes after the insert, so row 1
    // exists and its opomba is replaced by the failure.
    const Case cases[] = {
        {"the journal row refused", "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no journal'", false,
         "Cannot write message to databse!", ""},
        {"no key of the journal row", "SET NEW.id=5000", false, "Cannot retrieve message ID from databse!",
         "5000/4/NI ok"},
        {"the filled folder open to others", nullptr, true, nullptr, "1/4/Saving filled file failed!"},
    };

    for (auto& c : cases)
    {
        db.exec ("DELETE FROM fumessage");
        // Restarts the numbering so that the third case can expect key 1, whatever the earlier
        // cases inserted.
        db.exec ("ALTER TABLE fumessage AUTO_INCREMENT=1");
        db.exec ("DROP TRIGGER IF EXISTS journal_fault");
        if (c.trigger != nullptr)
            db.exec (std::string ("CREATE TRIGGER journal_fault BEFORE INSERT ON fumessage FOR EACH ROW ") + c.trigger);
        const auto folder = settings.filledDir.getFullPathName();
        if (c.openFilledFolder)
            ::chmod (folder.toRawUTF8(), 0777);

        // A connection of its own, whose last insert id is still 0.
        SQLtoXml fresh;
        const auto built = build (immovable(), fresh);
        ::chmod (folder.toRawUTF8(), 0700);
        // The folder is named as refused, never a fault of the signing after it.
        const juce::String thrown =
            c.thrown != nullptr ? juce::String (c.thrown) : "Fiscal folder refused*" + folder + "*Fiscal folder advice";
        EXPECT_EQ (built.thrown, thrown) << c.what;
        EXPECT_TRUE (built.premiseException) << c.what;
        // The rows are joined as id/tip2/opomba. With an empty table GROUP_CONCAT gives NULL,
        // which the first case expects to read as an empty text.
        EXPECT_EQ (db.value ("SELECT GROUP_CONCAT(CONCAT_WS('/',id,tip2,opomba)) FROM fumessage"), c.journalAfter)
            << c.what;
        // Holds for the refused folder as well: the file must not be left behind in a place open
        // to others.
        EXPECT_EQ (filledFiles(), 0) << c.what;
    }
}
