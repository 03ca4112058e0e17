#pragma once

#include "data/settings/SettingsStore.h"

/**
    Takes the connection facts of the user's private database server (the file
    that scripts/local-db.sh writes: lines "host=", "port=", "name=", "user=",
    "password=") into the settings, when the settings name no other server:
    `dbhost` empty or missing, or already this server's host and port.

    The password is stored protected by the settings store and then removed from
    the file, which stays readable by the user only. A server of the user's own
    (any other `dbhost`) is left alone and so is the file.
*/
class LocalServerSettings
{
public:
    enum class Result
    {
        taken,        ///< the settings point at the local server now
        passwordKept, ///< taken, but the password could not be removed from the file (passwordKeptMessage)
        otherServer,  ///< the settings name another server; nothing changed
        unreadable    ///< no usable file
    };

    static Result apply (const juce::File& infoFile, SettingsStore& settings);

    /** After passwordKept: the translated text of the box that names the file
        and says how to protect the password in it. */
    static juce::String passwordKeptMessage (const juce::File& infoFile);

    /** The key=value lines of an info file. */
    static juce::StringPairArray read (const juce::File& infoFile);
};
