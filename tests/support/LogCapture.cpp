/*
 * Takes the place of the current juce::Logger while it lives and gathers messages in a list that
 * the queries search or copy. A mutex guards the list, as messages may come from several threads.
 * Nested captures must end in reverse order, since each puts back the logger it found.
 */
#include "LogCapture.h"

LogCapture::LogCapture() : previous (juce::Logger::getCurrentLogger())
{
    juce::Logger::setCurrentLogger (this);
}

LogCapture::~LogCapture()
{
    juce::Logger::setCurrentLogger (previous);
}

void LogCapture::logMessage (const juce::String& message)
{
    std::lock_guard<std::mutex> guard (lock);
    lines.add (message);
}

juce::StringArray LogCapture::getLines() const
{
    std::lock_guard<std::mutex> guard (lock);
    return lines;
}

bool LogCapture::contains (const juce::String& fragment) const
{
    // Takes no lock here: count() does, and std::mutex cannot be locked twice by one thread.
    return count (fragment) > 0;
}

int LogCapture::count (const juce::String& fragment) const
{
    std::lock_guard<std::mutex> guard (lock);
    int n = 0;
    for (auto& l : lines)
        if (l.contains (fragment))
            ++n;
    return n;
}

juce::String LogCapture::getText() const
{
    std::lock_guard<std::mutex> guard (lock);
    return lines.joinIntoString ("\n");
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> guard (lock);
    lines.clear();
}
