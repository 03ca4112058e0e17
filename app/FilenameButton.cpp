/*
 * Lets the user pick a file and writes its full path to the bound value once testChosenFilename
 * agrees. Subclasses can override that test, which also has to tell the user why it refuses.
 */
#include "FilenameButton.h"

#include "ui/windows/Dialogs.h"

FilenameButton::FilenameButton (const juce::Value& value, const juce::String& label, const juce::String& filePattern)
    : ValButtonPropertyComponent (value, label, 200, false, 0.1f, false), pattern (filePattern)
{
    // Shares the caller's value source, so assigning fileValue changes the setting itself.
    fileValue.referTo (value);
}

void FilenameButton::buttonClicked()
{
    const auto current = fileValue.toString();
    // A relative path is resolved against the working directory; an absolute one is used as it is.
    const auto start = current.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (current)
                                            : juce::File::getCurrentWorkingDirectory();

    const auto chosen = chooseFileToOpen (TRANS ("Choose a file to load..."), start, pattern, this);
    if (chosen == juce::File())
        return;

    if (testChosenFilename (chosen.getFullPathName()))
        fileValue = chosen.getFullPathName();
    refresh();
}

bool FilenameButton::testChosenFilename (const juce::String& path)
{
    if (path.isNotEmpty() && juce::File (path).existsAsFile())
        return true;

    showMessage (2, TRANS ("Napaka"), TRANS ("Izbrana datoteka ne ustreza."), this);
    return false;
}
