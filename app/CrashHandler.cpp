/*
 * Catches fatal signals, writes a numbered back-trace to a descriptor opened beforehand, and
 * raises the signal again with its default action. install sets up the handlers and setLogFile
 * swaps the descriptor; the handler shares only atomics with them. Code reached from handleSignal
 * must not allocate or take locks, as the crash may have happened inside the allocator.
 */
#include "CrashHandler.h"

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    constexpr int maxFrames = 128;

    std::atomic<int> logFd{-1};
    std::atomic<bool> installed{false};
    std::atomic<bool> crashing{false};

    // write may take only part of the text, so the loop goes on with the rest; an error ends it
    // silently, as there is nowhere to report it.
    void writeText (int fd, const char* text)
    {
        size_t length = 0;
        while (text[length] != 0)
            ++length;
        while (length > 0)
        {
            const auto written = ::write (fd, text, length);
            if (written <= 0)
                return;
            text += written;
            length -= (size_t) written;
        }
    }

    // The frame number without printf, which is not safe in a signal handler.
    void writeNumber (int fd, int number)
    {
        char digits[16];
        int n = 0;
        // Digits come out lowest first and are turned round below: 42 is stored as "2", "4" and
        // written as "42: ". The do loop makes 0 print one digit.
        do
        {
            digits[n++] = (char) ('0' + number % 10);
            number /= 10;
        } while (number > 0 && n < 15);

        char text[20];
        int t = 0;
        while (n > 0)
            text[t++] = digits[--n];
        text[t++] = ':';
        text[t++] = ' ';
        text[t] = 0;
        writeText (fd, text);
    }

    void signalHandler (int signalNumber)
    {
        CrashHandler::handleSignal (signalNumber);
    }
} // namespace

void CrashHandler::install()
{
    if (installed.exchange (true))
        return;

    // A core file would hold the decrypted passwords of the settings.
    const rlimit noCore{0, 0};
    ::setrlimit (RLIMIT_CORE, &noCore);

    // The first call of backtrace loads the unwinder, which allocates: do it now.
    void* frames[4];
    ::backtrace (frames, 4);

    struct sigaction action
    {
    };
    action.sa_handler = signalHandler;
    sigemptyset (&action.sa_mask);
    // The system restores the default action as the handler is entered, so the same signal cannot
    // run it twice.
    action.sa_flags = SA_RESETHAND;

    for (auto s : fatalSignals)
        ::sigaction (s, &action, nullptr);
}

void CrashHandler::setLogFile (const juce::File& logFile)
{
    int fd = -1;
    // Without O_CREAT the file must already exist; if it cannot be opened, fd stays -1 and entries
    // go to standard error.
    if (logFile != juce::File())
        fd = ::open (logFile.getFullPathName().toRawUTF8(), O_WRONLY | O_APPEND | O_CLOEXEC);

    // The new descriptor is in place before the old one is closed, so logFd does not name a closed
    // one.
    const int previous = logFd.exchange (fd);
    if (previous >= 0)
        ::close (previous);
}

void CrashHandler::handleSignal (int signalNumber)
{
    // A second fault while writing the entry ends the process at once.
    if (!crashing.exchange (true))
    {
        const int fd = logFd.load() >= 0 ? logFd.load() : STDERR_FILENO;

        writeText (fd, "FATAL ERROR:Program crashed!\r\n");
        writeText (fd, "Stack:\r\n");

        void* frames[maxFrames];
        const int count = ::backtrace (frames, maxFrames);
        for (int i = 0; i < count; ++i)
        {
            // Frames are written one at a time so that each gets its number in front.
            writeNumber (fd, i);
            ::backtrace_symbols_fd (frames + i, 1, fd);
        }
        ::fsync (fd);
    }

    ::signal (signalNumber, SIG_DFL);
    ::raise (signalNumber);
}
