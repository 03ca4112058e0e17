/*
 * Builds the HTML that a test register site serves and reads back the requests it received. The
 * page functions return plain strings for the caller to hand to the site, with hit and company
 * supplying the data for hitPage and detailPage. RequestLog remembers how many requests the site
 * had when it was created and later returns those after that point, so it must be created just
 * before the operation it watches.
 */
#include "RegisterPages.h"

namespace RegisterPages
{
    juce::String companyLink (const juce::String& href, const juce::String& name)
    {
        // Text goes in as it is, without HTML escaping, so a caller passes markup-ready text.
        return "<a href=\"" + href + "\">" + name + "</a>";
    }

    juce::String hitPage (const std::vector<juce::StringArray>& rows)
    {
        juce::String html ("<html><body><table><thead><tr><th>Naziv</th></tr></thead><tbody>\n");
        for (auto& cells : rows)
        {
            // Cells are collected first and joined afterwards, which puts the line break between
            // cells and none at the row's ends.
            juce::StringArray written;
            for (auto& cell : cells)
                written.add ("<td>" + cell + "</td>");
            html << "<tr>" << written.joinIntoString ("\n") << "</tr>\n";
        }
        return html + "</tbody></table></body></html>";
    }

    juce::StringArray hit (const juce::String& ajpesId, const juce::String& name, const juce::String& shortName,
                           const juce::String& address, const juce::String& maticna, const juce::String& davcna)
    {
        // The id is the whole query text, key included: "id=1" gives "podjetje.asp?id=1".
        return {companyLink ("podjetje.asp?" + ajpesId, name), shortName, address, maticna, davcna};
    }

    juce::String detailPage (const std::vector<std::pair<juce::String, juce::String>>& pairs)
    {
        juce::String html ("<html><body>\n<div class=\"row form-gray-print\">\n");
        // These full-width cells precede the pairs, so a reader that takes label and value in twos
        // has to get past four cells first.
        for (auto* heading : {"Osnovni podatki", "Stanje", "Vir", "Datum"})
            html << "<div class=\"col-sm-12\">" << heading << "</div>\n";
        for (auto& [label, value] : pairs)
            html << "<div class=\"col-sm-4\">" << label << "</div>\n<div class=\"col-sm-8\">" << value << "</div>\n";
        // The second block has the same row class as the first, so a reader can't tell them apart
        // by class and has to stop after the first.
        html << "</div>\n<div class=\"row form-gray-print\">\n";
        for (int i = 0; i < 12; ++i)
            html << "<div class=\"col-sm-6\">drugi blok " << i << "</div>\n";
        return html + "</div>\n</body></html>";
    }

    std::vector<std::pair<juce::String, juce::String>> company (const juce::String& maticna, const juce::String& vatId,
                                                                const juce::String& fullName,
                                                                const juce::String& shortName,
                                                                const juce::String& address)
    {
        // Labels with letters outside ASCII go through fromUTF8, since a juce::String built from a
        // plain char pointer expects ASCII.
        return {{juce::String::fromUTF8 ("Matična številka"), maticna},
                {juce::String::fromUTF8 ("Identifikacijska številka za DDV"), vatId},
                {"Polno ime", fullName},
                {"Kratko ime", shortName},
                {"Pravnoorganizacijska oblika", juce::String::fromUTF8 ("Družba z omejeno odgovornostjo")},
                {"Naslov", address}};
    }

    juce::String accountPage (const juce::StringArray& accounts)
    {
        juce::String html ("<html><body><table>\n");
        // Link ids count from 1 in the order of the accounts; an empty list gives a table without
        // rows.
        int id = 0;
        for (auto& account : accounts)
            html << "<tr><td><a href=\"Podrobnosti.aspx?id=" << ++id << "\">" << account << "</a></td></tr>\n";
        return html + "</table></body></html>";
    }
} // namespace RegisterPages

// Keeps a reference to the site, which must outlive the log.
RequestLog::RequestLog (const AjpesSite& s) : site (s), start (s.getRequests().size()) {}

std::vector<juce::var> RequestLog::records() const
{
    auto all = site.getRequests();
    // The start is capped at the current size, so a list that has become shorter gives an empty
    // result: start 5 with 3 requests begins at the end.
    return {all.begin() + (std::ptrdiff_t) juce::jmin (start, all.size()), all.end()};
}

juce::StringArray RequestLog::lines() const
{
    juce::StringArray out;
    for (auto& record : records())
        out.add (record["method"].toString() + " " + record["path"].toString());
    return out;
}
