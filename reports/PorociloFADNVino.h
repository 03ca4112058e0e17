#pragma once

#include "ui/browser/ColumnSpec.h"

/**
    The FADN wine quantities: one row per journal entry that moved wine or
    articles, whose label, kind of wine and ten quantity columns the report's
    computation fills. Its query and layout are built once and read-only after.
*/
class PorociloFADNVino
{
public:
    /** The SELECT without WHERE: _rownumber_ (numbered by the data layer), gid,
        datum, opravilo, mostrel, oid, the placeholders oznaka, vrstavina, em and
        zacetno .. koncno, and pvmax, pamax (the entry's last wine and article
        movement); the query groups by the journal row. */
    static const juce::String& sqlTemplate();

    /** Headers "porocilofadnvino_" + column; oid, pvmax and pamax hidden; the
        eight flow columns between the opening and closing stock are totalled. */
    static const ColumnSpec& columnSpec();
};
