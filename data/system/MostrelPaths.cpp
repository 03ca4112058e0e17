/*
 * Composes the program's paths from environment variables, with the home folder as fallback. One
 * helper picks the base folder and the methods append fixed names to it. Paths are only worked
 * out: no folder is made and none is checked for existence.
 */
#include "MostrelPaths.h"

#include <cstdlib>

namespace
{
    // A variable counts only when it holds an absolute path; unset, empty and relative values fall
    // back. With XDG_CONFIG_HOME=conf and HOME=/home/u the result is /home/u/.config. HOME must be
    // absolute too, otherwise JUCE supplies the home folder.
    juce::File xdgFolder (const char* variable, const char* fallbackBelowHome)
    {
        if (const char* value = std::getenv (variable); value != nullptr && value[0] == '/')
            return juce::File (juce::String::fromUTF8 (value));

        const char* home = std::getenv ("HOME");
        const juce::File homeFolder = (home != nullptr && home[0] == '/')
                                          ? juce::File (juce::String::fromUTF8 (home))
                                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        return homeFolder.getChildFile (fallbackBelowHome);
    }
} // namespace

juce::File MostrelPaths::configFolder()
{
    return xdgFolder ("XDG_CONFIG_HOME", ".config").getChildFile ("Mostrel");
}
juce::File MostrelPaths::settingsFile()
{
    return configFolder().getChildFile ("Mostrel.settings");
}
juce::File MostrelPaths::commonFolder()
{
    return xdgFolder ("XDG_DATA_HOME", ".local/share").getChildFile ("Mostrel");
}
juce::File MostrelPaths::defaultResourcesFolder()
{
    return commonFolder().getChildFile ("Resources");
}
juce::File MostrelPaths::logFile()
{
    return commonFolder().getChildFile ("Mostrel.log");
}
juce::File MostrelPaths::cacheFolder()
{
    return xdgFolder ("XDG_CACHE_HOME", ".cache").getChildFile ("Mostrel");
}

juce::File MostrelPaths::tempFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}
juce::String MostrelPaths::separator()
{
    return juce::File::getSeparatorString();
}
