#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <optional>

/**
    Looks whether a newer version of the program has been published: reads the
    appcast feed (an RSS document whose items carry "sparkle:version" or
    "sparkle:shortVersionString") at the address in the setting
    `update_feed_url` on a thread of its own, and when the newest version there
    is above this program's, tells the user once. It never downloads or runs
    anything. An empty address means no check.

    Made and destroyed on the message thread; the destructor stops the thread
    (a transfer under way is broken off).
*/
class UpdateCheck
{
public:
    /** What a finished check found: the newer version, or none. Called on the
        message thread. The default shows an information box. */
    using Notice = std::function<void (const juce::String& newerVersion)>;

    /** What a finished check that found no newer version ends with: true when
        the feed was read (this version is the newest), false when it could not
        be read. Called on the message thread. The default says nothing, as at
        start-up. */
    using NoNews = std::function<void (bool feedWasRead)>;

    UpdateCheck();
    ~UpdateCheck();

    /** Starts the check of the feed against the version; false (and nothing
        started) for an empty address or one that is not https. */
    bool start (const juce::String& feedUrl, const juce::String& currentVersion, Notice notice = {},
                NoNews noNews = {});

    /** Whether a started check has ended (found something or not). */
    bool hasFinished() const;

    //==============================================================================
    /** The feed's text, fetched with a time limit and a size limit; none on any
        failure (logged). Blocks; shouldStop breaks the transfer off. */
    static std::optional<juce::String> fetch (const juce::String& url, std::function<bool()> shouldStop = {});

    /** The highest version that the feed's items name, empty when they name
        none; none when the feed cannot be read as outside XML (OutsideXml). */
    static std::optional<juce::String> newestVersion (const juce::String& feedText);

    /** Compares dotted version texts by their numbers: <0, 0, >0. */
    static int compareVersions (const juce::String& a, const juce::String& b);

    /** The text of the box that tells about a newer version. */
    static juce::String noticeText (const juce::String& newerVersion);

    static constexpr int timeoutSeconds = 20;
    static constexpr size_t maxFeedBytes = 1024 * 1024;

private:
    class Worker;
    std::unique_ptr<Worker> worker;
};
