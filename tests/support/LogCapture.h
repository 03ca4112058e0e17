#pragma once

#include <juce_core/juce_core.h>

/** Installs itself as the program-wide logger for its lifetime and keeps every
    line written, so a test can read what the program logged. */
class LogCapture : public juce::Logger
{
public:
    LogCapture();
    ~LogCapture() override;

    juce::StringArray getLines() const;
    bool contains (const juce::String& fragment) const;
    int count (const juce::String& fragment) const;
    juce::String getText() const;
    void clear();

    void logMessage (const juce::String& message) override;

private:
    juce::Logger* previous;
    mutable std::mutex lock;
    juce::StringArray lines;
};
