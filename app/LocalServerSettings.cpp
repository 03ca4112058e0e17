/*
 * Copies the facts of a database server from a small key=value file into the settings, then strips
 * the password from that file. apply() drives it: read() parses the file, the stored host and port
 * decide whether this server may be used, and dropPassword() rewrites the file only after a
 * successful save.
 */
#include "LocalServerSettings.h"

#include "data/settings/DataSettingKeys.h"
#include "data/system/MostrelLog.h"
#include "data/system/PrivateFiles.h"

namespace
{
    constexpr const char* localServerTag = "LocalServerSettings::apply";

    // Writes the file again without its password line, never readable by others.
    bool dropPassword (const juce::File& infoFile)
    {
        juce::StringArray lines;
        lines.addLines (infoFile.loadFileAsString());
        juce::StringArray kept;
        // Lines are tested trimmed but kept as they stand; blank ones are dropped along the way.
        for (auto& line : lines)
            if (!line.trim().startsWith ("password=") && line.trim().isNotEmpty())
                kept.add (line);

        return PrivateFiles::writeFile (infoFile, kept.joinIntoString ("\n") + "\n").wasOk();
    }
} // namespace

juce::String LocalServerSettings::passwordKeptMessage (const juce::File& infoFile)
{
    return TRANS ("LocalServer_PasswordKept") + "\n" + infoFile.getFullPathName();
}

juce::StringPairArray LocalServerSettings::read (const juce::File& infoFile)
{
    juce::StringPairArray facts;
    juce::StringArray lines;
    lines.addLines (infoFile.loadFileAsString());
    for (auto& line : lines)
    {
        const auto equals = line.indexOfChar ('=');
        // The first equals sign splits the line, so "password=a=b" gives "a=b". A line without one
        // (-1) or with nothing before it (0) is skipped.
        if (equals > 0)
            facts.set (line.substring (0, equals).trim(), line.substring (equals + 1).trim());
    }
    return facts;
}

LocalServerSettings::Result LocalServerSettings::apply (const juce::File& infoFile, SettingsStore& settings)
{
    const auto facts = read (infoFile);
    const auto host = facts["host"], port = facts["port"], name = facts["name"], user = facts["user"];
    // A file that cannot be read gives empty facts and ends here too. The password is not
    // required: a file stripped by an earlier run has none, and the stored one then stays.
    if (host.isEmpty() || port.isEmpty() || name.isEmpty() || user.isEmpty())
    {
        MostrelLog::write (localServerTag, "WARNING: no local database server facts in " + infoFile.getFullPathName());
        return Result::unreadable;
    }

    const auto storedHost = settings.getValue (DataSettingKeys::dbhost);
    const bool thisServer = storedHost == host && settings.getValue (DataSettingKeys::dbport) == port;
    // The same host with another port, say 3306 against 3307, counts as another server.
    if (storedHost.isNotEmpty() && !thisServer)
    {
        MostrelLog::write (localServerTag,
                           "the settings name the database server " + storedHost + "; the local one is not used");
        return Result::otherServer;
    }

    settings.setValue (DataSettingKeys::dbhost, host);
    settings.setValue (DataSettingKeys::dbport, port);
    settings.setValue (DataSettingKeys::dbname, name);
    settings.setValue (DataSettingKeys::dbuser, user);

    if (facts.containsKey ("password"))
    {
        settings.setValue (DataSettingKeys::dbpassword, facts["password"]);
        // The save comes first: if it fails, the file keeps its password, which may be the only
        // lasting copy.
        if (settings.saveIfNeeded() && !dropPassword (infoFile))
        {
            // Said on the screen: the log alone would leave the password in a
            // file others may read without the user ever knowing.
            MostrelLog::write (localServerTag,
                               "WARNING: the password could not be removed from " + infoFile.getFullPathName());
            MostrelLog::write (localServerTag, "the local database server " + host + ":" + port + " is used");
            return Result::passwordKept;
        }
    }

    MostrelLog::write (localServerTag, "the local database server " + host + ":" + port + " is used");
    return Result::taken;
}
