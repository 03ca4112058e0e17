/*
 * Runs a cupsd child process on a configuration written into a temporary folder and points libcups
 * in this process at its socket. The constructor writes the files, spawns the scheduler and polls
 * until the main queue answers; pid stays above zero only if that succeeds. A job sent to the main
 * queue ends up in out/job.pdf, which waitForJobOutput watches together with the queue's active
 * jobs. The libcups server setting reaches beyond this object, so the static jobCount asks
 * whichever server is set at the time.
 */
#include "PrivateCupsServer.h"

#include <cups/cups.h>

#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    const char* const scheduler = "/usr/sbin/cupsd";

    // A queue description with one filter that passes the job through
    // unchanged, so the file device receives exactly what was printed.
    const char* const passThroughPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "MOSTREL.PPD"
*Manufacturer: "Mostrel"
*Product: "(Mostrel Test Queue)"
*ModelName: "Mostrel Test Queue"
*ShortNickName: "Mostrel Test Queue"
*NickName: "Mostrel Test Queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";
} // namespace

PrivateCupsServer::PrivateCupsServer (bool withRefusingQueues) : refusingQueues (withRefusingQueues)
{
    // Checked before anything is created, so without a scheduler the folder stays an empty File
    // and the destructor has nothing to delete.
    if (!juce::File (scheduler).existsAsFile() || !juce::File ("/usr/lib/cups/filter/gziptoany").existsAsFile())
    {
        problem = "no CUPS scheduler with its filters on this machine";
        return;
    }

    // This only picks an unused name; writeConfiguration creates the folder along with its
    // subfolders.
    folder = juce::File::createTempFile ("mostrel-cups");
    socket = folder.getChildFile ("cups.sock");
    output = folder.getChildFile ("out").getChildFile ("job.pdf");

    if (writeConfiguration() && start())
        return;

    // Still above zero only when cupsd runs but never answered, since the other failures leave pid
    // at 0. The child is stopped and reaped here so that isRunning turns false.
    if (pid > 0)
    {
        ::kill (pid, SIGTERM);
        ::waitpid (pid, nullptr, 0);
        pid = 0;
    }
}

PrivateCupsServer::~PrivateCupsServer()
{
    // Waiting for cupsd to exit comes before deleting the folder that holds its spool and logs.
    // The variable is removed before the reset to nullptr, because libcups consults it again when
    // it looks up its default server.
    if (pid > 0)
    {
        ::kill (pid, SIGTERM);
        ::waitpid (pid, nullptr, 0);
        ::unsetenv ("CUPS_SERVER");
        cupsSetServer (nullptr);
    }
    if (folder.exists())
        folder.deleteRecursively();
}

bool PrivateCupsServer::writeConfiguration()
{
    for (auto* sub : {"root/ppd", "spool", "cache", "state", "tmp", "log", "out"})
        folder.getChildFile (sub).createDirectory();
    // The job filters run as an unprivileged user when the test runs as root.
    ::chmod (folder.getChildFile ("out").getFullPathName().toRawUTF8(), 0777);
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);

    const auto path = [this] (const char* sub) { return folder.getChildFile (sub).getFullPathName(); };

    juce::String files;
    // FileDevice permits file: device URIs, which the queues use as their devices.
    files << "ServerRoot " << path ("root") << "\n"
          << "RequestRoot " << path ("spool") << "\n"
          << "CacheDir " << path ("cache") << "\n"
          << "StateDir " << path ("state") << "\n"
          << "TempDir " << path ("tmp") << "\n"
          << "AccessLog " << path ("log/access_log") << "\n"
          << "ErrorLog " << path ("log/error_log") << "\n"
          << "PageLog " << path ("log/page_log") << "\n"
          << "Printcap " << path ("printcap") << "\n"
          << "FileDevice Yes\n";

    juce::String server;
    server << "Listen " << socket.getFullPathName() << "\n"
           << "LogLevel info\n"
           << "Browsing No\n"
           << "WebInterface No\n"
           << "DefaultAuthType None\n"
           << "<Location />\nOrder allow,deny\nAllow all\n</Location>\n";

    struct Queue
    {
        const char* name;
        juce::File device;
        const char* state;
    };
    // The main queue must stay first, as the loop below writes that entry unconditionally. A
    // stopped queue still accepts jobs and holds them, while the rejecting one is idle but turns
    // them away.
    const Queue queues[] = {
        {queueName, output, "State Idle\nAccepting Yes\n"},
        {stoppedQueueName, folder.getChildFile ("out").getChildFile ("stopped.pdf"), "State Stopped\nAccepting Yes\n"},
        {rejectingQueueName, folder.getChildFile ("out").getChildFile ("rejecting.pdf"), "State Idle\nAccepting No\n"},
    };

    juce::String printers;
    bool written = true;
    for (const auto& q : queues)
    {
        if (!refusingQueues && &q != &queues[0])
            continue;
        printers << "<Printer " << q.name << ">\n"
                 << "Info Mostrel test queue\n"
                 << "DeviceURI file:" << q.device.getFullPathName() << "\n"
                 << q.state << "Shared No\n"
                 << "</Printer>\n";
        // cupsd finds a queue's PPD by name under ServerRoot, so Mostrel_Test needs
        // root/ppd/Mostrel_Test.ppd. One failed write keeps the flag false for the rest of the
        // loop.
        written = written
                  && folder.getChildFile ("root/ppd")
                         .getChildFile (juce::String (q.name) + ".ppd")
                         .replaceWithText (passThroughPpd);
    }

    // printers.conf has to lie in ServerRoot, where cupsd looks for it; the other two files are
    // named on its command line.
    return written && folder.getChildFile ("cups-files.conf").replaceWithText (files)
           && folder.getChildFile ("cupsd.conf").replaceWithText (server)
           && folder.getChildFile ("root/printers.conf").replaceWithText (printers);
}

