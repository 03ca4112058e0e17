/*
 * Builds option rows from flags and passes the print commands on to the owner. The rows and the
 * owner's print work on the same settings object, so edits reach the print without a copying step.
 */
#include "PrintDialog.h"

#include "data/system/MostrelLog.h"

PrintDialog::PrintDialog (MostrelWindowAction* o, int optionFlags, const juce::String& prefix)
    : MostrelWindowAction (TRANS ("Want to print?")), owner (o)
{
    addAndMakeVisible (panel);
    settings.setDefaults (prefix);

    struct Option
    {
        int flag;
        const char* name;
    };
    // A flag of -1 shows the option regardless of optionFlags. For example, 0x0C asks for paper
    // size, number of copies and language, in that order.
    const Option options[] = {{0x08, "papersize"},     {-1, "ncopies"},   {0x10, "dobavnica"}, {0x04, "lang"},
                              {0x40, "fontsizenotes"}, {0x80, "zbirnik"}, {-1, "headerlines"}};

    juce::Array<juce::PropertyComponent*> rows;
    for (auto& option : options)
    {
        if (option.flag > 0 && (optionFlags & option.flag) == 0)
            continue;

        const juce::String name (option.name);
        auto row = settings.getComponent (name, name == "headerlines" ? name : juce::String(), {});
        if (row != nullptr)
        {
            rows.add (row.release());
            shownOptions.add (name);
        }
    }

    // The rows are already bound to the Values, so what is loaded here shows in them.
    settings.loadUserSettings();
    panel.addProperties (rows);
    setSize (500, 400);
}

PrintDialog::~PrintDialog() = default;

bool PrintDialog::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool PrintDialog::runOwnersPrint (bool preview)
{
    // Written before the call, because the settings are how the owner learns whether this is a
    // preview.
    settings.setOptions ({.preview = preview});
    if (owner == nullptr)
        return false;

    // The owner keeps why it did not print; this window is the one that asks
    // about it. A print the user called off leaves no reason, and no box.
    owner->setErrorMessage ({});
    const bool result = owner->printAction (settings);
    if (!result)
        setErrorMessage (owner->getErrorMessage());
    return result;
}

bool PrintDialog::previewAction()
{
    MostrelLog::write ("PrintDialog::previewAction", "tukaj");
    const bool result = runOwnersPrint (true);
    closeWindow = false;
    MostrelLog::write ("PrintDialog::previewAction", "izhod");
    return result;
}

bool PrintDialog::printAction()
{
    const bool result = runOwnersPrint (false);
    // Set before the listener is notified, so it finds the outcome in place; a failed print
    // notifies as well, with closeWindow false.
    closeWindow = result;
    notifyMWindowListener();
    return result;
}

void PrintDialog::prepareToClose()
{
    settings.saveUserSettings();
}

void PrintDialog::resized()
{
    panel.setBounds (getLocalBounds());
}
