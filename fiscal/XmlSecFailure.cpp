/*
 * Raises xmlSecException from one place, passing the text on unchanged.
 */
#include "XmlSecFailure.h"

#include "data/system/MyExceptions.h"

void XmlSecFailure::raise (const juce::String& text)
{
    throw myexceptions::xmlSecException (text);
}
