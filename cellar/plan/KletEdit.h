#pragma once

#include "KletInput.h"

/**
    The form that renames a cellar: the new name is stored trimmed; one that
    another cellar has, a deleted one included, is refused, the cellar's own
    name is not. Message thread only.
*/
class KletEdit : public KletInput
{
public:
    KletEdit();

    /** The cellar to rename; its present name fills the form. */
    void setKletID (int id);

    juce::Result save() override;

    juce::Value& getName() noexcept { return name; }

private:
    juce::Value name;
    int kletId = -1;
};
