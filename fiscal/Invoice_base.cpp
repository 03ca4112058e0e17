#include "Invoice_base.h"
#include "FursFields.h"
#include "FursXml.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

namespace
{
    constexpr const char* eorTag = "Invoice_base::setEOR";
    constexpr const char* unreadableReplyFile = "error getting xml from file: ";
    constexpr const char* noEOR = NEEDS_TRANS ("Cannot find EOR code in reply from server!");
    constexpr const char* notStored = NEEDS_TRANS ("Cannot store EOR in database!");
} // namespace

Invoice_base::Invoice_base (SQLtoXml* dataObject) : Furs (dataObject) {}

Invoice_base::~Invoice_base() = default;

void Invoice_base::processReply()
{
    checkErrors();
    setEOR();
}

void Invoice_base::setEOR()
{
    const auto failWith = [this] (const juce::String& text)
    {
        MostrelLog::write (eorTag, "ERROR: " + text);
        writeNote (text);
        throw myexceptions::FursException (text);
    };

    // The reply has passed the signature check, which refuses a document type
    // declaration; it is read from text all the same, so that no entity can
    // name a file.
    const auto text = replyText();
    if (text.contains ("<!DOCTYPE"))
        failWith (juce::String (unreadableReplyFile) + "document type declaration");
    juce::XmlDocument reader (text);
    const auto root = reader.getDocumentElement();
    if (root == nullptr)
        failWith (unreadableReplyFile + reader.getLastParseError());

    juce::String identifier;
    if (const auto* response = findResponseElement (*root))
    {
        for (auto* child : response->getChildIterator())
        {
            if (child->hasTagName ("fu:UniqueInvoiceID"))
            {
                identifier = FursXml::textOf (*child).trim();
                break;
            }
        }
    }
    // An empty identifier confirms nothing: the row would look unconfirmed.
    if (identifier.isEmpty())
        failWith (noEOR);
    // Nor does one of another form: what the service gives is a UUID, and the
    // prints and exports carry the identifier as the invoice's proof.
    if (!FursFields::isUuid (identifier))
    {
        MostrelLog::write (eorTag, "ERROR: the identifier in the reply is no UUID: " + identifier.substring (0, 64));
        failWith (noEOR);
    }

    // The statement's success alone does not show that the row took the value
    // (no row of that key, a trigger that changes it): it is read back.
    const auto key = juce::String (recordID);
    const bool written =
        recordID > 0 && data != nullptr
        && data->sqlQueryNA ("UPDATE " + tableName + " SET EOR='" + MySQLtoXml::escapeString (identifier)
                                 + "' WHERE id=" + key + ";",
                             true)
        && data->sqlQueryOneStringSilent ("SELECT EOR FROM " + tableName + " WHERE id=" + key) == identifier;
    if (!written)
        failWith (notStored);

    EOR = identifier;
    MostrelLog::write (eorTag, "EOR koda je " + EOR);
}
