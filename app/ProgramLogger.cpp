#include "ProgramLogger.h"

#include "data/PrivateFiles.h"

juce::File ProgramLogger::singleFile (const juce::File& folder)
{
    return folder.getChildFile ("Mostrel.log");
}

juce::File ProgramLogger::fileForStart (const juce::File& folder, const juce::Time& start)
{
    return folder.getChildFile ("Mostrel" + start.formatted ("%Y-%m-%d_%H-%M-%S") + ".log");
}

std::unique_ptr<juce::FileLogger> ProgramLogger::create (int mode, const juce::File& folder,
                                                         const juce::String& welcome)
{
    juce::File file;
    juce::int64 trimTo = -1;

    if (mode == 2)
    {
        file = singleFile (folder);
        trimTo = maxInitialBytes;
    }
    else if (mode == 3)
    {
        file = fileForStart (folder, juce::Time::getCurrentTime()).getNonexistentSibling();
    }
    else
    {
        return nullptr;
    }

    // The log names customers and amounts: it is the user's alone.
    if (PrivateFiles::makeFolder (folder).failed() || !PrivateFiles::makeFile (file) || !file.hasWriteAccess())
        return nullptr;

    auto logger = std::make_unique<juce::FileLogger> (file, welcome, trimTo);
    // The framework gives no word when its first write fails.
    if (file.getSize() == 0)
        return nullptr;
    return logger;
}
