/*
 * Runs command-line tools on a file and turns what they print, or their exit code, into a result a
 * test can assert on.
 */
#include "ToolChecks.h"

juce::String ToolChecks::digest (const juce::String& tool, const juce::File& file)
{
    juce::ChildProcess process;
    if (!process.start (juce::StringArray{tool, file.getFullPathName()}))
        return "no " + tool;
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (10000);
    // A digest line reads "<hash>  <path>", so cutting at the first blank leaves the hash. An
    // error message is cut the same way, giving a text that matches no digest.
    return output.upToFirstOccurrenceOf (" ", false, false);
}

::testing::AssertionResult ToolChecks::verifiesSignature (const juce::File& signedFile, const juce::File& trustedCa)
{
    juce::ChildProcess xmlsec;
    // The signature refers to the signed parts by Id, and without a DTD xmlsec1 does not know
    // which attributes are IDs. Each --id-attr option declares Id as one for the element named
    // after it; otherwise the references could not be resolved.
    const juce::StringArray command{"xmlsec1",
                                    "--verify",
                                    "--trusted-pem",
                                    trustedCa.getFullPathName(),
                                    "--id-attr:Id",
                                    "Racun",
                                    "--id-attr:Id",
                                    "http://uri.etsi.org/01903/v1.1.1#:SignedProperties",
                                    signedFile.getFullPathName()};
    if (!xmlsec.start (command))
        return ::testing::AssertionFailure() << "xmlsec1 did not start";
    const auto output = xmlsec.readAllProcessOutput();
    // The exit code is only known once the program has ended, which may come after its output closed.
    xmlsec.waitForProcessToFinish (60000);
    if (xmlsec.getExitCode() != 0)
        return ::testing::AssertionFailure() << output;
    return ::testing::AssertionSuccess() << output;
}
