#pragma once

#include "records/AjpesLookup.h"

/**
    The partner form's business-register lookup over the register's web site:
    a search is one WebFind, a company's details one WebGet, each a session of
    its own that ends before the call returns; the site session carries over
    from the search to the details through the cookie file. Installed at start
    by registerBankScreens. Message thread only.
*/
class RegisterLookup : public AjpesLookup
{
public:
    /** The hit tree of WebFind, taken over; its session's cookies are in the
        file when this returns. Throws what WebFind throws. */
    std::unique_ptr<juce::XmlElement> findCompanies (const PrsSearchQuery& query) override;

    /** The record of WebGet. Throws what WebGet throws. */
    PrsDataDetails getCompany (const juce::String& ajpesId) override;
};
