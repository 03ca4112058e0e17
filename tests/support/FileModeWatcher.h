#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

/**
    Looks at the files of a folder from a thread of its own while a test
    writes into it, as another user's program could: each file's mode as soon
    as the folder reports it created, closed after writing, renamed into place
    or changed. A file that is gone before it could be looked at is not seen.
*/
class FileModeWatcher
{
public:
    struct Sight
    {
        juce::String name;
        int mode; ///< permission bits, as 0600
    };

    explicit FileModeWatcher (const juce::File& folder);
    ~FileModeWatcher();

    /** Reads what the folder reported up to now, stops watching and returns
        every sight, in order. */
    std::vector<Sight> finish();

    /** The sights of finish() whose mode is not 0600, as "name 644" joined by
        ", "; empty when every file was the user's alone. */
    static juce::String notPrivate (const std::vector<Sight>& sights);

private:
    void run();
    void readEvents();

    juce::File folder;
    int notify = -1, folderFd = -1, wake[2] = {-1, -1};
    std::mutex lock;
    std::vector<Sight> sights;
    std::thread thread;
};
