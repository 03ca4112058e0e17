/*
 * Runs a Python script as a child process and exchanges files with it in a temporary folder made
 * for that child. The constructor makes the folder, spawns the script and polls for a file named
 * port, whose number getUrl() puts into its addresses; a failure on the way leaves its reason in
 * problem. Requests come back through requests.jsonl, which getRecords() reads afresh on each call
 * and waitForRecords() polls. A positive pid marks a child still to be ended and reaped, so it
 * goes back to 0 once that is done or the start fails.
 */
#include "HttpsPeer.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

juce::File HttpsPeer::scriptFolder()
{
    return juce::File (MOSTREL_SOURCE_DIR).getChildFile ("tests/support");
}

HttpsPeer::HttpsPeer (const juce::File& script, const juce::StringArray& arguments)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("mostrel-peer-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    // mkdtemp replaces the X's in place, so pattern must be a writable buffer and names the real
    // folder only afterwards. On failure folder stays an empty File, which the destructor checks
    // for before deleting.
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        problem = "cannot make the peer's folder";
        return;
    }
    folder = juce::File (juce::String (pattern));

    // A run may name its own interpreter (scripts/test-clock.sh keeps the peers on the real clock).
    const auto chosen = juce::SystemStats::getEnvironmentVariable ("MOSTREL_TEST_PYTHON", {});
    const auto python = chosen.isNotEmpty()                               ? chosen
                        : juce::File ("/usr/bin/python3").existsAsFile() ? juce::String ("/usr/bin/python3")
                                                                          : juce::String ("python3");
    juce::StringArray command{python, script.getFullPathName(), "--folder", folder.getFullPathName()};
    command.addArray (arguments);

    std::vector<std::string> texts;
    for (auto& a : command)
        texts.push_back (a.toStdString());
    // These are bare pointers into texts, so texts must be complete before the first is taken and
    // must outlive the spawn.
    std::vector<char*> argv;
    for (auto& t : texts)
        argv.push_back (t.data());
    argv.push_back (nullptr);

    const auto errorFile = folder.getChildFile ("server.err").getFullPathName().toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // Both outputs share one file through separate descriptors; O_APPEND keeps them from
    // overwriting each other.
    posix_spawn_file_actions_addopen (&actions, 1, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen (&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int spawned = ::posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
    {
        pid = 0;
        problem = "cannot start " + python;
        return;
    }

    const auto portFile = folder.getChildFile ("port");
    for (int waited = 0; waited < 20000; waited += 20)
    {
        if (portFile.existsAsFile())
        {
            port = portFile.loadFileAsString().trim().getIntValue();
            return;
        }
        // WNOHANG gives 0 while the child runs and its pid once it has ended. That call also reaps
        // it, so pid is cleared lest stop() signal a number the system has reused.
        if (::waitpid (pid, nullptr, WNOHANG) == pid)
        {
            pid = 0;
            problem = "the peer ended: " + folder.getChildFile ("server.err").loadFileAsString();
            return;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    stop();
    problem = "the peer did not start listening: " + folder.getChildFile ("server.err").loadFileAsString();
}

HttpsPeer::~HttpsPeer()
{
    stop();
    if (folder != juce::File())
        folder.deleteRecursively();
}

void HttpsPeer::stop()
{
    // A pid of 0 would make kill signal the caller's whole process group; the check also lets the
    // destructor follow an earlier stop().
    if (pid <= 0)
        return;
    ::kill (pid, SIGTERM);
    ::waitpid (pid, nullptr, 0);
    pid = 0;
}

juce::String HttpsPeer::getUrl (const juce::String& path) const
{
    return "https://127.0.0.1:" + juce::String (port) + path;
}

std::vector<juce::var> HttpsPeer::getRecords() const
{
    std::vector<juce::var> records;
    juce::StringArray lines;
    folder.getChildFile ("requests.jsonl").readLines (lines);
    for (auto& line : lines)
        if (line.trim().isNotEmpty())
            records.push_back (juce::JSON::parse (line));
    return records;
}

std::vector<juce::var> HttpsPeer::waitForRecords (size_t count, int timeoutMs) const
{
    // Reading comes before the time check, so a timeout of 0 still reads once. After a timeout the
    // result can be shorter than count, which the caller has to check.
    for (int waited = 0;; waited += 20)
    {
        auto records = getRecords();
        if (records.size() >= count || waited >= timeoutMs)
            return records;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

juce::StringArray HttpsPeer::headerLines (const juce::var& record)
{
    juce::StringArray lines;
    if (auto* headers = record["headers"].getArray())
        for (auto& pair : *headers)
            lines.add (pair[0].toString() + ": " + pair[1].toString());
    return lines;
}
