#pragma once

#include "KletPosodaInput.h"

/**
    The new-vessel form for one cellar (shown, not changeable). Save stores the
    vessel untyped at 0, 0, 0 and records its arrival with its first typing row
    in one locked section: all of it is stored or none. Message thread only.
*/
class KletAddPosoda : public KletPosodaInput
{
public:
    KletAddPosoda();

    /** The cellar the vessel goes into. */
    void setKlet (int id, const juce::String& ime);

    /** A copy of the form's vessel: after a successful save the new vessel
        with its id, cellar, label, capacity, type and typing; the empty vessel
        before. */
    posoda getPosoda() const { return vessel; }

    juce::Result save() override;

private:
    posoda vessel;
    int kletId = -1;
};
