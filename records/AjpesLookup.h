#pragma once

#include "PrsSearchQuery.h"
#include "PrsDataDetails.h"

#include <memory>

/**
    The company search and the company detail fetch of the public business
    register, as the partner form uses them. The bank-statement folder installs
    the one that talks to the register's web site at start-up; tests install a
    fake. While none is installed the partner form offers no register lookup.

    Both calls block until the register answered and throw members of the
    myexceptions family (myexceptions::AjpesException for the register's own
    failures). Message thread only.
*/
class AjpesLookup
{
public:
    virtual ~AjpesLookup() = default;

    /** The hits of a search as a result tree ("MYSQL_DATA" with one "ITEM" per
        hit under "DATA", attributes "ime", "kratko_ime", "naslov", "maticna",
        "davcna" and "ajpesid"), owned by the caller; "DATA" may be empty. */
    virtual std::unique_ptr<juce::XmlElement> findCompanies (const PrsSearchQuery& query) = 0;

    /** The details and bank accounts of the company of a hit's "ajpesid". */
    virtual PrsDataDetails getCompany (const juce::String& ajpesId) = 0;

    /** Installs the lookup (null removes it); the program owns it from then on. */
    static void install (std::unique_ptr<AjpesLookup> lookup);

    /** The installed lookup, or null. */
    static AjpesLookup* getInstalled();

private:
    static std::unique_ptr<AjpesLookup>& installed();
};
