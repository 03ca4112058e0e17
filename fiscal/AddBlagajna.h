#pragma once

#include "ProstorListener.h"

#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

/**
    The form of one cash register: its label (the middle part of invoice
    numbers and the device of the invoice message), a description and the
    business premises it belongs to, chosen in the form's premises row and
    kept in slot 1 until the form saves.

    A label is unique within a premises over all its registers, deleted ones
    included. A register is never versioned: saving an edited one changes its
    row. Lives in a document window (its button bar owns it), which closes
    after a successful save. Message thread only.
*/
class AddBlagajna : public MostrelWindowAction, public juce::Component, public ProstorListener
{
public:
    /** A form over a row of the register list (attributes "id", "oznaka",
        "opis", "prostor", "oznakapp"), or over nothing for a new register of
        the workstation's premises. asNew: saving inserts a new row, the row
        given serving as a template. parent: the component the form is opened
        for (not owned). */
    AddBlagajna (const juce::XmlElement* row, juce::Component* parent, bool asNew);
    ~AddBlagajna() override;

    /** Writes the register; ok when written, otherwise a failure with the
        reason and nothing written. */
    juce::Result save();

    /** save; closes the window and tells the opener when it succeeded,
        otherwise keeps the form open with the reason as its error text. */
    bool okAction() override;

    /** Nothing to keep. */
    void prepareToClose() override {}

    void resized() override;

    /** The row written or edited; -1 for a new register not yet saved. */
    int getId() const noexcept { return id; }

private:
    MostrelPropertyPanel panel;
    juce::Value oznaka, opis;
    int id = -1;
    bool asNew = false;
    juce::Component::SafePointer<juce::Component> parent;

    JUCE_DECLARE_NON_COPYABLE (AddBlagajna)
};
