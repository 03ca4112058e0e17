/*
 * Searches the register for companies and turns the page of hits into a table-like XML tree.
 * Everything happens in the constructor: it logs in, requests an address built from the query, and
 * calls setData, which comes back into read_xpath_nodes with the links found. That method builds
 * column descriptions and one ITEM for each usable link, and stores the tree in `result` only when
 * it is complete. Having no hits is reported as an exception, not as an empty tree.
 */
#include "WebFind.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"

namespace
{
    constexpr const char* searchPage = "/prs/rezultati.asp?";
    // Matches any element inside a table body whose href contains the company page's name,
    // whatever its tag.
    constexpr const char* hitLinks = "//tbody//*[contains(@href,'podjetje.asp?')]";

    [[maybe_unused]] const char* const findShownTexts[] = {NEEDS_TRANS ("Ni zadetkov!")};

    // The query keys in the order the site's search form sends them.
    struct QueryField
    {
        const char* key;
        // A pointer to member, so one loop can read each field of whichever query it is given.
        juce::String PrsSearchQuery::*value;
    };
    constexpr QueryField queryFields[] = {
        {"naziv=", &PrsSearchQuery::naziv},         {"maticna=", &PrsSearchQuery::maticna},
        {"davcna=", &PrsSearchQuery::davcna},       {"ulica=", &PrsSearchQuery::ulica},
        {"h_st=", &PrsSearchQuery::h_st},           {"naselje=", &PrsSearchQuery::naselje},
        {"obcina=", &PrsSearchQuery::obcina},       {"posta=", &PrsSearchQuery::posta},
        {"dejavnost=", &PrsSearchQuery::dejavnost}, {"oblika=", &PrsSearchQuery::oblika},
    };

    // The hit columns, after the cell of the company link, two nodes apart.
    constexpr const char* cellColumns[] = {"kratko_ime", "naslov", "maticna", "davcna"};

    juce::String searchAddress (const juce::String& baseUrl, const PrsSearchQuery& query)
    {
        auto address = baseUrl + searchPage;
        // Empty fields are left out. A naziv of "AB C" with a posta of "1000" gives
        // "naziv=AB%20C&posta=1000&" before the fixed ending.
        for (auto& field : queryFields)
            if (const auto& value = query.*(field.value); value.isNotEmpty())
                address << field.key << WebAjpes::encodeParameter (value) << "&";
        return address + "status=1&MAXREC=10000";
    }

    std::unique_ptr<juce::XmlElement> makeHitTree()
    {
        auto tree = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
        auto* columns = tree->createNewChildElement ("COLUMNS");
        int id = 0;
        // These names must match the attributes set on the rows in read_xpath_nodes. Ids run from
        // 1 to 6 and widths follow the name's length: 30 for "ime", 100 for "kratko_ime".
        for (const juce::String name : {"ime", "kratko_ime", "naslov", "maticna", "davcna", "ajpesid"})
        {
            auto* column = columns->createNewChildElement ("COLUMN");
            column->setAttribute ("columnId", ++id);
            column->setAttribute ("name", name);
            column->setAttribute ("org_name", name);
            column->setAttribute ("table", "Find");
            column->setAttribute ("org_table", "Find");
            column->setAttribute ("type", "0");
            column->setAttribute ("width", 10 * name.length());
        }
        return tree;
    }

    xmlNodePtr twoFurther (xmlNodePtr node)
    {
        // Gives null as soon as a sibling is missing, so calls can be chained past the end of a
        // row.
        return node != nullptr && node->next != nullptr ? node->next->next : nullptr;
    }
} // namespace

WebFind::WebFind (const PrsSearchQuery& query)
{
    constexpr const char* tag = "WebFind::WebFind";
    MostrelLog::write (tag, "inside");

    // A failed log-in has opened no site session to end.
    login();

    const auto address = searchAddress (getBaseUrl(), query);
    MostrelLog::write (tag, "WebFind url=" + address);
    try
    {
        get (address);
        // Calls read_xpath_nodes during construction, when the override of WebFind itself is used,
        // not one from a class derived from it.
        setData (hitLinks);
    }
    catch (const myexceptions::myException& e)
    {
        // A failing logout is only logged, so the caller still gets the reason of the search
        // failure.
        try
        {
            logout();
        }
        catch (const myexceptions::myException& failed)
        {
            MostrelLog::write (tag, juce::String ("ERROR: logout failed: ") + failed.what());
        }
        // Transfer failures are rethrown under this type too, with their text kept.
        throw myexceptions::AjpesException (e.what());
    }
    MostrelLog::write (tag, "data set");
}

WebFind::~WebFind() = default;

void WebFind::read_xpath_nodes (xmlNodeSetPtr nodes)
{
    constexpr const char* tag = "WebFind::read_xpath_nodes";
    MostrelLog::write (tag, "inside");

    // Thrown through setData into the constructor, which logs out before passing it on.
    if (nodes == nullptr || nodes->nodeNr <= 0)
        throw myexceptions::AjpesException (TRANS ("Ni zadetkov!"));
    MostrelLog::write (tag, "zadetkov za podjetje.asp?=" + juce::String (nodes->nodeNr));

    result.reset();
    auto tree = makeHitTree();
    auto rows = std::make_unique<juce::XmlElement> ("DATA");

    // Prepending in page order gives the rows in reverse page order in one pass
    // (appending walks the whole child list every time).
    for (int i = 0; i < nodes->nodeNr; ++i)
    {
        auto* link = nodes->nodeTab[i];
        auto* cell = link != nullptr ? link->parent : nullptr;
        // A link whose parent has no following sibling has no cells to read and yields no row.
        if (cell == nullptr || cell->next == nullptr)
            continue;

        auto row = std::make_unique<juce::XmlElement> ("ITEM");
        row->setAttribute ("ime", getNodeText (link));

        juce::String href;
        if (auto* value = xmlGetProp (link, reinterpret_cast<const xmlChar*> ("href")))
        {
            href = juce::String::fromUTF8 (reinterpret_cast<const char*> (value));
            xmlFree (value);
        }
        // Keeps only what follows the first "?": "podjetje.asp?x=12" becomes "x=12".
        row->setAttribute ("ajpesid", href.contains ("?") ? href.fromFirstOccurrenceOf ("?", false, false) : href);

        // Starts at the cell after the link's own. On a short row `next` becomes null and the
        // remaining columns are set to empty text.
        auto* next = twoFurther (cell);
        for (auto* name : cellColumns)
        {
            row->setAttribute (name, getNodeText (next));
            next = twoFurther (next);
        }
        // The list takes over ownership of the row, hence the release.
        rows->prependChildElement (row.release());
    }

    tree->addChildElement (rows.release());
    result = std::move (tree);
    MostrelLog::write (tag, "exit");
}
