#pragma once

#include "ui/forms/MostrelChoicePropertyComponent.h"

#include <memory>

/**
    The form row that chooses a document status; its Value holds the status
    (`racun.status`). Entries: the translated "Not selected" (0), then every
    active row of table `racunstatus` with the caption of "RacunStatus_" and its
    trimmed name. The entries are those of the table when the row was made.
    Message thread only.
*/
class RacunStatus : public MostrelChoicePropertyComponent
{
public:
    /** A new row labelled name and bound to value, owned by the caller. When the
        table cannot be read, the row offers only "Not selected" (the data layer
        logs why). */
    static std::unique_ptr<RacunStatus> create (const juce::Value& value, const juce::String& name);

    /** The shown (translated) caption of a status; an empty text and a log line
        for a status the row does not offer. */
    juce::String getText (int status) const;

private:
    RacunStatus (const juce::Value& value, const juce::String& name, const juce::StringArray& captions,
                 const juce::Array<juce::var>& statuses);

    juce::StringArray captions;
    juce::Array<juce::var> statuses;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RacunStatus)
};
