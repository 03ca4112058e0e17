#pragma once

#include "SettingKey.h"
#include "UserDataProtection.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <mutex>

/**
    The per-user settings: a JUCE properties file in XML form ("PROPERTIES"
    with one "VALUE" per key), written 3000 ms after a change.

    The file names servers, users and the company's certificates, so it is the
    user's alone: its folder is made or narrowed to mode 0700 (PrivateFiles::
    makeFolder) and an existing file and key file to 0600 when the store
    opens, which also removes a copy left beside the file by an interrupted
    save; every write goes into a new file of
    mode 0600 that replaces the old one whole (PrivateFiles::writeFile).

    Keys are case-sensitive. Password keys (any key ending in "password", such as
    `dbpassword`) are held protected: readers get the clear text, writers store
    the protected form, and a value an earlier version stored in clear is still
    read and is rewritten protected when the store opens. No value is ever logged.

    When the key file is missing or unreadable, the protected values cannot be
    opened: they are reported once when the store opens (getLostSecrets(), and
    a log line naming the keys), read as not set, and kept in the file as they
    are (a key file put back opens them again) until a new value is stored.

    One store is program-wide (current()); the application opens it at start-up.
    Reads and writes are safe from any thread (the properties file locks).
*/
class SettingsStore
{
public:
    /** Opens the file. A file that exists but is not a settings file is moved
        aside (see getSetAsideFile) rather than overwritten, and the store starts
        empty. */
    explicit SettingsStore (const juce::File& file);
    ~SettingsStore();

    juce::String getValue (const SettingKey& key, const juce::String& defaultValue = {}) const;
    int getIntValue (const SettingKey& key, int defaultValue = 0) const;
    double getDoubleValue (const SettingKey& key, double defaultValue = 0.0) const;
    bool containsKey (const SettingKey& key) const;

    /** Stores a value (text, or a number written in decimal); secrets protected. */
    void setValue (const SettingKey& key, const juce::var& value);
    void removeValue (const SettingKey& key);

    /** Writes the file now when it has unsaved changes; false when writing
        failed (getLastSaveError says why). */
    bool saveIfNeeded();

    /** The save that follows a change (3000 ms after it): saveIfNeeded, and
        on a failure the handler of setSaveFailureHandler, once until a save
        works again. Message thread. */
    bool saveTellingFailure();

    /** Why the last write of the file failed ("cannot write <file>: No space
        left on device"); empty after a write that worked. */
    juce::String getLastSaveError() const;

    /** Called with getLastSaveError() when saveTellingFailure fails. The
        application shows it in a box; without a handler the failure is only
        logged. */
    void setSaveFailureHandler (std::function<void (const juce::String& reason)> handler);
    bool needsToBeSaved() const;

    const juce::File& getFile() const noexcept { return file; }

    /** Why the settings file was not read at all: something other than a
        file stands at its path (a FIFO, device, socket or folder, or a link
        that is not followed). The store then starts empty and every save
        fails naming it. Empty when the file was read or is missing. */
    const juce::String& getOpenProblem() const noexcept { return openProblem; }

    /** Where a damaged settings file was kept, or an empty File. */
    const juce::File& getSetAsideFile() const noexcept { return setAsideFile; }

    /** Whether the key holds a secret kept protected. */
    static bool isSecretKey (const SettingKey& key);

    /** The secret keys whose protected values could not be opened when the
        store opened and have not been given a new value since, in file order. */
    juce::StringArray getLostSecrets() const;

    /** The program-wide store, opened at MostrelPaths::settingsFile() on first use
        unless one was installed. */
    static SettingsStore& current();

    /** Makes a store the program-wide one (null closes it, saving first). */
    static void install (std::unique_ptr<SettingsStore> store);

private:
    class DelayedSave;

    static bool isSecretText (const juce::String& key);
    void store (const juce::String& key, const juce::var& value);
    void protectClearSecrets();
    void forgetLost (const juce::String& key);

    juce::File file, setAsideFile;
    juce::String openProblem;
    UserDataProtection protection;
    std::unique_ptr<juce::PropertiesFile> properties;
    std::unique_ptr<DelayedSave> delayedSave;
    mutable std::mutex lostLock; // also guards lastSaveError
    juce::StringArray lostSecrets;
    juce::String lastSaveError;
    std::function<void (const juce::String&)> saveFailureHandler;
    bool toldOfFailure = false;
};
