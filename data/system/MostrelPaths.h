#pragma once

#include <juce_core/juce_core.h>

/**
    Where the program keeps its files for the current user, after the XDG rules:
    settings under $XDG_CONFIG_HOME/Mostrel (~/.config/Mostrel), the common folder
    (log, fiscal and invoice folders, default resources) under
    $XDG_DATA_HOME/Mostrel (~/.local/share/Mostrel). Read from the environment at
    each call, so tests can point HOME elsewhere.
*/
class MostrelPaths
{
public:
    static juce::File configFolder();
    static juce::File settingsFile();
    static juce::File commonFolder();
    static juce::File defaultResourcesFolder();
    static juce::File logFile();

    /** The program's cache folder, $XDG_CACHE_HOME/Mostrel (~/.cache/Mostrel). */
    static juce::File cacheFolder();

    /** The system's temporary folder. */
    static juce::File tempFolder();

    /** The separator the program puts between a folder text and a file name. */
    static juce::String separator();
};
