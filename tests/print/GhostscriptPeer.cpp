/*
 * Runs gs on a document, lets it write numbered PNG files to a temporary folder and loads them as
 * images before the folder is deleted. If gs cannot be started, the exit code stays -1 and there
 * are no pages.
 */
#include "GhostscriptPeer.h"

namespace
{
    const char* const program = "/usr/bin/gs";
}

bool GhostscriptPeer::isAvailable()
{
    return juce::File (program).existsAsFile();
}

GhostscriptPeer::Rendering GhostscriptPeer::render (const juce::File& document, int dotsPerInch)
{
    Rendering rendering;
    const auto folder = juce::File::createTempFile ("gs-pages");
    // createTempFile() only picks an unused name, so the folder has to be made here.
    folder.createDirectory();

    juce::ChildProcess gs;
    const juce::StringArray arguments{program,
                                      "-q",
                                      "-dSAFER",
                                      "-dBATCH",
                                      "-dNOPAUSE",
                                      "-sDEVICE=png16m",
                                      "-r" + juce::String (dotsPerInch),
                                      "-sOutputFile=" + folder.getChildFile ("page-%03d.png").getFullPathName(),
                                      document.getFullPathName()};
    if (gs.start (arguments))
    {
        // The output is read before the wait, as a full pipe would block gs.
        rendering.output = gs.readAllProcessOutput();
        gs.waitForProcessToFinish (60000);
        rendering.exitCode = (int) gs.getExitCode();
    }

    auto files = folder.findChildFiles (juce::File::findFiles, false, "page-*.png");
    // Zero padding makes name order page order: page-002 sorts before page-010.
    files.sort();
    for (auto& f : files)
        rendering.pages.add (juce::ImageFileFormat::loadFrom (f));

    folder.deleteRecursively();
    return rendering;
}
