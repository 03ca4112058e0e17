/*
 * Sends a stored request of an already journalled invoice again as a subsequent submission. The
 * constructor reads the earlier file, gives the tree a new message id and time, and compares it
 * with the fiscal row before it touches the database. Only then does it take a locked section,
 * journal a new message and a corrected copy of the row, write and sign the new file, and commit.
 * The fiscal number, mark and QR data are taken over from the row, never computed anew.
 * Invoice::resend wraps all this for callers that want a result instead of an exception.
 */
#include "FursFields.h"
#include "FursIdentifiers.h"
#include "FursTime.h"
#include "FursXml.h"
#include "Invoice.h"

#include "data/session/LockedSection.h"
#include "data/values/Decimal.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

#include <functional>

namespace
{
    constexpr const char* resendTag = "Invoice::Invoice";
    constexpr const char* unreadableRequest = "error getting xml from file: ";

    // The copied columns, in the order of the copy.
    constexpr const char* copiedColumns =
        "taxnumber,numbstruct,bpremid,edid,racunid,skupniznesek,povracila,placilo,invt,seller,seller2,"
        "OperatorTaxNumber,ForeignOperator,SubsequentSubmit,ReferenceInvoiceIdentifier,ReferenceSBIdentifier,opombe,"
        "mesid,EOR,ZOI,fuID,QR";

    // No code reads this array. NEEDS_TRANS returns its literal unchanged and only marks it as a
    // text to translate; the throwing code passes the same English text as the key.
    [[maybe_unused]] const char* const resendShownTexts[] = {
        NEEDS_TRANS ("Cannot set new message ID!"),
        NEEDS_TRANS ("Cannot set new DateTime!"),
        NEEDS_TRANS ("Cannot duplicate fuinvoice!"),
        NEEDS_TRANS ("Cannot retrieve fuinvoice ID from database!"),
        NEEDS_TRANS ("Cannot correct duplicated record of fuinvoice!"),
        NEEDS_TRANS ("Stored request does not match the invoice!"),
        NEEDS_TRANS ("Stored request cannot be sent again:"),
        NEEDS_TRANS ("Text that XML cannot carry in the element"),
    };

    // For a stored request that cannot be used as it is; the comparison with the row and the
    // database steps report through Invoice::fail, which throws another exception type.
    [[noreturn]] void failRequest (const juce::String& text)
    {
        MostrelLog::write (resendTag, "ERROR: " + text);
        throw myexceptions::FursException (text);
    }

    // The earlier uuid comes from the database and names a file: only the
    // form the program gives its messages may do that.
    bool isMessageUuid (const juce::String& text)
    {
        // 32 hexadecimal digits and 4 dashes make 36 characters. As nothing else passes, neither a
        // slash nor a dot can get into the file path built from the text.
        if (text.length() != 36)
            return false;
        for (int i = 0; i < 36; ++i)
        {
            const auto c = text[i];
            // The conditional operator binds last, so the four comparisons choose the test: a dash
            // is required at 8, 13, 18 and 23, a hexadecimal digit of either case elsewhere.
            if (i == 8 || i == 13 || i == 18 || i == 23 ? c != '-' : juce::CharacterFunctions::getHexDigitValue (c) < 0)
                return false;
        }
        return true;
    }

    juce::String trimmedTextOf (const juce::XmlElement* element)
    {
        // A null element reads as an empty text, so callers can chain lookups without testing each
        // one. Whoever compares the result must rule out that both sides are empty.
        return element != nullptr ? element->getAllSubText().trim() : juce::String();
    }

    void setText (juce::XmlElement& element, const juce::String& text)
    {
        // The text of an element is itself a child in JUCE. Without this step the new text would
        // be added behind the old one, and reading would return the two joined.
        element.deleteAllChildElements();
        element.addTextElement (text);
    }

    // Compares the amounts as numbers, since the file and the database may write the same amount
    // differently. If either text cannot be read as a number the answer is false, even when the
    // two texts are equal.
    bool sameAmount (const juce::String& a, const juce::String& b)
    {
        bool okA = false, okB = false;
        const auto x = Decimal::fromText (a, &okA);
        const auto y = Decimal::fromText (b, &okB);
        return okA && okB && x == y;
    }
} // namespace

