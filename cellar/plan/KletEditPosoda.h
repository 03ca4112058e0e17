#pragma once

#include "KletPosodaInput.h"

/**
    The form that edits a vessel: label, capacity, type, cellar, typing, price
    and VAT. Save re-reads the vessel under a lock and refuses when somebody
    changed it since the form was filled (the form then shows the fresh
    vessel); the capacity must hold the fresh stock. The vessel row and its
    change record are stored in that one section. Message thread only.
*/
class KletEditPosoda : public KletPosodaInput
{
public:
    KletEditPosoda();

    /** Fills the form from the vessel and keeps a copy of it. */
    void setPosoda (const posoda& vessel);

    /** The kept vessel (as saved after a successful save). */
    posoda getPosoda() const { return kept; }

    juce::Result save() override;

private:
    posoda kept;
};
