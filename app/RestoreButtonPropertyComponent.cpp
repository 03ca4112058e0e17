#include "RestoreButtonPropertyComponent.h"

#include "data/DatabaseDump.h"
#include "data/Dialogs.h"
#include "data/MySQLtoXml.h"

RestoreButtonPropertyComponent::RestoreButtonPropertyComponent (const juce::String& label)
    : MostrelButtonPropertyComponent (label)
{
    refresh();
}

juce::String RestoreButtonPropertyComponent::getButtonText() const
{
    return TRANS ("Click for database restore");
}

void RestoreButtonPropertyComponent::buttonClicked()
{
    const auto file =
        chooseFileToOpen (TRANS ("Choose a file to load..."), juce::File::getCurrentWorkingDirectory(), "*.db");
    if (file == juce::File())
        return;

    // Every row of the database is replaced: a chooser click alone is too easy a
    // way to lose the data, so the user confirms first.
    if (!DatabaseDump::askToRestore (file, this))
        return;

    if (MySQLtoXml::restoreFromFile (file))
        showMessage (3, TRANS ("Database restore"), TRANS ("Database restored from ") + file.getFullPathName(), this);
    else
        showMessage (2, TRANS ("Database restore"),
                     TRANS ("Problems occured when restoring database from ") + file.getFullPathName(), this);
    refresh();
}
