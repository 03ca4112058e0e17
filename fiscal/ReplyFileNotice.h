#pragma once

#include "Furs.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Tells the user that the service has confirmed a message whose reply file
    could not be written (a replies folder that is gone or full): the outcome
    stands, only the file is missing. Nothing when the file was kept. Message
    thread only.
*/
class ReplyFileNotice
{
public:
    /** What the service confirmed: the text of the box names it. */
    enum class Confirmed
    {
        invoice,
        premises
    };

    /** After a sendMessage that returned: a warning box over the component
        (may be null) when the message's reply file was not kept. */
    static void tell (const Furs& message, Confirmed confirmed, juce::Component* over);
};
