#pragma once

#include "MostrelPrintSettings.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

/**
    The print dialog of a screen: the print options of its document group
    (those the option flags ask for: 0x08 paper size, always the number of
    copies, 0x10 delivery note, 0x04 language, 0x40 notes font size, 0x80
    summary) above Print, Preview and Cancel. Preview and Print call back the
    screen's printAction with the dialog's settings; Preview leaves the dialog
    open, Print closes it when printing succeeded; a failure is asked about
    with the screen's reason. Every close stores the options in the user
    settings. Opened by MostrelWindowSetup::launchPrintDialog.
    Message thread only.
*/
class PrintDialog : public juce::Component, public MostrelWindowAction
{
public:
    /** owner is the screen to print (not owned); an empty prefix is "printdialog". */
    PrintDialog (MostrelWindowAction* owner, int optionFlags, const juce::String& prefix);
    ~PrintDialog() override;

    bool cancelAction() override;
    bool previewAction() override;
    bool printAction() override;
    using MostrelWindowAction::printAction;
    void prepareToClose() override;

    void resized() override;

    MostrelPrintSettings& getSettings() noexcept { return settings; }
    MostrelPropertyPanel& getPanel() noexcept { return panel; }

    /** The option names of the rows shown, in order. */
    const juce::StringArray& getShownOptions() const noexcept { return shownOptions; }

private:
    bool runOwnersPrint (bool preview);

    MostrelPropertyPanel panel;
    MostrelWindowAction* owner;
    MostrelPrintSettings settings;
    juce::StringArray shownOptions;
};
