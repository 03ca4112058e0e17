#pragma once

#include <juce_core/juce_core.h>

#include <curl/curl.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <memory>

/**
    One HTTPS session with the business register's web site (AJPES), used the
    way a person uses it in a browser: a log-in form, pages asked for with GET
    or POST, the site's session cookie kept, and every reply read as an HTML
    page. An XPath expression evaluated on the last reply hands the nodes it
    finds to the subclass, which turns them into data.

    The settings `ajpes_url`, `ajpes_username`, `ajpes_password`,
    `trusted_certificates_file` and `xml_ajpes_reply_dir` are read once, at
    creation. Only https addresses are ever asked for, redirects included, and
    the server's certificate and host name are always verified against
    `trusted_certificates_file`. The site's cookies live in the file
    "ajpes_cookie" of `xml_ajpes_reply_dir` (mode 0600; the folder is made with
    mode 0700 when missing), read at creation and written when the session is
    destroyed, so a later session works inside the site session of an earlier
    one. The password and the request bodies are never logged.

    Every call blocks for at most the time-outs (10 s to connect, 30 s for a
    whole transfer). Failures throw the myexceptions family; after a failure the
    session, its cookies and its last document are as before the failed call.
    One thread (the message thread); one session at a time.
*/
class WebAjpes
{
public:
    /** Reads the settings and prepares the transfer. Throws
        myexceptions::curlException "Cannot initialize CURL!" when no transfer
        can be made, and when the cookie file's folder is not set or the cookie
        file cannot be prepared there. */
    WebAjpes();

    /** Writes the session's cookies to the cookie file. */
    virtual ~WebAjpes();

    /** Posts the log-in form with the user name and password of the settings.
        The site's answer becomes the last document but is not examined: a
        refused log-in shows only in the pages that follow. Throws
        myexceptions::curlException when the transfer fails. */
    void login();

    /** Asks for the site's log-out page; its answer is not examined. Throws
        myexceptions::curlException when the transfer fails. */
    void logout();

    /** One GET of a full address; the reply becomes the last document. Throws
        myexceptions::curlException "Error: Sending the message to Ajpes server
        failed!" when the address is not https, the transfer fails or the
        final status is not 200. */
    void get (const juce::String& address);

    /** One POST of a form body (already encoded, see encodeParameter) to a
        full address; otherwise as get(). */
    void post (const juce::String& body, const juce::String& address);

    /** Evaluates an XPath expression on the last document and hands the node
        set to read_xpath_nodes; whatever that throws passes through. Throws
        myexceptions::AjpesException when there is no document to evaluate on
        ("Error: unable to create new XPath context") or the expression cannot
        be evaluated ("Error: unable to evaluate xpath expression " followed by
        the expression). */
    void setData (const juce::String& expression);

    /** A value as a form or query parameter: its UTF-8 bytes, letters, digits
        and _ - . * ! ' ( ) as they are, every other byte as "%" and two
        upper-case hexadecimal digits (a blank is "%20", "č" is "%C4%8D"). */
    static juce::String encodeParameter (const juce::String& value);

    /** The register's address from `ajpes_url`; requests go to it followed by
        a path that begins with "/". */
    const juce::String& getBaseUrl() const noexcept { return baseUrl; }

    /** The full path of the cookie file. */
    const juce::String& getCookieFile() const noexcept { return cookieFile; }

protected:
    /** Performs the transfer that get() or post() prepared and makes the reply
        the last document. Throws myexceptions::curlException on failure. */
    void sendMessage();

    /** Receives the nodes that setData found: null when the result holds no
        node set. The set belongs to the result and is valid during the call. */
    virtual void read_xpath_nodes (xmlNodeSetPtr nodes) = 0;

    /** All text below a node (the node's own, for a text node), as it stands
        on the page; empty for null. */
    static juce::String getNodeText (xmlNodePtr node);

private:
    struct DocumentDeleter
    {
        void operator() (xmlDocPtr document) const noexcept { xmlFreeDoc (document); }
    };
    struct CurlDeleter
    {
        void operator() (CURL* handle) const noexcept { curl_easy_cleanup (handle); }
    };

    /** Makes the cookie file's folder (mode 0700) when missing and the file
        itself (mode 0600) when missing; an existing file is set to 0600.
        False when that cannot be done. */
    bool prepareCookieFile() const;

    /** Sets the three header lines and the address, performs the transfer and
        drops what the handle must not keep pointing at. */
    void transfer (const char* tag, const juce::String& address);

    std::unique_ptr<xmlDoc, DocumentDeleter> document;
    std::unique_ptr<CURL, CurlDeleter> curl;
    juce::String userName;
    juce::String password;
    juce::String cookieFile;
    juce::String replyDir;
    juce::String baseUrl;
    juce::String certificateFile;

    JUCE_DECLARE_NON_COPYABLE (WebAjpes)
};
