/*
 * Builds a small SOAP test request and puts it through the steps a real message takes before
 * sending. One uuid ties them together: it stands in the journal row, the request's MessageID and
 * the file's name. A reply goes to the inherited error check and is counted.
 */
#include "TestMessage.h"

#include "fiscal/FursIdentifiers.h"
#include "fiscal/FursTime.h"

juce::String TestMessage::requestText (const juce::String& uuid, const juce::String& time, const juce::String& id)
{
    // The leading space belongs to the attribute, so "data" gives fu:TestRequest Id="data" and an
    // empty id leaves the bare element name.
    const juce::String idAttribute = id.isEmpty() ? juce::String() : " Id=\"" + id + "\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:fu=\"http://www.fu.gov.si/\">\n"
           "  <soapenv:Body>\n"
           "    <fu:TestRequest"
           + idAttribute
           + ">\n"
             "      <fu:Header>\n"
             "        <fu:MessageID>"
           + uuid
           + "</fu:MessageID>\n"
             "        <fu:DateTime>"
           + time
           + "</fu:DateTime>\n"
             "      </fu:Header>\n"
             "      <fu:Text>Vinska klet &amp; preizkus: "
           + juce::String (juce::CharPointer_UTF8 ("\xc4\x8d\xc5\xa1\xc5\xbe \xe2\x82\xac"))
           + "</fu:Text>\n"
             "    </fu:TestRequest>\n"
             "  </soapenv:Body>\n"
             "</soapenv:Envelope>\n";
}

void TestMessage::build (const Options& options)
{
    uuid = createUUID();
    const auto time = getNowStr (*this);
    soapAction = options.soapAction;

    // With no database, or when the insert fails, messageID keeps its earlier value and the file
    // is still written and signed.
    if (data != nullptr
        && data->sqlQueryNA ("INSERT INTO fumessage (uuid, datetime, tip2, opomba) VALUES ('" + uuid + "', '"
                                 + getDateTimeStr (messageTime) + "', 2, 'NI ok');",
                             true))
        messageID = data->lastInsertedID();

    filledFile = filledDir + "/" + uuid + ".xml";
    // Written as UTF-8 without a byte order mark, and with "\n" instead of JUCE's default "\r\n".
    juce::File (filledFile).replaceWithText (requestText (uuid, time, options.requestId), false, false, "\n");
    signMessage();
}

void TestMessage::processReply()
{
    ++processed;
    checkErrors();
}