// Everything up to the locked section works on memory and reads only, so a refusal there has
// nothing to undo. The earlier file is never changed: the altered tree goes to a new file named by
// the new uuid.
Invoice::Invoice (const juce::String& earlierUuid, const juce::String& invoiceID, SQLtoXml* dataObject)
    : Invoice_base (dataObject)
{
    MostrelLog::write (resendTag, "resend inside");
    if (!isMessageUuid (earlierUuid))
        failRequest (juce::String (unreadableRequest) + "not a message uuid");
    // Only digits are taken as a key. "-5" or "12a" gives 0, and so does an empty text, which
    // passes the digit test but has the value 0; all of them are refused on the next line.
    const int earlierRow = invoiceID.trim().containsOnly ("0123456789") ? invoiceID.getIntValue() : 0;
    if (data == nullptr || earlierRow <= 0)
        fail ("Cannot duplicate fuinvoice!");
    // The journal's statements must be one section of their own: a caller's
    // section would commit or lose them with its own work.
    if (data->isInLockedSection())
    {
        MostrelLog::write (resendTag, "ERROR: the resend needs a data object without a locked section");
        fail ("Cannot write message to databse!");
    }

    auto envelope = readEarlierRequest (earlierUuid);
    soapAction = "SOAPAction: /invoices";

    auto* body = envelope->getChildByName ("soapenv:Body");
    // The request is taken as the first element in the body, whatever its name. The cast only
    // removes the const that the helper adds: the tree belongs to envelope and may be changed.
    auto* request = body != nullptr ? const_cast<juce::XmlElement*> (FursXml::firstElementChild (*body)) : nullptr;
    // Each lookup passes a null on, so a missing body, request or header all end in the refusal
    // below. After it, request and header are known to exist.
    auto* header = request != nullptr ? request->getChildByName ("fu:Header") : nullptr;

    auto* messageId = header != nullptr ? header->getChildByName ("fu:MessageID") : nullptr;
    if (messageId == nullptr)
        failRequest ("Cannot set new message ID!");
    // Replaces the uuid in the tree and in this object together; the journal row and the file name
    // take it from the object.
    uuid = createUUID();
    setText (*messageId, uuid);

    auto* dateTime = header->getChildByName ("fu:DateTime");
    if (dateTime == nullptr)
        failRequest ("Cannot set new DateTime!");
    setText (*dateTime, getNowStr (*this));

    const auto earlier = data->sqlFetch ("SELECT taxnumber,fuID,skupniznesek,ZOI,QR FROM fuinvoice WHERE id="
                                         + juce::String (earlierRow));
    const auto* rows = earlier != nullptr ? earlier->getChildByName ("DATA") : nullptr;
    const auto* row = rows != nullptr ? rows->getChildByName ("ITEM") : nullptr;
    if (row == nullptr)
        fail ("Cannot duplicate fuinvoice!");

    auto* invoice = request->getChildByName ("fu:Invoice");
    if (invoice == nullptr)
        fail ("Stored request does not match the invoice!");
    // Must succeed before the texts are looked at: it proves that the file belongs to this
    // invoice, and it sets fuID, ZOI and QR, which nothing else in this constructor does.
    checkAgainstRow (*invoice, *row);
    checkStoredTexts (*invoice);

    // A request that was itself a subsequent submission already has the element, and a second one
    // must not be added.
    if (auto* subsequent = invoice->getChildByName ("fu:SubsequentSubmit"))
    {
        setText (*subsequent, "1");
    }
    else
    {
        // Where the new-message request places it: right after the mark.
        int at = 0;
        for (auto* child : invoice->getChildIterator())
        {
            // Counted before the test, so the result is the position behind the mark: with the
            // mark at index 9 the loop stops at 10. The mark is known to be there, because
            // checkAgainstRow refuses a request without it.
            ++at;
            if (child->hasTagName ("fu:ProtectedID"))
                break;
        }
        // The tree takes ownership of the element when it is inserted, so it is not deleted here.
        auto* element = new juce::XmlElement ("fu:SubsequentSubmit");
        element->addTextElement ("1");
        invoice->insertChildElement (element, at);
    }

    // MySQL wants a lock for each alias under which a table is used. The copy reads fuinvoice as
    // "earlier" while inserting into fuinvoice, so the write lock on the table alone would not do.
    TableLocks tables;
    Invoice::addLockTables (tables);
    tables.addReadLock ("fuinvoice AS earlier");
    LockedSection section (*data, tables);
    if (!section.isLocked())
        fail ("Cannot write message to databse!");

    try
    {
        // Rows first, file and signature second, commit last: the rows become lasting only when a
        // signed request exists for them.
        journalResend (earlierRow);
        writeFilledFile (*envelope);
    }
    catch (const myexceptions::myException&)
    {
        // The message will never be sent: its rows go with the section, so no
        // half-corrected copy stands as the invoice's current fiscal row.
        section.rollBack();
        MostrelLog::write (resendTag, "the journal rows of the failed resend were rolled back");
        messageID = 0;
        recordID = 0;
        throw;
    }

    // A refused commit means that the rows are gone although the file has been written. The ids
    // are cleared and the constructor throws, so no caller gets a message without a journal.
    if (!section.commit())
    {
        messageID = 0;
        recordID = 0;
        fail ("Cannot write message to databse!");
    }

    MostrelLog::write (resendTag,
                       "resend set, message id:" + juce::String (messageID) + " invoice id:" + juce::String (recordID));
}

