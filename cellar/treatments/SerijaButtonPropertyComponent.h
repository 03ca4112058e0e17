#pragma once

#include "serija.h"

#include "ui/forms/MostrelButtonPropertyComponent.h"
#include "ui/browser/PickerRow.h"

/**
    A form row that picks a batch: its button opens the batch browser, for
    picking (Close, "Nova Serija" and a hidden Select that one click sends) or,
    when editable, for editing (Close, Edit, the history and Insert). A picked
    batch is shown on the button and handed to the target's SerijaListener
    slot 1, and the browser closes. At most one browser at a time; while it is
    open the button brings it to the front. Message thread only.
*/
class SerijaButtonPropertyComponent : public MostrelButtonPropertyComponent, public PickerRow
{
public:
    /** buttonText: shown until a batch is picked; name: the row's label;
        target: the screen over which the browser opens and that receives the
        batch (not owned); countForm: the browser's new batches get the count row. */
    SerijaButtonPropertyComponent (const juce::String& buttonText, const juce::String& name, juce::Component* target,
                                   bool editable, bool countForm);
    ~SerijaButtonPropertyComponent() override;

    /** The minimum vintage of the browser opened next; only a value above 0 filters. */
    void setSerijaLetnik (int letnik);

    /** Keeps the batch and shows it on the button (the translated "Izberi
        serijo" for an id of 0 or below). */
    void setSerija (const serija& batch);

    serija getSerija() const { return batch; }
    int getSerijaLetnik() const noexcept { return minimumLetnik; }

    /** Brings the open browser to the front, or opens it (for editing when
        the row is editable). */
    void buttonClicked() override;

    juce::String getButtonText() const override;

private:
    /** Picking: "Close" 0, "Nova Serija" 6 and a hidden "Select" 7; editing:
        "Close" 0, "Edit" 3, "ZgodovinaSerije" 16 and "Insert" 6. */
    void declareButtons (bool editing) override;

    void openList (bool editing) override;

    /** Shows the batch and hands it to the target's slot 1. */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    juce::Component::SafePointer<juce::Component> target;
    bool editable;
    bool countForm;
    int minimumLetnik = -1;
    serija batch;
    juce::String buttonText;
};
