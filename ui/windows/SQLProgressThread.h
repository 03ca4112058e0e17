#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class MySQLtoXml;

/**
    Runs one query on a data object's connection on a worker thread while a modal
    window with a progress bar and a Cancel button keeps the user waiting.

    Made and run on the message thread (runThread); the data object must not be
    used by anyone else until runThread has returned. Cancel while the server is
    still working on the query asks the server to stop it, so the worker always
    ends by itself and is never killed in the middle of the client library.
*/
class SQLProgressThread : public juce::ThreadWithProgressWindow, private juce::Thread::Listener
{
public:
    /** Loads a query result into the data object's current result behind the
        window, centred over the component. Returns the new current result's
        "MYSQL_DATA" element, or null: after Cancel the previous result stays,
        after a failed query there is none. Sets the data object's isOk() (not
        for an empty text). */
    static juce::XmlElement* runQuery (MySQLtoXml& data, const juce::String& sql, juce::Component* centreAround);

    /** The window is titled "Loading", centred over the component, and shows
        "Preparing"; nothing runs yet. The data object is not owned. */
    SQLProgressThread (const juce::String& query, juce::Component* centreAround, MySQLtoXml* database);
    ~SQLProgressThread() override;

    /** The worker's body: fetches the whole result, then counts through it. */
    void run() override;

    /** The fetched tree, handed over to the caller (null when the fetch failed). */
    std::unique_ptr<juce::XmlElement> takeResult() { return std::move (result); }

    int getTotal() const noexcept { return total; }

private:
    void exitSignalSent() override;

    MySQLtoXml* database;
    juce::String query;
    std::unique_ptr<juce::XmlElement> result;
    int total = 0, walked = 0;

    std::atomic<bool> fetching{false};
    std::atomic<unsigned long> connectionId{0};

    JUCE_DECLARE_NON_COPYABLE (SQLProgressThread)
};