juce::Result Invoice::resend (const juce::String& earlierUuid, const juce::String& invoiceID, SQLtoXml& data,
                              std::unique_ptr<Invoice>& message)
{
    // Cleared first, so that a failure leaves null and not a message from an earlier call. The
    // assignment below takes place only when the constructor has finished.
    message.reset();
    try
    {
        message = std::make_unique<Invoice> (earlierUuid, invoiceID, &data);
    }
    catch (const myexceptions::myException& e)
    {
        const auto text = juce::String::fromUTF8 (e.what());
        // The log keeps the untranslated text, while the result carries the translation for the
        // user.
        MostrelLog::write (resendTag, text);
        return juce::Result::fail (myexceptions::myException::translateMessage (text));
    }
    return juce::Result::ok();
}

// Returns the root element, whatever it is; the constructor checks the structure. A missing file,
// a document type or a parse error each throws with the path and its own reason.
std::unique_ptr<juce::XmlElement> Invoice::readEarlierRequest (const juce::String& earlierUuid)
{
    const auto path = filledDir + "/" + earlierUuid + ".xml";
    const auto file = fileAt (path);
    if (!file.existsAsFile())
        failRequest (unreadableRequest + path + ": no such file");

    // Read from text, so that no document type can make entities or name files.
    const auto text = file.loadFileAsString();
    // A plain search of the text ahead of the parser. XML requires this keyword in capitals, so
    // one spelling is enough.
    if (text.contains ("<!DOCTYPE"))
        failRequest (unreadableRequest + path + ": document type declaration");
    juce::XmlDocument reader (text);
    auto root = reader.getDocumentElement();
    if (root == nullptr)
        failRequest (unreadableRequest + path + ": " + reader.getLastParseError());
    return root;
}

// The stored request is a file in a folder the user can write: it is sent as
// the official subsequent submission of the invoice only when it still is the
// invoice that the fiscal row records.
void Invoice::checkAgainstRow (const juce::XmlElement& invoice, const juce::XmlElement& row)
{
    // Rebuilds the fiscal number as buildRequest joined it. With the device missing, "PP1" and
    // "25" give "PP1--25", which does not equal the stored "PP1-E1-25", so a gap shows as a
    // mismatch.
    const auto* identifier = invoice.getChildByName ("fu:InvoiceIdentifier");
    const auto number = identifier == nullptr
                            ? juce::String()
                            : trimmedTextOf (identifier->getChildByName ("fu:BusinessPremiseID")) + "-"
                                  + trimmedTextOf (identifier->getChildByName ("fu:ElectronicDeviceID")) + "-"
                                  + trimmedTextOf (identifier->getChildByName ("fu:InvoiceNumber"));

    // This local hides the taxNumber of the base class: the file is compared with the number in
    // the row.
    const auto taxNumber = row.getStringAttribute ("taxnumber");
    const auto fiscalNumber = row.getStringAttribute ("fuID");
    const auto mark = row.getStringAttribute ("ZOI");
    // The row's tax number, fiscal number and mark must each hold something. Otherwise an empty
    // column and an element missing from the file would both read as empty and count as equal.
    const bool same = taxNumber.isNotEmpty() && trimmedTextOf (invoice.getChildByName ("fu:TaxNumber")) == taxNumber
                      && fiscalNumber.isNotEmpty() && number == fiscalNumber
                      && sameAmount (trimmedTextOf (invoice.getChildByName ("fu:InvoiceAmount")),
                                     row.getStringAttribute ("skupniznesek"))
                      && mark.isNotEmpty() && trimmedTextOf (invoice.getChildByName ("fu:ProtectedID")) == mark;
    if (!same)
        fail ("Stored request does not match the invoice!");

    // Set only after the match, from the row, so the getters return the values recorded for the
    // invoice.
    fuID = fiscalNumber;
    ZOI = mark;
    QR = row.getStringAttribute ("QR");
}

