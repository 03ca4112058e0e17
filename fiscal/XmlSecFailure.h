#pragma once

#include <juce_core/juce_core.h>

/**
    How the signing of a request and the check of a reply's signature give up:
    with myexceptions::xmlSecException and the failing step's text.
*/
class XmlSecFailure
{
public:
    /** Throws myexceptions::xmlSecException with the text. */
    [[noreturn]] static void raise (const juce::String& text);
};
