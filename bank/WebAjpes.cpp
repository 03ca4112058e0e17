/*
 * Carries out the web session on one reused curl handle and one parsed page. The constructor sets
 * the options that hold for every request; get and post set only the method and body, then go
 * through transfer, which checks the address and lends the header lines, to sendMessage, which
 * runs the request and parses the reply. setData then queries that page and passes the nodes to
 * the subclass. A new reply replaces the page, so nodes from an earlier one must not be kept.
 * Failures are logged and thrown as exceptions.
 */
#include "WebAjpes.h"

#include "bank/BankSettingKeys.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalSettingKeys.h"
#include "fiscal/ReplyBuffer.h"
#include "fiscal/XmlLibraries.h"

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // The same literals stand again in ajpesShownTexts below, so a changed text must be changed in
    // both places.
    constexpr const char* sendFailed = "Error: Sending the message to Ajpes server failed!";
    constexpr const char* noContext = "Error: unable to create new XPath context";
    constexpr const char* badExpression = "Error: unable to evaluate xpath expression ";
    constexpr const char* noCookieFolder = "Error: the folder of the Ajpes cookie file is not set!";
    constexpr const char* noCookieFile = "Error: the Ajpes cookie file cannot be prepared in the folder";

    // Texts the screens show translated.
    [[maybe_unused]] const char* const ajpesShownTexts[] = {
        NEEDS_TRANS ("Error: Sending the message to Ajpes server failed!"),
        NEEDS_TRANS ("Error: unable to create new XPath context"),
        NEEDS_TRANS ("Error: unable to evaluate xpath expression "),
        NEEDS_TRANS ("Error: the folder of the Ajpes cookie file is not set!"),
        NEEDS_TRANS ("Error: the Ajpes cookie file cannot be prepared in the folder"),
        NEEDS_TRANS ("Cannot initialize CURL!"),
    };

    // transfer sends these with every request, so a GET carries the Content-Type line too.
    constexpr const char* headerLines[] = {
        "Accept: text/xml",
        "Content-Type: application/x-www-form-urlencoded; charset=utf-8",
        "Accept-Charset: utf-8",
    };

    // What a page may declare about its encoding is ignored: the register's pages are read as UTF-8.
    // NONET keeps the parser off the network whatever a page names.
    constexpr int htmlOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;

    juce::String readSetting (const SettingKey& key)
    {
        return SettingsStore::current().getValue (key, {});
    }

    struct HeaderListDeleter
    {
        void operator() (curl_slist* list) const noexcept { curl_slist_free_all (list); }
    };

    struct XPathContextDeleter
    {
        void operator() (xmlXPathContextPtr context) const noexcept { xmlXPathFreeContext (context); }
    };

    struct XPathResultDeleter
    {
        void operator() (xmlXPathObjectPtr result) const noexcept { xmlXPathFreeObject (result); }
    };

    // The failure is logged with the expression; libxml2's own report would go to standard error.
    void ignoreXPathError (void*, xmlErrorPtr) {}

    // Each missing folder on the way is made private to the user.
    bool makeFolder (const juce::File& folder)
    {
        // Works upwards until it meets an existing folder, then creates downwards: with /a
        // present, asking for /a/b/c makes b and then c.
        if (folder.isDirectory())
            return true;
        // The root folder is its own parent, which ends the recursion.
        const auto parent = folder.getParentDirectory();
        if (parent != folder && !makeFolder (parent))
            return false;
        // mkdir also fails when something else created the folder in the meantime; the second
        // check accepts that case.
        return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory();
    }
} // namespace