// A request stored by an older version, or edited in its folder, may carry
// texts that the service refuses; sent as it is it would be refused at every
// resend, so it is not sent, and the user learns which text is at fault.
void Invoice::checkStoredTexts (const juce::XmlElement& invoice)
{
    // Ends the whole check by throwing, so the first fault found is the one the user sees.
    const auto refuse = [] (const juce::String& why)
    { failRequest (myexceptions::myException::merge ("Stored request cannot be sent again:", why)); };

    // A std::function because the check calls itself for nested elements, and a lambda held in
    // auto cannot name itself. It captures by reference and is used only within this method.
    std::function<void (const juce::XmlElement&)> checkControl = [&] (const juce::XmlElement& element)
    {
        for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        {
            if (child->isTextElement())
            {
                if (!FursFields::isXmlText (child->getText()))
                {
                    // Two elements have messages of their own, the same as for a new invoice. For
                    // others the element is named without its prefix, so fu:TaxRate is reported as
                    // TaxRate.
                    if (element.hasTagName ("fu:SpecialNotes"))
                        refuse ("Special Notes contain a control character!");
                    if (element.hasTagName ("fu:CustomerVATNumber"))
                        refuse ("Customer VAT Number contains a control character!");
                    refuse (myexceptions::myException::merge ("Text that XML cannot carry in the element",
                                                              element.getTagNameWithoutNamespace()));
                }
            }
            else
            {
                checkControl (*child);
            }
        }
    };
    // Covers the texts at every depth of the invoice before the single fields are tested for
    // length and form.
    checkControl (invoice);

    if (const auto* notes = invoice.getChildByName ("fu:SpecialNotes"))
        if (!FursFields::fits (notes->getAllSubText(), FursFields::notesLength))
            refuse ("Special Notes longer than 1000 characters!");
    // A stored operator number is sent as it stands: one an older version
    // stored with its "SI" or without its check digit is refused at every send.
    if (const auto* operatorNumber = invoice.getChildByName ("fu:OperatorTaxNumber"))
        if (!FursFields::isCheckedTaxNumber (operatorNumber->getAllSubText().trim()))
            refuse ("Wrong Operator Tax Number!");
    // The same two tests, in the same order, as for a new invoice, but on the trimmed text.
    if (const auto* customer = invoice.getChildByName ("fu:CustomerVATNumber"))
    {
        if (!FursFields::fits (customer->getAllSubText().trim(), FursFields::numberLength))
            refuse ("Wrong Customer VAT Number!");
        if (!FursFields::isLineText (customer->getAllSubText().trim()))
            refuse ("Customer VAT Number contains a control character!");
    }

    for (const auto* reference : invoice.getChildWithTagNameIterator ("fu:ReferenceSalesBook"))
    {
        // A missing identifier is carried on as empty texts. It cannot slip through, since an
        // empty set number has length 0 and not 2.
        const auto* identifier = reference->getChildByName ("fu:ReferenceSalesBookIdentifier");
        if (!FursFields::fits (
                trimmedTextOf (identifier != nullptr ? identifier->getChildByName ("fu:InvoiceNumber") : nullptr),
                FursFields::numberLength))
            refuse ("Wrong InvoiceNumber in reference Salesbook!");
        if (trimmedTextOf (identifier != nullptr ? identifier->getChildByName ("fu:SetNumber") : nullptr).length() != 2)
            refuse ("Wrong SetNumber in reference Salesbook!");
        if (trimmedTextOf (identifier != nullptr ? identifier->getChildByName ("fu:SerialNumber") : nullptr).length()
            != 12)
            refuse ("Wrong SerialNumber in reference Salesbook!");
        // Older versions sent the day with its time, which the service refuses.
        if (!FursFields::isDate (trimmedTextOf (reference->getChildByName ("fu:ReferenceSalesBookIssueDate"))))
            refuse ("Missing Issue Date in reference Salesbook!");
    }
}

// Keys are the connection's own last insert ids: the highest id of a table
// can be another workstation's row.
void Invoice::journalResend (int earlierRow)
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

    // The database copies the row by itself, with one column list for both sides so that they
    // cannot get out of step. The id is not in the list, so the copy gets a key of its own.
    if (!data->sqlQueryNA (juce::String ("INSERT INTO fuinvoice(") + copiedColumns + ") SELECT " + copiedColumns
                               + " FROM fuinvoice AS earlier WHERE earlier.id=" + juce::String (earlierRow),
                           true))
        fail ("Cannot duplicate fuinvoice!");
    const int copy = data->lastInsertedID();
    if (copy <= 0)
        fail ("Cannot retrieve fuinvoice ID from database!");
    recordID = copy;

    // The copy still names the earlier message. If that was 41 and the new one is 70, mesid goes
    // from 41 to 70 here, while the earlier row keeps 41.
    if (!data->sqlQueryNA ("UPDATE fuinvoice SET mesid=" + juce::String (messageID)
                               + ",SubsequentSubmit=1 WHERE id=" + juce::String (recordID),
                           true))
        fail ("Cannot correct duplicated record of fuinvoice!");
}
