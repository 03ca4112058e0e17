/*
 * Builds the SOAP request that registers one premises and makes it ready to send. The constructor
 * runs fixed steps: buildRequest checks each field as it adds it, journal() stores the message
 * row, and writeFilledFile saves and signs the request. The uuid ties the three together, as it
 * stands in the message header, the journal row and the file name. A step that fails throws, so an
 * object that was constructed is ready for sendMessage.
 */
#include "BusinessPremise.h"
#include "FursFields.h"
#include "FursIdentifiers.h"
#include "FursTime.h"
#include "FursXml.h"

#include "fiscal/FiscalSetUpRules.h"
#include "data/system/PrivateFiles.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"

#include <ctime>

namespace
{
    constexpr const char* premiseTag = "BusinessPremise::BusinessPremise";
    constexpr int premisesMessage = 4; // tip2 of the journal

    // Texts the premises form shows translated.
    [[maybe_unused]] const char* const premiseShownTexts[] = {
        NEEDS_TRANS ("Missing Tax Number!"),
        NEEDS_TRANS ("Wrong Tax Number!"),
        NEEDS_TRANS ("Missing Business Premise ID!"),
        NEEDS_TRANS ("Choose BP type!"),
        NEEDS_TRANS ("Wrong Cadastral Number!"),
        NEEDS_TRANS ("Wrong Building Number!"),
        NEEDS_TRANS ("Wrong Building Section Number!"),
        NEEDS_TRANS ("Missing Street!"),
        NEEDS_TRANS ("Missing House Number!"),
        NEEDS_TRANS ("Missing Community!"),
        NEEDS_TRANS ("Missing City!"),
        NEEDS_TRANS ("Wrong Postal Code!"),
        NEEDS_TRANS ("Wrong Business Premise ID!"),
        NEEDS_TRANS ("Street longer than 100 characters!"),
        NEEDS_TRANS ("House Number longer than 10 characters!"),
        NEEDS_TRANS ("House Number Addition longer than 10 characters!"),
        NEEDS_TRANS ("Community longer than 100 characters!"),
        NEEDS_TRANS ("City longer than 100 characters!"),
        NEEDS_TRANS ("Wrong Software Supplier Tax Number!"),
        NEEDS_TRANS ("Special Notes longer than 1000 characters!"),
        NEEDS_TRANS ("Street contains a control character!"),
        NEEDS_TRANS ("House Number contains a control character!"),
        NEEDS_TRANS ("House Number Addition contains a control character!"),
        NEEDS_TRANS ("Community contains a control character!"),
        NEEDS_TRANS ("City contains a control character!"),
        NEEDS_TRANS ("Special Notes contain a control character!"),
        NEEDS_TRANS ("Cannot write message to databse!"),
        NEEDS_TRANS ("Cannot retrieve message ID from databse!"),
        NEEDS_TRANS ("Error writing filled file!"),
    };

    // Never returns, so the checks below need no else branch after it. The text is also the key by
    // which save() translates the message, so it must match its entry in the list above letter for
    // letter.
    [[noreturn]] void failPremise (const char* text)
    {
        MostrelLog::write (premiseTag, juce::String ("ERROR: ") + text);
        throw myexceptions::BusinessPremiseException (text);
    }

    // The schema's numbers of the property: an integer of at most so many
    // digits, which an empty text is not.
    bool isDigits (const juce::String& text, int minLength, int maxLength)
    {
        // Leading zeros count as digits: for 1 to 4 digits "0012" passes, while "12345", "12a" and
        // an empty text fail.
        return text.length() >= minLength && text.length() <= maxLength && text.containsOnly ("0123456789");
    }

    // Refused, not cut: a shortened address is another address.
    void addAddressText (juce::XmlElement& address, const char* name, const juce::String& text, int maxLength,
                         const char* tooLong, const char* control)
    {
        // The limit is inclusive: a street of 100 characters passes and one of 101 is refused.
        if (text.length() > maxLength)
            failPremise (tooLong);
        // Most control characters have no legal form in XML 1.0, so one of them would make the
        // whole document unreadable to its receiver.
        if (!FursFields::isXmlText (text))
            failPremise (control);
        FursXml::addText (address, name, text);
    }

