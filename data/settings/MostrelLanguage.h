#pragma once

#include <juce_core/juce_core.h>

/**
    Chooses which translation file fills the program-wide translation table:
    2 "slovensko.txt", 3 "english.txt", 4 "slo-eng.txt", any other code
    "slovensko.txt". The file is read from the folder in the setting
    `resourcespath`, joined by `folder_nw`.

    Keys are compared without regard to case; a key without an entry shows as
    itself, so the program also runs without a file. Lookups (juce::translate)
    are safe from any thread; setLanguage is called on the message thread.
*/
class MostrelLanguage
{
public:
    /** Loads the Slovenian table: afterwards current 2, previous 0. */
    MostrelLanguage();

    /** Loads the table of a language and makes it the program-wide one. Returns
        false (after a log line) when the file is missing, unreadable or holds
        malformed entry lines; the well-formed entries are used all the same. */
    bool setLanguage (int code);

    int getCurrent() const noexcept { return current; }
    int getPrevious() const noexcept { return previous; }

    /** The file name of a language code. */
    static juce::String fileNameFor (int code);

    /** The translation key of a language's label, or empty for an unknown code. */
    static juce::String labelKeyFor (int code);

    /** Reads a translation text into a table. malformedLines (when given) gets the
        1-based numbers of lines that begin an entry but do not close it. */
    static std::unique_ptr<juce::LocalisedStrings> parse (const juce::String& text,
                                                          juce::Array<int>* malformedLines = nullptr);

    /** The program-wide language object, or null before start-up made one. */
    static MostrelLanguage* getInstance();
    static void install (std::unique_ptr<MostrelLanguage> language);

private:
    int current = 0, previous = 0;
};
