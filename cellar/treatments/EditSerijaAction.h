#pragma once

#include "CreateSerijaAction.h"

/**
    The form of a stored batch, filled from a row of the batch browser, with a
    row for the number of bottles. Save writes every field and the moment of
    the edit over the batch, without looking for twins; a model that is no
    longer in use shows no choice and must be chosen anew. Message thread only.
*/
class EditSerijaAction : public CreateSerijaAction
{
public:
    /** row: the batch browser's row (read, not kept); null gives an empty form. */
    explicit EditSerijaAction (const juce::XmlElement* row);

    /** Checks and updates the batch; false with the error text set when it is
        refused or cannot be stored. */
    bool saveAction() override;
};
