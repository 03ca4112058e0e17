/*
 * Decodes through a temporary PNG file handed to a child process. If writing the file or starting
 * the process fails, the result stays empty, and the file is deleted either way.
 */
#include "ZbarReader.h"

#include <unistd.h>

bool ZbarReader::isAvailable()
{
    return ::access (program, X_OK) == 0;
}

std::string ZbarReader::read (const juce::Image& image)
{
    const auto png = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("qr-" + juce::String (::getpid()) + "-", ".png", false);
    bool written;
    {
        // The inner scope closes the stream before the other process opens the file.
        juce::FileOutputStream out (png);
        written = out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    juce::ChildProcess zbar;
    std::string decoded;

    if (written
        && zbar.start (juce::StringArray{program, "--raw", "-q", "-Sbinary", "-Sdisable", "-Sqrcode.enable",
                                         png.getFullPathName()},
                       juce::ChildProcess::wantStdOut))
    {
        char chunk[256];

        // The output is drained before the wait, since a child blocked on a full pipe would not
        // finish.
        for (int n; (n = zbar.readProcessOutput (chunk, (int) sizeof (chunk))) > 0;)
            decoded.append (chunk, (size_t) n);

        zbar.waitForProcessToFinish (5000);
    }

    png.deleteFile();
    return decoded;
}
