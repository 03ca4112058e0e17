/*
 * Logs exceptions as they are constructed and turns their "*"-joined keys into readable text. The
 * base constructor writes its line first; a derived class with a constructor here then adds a
 * second one under its own tag, so one throw can show up twice in the log.
 */
#include "MyExceptions.h"
#include "MostrelLog.h"

namespace myexceptions
{
    myException::myException (const std::string& message) : std::runtime_error (message)
    {
        MostrelLog::write ("myexceptions::myException::myException",
                           translateMessage (juce::String::fromUTF8 (message.c_str())));
    }

    juce::String myException::merge (const juce::String& first, const juce::String& second)
    {
        // The merge goes ahead even after the error is logged. Merging "a" with "b*c" logs it, yet
        // still gives "a*b*c", which translates as three pieces.
        if (first.containsChar ('*') || second.containsChar ('*'))
            MostrelLog::write ("myexceptions::myException::merge",
                               "ERROR: messages contains * msg1:" + first + " msg2:" + second);
        return first + "*" + second;
    }

    juce::String myException::translateMessage (const juce::String& message)
    {
        if (message.isEmpty())
            return {};

        juce::String result;
        int start = 0;
        for (;;)
        {
            // For "a*b" the first star is at 1, so piece "a" is taken and start becomes 2; the
            // next search finds none, and "b" runs to the end and closes the loop.
            const int star = message.indexOfChar (start, '*');
            const auto piece = star < 0 ? message.substring (start) : message.substring (start, star);
            // The pieces read as one text: a blank between them, none before the first.
            result << (start == 0 ? "" : " ") << juce::translate (piece);
            if (star < 0)
                break;
            start = star + 1;
        }
        return result;
    }

    AjpesException::AjpesException (const std::string& message) : myException (message)
    {
        MostrelLog::write ("myexceptions::AjpesException::AjpesException",
                           translateMessage (juce::String::fromUTF8 (message.c_str())));
    }

    FursException::FursException (const std::string& message) : myException (message)
    {
        // The message goes in as an argument and not as the format, so a percent sign in it is
        // printed as it stands.
        MostrelLog::writeFormatted ("myexceptions::FursException::FursException", "FursException:%s",
                                    translateMessage (juce::String::fromUTF8 (message.c_str())).toRawUTF8());
    }

    ERacunException::ERacunException (const std::string& message) : myException (message)
    {
        MostrelLog::write ("myexceptions::ERacunException::ERacunException",
                           translateMessage (juce::String::fromUTF8 (message.c_str())));
    }

    BankaException::BankaException (const std::string& message) : myException (message)
    {
        // Unlike its siblings, this line carries the message untranslated, with the stars still in
        // it.
        MostrelLog::write ("myexceptions::BankaException::BankaException",
                           "ERROR:" + juce::String::fromUTF8 (message.c_str()));
    }
} // namespace myexceptions
