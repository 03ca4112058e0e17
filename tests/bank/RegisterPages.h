#pragma once

#include "tests/support/AjpesSite.h"

#include <utility>
#include <vector>

/**
    Pages of the business register in the shapes the program reads, and a
    register site that serves them.
*/
namespace RegisterPages
{
    constexpr const char* searchPath = "/prs/rezultati.asp";
    constexpr const char* detailPath = "/prs/podjetjeSRG.asp";
    constexpr const char* accountPath = "/ertr/JavniDel/Rezultati.aspx";
    constexpr const char* loginPath = "/MDScripts/ajax.asp";
    constexpr const char* logoutPath = "/login/logout.asp";

    /** The account the register sites of these tests let in. */
    inline const juce::String user ("klet"), password ("geslo 1");

    /** A company link of a hit list. */
    juce::String companyLink (const juce::String& href, const juce::String& name);

    /** A hit list: a table whose body holds one row per entry, each of its
        cells as <td>html</td>, with a line break between two cells (none
        before the first or after the last). */
    juce::String hitPage (const std::vector<juce::StringArray>& rows);

    /** A hit row as the site writes it: the link, short name, address,
        registration and tax number. */
    juce::StringArray hit (const juce::String& ajpesId, const juce::String& name, const juce::String& shortName,
                           const juce::String& address = "Vinska cesta 5, 1000 Ljubljana",
                           const juce::String& maticna = "5123456000", const juce::String& davcna = "SI12345678");

    /** A detail page: the company block (four heading cells, then a label
        and a value cell per pair, class "col-sm-…", a line break between two
        cells) followed by a second block that must not be read. */
    juce::String detailPage (const std::vector<std::pair<juce::String, juce::String>>& pairs);

    /** The usual labels and values of a company: registration number, VAT
        identifier, full name, short name, legal form, address. */
    std::vector<std::pair<juce::String, juce::String>> company (const juce::String& maticna, const juce::String& vatId,
                                                                const juce::String& fullName,
                                                                const juce::String& shortName,
                                                                const juce::String& address);

    /** The register of bank accounts with a link per account text. */
    juce::String accountPage (const juce::StringArray& accounts);
} // namespace RegisterPages

/** The site's requests from one point on, as "METHOD path" lines and the raw
    records. */
class RequestLog
{
public:
    explicit RequestLog (const AjpesSite& site);

    /** "POST /MDScripts/ajax.asp", "GET /prs/rezultati.asp", ... since creation. */
    juce::StringArray lines() const;

    /** The records since creation, oldest first. */
    std::vector<juce::var> records() const;

private:
    const AjpesSite& site;
    size_t start;
};
