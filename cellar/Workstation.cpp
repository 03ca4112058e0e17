/*
 * Builds the three texts that describe this computer to the journal. The identifier is a keyed
 * hash of the machine id when one can be read; otherwise it is a random text that is made once,
 * stored in the settings and read from there afterwards. The name and the addresses are asked from
 * the system at each call.
 */
#include "Workstation.h"

#include "cellar/CellarSettingKeys.h"
#include "data/system/MostrelLog.h"
#include "data/system/RandomSource.h"
#include "data/settings/SettingsStore.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

namespace
{
    const SettingKey& settingKey = CellarSettingKeys::workstationHash;

    // Fixed for the program, so the same machine always gives the same text and
    // the stored text tells nothing about the machine id itself.
    constexpr const char* hashKey = "Mostrel workstation";

    // Group size 0 keeps the digits together without spaces, so 32 bytes give 64 characters and 16
    // bytes give 32.
    juce::String hexOf (const unsigned char* bytes, size_t size)
    {
        return juce::String::toHexString (bytes, (int) size, 0).toLowerCase();
    }

    juce::String keyedHash (const juce::String& machineId)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        const auto* text = machineId.toRawUTF8();
        if (HMAC (EVP_sha256(), hashKey, (int) std::strlen (hashKey), (const unsigned char*) text,
                  machineId.getNumBytesAsUTF8(), digest, &length)
            == nullptr)
            return {};
        return hexOf (digest, length);
    }

    /** Empty when the file holds no machine id. */
    juce::String machineHash (const juce::File& machineIdFile)
    {
        // The trim matters: the file normally ends in a line break, which would otherwise go into
        // the hash and change the identifier.
        const auto machineId = machineIdFile.loadFileAsString().trim();
        return machineId.isEmpty() ? juce::String() : keyedHash (machineId);
    }

    juce::String keptRandomIdentifier()
    {
        auto& settings = SettingsStore::current();
        auto kept = settings.getValue (settingKey).trim();
        // A value already stored wins, which keeps the identifier the same from one run to the
        // next. Clearing the setting would make the machine look like a new one.
        if (kept.isNotEmpty())
            return kept;

        unsigned char bytes[16];
        if (RandomSource::fill (bytes, sizeof (bytes)))
            kept = hexOf (bytes, sizeof (bytes));
        else
            kept = juce::Uuid().toString(); // the system's source failed; still unique enough to tell machines apart

        MostrelLog::write ("Workstation::getIdentifier", "no machine id; using a kept random identifier");
        settings.setValue (settingKey, kept);
        return kept;
    }
} // namespace

juce::String Workstation::identifierFrom (const juce::File& machineIdFile)
{
    const auto hashed = machineHash (machineIdFile);
    return hashed.isNotEmpty() ? hashed : keptRandomIdentifier();
}

juce::String Workstation::getIdentifier()
{
    // The machine id does not change while the program runs.
    static const juce::String fromMachine = machineHash (juce::File ("/etc/machine-id"));
    // Only the hash is held in the static; the fallback goes through the settings at each call.
    return fromMachine.isNotEmpty() ? fromMachine : keptRandomIdentifier();
}

Workstation Workstation::thisComputer()
{
    return {getIdentifier(), getComputerName(), getAddressList()};
}

juce::String Workstation::getComputerName()
{
    return juce::SystemStats::getComputerName();
}

juce::String Workstation::getAddressList()
{
    const juce::String loopback ("127.0.0.1");
    juce::StringArray addresses (loopback);
    // The system's list may contain the loopback address too; the check keeps it from appearing
    // twice. Passing false leaves out IPv6.
    for (auto& address : juce::IPAddress::getAllAddresses (false))
        addresses.addIfNotAlreadyThere (address.toString());

    juce::String text;
    for (auto& a : addresses)
        text << a << ";";
    return text;
}
