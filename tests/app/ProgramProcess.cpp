/*
 * Runs a program through posix_spawn and follows it by its process id. The id is the shared state:
 * start() fills it, waitForExit() resets it once the end has been collected, and signals are sent
 * only while it is above zero. Both waits poll with short sleeps until their time limit.
 */
#include "ProgramProcess.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ProgramProcess::ProgramProcess (const juce::File& h, const juce::File& p) : home (h), program (p) {}

ProgramProcess::~ProgramProcess()
{
    if (pid > 0)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
    }
}

juce::File ProgramProcess::programFile()
{
    return juce::File (MOSTREL_PROGRAM);
}

bool ProgramProcess::start (const juce::StringArray& arguments)
{
    std::vector<std::string> args{program.getFullPathName().toStdString()};
    for (auto& a : arguments)
        args.push_back (a.toStdString());

    // The XDG_ variables go as well, since they take precedence over the folders below HOME and
    // would lead the child to the real user's files.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const juce::String entry (*e);
        if (!entry.startsWith ("HOME=") && !entry.startsWith ("XDG_"))
            env.push_back (*e);
    }
    env.push_back ("HOME=" + home.getFullPathName().toStdString());

    // These hold pointers into args and env, so both must be complete by now: a later push_back
    // could move the strings.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    return ::posix_spawn (&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0;
}

bool ProgramProcess::waitForText (const juce::File& file, const juce::String& text, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (file.loadFileAsString().contains (text))
            return true;
        juce::Thread::sleep (50);
    }
    return false;
}

void ProgramProcess::sendSignal (int signalNumber) const
{
    if (pid > 0)
        ::kill (pid, signalNumber);
}

std::optional<int> ProgramProcess::waitForExit (int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (pid > 0 && juce::Time::getMillisecondCounter() < end)
    {
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            // Once collected, the number may be given to another process, which a later signal
            // would hit.
            pid = -1;
            return status;
        }
        juce::Thread::sleep (20);
    }
    return std::nullopt;
}
