/*
 * Supplies the translations and a valid premises record, and reads back what the fiscal service
 * recorded of a request. A record is first judged by the service's own checks; requestBody then
 * takes the request element out of the stored envelope, findElement picks a part of it and outline
 * turns that part into one line that a test can compare as text.
 */
#include "PremisesFixture.h"

#include "data/settings/MostrelLanguage.h"
#include "tests/support/HttpsPeer.h"
#include "tests/support/TestText.h"

SlovenianTexts::SlovenianTexts()
{
    const auto file = juce::File (MOSTREL_RESOURCES_DIR).getChildFile ("slovensko.txt");
    // setCurrentMappings takes ownership of the released object; the destructor's null deletes it
    // and lets translate return plain keys again.
    juce::LocalisedStrings::setCurrentMappings (MostrelLanguage::parse (file.loadFileAsString()).release());
}

SlovenianTexts::~SlovenianTexts()
{
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

void expectAcceptedPremisesRequest (const juce::var& record)
{
    // A fatal failure ends only this function; the calling test goes on.
    ASSERT_TRUE (record.isObject()) << "the service has no record of the request";
    for (auto* check : {"path", "headers", "signature", "issuer_serial", "schema"})
        EXPECT_EQ (record["checks"][check].toString(), "ok") << check;
    EXPECT_TRUE (HttpsPeer::headerLines (record).contains ("SOAPAction: /invoices/register"));
    EXPECT_EQ (record["request_element"].toString(), "BusinessPremiseRequest");
}

std::unique_ptr<juce::XmlElement> requestBody (const juce::var& record)
{
    auto envelope = juce::parseXML (record["body"].toString());
    if (envelope == nullptr)
        return {};
    auto* request = findElement (*envelope, "fu:BusinessPremiseRequest");
    // Copied, because the envelope owns the element found and is destroyed on return.
    return request != nullptr ? std::make_unique<juce::XmlElement> (*request) : nullptr;
}

const juce::XmlElement* findElement (const juce::XmlElement& root, const juce::String& name)
{
    // The root itself is not tested, and the name must include its prefix. A child is compared
    // before its own children, so an outer element wins over a nested one of the same name.
    for (auto* child : root.getChildIterator())
    {
        if (child->hasTagName (name))
            return child;
        if (auto* found = findElement (*child, name))
            return found;
    }
    return nullptr;
}

juce::String outline (const juce::XmlElement& element)
{
    const auto tag = element.getTagName();
    const auto name = tag.startsWith ("fu:") ? tag.substring (3) : tag;
    juce::StringArray children;
    // Street with the text "Trg 1" inside fu:Address gives "Address[Street(Trg 1)]", and an empty
    // element gives "Name()". Text beside child elements is dropped.
    for (auto* child : element.getChildIterator())
        if (!child->isTextElement() && !child->getTagName().endsWith ("Signature"))
            children.add (outline (*child));

    if (children.isEmpty())
        return name + "(" + element.getAllSubText() + ")";
    return name + "[" + children.joinIntoString (" ") + "]";
}

juce::String today()
{
    return juce::Time::getCurrentTime().formatted ("%Y-%m-%d");
}

BusinessPremiseData immovable()
{
    BusinessPremiseData record;
    record.init();
    record.TaxNumber = "12345678";
    record.BusinessPremiseID = "PP1";
    record.PremiseKind = 0;
    record.CadastralNumber = "1234";
    record.BuildingNumber = "12345";
    record.BuildingSectionNumber = "12";
    // The letter e is written as \x65 because a hex escape runs on through following hex digits
    // and would swallow a plain e.
    record.Street = u8 ("Pre\xc5\xa1\x65rnova cesta");
    record.HouseNumber = "5";
    record.HouseNumberAdditional = "";
    record.Community = "Ljutomer";
    record.City = "Ljutomer";
    record.PostalCode = "9240";
    record.SpecialNotes = "";
    return record;
}
