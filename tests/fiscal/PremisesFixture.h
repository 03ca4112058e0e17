#pragma once

#include "FiscalTestKit.h"

#include "fiscal/BusinessPremiseData.h"
#include "tests/support/LocalFiscalService.h"

#include <gtest/gtest.h>

/** The tax number the installation names as the software supplier's. */
constexpr const char* softwareSupplier = "10293841";

/** An immovable premises "PP1" of tax number 12345678 with every fact in order. */
BusinessPremiseData immovable();

/** The program's Slovenian translations while a suite runs, so that a shown
    text that is only its key stands out. */
class SlovenianTexts
{
public:
    SlovenianTexts();
    ~SlovenianTexts();
};

/** The service's account of a request: path, headers, signature, its
    issuer and serial, and the premises schema all passed, with the premises
    operation's SOAPAction. */
void expectAcceptedPremisesRequest (const juce::var& record);

/** The request element (fu:BusinessPremiseRequest) of what the service got;
    null when the body holds none. */
std::unique_ptr<juce::XmlElement> requestBody (const juce::var& record);

/** The first element of that name inside an element, depth first, or null. */
const juce::XmlElement* findElement (const juce::XmlElement& root, const juce::String& name);

/** An element as a line: "Name(text)" for text, "Name[child child]" for
    children, names without their "fu:" prefix; the signature is left out. */
juce::String outline (const juce::XmlElement& element);

/** Today in local time as "%Y-%m-%d". */
juce::String today();
