#pragma once

#include "ui/browser/PregledBaze.h"

/** A browser without a column layout that never shows the columns whose table
    column is "id" or "active", whatever the query calls them. */
class SpecialPregledBaze : public PregledBaze
{
public:
    SpecialPregledBaze (const juce::String& sql, int editMode);
};
