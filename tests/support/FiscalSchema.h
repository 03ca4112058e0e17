#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

/**
    The schema that the tax administration publishes for its fiscal-verification
    service (FiscalVerificationSchema.xsd, with the XML-DSig schema it imports
    beside it), held against the messages the program writes with libxml2's
    schema validation, as the service holds them.

    The schema lies outside the checkout, in the reference folder beside it:
    MOSTREL_TEST_SOURCE_DIR/../shared/reference/fiscal, or else the "fiscal"
    folder of the path in MOSTREL_REFERENCE_DIR. Where neither holds it the
    check is skipped with a message, never passed in silence: use
    EXPECT_VALID_FISCAL_MESSAGES, which skips the rest of the test when the
    schema is missing, so call it after the test's other checks.

    Any thread, one call at a time.
*/
class FiscalSchema
{
public:
    /** The folder holding FiscalVerificationSchema.xsd, or a folder that does
        not exist when none was found. */
    static juce::File folder();

    static bool isAvailable();

    /** Why the check is skipped: the places that were looked at. */
    static juce::String absence();

    /** What the schema finds wrong with the message in the file: its request
        or response element (the first element of its SOAP body, or the root
        when there is no body), with the namespaces declared around it. Empty
        when the element is valid; the parser's complaint when the file is no
        XML or the schema cannot be read. */
    static juce::StringArray problemsOf (const juce::File& message);

    /** The same for the text of a message. */
    static juce::StringArray problemsOfText (const juce::String& message);

    /** Every file valid; the problems of each that is not, by name. */
    static ::testing::AssertionResult allValid (const juce::Array<juce::File>& messages);
};

/** Holds every file of the array (of juce::File) against the published schema,
    or skips the rest of the test, saying why, when the schema is missing. */
#define EXPECT_VALID_FISCAL_MESSAGES(files)                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!FiscalSchema::isAvailable())                                                                              \
            GTEST_SKIP() << FiscalSchema::absence();                                                                   \
        EXPECT_TRUE (FiscalSchema::allValid (files));                                                                  \
    } while (false)
