#include "FeedServer.h"

FeedServer::FeedServer (juce::String text) : juce::Thread ("feed server"), body (std::move (text))
{
    listener.createListener (0, "127.0.0.1");
    startThread();
}

FeedServer::~FeedServer()
{
    signalThreadShouldExit();
    listener.close();
    stopThread (2000);
}

juce::String FeedServer::url() const
{
    return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/appcast.xml";
}

juce::StringArray FeedServer::getRequests() const
{
    std::lock_guard<std::mutex> guard (lock);
    return requests;
}

void FeedServer::run()
{
    while (!threadShouldExit())
    {
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client == nullptr)
            return;
        char request[4096] = {};
        client->waitUntilReady (true, 1000);
        const int got = client->read (request, sizeof (request) - 1, false);
        {
            std::lock_guard<std::mutex> guard (lock);
            requests.add (
                juce::String::fromUTF8 (request, juce::jmax (0, got)).upToFirstOccurrenceOf ("\r\n", false, false));
        }
        const auto utf8 = body.toStdString();
        const auto reply = "HTTP/1.0 200 OK\r\nContent-Type: application/xml\r\nContent-Length: "
                           + std::to_string (utf8.size()) + "\r\nConnection: close\r\n\r\n" + utf8;
        client->write (reply.data(), (int) reply.size());
    }
}

juce::String FeedServer::feedWith (std::initializer_list<const char*> versions)
{
    juce::String items;
    for (auto* v : versions)
        items << "<item><title>Mostrel " << v << "</title><enclosure url=\"https://example.invalid/m.deb\" "
              << "sparkle:version=\"" << v << "\" length=\"1\" type=\"application/octet-stream\"/></item>";
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
           + items + "</channel></rss>";
}
