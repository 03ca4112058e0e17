#include "XmlSecFailure.h"

#include "data/MyExceptions.h"

void XmlSecFailure::raise (const juce::String& text)
{
    throw myexceptions::xmlSecException (text);
}
