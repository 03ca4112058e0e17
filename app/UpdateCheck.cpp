/*
 * Fetches an appcast over HTTPS with libcurl, picks the highest version in it and compares it with
 * the running one. start hands the address and callbacks to a Worker thread, which calls fetch,
 * newestVersion and compareVersions in turn and posts at most one callback to the message thread.
 * Two results are kept apart on the way: nullopt for a feed that could not be read, an empty text
 * for a feed without a usable version. Destroying or replacing the Worker stops its thread, which
 * a transfer notices through curl's progress callback.
 */
#include "UpdateCheck.h"
#include "data/system/OutsideXml.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"

#include <curl/curl.h>
#include <cstdlib>

namespace
{
    constexpr const char* updateCheckTag = "UpdateCheck";

    struct Transfer
    {
        std::string body;
        std::function<bool()> shouldStop;
        bool tooLong = false;
    };

    size_t collect (char* data, size_t size, size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*> (user);
        const auto bytes = size * count;
        // Tested before appending, so the body never grows past the limit: with 1040000 bytes
        // held, a block of 16384 would make 1056384, above 1048576, and is refused. Taking fewer
        // bytes than were offered makes curl end with a write error; tooLong lets fetch name the
        // cause in the log.
        if (transfer.body.size() + bytes > UpdateCheck::maxFeedBytes)
        {
            transfer.tooLong = true;
            return 0;
        }
        transfer.body.append (data, bytes);
        return bytes;
    }

    int progress (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto& transfer = *static_cast<Transfer*> (user);
        // A result other than 0 makes curl break off. curl also calls this while no data arrives,
        // so a stalled transfer can be stopped too.
        return transfer.shouldStop != nullptr && transfer.shouldStop() ? 1 : 0;
    }

    // What the program is told to install comes only over verified TLS.
    bool isWebAddress (const juce::String& url)
    {
        return url.startsWithIgnoreCase ("https://");
    }

    // libxml2 keeps the prefix apart from the local name; joined again they give the
    // "sparkle:version" that versionOf looks for.
    juce::String nameOf (const xmlNode& node)
    {
        const auto local = juce::String::fromUTF8 (reinterpret_cast<const char*> (node.name));
        if (node.ns != nullptr && node.ns->prefix != nullptr)
            return juce::String::fromUTF8 (reinterpret_cast<const char*> (node.ns->prefix)) + ":" + local;
        return local;
    }

    const xmlNode* childNamed (const xmlNode& parent, const juce::String& name)
    {
        for (auto* c = parent.children; c != nullptr; c = c->next)
            if (c->type == XML_ELEMENT_NODE && nameOf (*c) == name)
                return c;
        return nullptr;
    }

    juce::String textOf (const xmlNode& node)
    {
        auto* content = xmlNodeGetContent (&node);
        if (content == nullptr)
            return {};
        // The content is a copy that must be freed here, but only after the String has taken the
        // text.
        const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (content)).trim();
        xmlFree (content);
        return text;
    }

    // For each name the item's own element comes before the attribute of its enclosure, and both
    // places are tried for the first name before the second is looked at. An empty element is
    // passed over, while an attribute that is present ends the search even when empty.
    juce::String versionOf (const xmlNode& item)
    {
        for (auto* name : {"sparkle:version", "sparkle:shortVersionString"})
        {
            if (auto* child = childNamed (item, name))
                if (textOf (*child).isNotEmpty())
                    return textOf (*child);
            // The casts work because xmlAttr begins with the same fields as xmlNode, down to ns,
            // the last one nameOf reads.
            if (auto* enclosure = childNamed (item, "enclosure"))
                for (auto* a = enclosure->properties; a != nullptr; a = a->next)
                    if (nameOf (*reinterpret_cast<const xmlNode*> (a)) == name)
                        return textOf (*reinterpret_cast<const xmlNode*> (a));
        }
        return {};
    }
} // namespace

//==============================================================================
class UpdateCheck::Worker : public juce::Thread
{
public:
    Worker (juce::String url, juce::String version, Notice n, NoNews none)
        : juce::Thread ("update check"), feedUrl (std::move (url)), currentVersion (std::move (version)),
          notice (std::move (n)), noNews (std::move (none))
    {
    }

    // Signals the thread and waits up to five seconds; JUCE ends it by force after that, so run
    // has to notice the signal sooner.
    ~Worker() override { stopThread (5000); }

    void run() override
    {
        const auto text = fetch (feedUrl, [this] { return threadShouldExit(); });
        if (threadShouldExit())
        {
            finished = true;
            return;
        }

        bool newer = false;
        const auto newest = text.has_value() ? newestVersion (*text) : std::nullopt;
        if (newest.has_value())
        {
            MostrelLog::write (updateCheckTag,
                               "newest version in the feed: " + (newest->isEmpty() ? juce::String ("none") : *newest));
            if (newest->isNotEmpty() && compareVersions (*newest, currentVersion) > 0)
            {
                newer = true;
                // The posted function works on copies, since the Worker may be gone by the time
                // the message loop runs it.
                auto n = notice;
                juce::MessageManager::callAsync ([n, version = *newest] { n (version); });
            }
        }
        if (!newer && noNews != nullptr)
        {
            auto none = noNews;
            const bool feedWasRead = newest.has_value();
            juce::MessageManager::callAsync ([none, feedWasRead] { none (feedWasRead); });
        }
        // Set after the posting, so hasFinished can be true while the callback is still waiting in
        // the message queue.
        finished = true;
    }