WebAjpes::WebAjpes()
{
    constexpr const char* tag = "WebAjpes::WebAjpes";

    baseUrl = readSetting (UpgradeSettingKeys::ajpesUrl);
    userName = readSetting (BankSettingKeys::ajpesUsername);
    password = readSetting (BankSettingKeys::ajpesPassword);
    certificateFile = readSetting (FiscalSettingKeys::trustedCertificatesFile);
    replyDir = readSetting (BankSettingKeys::xmlAjpesReplyDir);

    // Without a folder the cookies of a live session would land in the root folder.
    if (replyDir.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: xml_ajpes_reply_dir is not set");
        throw myexceptions::curlException (noCookieFolder);
    }
    // A relative setting is resolved against the working directory, while an absolute one is taken
    // as it is.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (replyDir);
    cookieFile = folder.getChildFile ("ajpes_cookie").getFullPathName();
    if (!prepareCookieFile())
    {
        MostrelLog::write (tag, "ERROR: cannot prepare the cookie file " + cookieFile);
        throw myexceptions::curlException (myexceptions::myException::merge (noCookieFile, folder.getFullPathName()));
    }

    // The libraries must be ready before the handle is created and before the first page is
    // parsed.
    XmlLibraries::ensure();

    MostrelLog::write (tag, "Initializing CURL");
    curl.reset (curl_easy_init());
    if (curl == nullptr)
        throw myexceptions::curlException ("Cannot initialize CURL!");

    auto* handle = curl.get();
    // Both limits are in seconds. Options set from here on stay on the handle for all its
    // requests, and libcurl copies the strings it is given.
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt (handle, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt (handle, CURLOPT_CAINFO, certificateFile.toRawUTF8());
    // Only the configured file is trusted, not also the system's folder.
    curl_easy_setopt (handle, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // The log-in form carries the password: neither a request nor a redirect may leave https.
    curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt (handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (handle, CURLOPT_AUTOREFERER, 1L);
    // COOKIEFILE loads stored cookies and switches cookie handling on; COOKIEJAR names the file
    // they are written to when the handle is cleaned up.
    curl_easy_setopt (handle, CURLOPT_COOKIEFILE, cookieFile.toRawUTF8());
    curl_easy_setopt (handle, CURLOPT_COOKIEJAR, cookieFile.toRawUTF8());
}

WebAjpes::~WebAjpes()
{
    MostrelLog::write ("WebAjpes::~WebAjpes", "Shutting down curl");
    // The cookie jar is written on clean-up into the file as it is found then.
    prepareCookieFile();
    // Cleaning up the handle is what writes the cookies, so it has to follow the preparation of
    // the file.
    curl.reset();
    document.reset();
}

bool WebAjpes::prepareCookieFile() const
{
    if (!makeFolder (juce::File (cookieFile).getParentDirectory()))
        return false;

    // There is no O_TRUNC, so cookies of an earlier session survive. O_NOFOLLOW makes the open
    // fail when the file name itself is a symbolic link.
    const int fd = ::open (cookieFile.toRawUTF8(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat status
    {
    };
    // The mode given to open applies only to a newly created file; fchmod brings an existing one
    // to 0600 as well. Anything but a regular file is refused.
    const bool ok = ::fstat (fd, &status) == 0 && S_ISREG (status.st_mode) && ::fchmod (fd, 0600) == 0;
    ::close (fd);
    return ok;
}

void WebAjpes::login()
{
    constexpr const char* tag = "WebAjpes::login";
    MostrelLog::write (tag, "inside");
    // Both values are encoded so that their characters cannot end a field early: a password "a&b"
    // is sent as "a%26b".
    const auto body = "uporabnik=" + encodeParameter (userName) + "&geslo=" + encodeParameter (password);
    post (body, baseUrl + "/MDScripts/ajax.asp?method=checkuser");
    MostrelLog::write (tag, "exit");
}

void WebAjpes::logout()
{
    constexpr const char* tag = "WebAjpes::logout";
    MostrelLog::write (tag, "inside");
    get (baseUrl + "/login/logout.asp");
    MostrelLog::write (tag, "exit");
}

void WebAjpes::get (const juce::String& address)
{
    constexpr const char* tag = "WebAjpes::get";
    MostrelLog::write (tag, "inside");
    // The handle remembers the method of the previous request, so a GET after a POST has to switch
    // it back.
    curl_easy_setopt (curl.get(), CURLOPT_HTTPGET, 1L);
    transfer (tag, address);
    MostrelLog::write (tag, "exit");
}

void WebAjpes::post (const juce::String& body, const juce::String& address)
{
    constexpr const char* tag = "WebAjpes::post";
    MostrelLog::write (tag, "inside");
    // The UTF-8 bytes are kept in a local string because the length given to curl must count
    // bytes, not characters.
    const auto bytes = body.toStdString();
    auto* handle = curl.get();
    curl_easy_setopt (handle, CURLOPT_POST, 1L);
    // Copied by the handle, so nothing points at the body once this returns.
    curl_easy_setopt (handle, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) bytes.size());
    // The size has to be set before this call, since libcurl copies that many bytes right here.
    curl_easy_setopt (handle, CURLOPT_COPYPOSTFIELDS, bytes.c_str());
    transfer (tag, address);
    MostrelLog::write (tag, "exit");
}

void WebAjpes::transfer (const char* tag, const juce::String& address)
{
    // Checked before the handle sees it, so a plain address never reaches the network.
    if (!address.startsWithIgnoreCase ("https://"))
    {
        MostrelLog::write (tag, "ERROR: refusing an address that is not https: " + address);
        throw myexceptions::curlException (sendFailed);
    }

    auto* handle = curl.get();
    curl_easy_setopt (handle, CURLOPT_URL, address.toRawUTF8());

    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (auto* line : headerLines)
    {
        // On failure the append returns null and leaves the old list untouched, still owned by
        // `headers`.
        auto* longer = curl_slist_append (headers.get(), line);
        if (longer == nullptr)
        {
            MostrelLog::write (tag, "ERROR: cannot build the header lines");
            throw myexceptions::curlException (sendFailed);
        }
        // The append usually returns the same head again, so ownership is given up first; reset
        // alone would free the list it is about to hold.
        headers.release();
        headers.reset (longer);
    }
    curl_easy_setopt (handle, CURLOPT_HTTPHEADER, headers.get());

    // libcurl keeps only a pointer to the header list. This guard is declared after `headers`, so
    // it runs first and detaches the list before it is freed, also when sendMessage throws.
    struct ForgetHeaders
    {
        ~ForgetHeaders() { curl_easy_setopt (handle, CURLOPT_HTTPHEADER, nullptr); }
        CURL* handle;
    } forget{handle};

    sendMessage();
}

void WebAjpes::sendMessage()
{
    constexpr const char* tag = "WebAjpes::sendMessage";
    auto* handle = curl.get();

    ReplyBuffer reply;
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, &WriteMemoryCallback);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, &reply);

    MostrelLog::write (tag, "Sending data!");
    juce::String failure;
    const auto result = curl_easy_perform (handle);
    // `reply` is local to this call, so the handle must not keep its address.
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, nullptr);

    if (result != CURLE_OK)
    {
        failure = "curl_easy_perform() failed: " + juce::String (curl_easy_strerror (result));
    }
    else
    {
        long status = 0;
        curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &status);
        // The status is that of the last response after redirects. Only 200 passes; 204 or 404 is
        // a failure although the transfer itself succeeded.
        if (status != 200)
            failure = "curl_easy_perform() failed: http error code = " + juce::String ((juce::int64) status);
    }

    if (failure.isNotEmpty())
    {
        MostrelLog::write (tag, failure);
        reply.discard();
        throw myexceptions::curlException (sendFailed);
    }

    // An empty or unreadable reply leaves no document: nothing can be found on it.
    const auto size = reply.getSize() > (std::size_t) INT_MAX ? INT_MAX : (int) reply.getSize();
    // Reached only after a successful transfer; a failed one has thrown already and leaves the
    // previous page in place.
    document.reset (htmlReadMemory (reply.getData(), size, nullptr, "utf-8", htmlOptions));
    reply.discard();
    MostrelLog::write (tag, "Message sent/received successfully!");
}

