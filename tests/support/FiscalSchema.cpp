/*
 * Validates XML messages against a schema file with libxml2 and turns the outcome into lists of
 * problem texts, where an empty list means valid. allValid() calls problemsOf() for each file,
 * which passes the file's text to problemsOfText(). That method finds the schema through folder(),
 * compiles it, parses the message, picks the element to check and validates it. The schema is
 * compiled anew for each message, and both schema stages report through collectError() into the
 * list that is returned.
 */
#include "FiscalSchema.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace
{
    constexpr const char* schemaName = "FiscalVerificationSchema.xsd";
    constexpr const char* soapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

    // The order is the search order of folder(). With /work/app as the source folder the first
    // place is /work/shared/reference/fiscal; the second is added only when MOSTREL_REFERENCE_DIR
    // is set.
    juce::Array<juce::File> candidates()
    {
        juce::Array<juce::File> folders;
        const auto source = juce::SystemStats::getEnvironmentVariable ("MOSTREL_TEST_SOURCE_DIR", MOSTREL_SOURCE_DIR);
        folders.add (juce::File (source).getParentDirectory().getChildFile ("shared/reference/fiscal"));
        const auto given = juce::SystemStats::getEnvironmentVariable ("MOSTREL_REFERENCE_DIR", {});
        if (given.isNotEmpty())
            folders.add (juce::File (given).getChildFile ("fiscal"));
        return folders;
    }

    // libxml2 calls this with the pointer given at registration, here a juce::StringArray. Its
    // messages usually end in a line break, which trim() removes, and a line number of 0 is left
    // out.
    void collectError (void* problems, xmlErrorPtr error)
    {
        if (error == nullptr || error->message == nullptr)
            return;
        auto text = juce::String::fromUTF8 (error->message).trim();
        if (error->line > 0)
            text = "line " + juce::String (error->line) + ": " + text;
        static_cast<juce::StringArray*> (problems)->add (text);
    }

    struct DocumentDeleter
    {
        void operator() (xmlDoc* doc) const noexcept { xmlFreeDoc (doc); }
    };
    struct ParserDeleter
    {
        void operator() (xmlSchemaParserCtxt* context) const noexcept { xmlSchemaFreeParserCtxt (context); }
    };
    struct SchemaDeleter
    {
        void operator() (xmlSchema* schema) const noexcept { xmlSchemaFree (schema); }
    };
    struct ValidatorDeleter
    {
        void operator() (xmlSchemaValidCtxt* context) const noexcept { xmlSchemaFreeValidCtxt (context); }
    };

    // The namespace address is compared, not the prefix, so soap:Body and env:Body can both match.
    bool isSoap (xmlNodePtr node, const char* name)
    {
        return node != nullptr && node->ns != nullptr && xmlStrEqual (node->ns->href, BAD_CAST soapNamespace)
               && xmlStrEqual (node->name, BAD_CAST name);
    }

    // The request or response element: the first element of the envelope's
    // body, or the root itself when the text holds no envelope.
    xmlNodePtr messageElement (xmlNodePtr root)
    {
        if (!isSoap (root, "Envelope"))
            return root;
        for (auto* child = xmlFirstElementChild (root); child != nullptr; child = xmlNextElementSibling (child))
            if (isSoap (child, "Body"))
                return xmlFirstElementChild (child);
        // An envelope without a body ends here; an empty body gives null above as well.
        return nullptr;
    }
} // namespace

juce::File FiscalSchema::folder()
{
    for (const auto& candidate : candidates())
        if (candidate.getChildFile (schemaName).existsAsFile())
            return candidate;
    // isAvailable() looks for the schema in whatever comes back, so the fallback names a folder
    // that is not expected to exist.
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("no-fiscal-schema");
}

bool FiscalSchema::isAvailable()
{
    return folder().getChildFile (schemaName).existsAsFile();
}

juce::String FiscalSchema::absence()
{
    juce::StringArray places;
    for (const auto& candidate : candidates())
        places.add (candidate.getFullPathName());
    return juce::String ("the published fiscal schema ") + schemaName
           + " is in none of: " + places.joinIntoString (", ") + " (set MOSTREL_REFERENCE_DIR to the reference folder)";
}

juce::StringArray FiscalSchema::problemsOf (const juce::File& message)
{
    if (!message.existsAsFile())
        return {"no such file: " + message.getFullPathName()};
    return problemsOfText (message.loadFileAsString());
}

juce::StringArray FiscalSchema::problemsOfText (const juce::String& message)
{
    juce::StringArray problems;
    if (!isAvailable())
        return {absence()};

    const auto schemaFile = folder().getChildFile (schemaName).getFullPathName();
    std::unique_ptr<xmlSchemaParserCtxt, ParserDeleter> parser (xmlSchemaNewParserCtxt (schemaFile.toRawUTF8()));
    if (parser == nullptr)
        return {"cannot read " + schemaFile};
    // Registered before parsing, so that faults found while compiling reach the list.
    xmlSchemaSetParserStructuredErrors (parser.get(), collectError, &problems);
    std::unique_ptr<xmlSchema, SchemaDeleter> schema (xmlSchemaParse (parser.get()));
    if (schema == nullptr)
    {
        // Goes in front of the details that collectError() has already added.
        problems.insert (0, "the schema " + schemaFile + " does not compile");
        return problems;
    }

    const auto bytes = message.toStdString();
    std::unique_ptr<xmlDoc, DocumentDeleter> doc (
        xmlReadMemory (bytes.data(), (int) bytes.size(), "message.xml", nullptr, XML_PARSE_NONET));
    auto* root = doc != nullptr ? xmlDocGetRootElement (doc.get()) : nullptr;
    if (root == nullptr)
        return {"the message is no XML"};
    // The element stays in its document while it is checked, so prefixes declared on the envelope
    // still resolve.
    auto* element = messageElement (root);
    if (element == nullptr)
        return {"the SOAP body holds no element"};

    std::unique_ptr<xmlSchemaValidCtxt, ValidatorDeleter> validator (xmlSchemaNewValidCtxt (schema.get()));
    if (validator == nullptr)
        return {"cannot make a schema validator"};
    xmlSchemaSetValidStructuredErrors (validator.get(), collectError, &problems);
    const int result = xmlSchemaValidateOneElement (validator.get(), element);
    // A nonzero result without a message would otherwise come back as an empty list, which means
    // valid.
    if (result != 0 && problems.isEmpty())
        problems.add ("not valid (libxml2 result " + juce::String (result) + ")");
    return problems;
}

::testing::AssertionResult FiscalSchema::allValid (const juce::Array<juce::File>& messages)
{
    // An empty array fails, so a test that wrote no message cannot pass.
    if (messages.isEmpty())
        return ::testing::AssertionFailure() << "no message to check";

    bool valid = true;
    // Starts as a failure so that problems can be streamed into it; it is returned only when a
    // file had some.
    auto result = ::testing::AssertionFailure();
    for (const auto& file : messages)
    {
        const auto problems = problemsOf (file);
        if (problems.isEmpty())
            continue;
        valid = false;
        result << file.getFileName() << ":\n  " << problems.joinIntoString ("\n  ") << "\n";
    }
    if (valid)
        return ::testing::AssertionSuccess() << messages.size() << " messages valid";
    return result;
}