    std::atomic<bool> finished{false};

private:
    juce::String feedUrl, currentVersion;
    Notice notice;
    NoNews noNews;
};

//==============================================================================
UpdateCheck::UpdateCheck() = default;
// Defined here, where Worker is complete, because unique_ptr needs the whole type to delete it.
UpdateCheck::~UpdateCheck() = default;

juce::String UpdateCheck::noticeText (const juce::String& newerVersion)
{
    return TRANS ("UPDATE_Available") + " " + newerVersion;
}

bool UpdateCheck::start (const juce::String& feedUrl, const juce::String& currentVersion, Notice notice, NoNews noNews)
{
    const auto url = feedUrl.trim();
    if (url.isEmpty())
        return false;
    if (!isWebAddress (url))
    {
        MostrelLog::write (updateCheckTag, "WARNING: the update feed is not a web address: " + url);
        return false;
    }

    // From here on notice is never null, which run relies on; noNews may be, and run tests it.
    if (notice == nullptr)
        notice = [] (const juce::String& version) { showMessage (3, TRANS ("UPDATE_Title"), noticeText (version)); };

    // A second start destroys the previous Worker here, waiting for its thread, before the new
    // thread is started.
    worker = std::make_unique<Worker> (url, currentVersion, std::move (notice), std::move (noNews));
    worker->startThread();
    return true;
}

bool UpdateCheck::hasFinished() const
{
    return worker != nullptr && worker->finished;
}

std::optional<juce::String> UpdateCheck::fetch (const juce::String& url, std::function<bool()> shouldStop)
{
    if (!isWebAddress (url))
        return std::nullopt;

    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return std::nullopt;

    Transfer transfer;
    transfer.shouldStop = std::move (shouldStop);

    const auto address = url.toStdString();
    curl_easy_setopt (curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt (curl, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are followed below, so they need the limit to https too; the check above sees only
    // the first address.
    curl_easy_setopt (curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt (curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The certificates OpenSSL programs take in place of the system's, when set.
    if (const char* certificates = std::getenv ("SSL_CERT_FILE"); certificates != nullptr && *certificates != 0)
        curl_easy_setopt (curl, CURLOPT_CAINFO, certificates);
    curl_easy_setopt (curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt (curl, CURLOPT_TIMEOUT, (long) timeoutSeconds);
    curl_easy_setopt (curl, CURLOPT_CONNECTTIMEOUT, 10L);
    // Keeps curl from using signals for its time limits, which does not suit a program with
    // several threads.
    curl_easy_setopt (curl, CURLOPT_NOSIGNAL, 1L);
    // Turns HTTP answers of 400 and above into errors, so an error page is not parsed as a feed.
    curl_easy_setopt (curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt (curl, CURLOPT_USERAGENT, "Mostrel update check");
    curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt (curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt (curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt (curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default; without this line shouldStop would never be asked.
    curl_easy_setopt (curl, CURLOPT_NOPROGRESS, 0L);

    const auto code = curl_easy_perform (curl);
    curl_easy_cleanup (curl);

    if (code != CURLE_OK)
    {
        MostrelLog::write (updateCheckTag,
                           "WARNING: the update feed could not be read: " + juce::String (curl_easy_strerror (code))
                               + (transfer.tooLong ? " (too long)" : ""));
        return std::nullopt;
    }
    return juce::String::fromUTF8 (transfer.body.data(), (int) transfer.body.size());
}

std::optional<juce::String> UpdateCheck::newestVersion (const juce::String& feedText)
{
    const auto utf8 = feedText.toStdString();
    juce::String problem;
    const auto document = OutsideXml::parse (utf8.data(), utf8.size(), 0, problem);
    if (document == nullptr)
    {
        MostrelLog::write (updateCheckTag, "WARNING: the update feed could not be read: " + problem);
        return std::nullopt;
    }

    auto* root = xmlDocGetRootElement (document.get());
    auto* channel = childNamed (*root, "channel");
    if (channel == nullptr)
        return juce::String();

    juce::String newest;
    for (auto* item = channel->children; item != nullptr; item = item->next)
    {
        if (item->type != XML_ELEMENT_NODE || nameOf (*item) != "item")
            continue;
        const auto version = versionOf (*item);
        // Only digits and dots are accepted, so "2.0-beta" is skipped. The test for an empty
        // newest lets even "0" in as the first one, as compareVersions finds it equal to an empty
        // text.
        if (version.isNotEmpty() && version.containsOnly ("0123456789.")
            && (newest.isEmpty() || compareVersions (version, newest) > 0))
            newest = version;
    }
    return newest;
}

int UpdateCheck::compareVersions (const juce::String& a, const juce::String& b)
{
    const auto partsA = juce::StringArray::fromTokens (a, ".", {});
    const auto partsB = juce::StringArray::fromTokens (b, ".", {});
    for (int i = 0; i < juce::jmax (partsA.size(), partsB.size()); ++i)
    {
        // Numbers are compared, not characters: "1.10" is above "1.9" because 10 is above 9. An
        // index past the end gives an empty string, which reads as 0, so "2" equals "2.0". The
        // 64-bit values leave room for long parts such as 202612150830.
        const auto x = partsA[i].getLargeIntValue(), y = partsB[i].getLargeIntValue();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
