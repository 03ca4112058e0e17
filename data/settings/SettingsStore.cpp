#include "SettingsStore.h"
#include "data/system/MostrelLog.h"
#include "data/system/MostrelPaths.h"
#include "data/system/PrivateFiles.h"

#include <sys/stat.h>

namespace
{
    std::unique_ptr<SettingsStore>& programStore()
    {
        static std::unique_ptr<SettingsStore> store;
        return store;
    }

    std::mutex& programStoreLock()
    {
        static std::mutex lock;
        return lock;
    }

    constexpr int millisecondsBeforeSaving = 3000;

    juce::PropertiesFile::Options fileOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Mostrel";
        options.filenameSuffix = ".settings";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        // The store writes the file itself: the framework's copy would be
        // readable by others while it is written and after.
        options.millisecondsBeforeSaving = -1;
        options.doNotSave = true;
        options.ignoreCaseOfKeyNames = false;
        return options;
    }

    /** The file's text: every value in the attribute "val", as the text it
        is. The framework would keep a value that parses as XML as a child
        element, and read back only that element ("<b>Hvala</b> za nakup"
        would come back as "<b>Hvala</b>"). */
    juce::String documentOf (const juce::StringPairArray& values)
    {
        juce::XmlElement doc ("PROPERTIES");
        for (int i = 0; i < values.size(); ++i)
        {
            auto* e = doc.createNewChildElement ("VALUE");
            e->setAttribute ("name", values.getAllKeys()[i]);
            e->setAttribute ("val", values.getAllValues()[i]);
        }
        return doc.toString();
    }

    /** Removes what a save that was cut short left beside the file: the
        hidden new copy that PrivateFiles::writeFile names after it. */
    void removeLeftOvers (const juce::File& file)
    {
        const auto prefix = "." + file.getFileName() + ".";
        for (const auto& left : file.getParentDirectory().findChildFiles (juce::File::findFiles, false, prefix + "*",
                                                                          juce::File::FollowSymlinks::no))
            if (left.getFileName().length() == prefix.length() + 6 && !left.isSymbolicLink())
                if (left.deleteFile())
                    MostrelLog::write ("SettingsStore::SettingsStore",
                                       "removed a copy left by an interrupted save: " + left.getFullPathName());
    }

    /** Why what stands at the settings path cannot be read as the file: a
        FIFO, device, socket or folder there (which an open would block on or
        fail at), or a link the user may not follow; empty for a regular file,
        a link that may be followed to one, or nothing. Looked at without
        opening anything. */
    juce::String whyNotAFile (const juce::File& f)
    {
        struct stat info = {};
        const auto path = f.getFullPathName();
        if (::lstat (path.toRawUTF8(), &info) != 0)
            return {};
        if (S_ISLNK (info.st_mode))
        {
            juce::File named;
            if (const auto resolved = PrivateFiles::resolveTarget (f, named); resolved.failed())
                return path + ": " + resolved.getErrorMessage();
            if (::stat (named.getFullPathName().toRawUTF8(), &info) != 0)
                return {};
        }
        if (S_ISREG (info.st_mode))
            return {};
        return path + " is not a file (a folder, device, FIFO or socket); it is not read and left as it is";
    }

    bool isSettingsFile (const juce::File& f)
    {
        auto xml = juce::parseXMLIfTagMatches (f, "PROPERTIES");
        return xml != nullptr;
    }
} // namespace

class SettingsStore::DelayedSave : public juce::Timer
{
public:
    explicit DelayedSave (SettingsStore& s) : store (s) {}
    ~DelayedSave() override { stopTimer(); }

    void timerCallback() override
    {
        stopTimer();
        store.saveTellingFailure();
    }

private:
    SettingsStore& store;
};

