#include "DesktopViewer.h"

#include "data/MostrelLog.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

DesktopViewer::Opener& DesktopViewer::installedOpener()
{
    static Opener opener;
    return opener;
}

void DesktopViewer::setOpener (Opener opener)
{
    installedOpener() = std::move (opener);
}

juce::Result DesktopViewer::open (const juce::File& file)
{
    if (!file.existsAsFile())
        return juce::Result::fail ("no such file: " + file.getFullPathName());

    if (auto& opener = installedOpener())
        return opener (file);

    return startOpener (file);
}

juce::Result DesktopViewer::startOpener (const juce::File& file)
{
    const std::string program = "xdg-open", path = file.getFullPathName().toStdString();
    char* const argv[] = {const_cast<char*> (program.c_str()), const_cast<char*> (path.c_str()), nullptr};

    pid_t pid = 0;
    const int error = posix_spawnp (&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0)
        return juce::Result::fail ("xdg-open: " + juce::String (std::strerror (error)));

    // The opener hands the file to the viewer and ends; reap it so that no
    // zombie is left behind, and note when it could not find a viewer.
    std::thread (
        [pid]
        {
            int status = 0;
            while (waitpid (pid, &status, 0) < 0 && errno == EINTR)
            {
            }
            if (!WIFEXITED (status) || WEXITSTATUS (status) != 0)
                MostrelLog::write ("DesktopViewer::open",
                                   "xdg-open ended with status " + juce::String (WEXITSTATUS (status)));
        })
        .detach();

    return juce::Result::ok();
}
