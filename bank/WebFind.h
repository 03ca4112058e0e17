#pragma once

#include "WebAjpes.h"

#include "records/PrsSearchQuery.h"

/**
    The company search of the business register: logs in to the register's
    site with the settings' account, runs the site's search with the non-empty
    fields of a query and turns the hit list into a result tree. The whole
    search runs in the constructor, blocking the message thread for at most
    the session's time-outs of two requests.

    A successful search leaves the site session logged in, for the detail
    fetch (WebGet) that follows; its cookies reach the file when this object is
    destroyed. A failed search logs out before it reports the failure; a failed
    log-in does not.
*/
class WebFind : public WebAjpes
{
public:
    /** Runs the search. Throws myexceptions::curlException when the session
        cannot be created or the log-in request fails, and
        myexceptions::AjpesException for every later failure, the translated
        "Ni zadetkov!" among them when the page holds no company link. */
    explicit WebFind (const PrsSearchQuery& query);

    ~WebFind() override;

    /** The hit tree ("MYSQL_DATA": six "COLUMNS" and one "ITEM" per usable
        hit under "DATA", in reverse page order; "DATA" may be empty). Owned
        here until the caller moves it out. */
    std::unique_ptr<juce::XmlElement> result;

protected:
    /** Replaces the hit tree with the hits of the links found; throws
        myexceptions::AjpesException "Ni zadetkov!" (translated) when there
        is none. */
    void read_xpath_nodes (xmlNodeSetPtr nodes) override;
};