SettingsStore::SettingsStore (const juce::File& f)
    : file (f), protection (f.getSiblingFile (f.getFileNameWithoutExtension() + ".key")),
      delayedSave (std::make_unique<DelayedSave> (*this))
{
    if (const auto folder = PrivateFiles::makeFolder (file.getParentDirectory()); folder.failed())
        MostrelLog::write ("SettingsStore::SettingsStore", "ERROR: " + folder.getErrorMessage());

    // Before anything opens it: a FIFO there would hold the start in its open.
    openProblem = whyNotAFile (file);
    if (openProblem.isNotEmpty())
    {
        MostrelLog::write ("SettingsStore::SettingsStore", "ERROR: " + openProblem);
        properties = std::make_unique<juce::PropertiesFile> (juce::File(), fileOptions());
        return;
    }
    // Written by an earlier version, readable by others.
    for (const auto& own : {file, protection.getKeyFile()})
        if (own.existsAsFile() && !PrivateFiles::makeFile (own))
            MostrelLog::write ("SettingsStore::SettingsStore",
                               "ERROR: the file cannot be made private: " + own.getFullPathName());
    removeLeftOvers (file);

    if (file.existsAsFile() && file.getSize() > 0 && !isSettingsFile (file))
    {
        setAsideFile = file.getSiblingFile (file.getFileName() + ".damaged-"
                                            + juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S"));
        if (file.moveFileTo (setAsideFile))
            MostrelLog::write ("SettingsStore::SettingsStore",
                               "ERROR: settings file is damaged, kept as " + setAsideFile.getFullPathName());
        else
            MostrelLog::write ("SettingsStore::SettingsStore",
                               "ERROR: settings file is damaged and could not be kept aside: "
                                   + file.getFullPathName());
    }

    properties = std::make_unique<juce::PropertiesFile> (file, fileOptions());
    protectClearSecrets();
}

SettingsStore::~SettingsStore()
{
    delayedSave->stopTimer();
    saveIfNeeded();
}

bool SettingsStore::isSecretKey (const SettingKey& key)
{
    return isSecretText (key.getText());
}

bool SettingsStore::isSecretText (const juce::String& key)
{
    return key.endsWith ("password");
}

void SettingsStore::protectClearSecrets()
{
    juce::StringArray lost;
    const auto keys = properties->getAllProperties().getAllKeys();
    for (const auto& key : keys)
    {
        if (!isSecretText (key))
            continue;

        const auto stored = properties->getValue (key);
        if (stored.isEmpty() || protection.unprotect (stored).has_value())
            continue;

        // Protected under a key that is gone: its protected text is no password,
        // and wrapping it again would lose the chance of a key file put back.
        if (UserDataProtection::looksProtected (stored))
            lost.add (key);
        else
            store (key, stored);
    }
    saveIfNeeded();

    if (!lost.isEmpty())
        MostrelLog::write ("SettingsStore::SettingsStore",
                           "ERROR: the key file " + protection.getKeyFile().getFullPathName()
                               + " is missing or unreadable; these settings must be entered again: "
                               + lost.joinIntoString (", "));

    std::lock_guard<std::mutex> guard (lostLock);
    lostSecrets = lost;
}

juce::StringArray SettingsStore::getLostSecrets() const
{
    std::lock_guard<std::mutex> guard (lostLock);
    return lostSecrets;
}

juce::String SettingsStore::getValue (const SettingKey& settingKey, const juce::String& defaultValue) const
{
    const auto& key = settingKey.getText();
    if (!properties->containsKey (key))
        return defaultValue;

    const auto stored = properties->getValue (key);
    if (isSecretText (key))
    {
        if (auto clear = protection.unprotect (stored))
            return *clear;
        if (UserDataProtection::looksProtected (stored))
            return defaultValue;
    }

    return stored;
}

int SettingsStore::getIntValue (const SettingKey& key, int defaultValue) const
{
    return properties->getIntValue (key.getText(), defaultValue);
}

double SettingsStore::getDoubleValue (const SettingKey& key, double defaultValue) const
{
    return properties->getDoubleValue (key.getText(), defaultValue);
}

bool SettingsStore::containsKey (const SettingKey& key) const
{
    return properties->containsKey (key.getText());
}

void SettingsStore::setValue (const SettingKey& key, const juce::var& value)
{
    store (key.getText(), value);
}

void SettingsStore::store (const juce::String& key, const juce::var& value)
{
    if (isSecretText (key))
    {
        const auto clear = value.toString();
        if (clear.isEmpty())
        {
            properties->setValue (key, juce::String());
            forgetLost (key);
            return;
        }

        const auto guarded = protection.protect (clear);
        if (guarded.isEmpty())
        {
            // Never fall back to storing the secret in clear.
            MostrelLog::write ("SettingsStore::setValue", "ERROR: could not protect the value of " + key);
            return;
        }
        properties->setValue (key, guarded);
        forgetLost (key);
        delayedSave->startTimer (millisecondsBeforeSaving);
        return;
    }

    properties->setValue (key, value);
    delayedSave->startTimer (millisecondsBeforeSaving);
}

void SettingsStore::removeValue (const SettingKey& key)
{
    properties->removeValue (key.getText());
    forgetLost (key.getText());
    delayedSave->startTimer (millisecondsBeforeSaving);
}

void SettingsStore::forgetLost (const juce::String& key)
{
    std::lock_guard<std::mutex> guard (lostLock);
    lostSecrets.removeString (key);
}

bool SettingsStore::saveIfNeeded()
{
    const juce::ScopedLock guard (properties->getLock());
    if (!properties->needsToBeSaved())
        return true;

    if (!file.getParentDirectory().isDirectory())
        PrivateFiles::makeFolder (file.getParentDirectory());
    const auto written = PrivateFiles::writeFile (file, documentOf (properties->getAllProperties()));
    {
        std::lock_guard<std::mutex> errorGuard (lostLock);
        lastSaveError = written.getErrorMessage();
    }
    if (written.failed())
    {
        MostrelLog::write ("SettingsStore::saveIfNeeded", "ERROR: " + written.getErrorMessage());
        return false;
    }
    properties->setNeedsToBeSaved (false);
    return true;
}

bool SettingsStore::saveTellingFailure()
{
    if (saveIfNeeded())
    {
        toldOfFailure = false;
        return true;
    }
    // Once: every later change would fail the same way until the cause is mended.
    if (!toldOfFailure && saveFailureHandler != nullptr)
    {
        toldOfFailure = true;
        saveFailureHandler (getLastSaveError());
    }
    return false;
}

juce::String SettingsStore::getLastSaveError() const
{
    std::lock_guard<std::mutex> guard (lostLock);
    return lastSaveError;
}

void SettingsStore::setSaveFailureHandler (std::function<void (const juce::String&)> handler)
{
    saveFailureHandler = std::move (handler);
}

bool SettingsStore::needsToBeSaved() const
{
    return properties->needsToBeSaved();
}

SettingsStore& SettingsStore::current()
{
    std::lock_guard<std::mutex> guard (programStoreLock());
    auto& store = programStore();
    if (store == nullptr)
        store = std::make_unique<SettingsStore> (MostrelPaths::settingsFile());
    return *store;
}

void SettingsStore::install (std::unique_ptr<SettingsStore> store)
{
    std::lock_guard<std::mutex> guard (programStoreLock());
    programStore() = std::move (store);
}
