/*
 * Turns one line of input into a stored password digest, returning 1 before the settings are
 * touched if the line is empty or no digest results.
 */
#include "QuickEditPasswordOption.h"

#include "data/system/PasswordDigest.h"
#include "data/settings/SettingsStore.h"
#include "invoices/documents/DocumentSettingKeys.h"

#include <string>

int QuickEditPasswordOption::run (std::istream& input, std::ostream& errors, SettingsStore& settings)
{
    std::string line;
    std::getline (input, line);
    // getline drops only the '\n', so input with CRLF line ends would otherwise make '\r' part of
    // the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();

    auto password = juce::String::fromUTF8 (line.data(), (int) line.size());
    std::fill (line.begin(), line.end(), '\0');
    if (password.isEmpty())
    {
        errors << "No password given on the standard input; nothing was changed." << std::endl;
        return 1;
    }

    const auto digest = PasswordDigest::make (password);
    password = juce::String();
    if (digest.isEmpty())
    {
        errors << "The password digest could not be made; nothing was changed." << std::endl;
        return 1;
    }

    settings.setValue (DocumentSettingKeys::quickeditPasswordDigest, digest);
    // The new digest is already set in the store here, so this message does not claim that nothing
    // was changed.
    if (!settings.saveIfNeeded())
    {
        errors << "The settings file could not be written." << std::endl;
        return 1;
    }
    return 0;
}
