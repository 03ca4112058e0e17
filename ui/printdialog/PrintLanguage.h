#pragma once

#include <juce_core/juce_core.h>

class MostrelLanguage;

/** Prints in the language a print dialog chose, and puts the program's own
    language back when the print ends, however it ends. A code of 0 or less
    leaves the language as it is. Message thread only. */
class PrintLanguage
{
public:
    explicit PrintLanguage (int code);
    ~PrintLanguage();

private:
    MostrelLanguage* language;
    int configured = 0;

    JUCE_DECLARE_NON_COPYABLE (PrintLanguage)
};
