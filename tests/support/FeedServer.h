#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

/**
    A plain HTTP server on 127.0.0.1, at a port of its own, that answers every
    request with one update feed document and keeps the request line of each,
    so a test sees what the update check asked for (and that it fetched
    nothing else). Runs on a thread of its own until it is destroyed.
*/
class FeedServer : public juce::Thread
{
public:
    explicit FeedServer (juce::String feedText);
    ~FeedServer() override;

    /** The feed's address: "http://127.0.0.1:<port>/appcast.xml". */
    juce::String url() const;

    /** The request lines received so far ("GET /appcast.xml HTTP/1.1"). */
    juce::StringArray getRequests() const;

    /** A feed whose items carry these versions. */
    static juce::String feedWith (std::initializer_list<const char*> versions);

    void run() override;

private:
    juce::StreamingSocket listener;
    juce::String body;
    mutable std::mutex lock;
    juce::StringArray requests;
};
