#pragma once

#include "serija.h"

#include "ui/browser/TableButtonPropertyComponent.h"

/**
    A form row that picks a batch: its button opens the batch browser, for
    picking (Close, "Nova Serija" and a hidden Select that one click sends) or,
    when editable, for editing (Close, Edit, the history and Insert). A picked
    batch is shown on the button and handed to the target's SerijaListener
    slot 1, and the browser closes. At most one browser at a time; while it is
    open the button brings it to the front. Message thread only.
*/
class SerijaButtonPropertyComponent : public TableButtonPropertyComponent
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

    juce::String getButtonText() const override;
    void launchSelect() override;
    void launchEdit() override;

    /** Select takes the browser's row; Close forgets the browser. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    bool countForm;
    int minimumLetnik = -1;
    serija batch;
    juce::String buttonText;
};
