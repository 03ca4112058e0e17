#pragma once

#include <juce_core/juce_core.h>

/**
    The element and attribute names of a result tree ("MYSQL_DATA" with its
    "COLUMNS" and "DATA"), pooled once: making an element or attribute from a
    ready Identifier costs no look-up in the string pool.
*/
namespace ResultTreeIds
{
    const juce::Identifier root ("MYSQL_DATA"), columns ("COLUMNS"), column ("COLUMN"), data ("DATA"), item ("ITEM"),
        columnId ("columnId"), name ("name"), orgName ("org_name"), table ("table"), orgTable ("org_table"),
        type ("type"), width ("width"), nullable ("nullable"), date ("date"), rowNumber ("_rownumber_"),
        inserted ("inserted"), modified ("modified"), deleted ("deleted");
} // namespace ResultTreeIds
