#pragma once

#include "tests/support/TestDatabase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

/** The rows of a form a user types into, as the walks of the forms find
    them, and what the database holds around a click on the form's button. */
class FormRows
{
public:
    /** A row of a form that a user types into, with the texts it must refuse. */
    struct TypedRow
    {
        juce::Component* row;
        juce::Component* keys; ///< what takes the keys: the row, or a date row's button
        juce::StringArray refused;
    };

    /** Every row of the form a user can type into now (shown and enabled),
        every section opened first. */
    static std::vector<TypedRow> typedRowsOf (juce::Component& form);

    /** The row count of every table: a form that stored nothing leaves it as it was. */
    static std::string rowCounts (TestDatabase& db);
};
