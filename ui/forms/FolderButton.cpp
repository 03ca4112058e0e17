/*
 * Lets a chooser fill the value that the row's editor also shows. The current text gives the
 * chooser its start, and takeChoice checks the folder before storing its full path.
 */
#include "FolderButton.h"

#include "ui/windows/Dialogs.h"

FolderButton::FolderButton (const juce::Value& value, const juce::String& caption, float buttonFraction)
    : ValButtonPropertyComponent (value, caption, 200, false, buttonFraction, true)
{
    // Shares the row's value, so writing path changes what the editor edits.
    path.referTo (value);
}

juce::File FolderButton::getStartLocation() const
{
    const auto text = path.toString();
    return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
}

void FolderButton::takeChoice (const juce::File& chosen)
{
    // An empty File means nothing was chosen; the value stays.
    if (chosen == juce::File())
        return;
    if (checkChoice)
        if (const auto checked = checkChoice (chosen); checked.failed())
        {
            showMessage (2, TRANS ("Error"), checked.getErrorMessage(), this);
            return;
        }
    path = chosen.getFullPathName();
    refresh();
}

void FolderButton::buttonClicked()
{
    takeChoice (chooseFolder (TRANS ("Choose a file ..."), getStartLocation(), this));
}
