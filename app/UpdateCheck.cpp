#include "UpdateCheck.h"

#include "data/Dialogs.h"
#include "data/MostrelLog.h"

#include <curl/curl.h>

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
        return transfer.shouldStop != nullptr && transfer.shouldStop() ? 1 : 0;
    }

    bool isWebAddress (const juce::String& url)
    {
        return url.startsWithIgnoreCase ("https://") || url.startsWithIgnoreCase ("http://");
    }

    juce::String versionOf (const juce::XmlElement& item)
    {
        for (auto* name : {"sparkle:version", "sparkle:shortVersionString"})
        {
            if (auto* child = item.getChildByName (name))
                if (child->getAllSubText().trim().isNotEmpty())
                    return child->getAllSubText().trim();
            if (auto* enclosure = item.getChildByName ("enclosure"))
                if (enclosure->hasAttribute (name))
                    return enclosure->getStringAttribute (name).trim();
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
        if (text.has_value())
        {
            const auto newest = newestVersion (*text);
            MostrelLog::write (updateCheckTag,
                               "newest version in the feed: " + (newest.isEmpty() ? juce::String ("none") : newest));
            if (newest.isNotEmpty() && compareVersions (newest, currentVersion) > 0)
            {
                newer = true;
                auto n = notice;
                juce::MessageManager::callAsync ([n, newest] { n (newest); });
            }
        }
        if (!newer && noNews != nullptr)
        {
            auto none = noNews;
            const bool feedWasRead = text.has_value();
            juce::MessageManager::callAsync ([none, feedWasRead] { none (feedWasRead); });
        }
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

    if (notice == nullptr)
        notice = [] (const juce::String& version) { showMessage (3, TRANS ("UPDATE_Title"), noticeText (version)); };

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
    curl_easy_setopt (curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt (curl, CURLOPT_TIMEOUT, (long) timeoutSeconds);
    curl_easy_setopt (curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt (curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt (curl, CURLOPT_USERAGENT, "Mostrel update check");
    curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt (curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt (curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt (curl, CURLOPT_XFERINFODATA, &transfer);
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

juce::String UpdateCheck::newestVersion (const juce::String& feedText)
{
    // JUCE's parser loads no external entity and no DTD.
    auto root = juce::XmlDocument::parse (feedText);
    if (root == nullptr)
        return {};

    auto* channel = root->getChildByName ("channel");
    if (channel == nullptr)
        return {};

    juce::String newest;
    for (auto* item : channel->getChildWithTagNameIterator ("item"))
    {
        const auto version = versionOf (*item);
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
        const auto x = partsA[i].getLargeIntValue(), y = partsB[i].getLargeIntValue();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
