/*
 * Shows print options as property rows and hands the chosen settings to the owner's printAction().
 * The constructor picks the rows from optionFlags; previewAction() and printAction() send the same
 * settings, told apart by the "preview" value, and prepareToClose() saves them when the window
 * closes.
 */
#include "PrintDialog.h"

#include "data/MostrelLog.h"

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
    const Option options[] = {{0x08, "papersize"},     {-1, "ncopies"},   {0x10, "dobavnica"}, {0x04, "lang"},
                              {0x40, "fontsizenotes"}, {0x80, "zbirnik"}, {-1, "headerlines"}};

    juce::Array<juce::PropertyComponent*> rows;
    for (auto& option : options)
    {
        // A flag of -1 marks a row wanted for every document. With optionFlags 0x14, the rows
        // asked for are ncopies, dobavnica, lang and headerlines.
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

bool PrintDialog::previewAction()
{
    MostrelLog::write ("PrintDialog::previewAction", "tukaj");
    settings.setValue ("preview", true);
    const bool result = owner != nullptr && owner->printAction (settings);
    // A preview leaves the dialog open, so the listener is not told.
    closeWindow = false;
    MostrelLog::write ("PrintDialog::previewAction", "izhod");
    return result;
}

bool PrintDialog::printAction()
{
    settings.setValue ("preview", false);
    const bool result = owner != nullptr && owner->printAction (settings);
    // A failed print, or a missing owner, keeps the dialog from closing, but the listener is told
    // either way.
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
