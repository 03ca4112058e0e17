#include "DesktopViewer.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"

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
    // zombie is left behind. When it found no viewer (status 3) or the viewer
    // failed, the user is told where the file is, since nothing else shows.
    const auto shown = file;
    std::thread (
        [pid, shown]
        {
            int status = 0;
            while (waitpid (pid, &status, 0) < 0 && errno == EINTR)
            {
            }
            if (WIFEXITED (status) && WEXITSTATUS (status) == 0)
                return;

            const int code = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            MostrelLog::write ("DesktopViewer::open", "xdg-open ended with status " + juce::String (code));
            juce::MessageManager::callAsync (
                [code, shown]
                {
                    const auto why = code == 3 ? TRANS ("PrintPreviewNoViewer") : TRANS ("PrintPreviewNotOpened");
                    showMessage (2, TRANS ("Print"), why + "\n" + shown.getFullPathName());
                });
        })
        .detach();

    return juce::Result::ok();
}
