/*
 * Wraps the fiscal service's calls so that tests get plain values: exceptions and failed results
 * become text, and rows of fuinvoice and fumessage become strings. A message is built by issue()
 * under table locks, or by resend() without them, and send() then takes the built message once the
 * locks are gone. issue() works on the fixture's shared data object, while resend() hands its own
 * back together with the message.
 */
#include "ConfirmationFixture.h"

#include "PremisesFixture.h"

#include "data/session/LockedSection.h"
#include "data/system/MyExceptions.h"
#include "tests/support/TestDocument.h"

void ConfirmationFixture::SetUp()
{
    InvoiceFixture::SetUp();
    TestDocument (db).id (13).zaporedna (8).glavna (900).datum ("2016-03-01 08:15:00").insert();
}

ConfirmationFixture::Issued ConfirmationFixture::issue (const InvoiceData& record)
{
    Issued issued;
    // The service itself names the tables it needs, and the section must hold them before the
    // build starts.
    TableLocks tables;
    fiscal.addLockTables (tables);
    LockedSection section (data, tables);
    EXPECT_TRUE (section.isLocked());
    // Caught inside the section, so that a failed build still reaches the commit below and returns
    // its text rather than leaving early.
    try
    {
        issued.message = fiscal.buildInvoice (record, data);
    }
    catch (const myexceptions::myException& e)
    {
        issued.thrown = juce::String::fromUTF8 (e.what());
    }
    EXPECT_TRUE (section.commit());
    return issued;
}

juce::String ConfirmationFixture::send (FiscalMessage& message)
{
    try
    {
        fiscal.sendMessage (message);
    }
    catch (const myexceptions::myException& e)
    {
        return juce::String::fromUTF8 (e.what());
    }
    return {};
}

ConfirmationFixture::Issued ConfirmationFixture::resend (const juce::String& earlierUuid, int fiscalRow)
{
    Issued issued;
    // Held by pointer so that its address survives the return of Issued. It is declared before the
    // message there, hence destroyed after it.
    issued.data = std::make_unique<SQLtoXml>();
    const auto built = fiscal.buildResend (earlierUuid, juce::String (fiscalRow), *issued.data, issued.message);
    if (built.failed())
        issued.thrown = built.getErrorMessage();
    // Checked after failure as well as success: no resend may leave its data object inside a
    // locked section.
    EXPECT_FALSE (issued.data->isInLockedSection());
    return issued;
}

std::map<std::string, std::string> ConfirmationFixture::fiscalRow (int id)
{
    // The select list and the map below both follow this order, so a column added here needs no
    // other change.
    static const char* const columns[] = {"taxnumber",
                                          "numbstruct",
                                          "bpremid",
                                          "edid",
                                          "racunid",
                                          "fuID",
                                          "skupniznesek",
                                          "povracila",
                                          "placilo",
                                          "invt",
                                          "seller",
                                          "seller2",
                                          "OperatorTaxNumber",
                                          "ForeignOperator",
                                          "ZOI",
                                          "QR",
                                          "SubsequentSubmit",
                                          "ReferenceInvoiceIdentifier",
                                          "ReferenceSBIdentifier",
                                          "opombe",
                                          "mesid",
                                          "EOR"};
    std::string select = "SELECT ";
    // Compares pointers, not text: only the first entry goes without a leading comma.
    for (auto* column : columns)
        select += std::string (column == columns[0] ? "" : ",") + column;
    const auto rows = db.rows (select + " FROM fuinvoice WHERE id=" + std::to_string (id));
    std::map<std::string, std::string> row;
    // No such row gives an empty map, unlike a row of NULLs, which has each name with "NULL".
    if (rows.empty())
        return row;
    for (size_t i = 0; i < std::size (columns); ++i)
        row[columns[i]] = rows[0][i].value_or ("NULL");
    return row;
}

std::string ConfirmationFixture::noteOf (int messageID)
{
    return db.value ("SELECT opomba FROM fumessage WHERE id=" + std::to_string (messageID));
}

std::optional<std::string> ConfirmationFixture::eorOf (int id)
{
    const auto rows = db.rows ("SELECT EOR FROM fuinvoice WHERE id=" + std::to_string (id));
    // A missing row and a NULL both give nullopt; an empty EOR comes back as an empty string.
    return rows.empty() ? std::nullopt : rows[0][0];
}

juce::var ConfirmationFixture::recordOfMessage (const Invoice& message) const
{
    return recordOf (service->getPeer().getRecords(), message.getUuid());
}

juce::String textIn (const juce::XmlElement& root, const juce::String& name)
{
    const auto* element = findElement (root, name);
    // The dash keeps a missing element apart from one that is present but empty.
    return element != nullptr ? element->getAllSubText() : juce::String ("-");
}

juce::StringArray childNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (auto* child : element.getChildIterator())
        if (!child->isTextElement())
            names.add (child->getTagName().fromFirstOccurrenceOf (":", false, false));
    return names;
}
