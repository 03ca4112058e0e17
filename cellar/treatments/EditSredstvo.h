#pragma once

#include "AddSredstvo.h"

/**
    The form of an existing agent: the new-agent form started from the
    agent's row and its stored type bits, whose OK writes the label and
    description as typed (not trimmed) over the agent's row and puts it back
    in use. The agent list opens it with "Cancel" (0) and "Save" (1).
*/
class EditSredstvo : public AddSredstvo
{
public:
    EditSredstvo (const juce::XmlElement* row, int typeMask, PregledBazeSredstvo* browser);

    bool save() override;
};