void WebAjpes::setData (const juce::String& expression)
{
    constexpr const char* tag = "WebAjpes::setData";
    MostrelLog::write (tag, "inside");

    std::unique_ptr<xmlXPathContext, XPathContextDeleter> context;
    // Without a page the context stays null, so both causes end in the same exception below.
    if (document != nullptr)
        context.reset (xmlXPathNewContext (document.get()));
    if (context == nullptr)
    {
        MostrelLog::write (tag, noContext);
        throw myexceptions::AjpesException (noContext);
    }
    context->error = &ignoreXPathError;

    std::unique_ptr<xmlXPathObject, XPathResultDeleter> result (
        xmlXPathEvalExpression (reinterpret_cast<const xmlChar*> (expression.toRawUTF8()), context.get()));
    if (result == nullptr)
    {
        context.reset();
        const auto text = badExpression + expression;
        MostrelLog::write (tag, text);
        throw myexceptions::AjpesException (text);
    }

    // An expression that yields a number or text, such as count(//a), has no node set and passes
    // null. The owners above free result and context even if the subclass throws.
    read_xpath_nodes (result->nodesetval);

    result.reset();
    context.reset();
    MostrelLog::write (tag, "end of setData");
}

juce::String WebAjpes::encodeParameter (const juce::String& value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    juce::MemoryOutputStream out;
    // The loop ends at the zero byte, so strchr is never asked for 0, which it would find as the
    // terminator of its list.
    for (auto* p = value.toRawUTF8(); *p != 0; ++p)
    {
        // Unsigned, because a negative char would give a negative index into `hex`. Byte 0xC4
        // gives 12 and 4, written as "%C4".
        const auto c = (unsigned char) *p;
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                          || std::strchr ("_-.*!'()", c) != nullptr;
        if (kept)
        {
            out.writeByte ((char) c);
        }
        else
        {
            out.writeByte ('%');
            out.writeByte (hex[c >> 4]);
            out.writeByte (hex[c & 15]);
        }
    }
    return out.toString();
}

juce::String WebAjpes::getNodeText (xmlNodePtr node)
{
    if (node == nullptr)
        return {};
    // libxml2 returns a newly allocated copy, which is turned into a juce::String and then
    // released with xmlFree.
    auto* content = xmlNodeGetContent (node);
    if (content == nullptr)
        return {};
    auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (content));
    xmlFree (content);
    return text;
}
