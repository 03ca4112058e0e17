/*
 * Gives invoice tests their starting point, a running service, seeded rows and a valid record, and
 * the steps to build, send and read back an invoice. The service lives for the whole suite, while
 * the rows and the scenario are set for each test. build turns exceptions into text and a kind, so
 * a test can examine a refusal, and sendAndRecord looks up what the service saw by the message's
 * UUID. The two free functions work out expected values independently of the invoice code.
 */
#include "InvoiceFixture.h"

#include "PremisesFixture.h"

#include "data/session/LockedSection.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/TestDocument.h"

#include <cstdlib>
#include <ctime>

// Static because each test gets a new fixture object, which would otherwise need a service of its
// own.
std::unique_ptr<LocalFiscalService> InvoiceFixture::service;

// The fixed time zone applies to the whole process, so local times do not depend on the machine.
void InvoiceFixture::SetUpTestSuite()
{
    ::setenv ("TZ", "Europe/Ljubljana", 1);
    ::tzset();
    service = std::make_unique<LocalFiscalService> (fiscalPki());
}

// Ends the service here and not during static destruction, whose order across source files is not
// defined.
void InvoiceFixture::TearDownTestSuite()
{
    service.reset();
}

void InvoiceFixture::SetUp()
{
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE (service->isRunning()) << service->getProblem();
    service->setScenario ("success");

    const auto operation = db.value ("SELECT MIN(id) FROM opravilo");
    db.exec ("INSERT INTO glavna(id,opravilo,datum,dt) VALUES(900," + operation
             + ",'2016-03-01 08:15:00','2016-03-01 08:15:00')");
    // Document 10 is complete; 11 lacks number and date, and 12 has a negative number and no date.
    TestDocument (db).id (10).zaporedna (7).glavna (900).datum ("2016-03-01 08:15:00").insert();
    TestDocument (db).id (11).sql ("zaporedna", "NULL").glavna (0).sql ("datum", "NULL").insert();
    TestDocument (db).id (12).zaporedna (-5).glavna (900).sql ("datum", "NULL").insert();
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the 1
    // would join \xa0.
    db.exec ("INSERT INTO fubprem(id,oznakapp,status) VALUES(1,'PP1',1),(2,'PP2',0),(3,'',1),(4,'P\xc5\xa0"
             "1',1)");
    db.exec ("INSERT INTO fuinvoice(id,bpremid,edid,racunid) VALUES(100,1,'B1',10),(101,1,'B1',12)");
    // The two serial numbers differ in length, 12 digits against 11.
    db.exec ("INSERT INTO fuSBinvoice(id,SetNumber,SerialNumber,racunid) VALUES(1,'01','123456789012',10),"
             "(2,'01','12345678901',10)");
}

InvoiceData InvoiceFixture::validRecord()
{
    InvoiceData record;
    record.init();
    record.TaxNumber = TestPki::taxNumber;
    record.IssueDateTime = summerIssue;
    record.racunid = 10;
    record.bpremid = 1;
    record.ElectronicDeviceID = "B1";
    record.InvoiceAmount = "122.00";
    record.PaymentAmount = "122.00";
    record.invt = 0;
    // The amounts agree: 22 % of 100.00 is 22.00, and together they make the 122.00 above. A test
    // that changes one has to mind the others.
    record.TaxesPerSeller[0].VAT[0] = {"22.00", "100.00", "22.00"};
    record.OperatorTaxNumber = "87654326";
    return record;
}

BuiltInvoice InvoiceFixture::build (const InvoiceData& record)
{
    BuiltInvoice built;
    TableLocks tables;
    Invoice::addLockTables (tables);
    LockedSection section (data, tables);
    EXPECT_TRUE (section.isLocked());
    try
    {
        built.message = std::make_unique<Invoice> (record, &data);
    }
    catch (const myexceptions::InvoiceException& e)
    {
        built.thrown = juce::String::fromUTF8 (e.what());
        built.kind = "invoice";
    }
    catch (const myexceptions::openSSLException& e)
    {
        built.thrown = juce::String::fromUTF8 (e.what());
        built.kind = "openssl";
    }
    catch (const myexceptions::myException& e)
    {
        built.thrown = juce::String::fromUTF8 (e.what());
        built.kind = "other";
    }
    // Reached after a refusal too, so the section is ended either way and the result goes to the
    // caller.
    built.unlocked = section.commit();
    return built;
}

std::string InvoiceFixture::journalRows()
{
    // The seeded invoices 100 and 101 are left out, and the slashes keep counts such as 1, 11 and
    // 11, 1 apart.
    return db.value ("SELECT CONCAT((SELECT COUNT(*) FROM fumessage),'/',(SELECT COUNT(*) FROM fuseller),'/',"
                     "(SELECT COUNT(*) FROM fuinvoice WHERE id NOT IN (100,101)))");
}

juce::var InvoiceFixture::sendAndRecord (Invoice& message)
{
    try
    {
        message.sendMessage();
    }
    catch (const myexceptions::myException& e)
    {
        ADD_FAILURE() << "sending failed: " << e.what();
    }
    return recordOf (service->getPeer().getRecords(), message.getUuid());
}

std::unique_ptr<juce::XmlElement> InvoiceFixture::requestInvoice (const Invoice& message) const
{
    auto envelope = juce::parseXML (juce::File (message.getFilledFile()));
    if (envelope == nullptr)
        return {};
    auto* invoice = findElement (*envelope, "fu:Invoice");
    // A copy, because the element found belongs to the envelope, which is destroyed on return.
    return invoice != nullptr ? std::make_unique<juce::XmlElement> (*invoice) : nullptr;
}

juce::String markByOpenssl (const juce::String& signedText)
{
    const auto text = juce::File::createTempFile (".txt");
    const auto signature = juce::File::createTempFile (".sig");
    text.replaceWithData (signedText.toRawUTF8(), signedText.getNumBytesAsUTF8());
    TestPki::openssl ({"dgst", "-sha256", "-sign", fiscalPki().companyKey().getFullPathName(), "-out",
                       signature.getFullPathName(), text.getFullPathName()});
    // With -r the digest comes first, followed by a space and the file name, so the text before
    // the first space is the mark.
    const auto digest = TestPki::openssl ({"dgst", "-md5", "-r", signature.getFullPathName()});
    text.deleteFile();
    signature.deleteFile();
    return digest.upToFirstOccurrenceOf (" ", false, false).trim();
}

std::string hexToDecimal (const std::string& hex)
{
    // Each hex digit multiplies the number by 16 and adds itself. For 1f, {0} becomes {1}, then
    // 1*16+15=31 leaves {1,3}, read backwards as 31. Input must be lowercase.
    std::vector<int> digits{0}; // decimal, least significant first
    for (char c : hex)
    {
        int carry = (int) std::string ("0123456789abcdef").find (c);
        for (auto& d : digits)
        {
            const int v = d * 16 + carry;
            d = v % 10;
            carry = v / 10;
        }
        // The carry can reach 15, as in 9*16+15=159, so one step may add two digits.
        for (; carry > 0; carry /= 10)
            digits.push_back (carry % 10);
    }
    std::string decimal;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        decimal += (char) ('0' + *it);
    return decimal;
}