    // Adds the property numbers and the address of an immovable premises. Elements appear in the
    // request in the order of these calls, and each field is checked just before it is added, so
    // the first fault in that order is the one the user sees.
    void addRealEstate (juce::XmlElement& identifier, const BusinessPremiseData& record)
    {
        auto* realEstate = identifier.createNewChildElement ("fu:RealEstateBP");

        auto* property = realEstate->createNewChildElement ("fu:PropertyID");
        if (!isDigits (record.CadastralNumber, 1, 4))
            failPremise ("Wrong Cadastral Number!");
        FursXml::addText (*property, "fu:CadastralNumber", record.CadastralNumber);
        if (!isDigits (record.BuildingNumber, 1, 5))
            failPremise ("Wrong Building Number!");
        FursXml::addText (*property, "fu:BuildingNumber", record.BuildingNumber);
        if (!isDigits (record.BuildingSectionNumber, 1, 4))
            failPremise ("Wrong Building Section Number!");
        FursXml::addText (*property, "fu:BuildingSectionNumber", record.BuildingSectionNumber);

        auto* address = realEstate->createNewChildElement ("fu:Address");
        // Asked separately for each required address text, because the length check in
        // addAddressText lets an empty one through.
        if (record.Street.isEmpty())
            failPremise ("Missing Street!");
        addAddressText (*address, "fu:Street", record.Street, 100, "Street longer than 100 characters!",
                        "Street contains a control character!");
        if (record.HouseNumber.isEmpty())
            failPremise ("Missing House Number!");
        addAddressText (*address, "fu:HouseNumber", record.HouseNumber, 10, "House Number longer than 10 characters!",
                        "House Number contains a control character!");
        // Optional, so an empty addition leaves the element out rather than sending it empty.
        if (record.HouseNumberAdditional.isNotEmpty())
            addAddressText (*address, "fu:HouseNumberAdditional", record.HouseNumberAdditional, 10,
                            "House Number Addition longer than 10 characters!",
                            "House Number Addition contains a control character!");
        if (record.Community.isEmpty())
            failPremise ("Missing Community!");
        addAddressText (*address, "fu:Community", record.Community, 100, "Community longer than 100 characters!",
                        "Community contains a control character!");
        if (record.City.isEmpty())
            failPremise ("Missing City!");
        addAddressText (*address, "fu:City", record.City, 100, "City longer than 100 characters!",
                        "City contains a control character!");
        // Both limits are 4, so "1000" passes while "100" and "SI-1000" are refused.
        if (!isDigits (record.PostalCode, 4, 4))
            failPremise ("Wrong Postal Code!");
        FursXml::addText (*address, "fu:PostalCode", record.PostalCode);
    }
} // namespace

// The order of the steps matters. The whole record is checked before the journal is touched, so a
// refused record leaves no row there. The journal row comes before the file, so that a failed
// write can be noted on it.
BusinessPremise::BusinessPremise (const BusinessPremiseData& record, SQLtoXml* dataObject) : Furs (dataObject)
{
    MostrelLog::write (premiseTag, "start");
    soapAction = "SOAPAction: /invoices/register";
    // Made before buildRequest, which puts it in the header; the journal row and the file name use
    // the same value later.
    uuid = createUUID();

    const auto envelope = buildRequest (record);
    MostrelLog::write (premiseTag, "request built");

    journal();
    writeFilledFile (*envelope);
}

BusinessPremise::~BusinessPremise() = default;

juce::String BusinessPremise::getDateStr()
{
    const auto now = std::time (nullptr);
    std::tm local{};
    // The date takes ten characters and a terminator, so 16 are enough. strftime returns the
    // number of characters written, which becomes the length of the string.
    char text[16]{};
    // The reentrant call fills the local struct instead of a buffer shared by the process. When
    // the time can't be converted the result is an empty string.
    if (::localtime_r (&now, &local) == nullptr)
        return {};
    return juce::String (text, std::strftime (text, sizeof (text), "%Y-%m-%d", &local));
}

void BusinessPremise::processReply()
{
    checkErrors();
}

