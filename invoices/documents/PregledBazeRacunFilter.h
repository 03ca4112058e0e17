#pragma once

#include "data/values/DateTime.h"

#include <juce_core/juce_core.h>

/**
    The document browser's filters as one reload reads them, and the WHERE and
    ORDER BY part of the list query they give. A plain value, so the conditions
    can be checked without a screen.

    The optional filters (dates, country and sales area, partner, days overdue)
    count only while their use flag is set: the browser sets it from the open
    state of the filter's section.
*/
class PregledBazeRacunFilter
{
public:
    /** The home country's `drzava` id (domestic buyers). */
    static constexpr int homeCountry = 185;

    int tip = -1;        ///< document type code, -1 for none; 3 and 13 combine two types
    int leto = -1;       ///< year, -1 for none; ignored while the dates are used
    juce::String oznaka; ///< document number text, searched anywhere in the number

    bool useDates = false;
    DateTime startDate, endDate; ///< both days included

    bool useCountry = false;
    int drzava = 0; ///< buyer's country id, 0 for any
    int trg = 0;    ///< sales area: 1 domestic, 2 EU, 4 export, 0 any

    bool usePartner = false;
    int partnerId = -1; ///< ids below 2 mean no partner

    bool useDue = false;
    juce::String dniZamude; ///< days overdue as typed; no number counts as 0

    /** The conditions in their order, each without brackets around the whole. */
    juce::StringArray getConditions() const;

    /** " WHERE " + the conditions joined with " AND " + " ORDER BY r.id DESC",
        with " LIMIT 1" when the type is the only condition (an unfiltered
        browser lists the newest document, not every one). Empty when there
        is no condition at all: the browser then does not query. */
    juce::String getWhere() const;
};
