#include "BackupButtonPropertyComponent.h"

#include "data/Dialogs.h"
#include "data/SQLtoXml.h"

BackupButtonPropertyComponent::BackupButtonPropertyComponent (const juce::String& label)
    : MostrelButtonPropertyComponent (label)
{
    refresh();
}

juce::String BackupButtonPropertyComponent::getButtonText() const
{
    return TRANS ("Click for database backup");
}

void BackupButtonPropertyComponent::buttonClicked()
{
    auto file = chooseFileToSave (TRANS ("Choose a file to save..."), juce::File::getCurrentWorkingDirectory(), "*.db");
    if (file == juce::File())
        return;

    file = file.withFileExtension (".db");
    {
        SQLtoXml database;
        if (database.backupToFile (file))
            showMessage (3, TRANS ("Database backup"), TRANS ("Database backuped to ") + file.getFullPathName(), this);
        else
            showMessage (2, TRANS ("Database backup"),
                         TRANS ("Problems occured when storing database to ") + file.getFullPathName(), this);
    }
    refresh();
}
