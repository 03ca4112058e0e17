#include "RestoreButtonPropertyComponent.h"

#include "data/dump/DatabaseDump.h"
#include "data/settings/DataSettingKeys.h"
#include "ui/forms/ChooserFolder.h"
#include "ui/windows/Dialogs.h"
#include "data/session/MySQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/BackgroundTask.h"

RestoreButtonPropertyComponent::RestoreButtonPropertyComponent (const juce::String& label)
    : MostrelButtonPropertyComponent (label)
{
    refresh();
}

bool RestoreButtonPropertyComponent::askToRestore (const juce::File& source, juce::Component* over)
{
    const auto dbName = SettingsStore::current().getValue (DataSettingKeys::dbname);
    return askYesNoCancel (2, TRANS ("Database restore"),
                           TRANS ("Restore_Confirm") + " " + dbName + "\n" + source.getFullPathName(), over)
           == 1;
}

juce::String RestoreButtonPropertyComponent::getButtonText() const
{
    return TRANS ("Click for database restore");
}

void RestoreButtonPropertyComponent::buttonClicked()
{
    const auto file =
        chooseFileToOpen (TRANS ("Choose a file to load..."), ChooserFolder::startFor ("restore"), "*.db", this);
    if (file == juce::File())
        return;
    ChooserFolder::remember ("restore", file);

    // Every row of the database is replaced: a chooser click alone is too easy a
    // way to lose the data, so the user confirms first.
    if (!askToRestore (file, this))
        return;

    // No Cancel: a restore stopped between its load and its swap would leave
    // the work half done, so it always runs to its end.
    BackgroundTask::Options options;
    options.title = TRANS ("Database restore");
    options.status = TRANS ("RestoreRunning");
    options.centreAround = this;

    bool restored = false;
    juce::String problem;
    juce::Component::SafePointer<RestoreButtonPropertyComponent> self (this);
    BackgroundTask::run (options, [&] { restored = DatabaseDump::restore (file, &problem); });

    if (restored)
        showMessage (3, TRANS ("Database restore"), TRANS ("Database restored from ") + file.getFullPathName(),
                     self.getComponent());
    else
        showMessage (2, TRANS ("Database restore"),
                     TRANS ("Problems occured when restoring database from ") + file.getFullPathName()
                         + (problem.isNotEmpty() ? "\n" + problem : juce::String()),
                     self.getComponent());

    if (self != nullptr)
        refresh();
}
