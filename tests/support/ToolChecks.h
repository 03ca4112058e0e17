#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

/**
    What the system's own tools say of a file the program wrote, as an
    outside reader would check it: the digest programs and xmlsec1.
*/
class ToolChecks
{
public:
    /** The first word the tool (md5sum, sha1sum) prints for the file; "no "
        and the tool's name when it did not start. */
    static juce::String digest (const juce::String& tool, const juce::File& file);

    /** xmlsec1 --verify of a signed e-invoice against a trusted CA; the
        program's output when it fails. */
    static ::testing::AssertionResult verifiesSignature (const juce::File& signedFile, const juce::File& trustedCa);
};
