/*
 * Deregisters the selected premises with the tax service and then records the result in fubprem.
 * The listed row becomes a closing record, its status is read again from the table, the message is
 * sent, and the row is updated last, so a failed send leaves it as it was. One database connection
 * serves the status query, the message and the update. The result is 0 when all steps succeeded,
 * -1 when a step failed, and -2 when there is nothing to deregister.
 */
#include "BusinessPremise.h"
#include "ReplyFileNotice.h"
#include "PregledBazeProstor.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

namespace
{
    constexpr const char* odjavaTag = "PregledBazeProstor::odjaviProstor";

    // Takes the values from the row as the list holds it, not from a fresh read. A missing
    // attribute gives an empty string, so a gap in the row goes unnoticed here.
    BusinessPremiseData closingRecord (const juce::XmlElement& row)
    {
        BusinessPremiseData record;
        record.init();
        record.TaxNumber = row.getStringAttribute ("taxnumber");
        record.BusinessPremiseID = row.getStringAttribute ("oznakapp");
        record.PremiseKind = BusinessPremiseData::premiseKindOf (row.getStringAttribute ("tip"));
        record.CadastralNumber = row.getStringAttribute ("kataster");
        record.BuildingNumber = row.getStringAttribute ("stavba");
        record.BuildingSectionNumber = row.getStringAttribute ("delstavbe");
        record.Street = row.getStringAttribute ("ulica");
        record.HouseNumber = row.getStringAttribute ("hisna");
        record.HouseNumberAdditional = row.getStringAttribute ("hisnadodatno");
        record.Community = row.getStringAttribute ("obcina");
        record.City = row.getStringAttribute ("mesto");
        record.PostalCode = row.getStringAttribute ("postna");
        record.SpecialNotes = row.getStringAttribute ("opombe");
        // The only value set after init() that does not come from the row; it makes the message a
        // closing.
        record.ClosingTag = true;
        return record;
    }
} // namespace

int PregledBazeProstor::odjaviProstor()
{
    MostrelLog::write (odjavaTag, "FURS odjavi BusinessPremise");

    auto* row = getSelectedRow();
    // No selection and a row without an id both end up as 0, so the single test below also guards
    // the dereference of row that follows.
    const int id = row != nullptr ? row->getIntAttribute ("id", 0) : 0;
    if (id <= 0)
        return -2;

    const auto record = closingRecord (*row);

    SQLtoXml data;
    // The list may be older than the table, so the status is asked for again. isOk() is tested
    // before the value, so a failed read is not mistaken for premises that are not registered.
    const int status = data.sqlQueryOneInt ("SELECT status FROM fubprem WHERE id =" + juce::String (id));
    if (!data.isOk())
    {
        MostrelLog::write (odjavaTag, "Cannot check status of BP!");
        setErrorMessage (TRANS ("Cannot check status of BP!"));
        return -1;
    }
    if (status == 0)
    {
        MostrelLog::write (odjavaTag, "Not on FURS!");
        setErrorMessage (TRANS ("Not on FURS!"));
        return -2;
    }

    int messageKey = 0;
    try
    {
        // The journal goes on the connection of the status query, so the
        // list's own result stays as shown.
        BusinessPremise message (record, &data);
        message.sendMessage();
        // Copied out because the message object is gone by the time the UPDATE needs its id.
        messageKey = message.getMessageID();
        ReplyFileNotice::tell (message, ReplyFileNotice::Confirmed::premises, this);
    }
    catch (const myexceptions::myException& e)
    {
        const auto text = juce::String::fromUTF8 (e.what());
        MostrelLog::write (odjavaTag, text);
        // The log keeps the text as thrown, while the user gets its translation.
        setErrorMessage (myexceptions::myException::translateMessage (text).trim());
        return -1;
    }

    // The service no longer knows the premises as registered: a row that
    // still says so would be offered for deregistration again and refused
    // for editing, so the user must learn that it was not stored.
    if (!data.sqlQueryNA ("UPDATE fubprem SET status=0,mesid=" + juce::String (messageKey)
                              + ",prijava=0 WHERE id=" + juce::String (id),
                          true))
    {
        MostrelLog::write (odjavaTag, "ERROR: Business Premise closed on FURS but not written to database!");
        setErrorMessage (TRANS ("Business Premise closed on FURS but not written to database!"));
        // Unlike the earlier -1 results, this one comes after the message went through, so only
        // the local row is out of step.
        return -1;
    }
    return 0;
}