int PrivateCupsServer::jobCount (const char* queue)
{
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users. On failure the count is -1, which is returned as it is
    // but raised to 0 for the call that frees the list.
    const int count = cupsGetJobs2 (CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs (juce::jmax (0, count), jobs);
    return count;
}

bool PrivateCupsServer::start()
{
    // With -f cupsd stays in the foreground, so pid is the scheduler itself and not a parent that
    // exits at once. The strings are named locals because argv points into them.
    const std::string program = scheduler, f = "-f", c = "-c", s = "-s";
    const std::string serverConf = folder.getChildFile ("cupsd.conf").getFullPathName().toStdString();
    const std::string filesConf = folder.getChildFile ("cups-files.conf").getFullPathName().toStdString();
    char* const argv[] = {const_cast<char*> (program.c_str()),
                          const_cast<char*> (f.c_str()),
                          const_cast<char*> (c.c_str()),
                          const_cast<char*> (serverConf.c_str()),
                          const_cast<char*> (s.c_str()),
                          const_cast<char*> (filesConf.c_str()),
                          nullptr};

    if (posix_spawn (&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
    {
        pid = 0;
        problem = "cupsd could not be started";
        return false;
    }

    ::setenv ("CUPS_SERVER", socket.getFullPathName().toRawUTF8(), 1);
    // libcups keeps this setting per thread, so the call covers the calling thread, while other
    // threads can pick up the environment variable as their default.
    cupsSetServer (socket.getFullPathName().toRawUTF8());

    for (int waited = 0; waited < 10000; waited += 50)
    {
        // A result equal to pid means the child has exited and is now reaped. Its number must not
        // be signalled or waited for again, hence the reset to 0.
        if (::waitpid (pid, nullptr, WNOHANG) == pid)
        {
            pid = 0;
            problem =
                "cupsd stopped: " + folder.getChildFile ("log/error_log").loadFileAsString().getLastCharacters (600);
            return false;
        }

        // The socket alone does not show that the queues are loaded, so startup counts as done
        // once the main queue can be looked up.
        if (socket.exists())
        {
            if (auto* dest = cupsGetNamedDest (CUPS_HTTP_DEFAULT, queueName, nullptr))
            {
                cupsFreeDests (1, dest);
                return true;
            }
        }
        juce::Thread::sleep (50);
    }

    problem = "cupsd did not answer";
    return false;
}

juce::File PrivateCupsServer::waitForJobOutput (int timeoutMs) const
{
    // No file has size -1, so at least two rounds are needed. With no active job, sizes 0, 4000,
    // 4000 return the file in the third round.
    juce::int64 lastSize = -1;
    for (int waited = 0; waited < timeoutMs; waited += 100)
    {
        // The job is complete when the scheduler has no job left to do.
        cups_job_t* jobs = nullptr;
        const int active = cupsGetJobs2 (CUPS_HTTP_DEFAULT, &jobs, queueName, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs (active, jobs);

        const auto size = output.getSize();
        // A failed query gives -1 and is not mistaken for an idle queue. The size check covers the
        // time before a job has arrived, when nothing is active either.
        if (active == 0 && size > 0 && size == lastSize)
            return output;
        lastSize = size;
        juce::Thread::sleep (100);
    }
    return {};
}
