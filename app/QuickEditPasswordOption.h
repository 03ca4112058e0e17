#pragma once

#include <juce_core/juce_core.h>

#include <istream>

class SettingsStore;

/**
    The administrator's way to set the password of quick invoice editing: the
    program started with the option reads one line from the standard input
    and stores its digest under "quickedit_password_digest", then ends
    without opening a window. The password itself is never written anywhere.
*/
class QuickEditPasswordOption
{
public:
    static constexpr const char* option = "--set-quickedit-password";

    /** Reads the password (the first line, without its line end) and stores
        its digest in the settings, saved at once; 0 on success, 1 for an
        empty password or a failure (the reason goes to errors). */
    static int run (std::istream& input, std::ostream& errors, SettingsStore& settings);
};
