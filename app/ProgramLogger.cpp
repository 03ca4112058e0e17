#include "ProgramLogger.h"

#include "data/system/MostrelLog.h"
#include "data/system/PrivateFiles.h"

namespace
{
    /** Cuts the file to what follows the first line break within its last
        maxBytes, as the framework's logger cuts it, but with its copy written
        readable by the user alone, where the framework's is open to others.
        A file that cannot be cut is left whole, as the framework leaves it. */
    void cutToLast (const juce::File& file, juce::int64 maxBytes)
    {
        const auto size = file.getSize();
        if (size <= maxBytes)
            return;

        juce::FileInputStream in (file);
        juce::MemoryBlock tail;
        if (in.failedToOpen() || !in.setPosition (size - maxBytes) || in.readIntoMemoryBlock (tail) == 0)
            return;

        const auto* bytes = static_cast<const char*> (tail.getData());
        size_t start = 0;
        while (start < tail.getSize() && bytes[start] != '\n' && bytes[start] != '\r')
            ++start;
        if (start < tail.getSize())
            PrivateFiles::writeFile (file, bytes + start, tail.getSize() - start);
    }
} // namespace

juce::File ProgramLogger::singleFile (const juce::File& folder)
{
    return folder.getChildFile ("Mostrel.log");
}

juce::File ProgramLogger::fileForStart (const juce::File& folder, const juce::Time& start)
{
    return folder.getChildFile ("Mostrel" + start.formatted ("%Y-%m-%d_%H-%M-%S") + ".log");
}

std::unique_ptr<juce::FileLogger> ProgramLogger::create (int mode, const juce::File& folder,
                                                         const juce::String& welcome, juce::String* whyNot)
{
    const auto refuse = [whyNot] (const juce::String& why) -> std::unique_ptr<juce::FileLogger>
    {
        MostrelLog::write ("ProgramLogger::create", "ERROR: no log file is kept: " + why);
        if (whyNot != nullptr)
            *whyNot = why;
        return nullptr;
    };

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
    // No log file yet: the lines go where the program's lines go without one.
    if (const auto made = PrivateFiles::makeFolder (folder); made.failed())
        return refuse (made.getErrorMessage());
    if (!PrivateFiles::makeFile (file) || !file.hasWriteAccess())
        return refuse (file.getFullPathName() + " cannot be opened as a file of the user's own"
                       + " (a link, FIFO, device or folder stands there, or it may not be written)");
    if (trimTo >= 0)
        cutToLast (file, trimTo);

    auto logger = std::make_unique<juce::FileLogger> (file, welcome, -1);
    // The framework gives no word when its first write fails.
    if (file.getSize() == 0)
        return refuse ("nothing could be written to " + file.getFullPathName());
    return logger;
}
