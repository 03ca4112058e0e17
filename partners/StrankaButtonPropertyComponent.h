#pragma once

#include "records/stranka.h"
#include "ui/browser/TableButtonPropertyComponent.h"

/**
    A form row whose button shows the chosen partner's name and opens the
    partner browser for the row's kind mask: for choosing (a click or Return
    takes a partner), and from there for editing. The choice goes to slot 1 of
    the owner when the owner is a StrankaListener. While the browser window is
    open the button brings it to the front. Message thread only.
*/
class StrankaButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    /** owner: the component over which the browser opens (not owned), which
        receives the choices when it is a StrankaListener. */
    StrankaButtonPropertyComponent (int kindMask, const juce::String& buttonText, const juce::String& caption,
                                    juce::Component* owner);

    /** The chosen partner's name, or the text given at construction. */
    juce::String getButtonText() const override;

    void launchSelect() override;
    void launchEdit() override;

    /** The browser window reports: Select takes its selected partner and closes
        the window; Close, Editing and Save as every picker row. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Presets the choice (a remembered partner): the button shows its name.
        The owner is not told. */
    void setStranka (const stranka& record);

    /** The partner kinds the browser offers from the next opening on. */
    void setKindMask (int mask) { kindMask = mask; }
    int getKindMask() const noexcept { return kindMask; }

protected:
    int kindMask;
    int slot = 1;
    stranka chosen;
    juce::String shownText;
};
