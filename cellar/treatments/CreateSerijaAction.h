#pragma once

#include "serija.h"

#include "partners/SortaListener.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

class KvalitetaChoicePropertyComponent;
class ModelChoicePropertyComponent;
class SortaButtonPropertyComponent;

/**
    The form of a new batch: label, vintage, variety, bottle model and wine
    quality. Save checks the input and stores the batch on a connection of its
    own: a deleted batch with the same label, variety, vintage, model and
    quality comes back (with its own count and date), a live one is refused,
    otherwise the batch is inserted. Only a stored batch closes the form. The
    form remembers the label, model and quality of its batch for the next new
    form when it closes.

    The batch browser opens it in a window with "Cancel" (0) and "Save" (4).
    Message thread only; the window's button bar owns the form.
*/
class CreateSerijaAction : public MostrelWindowAction,
                           public juce::Component,
                           public juce::Value::Listener,
                           public SortaListener
{
public:
    /** letnik: the vintage the form starts with; below 0 the current year. */
    explicit CreateSerijaAction (int letnik);
    ~CreateSerijaAction() override;

    /** Save (4) runs saveAction; every other command closes without saving. */
    bool buttonAction (int command) override;

    /** Remembers the batch's label, model and quality ("Serija:oznaka",
        "Serija:model", "Serija:kvaliteta") once the form holds a batch: after a
        save attempt, or for a batch read from a row. */
    void prepareToClose() override;

    /** Checks and stores the batch; false with the error text set when it is
        refused or cannot be stored. On success the batch has its id, the
        opener is told and the form is to close. */
    virtual bool saveAction();

    /** Fills the batch from the form and checks it; false with the error text
        of the first failing check. */
    bool prepareToSaveAction();

    /** The batch as the form holds it (with its id after a save). */
    const serija& getSerija() const noexcept { return batch; }

    /** The last vintage typed that passed the check. */
    int getAcceptedLetnik() const noexcept { return acceptedLetnik; }

    void resized() override;

    /** A typed vintage outside 1 to 2499 is refused with a warning box and the
        last accepted vintage goes back into the field. */
    void valueChanged (juce::Value& value) override;

    /** The variety picker's choice becomes the form's variety. */
    void setSortaIDN (const sorta& record, int which) override;

protected:
    /** Adds the section "Dodatno" with the row of the number of bottles. */
    void addCountSection();

    /** The current local time as SQL writes it, in double quotes. */
    static juce::String quotedNow();

    /** A text escaped and in double quotes. */
    static juce::String quoted (const juce::String& text);

    serija batch;
    sorta variety;
    MostrelPropertyPanel panel;
    juce::Value labelValue, letnikValue, modelValue, kvalitetaValue, steviloValue;
    int acceptedLetnik = 0;

    /** Whether the batch record holds what closing the form may remember. */
    bool holdsBatch = false;

    // Rows the form reads back; the panel owns them.
    KvalitetaChoicePropertyComponent* kvalitetaChoice = nullptr;
    ModelChoicePropertyComponent* modelChoice = nullptr;
    SortaButtonPropertyComponent* sortaPicker = nullptr;

private:
    juce::String twinQuery (int active) const;
};