// Returns the complete envelope or throws at the first field that does not fit. The elements
// belong to their parents and the envelope to the unique_ptr, so a throw halfway frees the whole
// tree.
std::unique_ptr<juce::XmlElement> BusinessPremise::buildRequest (const BusinessPremiseData& record)
{
    auto envelope = std::make_unique<juce::XmlElement> ("soapenv:Envelope");
    // JUCE treats a prefix as plain text in the tag name, so the namespaces have to be declared by
    // hand for the prefixes to mean anything to the receiver.
    envelope->setAttribute ("xmlns:soapenv", "http://schemas.xmlsoap.org/soap/envelope/");
    envelope->setAttribute ("xmlns:fu", "http://www.fu.gov.si/");
    envelope->setAttribute ("xmlns:xd", "http://www.w3.org/2000/09/xmldsig#");

    auto* request =
        envelope->createNewChildElement ("soapenv:Body")->createNewChildElement ("fu:BusinessPremiseRequest");
    request->setAttribute ("Id", "data");

    auto* header = request->createNewChildElement ("fu:Header");
    FursXml::addText (*header, "fu:MessageID", uuid);
    FursXml::addText (*header, "fu:DateTime", getNowStr (*this));

    auto* premise = request->createNewChildElement ("fu:BusinessPremise");
    if (record.TaxNumber.isEmpty())
        failPremise ("Missing Tax Number!");
    if (!FursFields::isTaxNumber (record.TaxNumber))
        failPremise ("Wrong Tax Number!");
    FursXml::addText (*premise, "fu:TaxNumber", record.TaxNumber);

    if (record.BusinessPremiseID.isEmpty())
        failPremise ("Missing Business Premise ID!");
    if (!FursFields::isLabel (record.BusinessPremiseID))
        failPremise ("Wrong Business Premise ID!");
    FursXml::addText (*premise, "fu:BusinessPremiseID", record.BusinessPremiseID);

    auto* identifier = premise->createNewChildElement ("fu:BPIdentifier");
    // Chooses the identifier by the number from premiseKindOf: an immovable premises needs its
    // property and address, a movable one just a letter.
    switch (record.PremiseKind)
    {
        case 4:
            // No break is needed, since failPremise always throws and control can't fall into the
            // next case.
            failPremise ("Choose BP type!");
        case 0:
            addRealEstate (*identifier, record);
            break;
        case 1:
        case 2:
        case 3:
            // Turns the kind back into its letter: kind 2 gives 'A' + 2 - 1, which is "B".
            FursXml::addText (*identifier, "fu:PremiseType",
                              juce::String::charToString ((juce::juce_wchar) ('A' + record.PremiseKind - 1)));
            break;
        default:
            break;
    }

    FursXml::addText (*premise, "fu:ValidityDate", getDateStr());
    // The element is present only for a closing; for an open premises it is left out, not sent
    // empty.
    if (record.ClosingTag)
        FursXml::addText (*premise, "fu:ClosingTag", "Z");
    // As the settings row stores it; a number written there by other means
    // gets the same reading.
    const auto supplierNumber = FiscalSetUpRules::storedSoftwareSupplier();
    // This number comes from the settings, not from the record, but a wrong one is still refused
    // before the journal row is written.
    if (!FursFields::isCheckedTaxNumber (supplierNumber))
        failPremise ("Wrong Software Supplier Tax Number!");
    auto* supplier = premise->createNewChildElement ("fu:SoftwareSupplier");
    FursXml::addText (*supplier, "fu:TaxNumber", supplierNumber);
    // Notes are optional, so both checks and the element apply only when there are some.
    if (record.SpecialNotes.isNotEmpty())
    {
        if (record.SpecialNotes.length() > FursFields::notesLength)
            failPremise ("Special Notes longer than 1000 characters!");
        if (!FursFields::isXmlText (record.SpecialNotes))
            failPremise ("Special Notes contain a control character!");
        FursXml::addText (*premise, "fu:SpecialNotes", record.SpecialNotes);
    }

    return envelope;
}

// Records the message before it is sent and keeps the row's key in messageID, which save() later
// stores with the premises as `mesid`.
void BusinessPremise::journal()
{
    // The null test comes first, so that a missing data object ends in the same exception as a
    // refused insert instead of a call through a null pointer.
    if (data == nullptr
        || !data->sqlQueryNA ("INSERT INTO fumessage(uuid,datetime,tip2,opomba) VALUES('" + escapeSQL (uuid) + "','"
                                  + escapeSQL (getDateTimeStr (messageTime)) + "'," + juce::String (premisesMessage)
                                  + ",'NI ok')",
                              true))
        failPremise ("Cannot write message to databse!");

    // A key below 1 comes from a connection that could not be asked: with it
    // every later note would go nowhere.
    const int key = data->lastInsertedID();
    if (key <= 0)
        failPremise ("Cannot retrieve message ID from databse!");
    messageID = key;
    MostrelLog::write (premiseTag, "message id:" + juce::String (messageID));
}

// Runs after journal(), because its failures are noted on the journal row, and the note has to be
// written before the throw ends the construction.
void BusinessPremise::writeFilledFile (const juce::XmlElement& envelope)
{
    filledFile = filledDir + "/" + uuid + ".xml";

    juce::XmlElement::TextFormat format;
    // The encoding goes into the XML declaration. The line end is set because JUCE would otherwise
    // write a carriage return before each line feed.
    format.customEncoding = "utf-8";
    format.lineWrapLength = 160;
    format.newLineChars = "\n";
    // An empty text means the folders are ready. Any other is the reason itself and is thrown as
    // it is, which is why this branch does its own logging instead of calling failPremise.
    if (const auto folders = prepareFolders(); folders.isNotEmpty())
    {
        writeNote ("Saving filled file failed!");
        MostrelLog::write (premiseTag, "ERROR: " + folders);
        throw myexceptions::BusinessPremiseException (folders);
    }
    if (const auto written = PrivateFiles::writeFile (fileAt (filledFile), envelope.toString (format));
        written.failed())
    {
        writeNote ("Saving filled file failed! " + written.getErrorMessage());
        MostrelLog::write (premiseTag, "ERROR: " + written.getErrorMessage());
        failPremise ("Error writing filled file!");
    }

    // Reached only when the filled request has been written to disk.
    signMessage();
    MostrelLog::write (premiseTag, "data set");
}
