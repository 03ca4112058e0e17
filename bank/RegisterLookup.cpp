/*
 * Answers each register call through a short-lived object built from the argument, whose result is
 * taken before it is destroyed.
 */
#include "RegisterLookup.h"

#include "WebFind.h"
#include "WebGet.h"

std::unique_ptr<juce::XmlElement> RegisterLookup::findCompanies (const PrsSearchQuery& query)
{
    WebFind search (query);
    // The move is needed because a unique_ptr member cannot be copied out.
    return std::move (search.result);
}

PrsDataDetails RegisterLookup::getCompany (const juce::String& ajpesId)
{
    const WebGet fetch (ajpesId);
    return fetch.getPrsDataDetails();
}
