#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

/**
    The clock read just before and just after a call that reads the clock itself.

    A test cannot know which second, day or year the program saw; it knows that
    it lay between the two readings. Create the bracket before the call and close
    it after; the checks then accept anything the clock could have shown between.
*/
class ClockBracket
{
public:
    /** Reads the clock: the instant before the call. */
    ClockBracket();

    /** Reads the clock again: the instant after the call. */
    void close();

    /** Whether the instant lies between the readings; the start counts from its
        whole second, as the program's texts drop the milliseconds. */
    testing::AssertionResult contains (juce::Time instant) const;

    /** The same for a time as the program's SQL carries it ("%Y-%m-%d %H:%M:%S"). */
    testing::AssertionResult contains (const juce::String& sqlTime) const;

    /** Whether the text is the clock before or after in that format, as "%Y-%m-%d"
        or "%Y": a call shorter than one such unit sees one of the two. */
    testing::AssertionResult shows (const juce::String& text, const juce::String& format) const;

    juce::Time before, after;
};
