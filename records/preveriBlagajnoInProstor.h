#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MySQLtoXml;

/**
    Whether the workstation's cash register and business premises (the ids of
    the settings "blagajnaid" and "oznakapp.id") still have their rows, before
    a screen issues documents on them. Deleted and superseded rows count: rows
    are never removed, and a deregistered premises is refused later by the
    fiscal message itself.

    With a parent, a missing row is told in a warning box titled "Napaka":
    "ERROR.MAIN.002" for the premises (which is checked first, so only it shows
    when both are missing), otherwise "ERROR.MAIN.007" for the register.
    Without a parent nothing is shown.

    data: the caller's data object (not owned), or null for a connection of its
    own for the two queries. Message thread only.
*/
bool preveriBlagajnoInProstor (int registerId, int premisesId, MySQLtoXml* data, juce::Component* parent);
