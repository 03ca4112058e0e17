#include "Invoice.h"
#include "FursTime.h"

#include "data/system/MyExceptions.h"
#include "data/system/PrivateFiles.h"
#include "data/system/MostrelLog.h"

#include <iostream>

namespace
{
    constexpr const char* journalTag = "Invoice::Invoice";
} // namespace

// New keys are read as the connection's own last insert id, which no insert of
// another connection can change (the table's highest id is right only while the
// locks hold). A key below 1 comes from a connection that could not be asked.
void Invoice::journal (Row& invoice, std::array<Row, 2>& sellers, int blocks)
{
    if (!data->sqlQueryNA ("INSERT INTO fumessage(uuid,datetime,tip2,opomba) VALUES('" + escapeSQL (uuid) + "','"
                               + escapeSQL (getDateTimeStr (messageTime)) + "'," + juce::String (invoiceMessage)
                               + ",'NI ok')",
                           true))
        fail ("Cannot write message to databse!");
    const int message = data->lastInsertedID();
    if (message <= 0)
        fail ("Cannot retrieve message ID from database!");
    messageID = message;

    for (int j = 0; j < blocks; ++j)
    {
        const auto& seller = sellers[(size_t) j];
        const auto statement = seller.insertInto ("fuseller");
        std::cout << "******************** insert seller: " << statement << std::endl;
        // A block with no value at all has nothing to write.
        if (seller.isEmpty() || !data->sqlQueryNA (statement, true))
            fail ("Cannot write taxes info to database!");
        const int key = data->lastInsertedID();
        if (key <= 0)
            fail ("Cannot retrieve taxes ID from database!");
        invoice.add (j == 0 ? "seller" : "seller2", juce::String (key));
    }

    invoice.add ("mesid", juce::String (messageID));
    if (!data->sqlQueryNA (invoice.insertInto ("fuinvoice"), true))
        fail ("Cannot write Invoice to database!");
    const int key = data->lastInsertedID();
    if (key <= 0)
        fail ("Cannot retrieve invoice ID from database!");
    recordID = key;
    MostrelLog::write (journalTag, "message id:" + juce::String (messageID) + " invoice id:" + juce::String (recordID));
}

void Invoice::writeFilledFile (const juce::XmlElement& envelope)
{
    filledFile = filledDir + "/" + uuid + ".xml";

    juce::XmlElement::TextFormat format;
    format.customEncoding = "utf-8";
    format.lineWrapLength = 160;
    format.newLineChars = "\n";
    // A folder the user removed or opened to others is named as such, never
    // taken for a fault of the certificate at the signing after it.
    if (const auto folders = prepareFolders(); folders.isNotEmpty())
    {
        writeNote ("Saving filled file failed!");
        fail (folders);
    }
    if (const auto written = PrivateFiles::writeFile (fileAt (filledFile), envelope.toString (format));
        written.failed())
    {
        MostrelLog::write (journalTag, "ERROR: Saving filled file failed! " + written.getErrorMessage());
        writeNote ("Saving filled file failed! " + written.getErrorMessage());
        fail (myexceptions::myException::merge ("Error writing filled file!", written.getErrorMessage()));
    }

    signMessage();
}
