#pragma once

#include "EslogDocumentFixture.h"
#include "tests/support/TestPki.h"
#include "tests/support/ToolChecks.h"

/** The fixture invoice of the e-invoice document with the settings of the
    signing run: the company's e-invoice certificate of the test PKI with its
    password and two fresh folders for the unsigned and the signed file. */
class EslogSigningTest : public EslogDocumentTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The invoice of two lines at 22 % and 9.5 % with its VAT rows. */
    ERacunPodatki invoice();

    void useCertificate (TestPki::Company company) const;

    /** The files of a folder, by name, joined with blanks. */
    static juce::String fileNames (const juce::File& folder);

    juce::File folder, eslogDir, signedDir;
};

/** The text of the first element of that name anywhere below an element
    (prefix included, as "xds:SigningTime"); "-" when there is none. */
juce::String firstText (const juce::XmlElement& element, const juce::String& name);

/** The first element of that name anywhere below an element, or null. */
const juce::XmlElement* findFirst (const juce::XmlElement& element, const juce::String& name);
