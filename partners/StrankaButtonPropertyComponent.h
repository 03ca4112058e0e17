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
        receives the choices when it is a StrankaListener. differences: as for
        TableButtonPropertyComponent. */
    StrankaButtonPropertyComponent (int kindMask, const juce::String& buttonText, const juce::String& caption,
                                    juce::Component* owner, int differences = emptyPickClosesList);

    /** The chosen partner's name, or the text given at construction. */
    juce::String getButtonText() const override;

    /** Presets the choice (a remembered partner): the button shows its name.
        The owner is not told. */
    void setStranka (const stranka& record);

    /** The partner kinds the browser offers from the next opening on. */
    void setKindMask (int mask) { kindMask = mask; }
    int getKindMask() const noexcept { return kindMask; }

protected:
    /** The browser of the partners of the kind mask, titled after it. */
    void openList (bool editing) override;

    /** Takes the selected partner and hands it to the owner's slot 1; Select
        closes the window also without one. */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    int kindMask;
    int slot = 1;
    stranka chosen;
    juce::String shownText;
};
