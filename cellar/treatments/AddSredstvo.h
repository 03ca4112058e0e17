#pragma once

#include "SredstvoListener.h"

#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

class PregledBazeSredstvo;

/**
    The form of a new treatment agent: its label (at most the 100 characters
    the table holds), its description and the ten type boxes (box n stands for
    bit 2^n). OK stores the agent, trimmed, on a connection of its own and
    keeps it in the form's slot 1; only a stored agent closes the form. A
    label of nothing but blanks is refused.

    The agent list opens it in a window with "Cancel" (0) and "Insert" (1).
    Message thread only; the window's button bar owns the form.
*/
class AddSredstvo : public MostrelWindowAction, public juce::Component, public SredstvoListener
{
public:
    /** row: the agent whose label and description the form starts with, or
        null; typeMask: the boxes that start ticked; browser: the opening list
        (not owned, may be null). */
    AddSredstvo (const juce::XmlElement* row, int typeMask, PregledBazeSredstvo* browser);
    ~AddSredstvo() override;

    bool okAction() override;
    bool cancelAction() override;

    /** Stores the agent; false with the error text set when it was refused. */
    virtual bool save();

    /** The sum of 2^n over the ticked boxes n. */
    int getTypeBits() const;

    void resized() override;

    MostrelPropertyPanel& getPanel() noexcept { return panel; }

    /** The longest label the table holds. */
    static constexpr int maxLabelChars = 100;

protected:
    MostrelPropertyPanel panel;
    juce::Value id, oznaka, opis;
    juce::Value boxes[10];
    int typeMask;
    PregledBazeSredstvo* browser;
};
