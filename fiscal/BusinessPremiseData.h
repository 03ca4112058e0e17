#pragma once

#include <juce_core/juce_core.h>

/**
    What one business-premises message tells the tax administration: the
    company's tax number, the premises label, its kind with the cadastral and
    address facts of an immovable premises, notes, and whether the premises
    closes. An empty text is an absent value.

    Call init() before filling: it sets every text to "NULL", which a caller
    overwrites for each field (a "NULL" left in a field goes out as that text).
*/
class BusinessPremiseData
{
public:
    /** Empty texts, kind 4 (not chosen), not closing. */
    BusinessPremiseData() = default;

    /** Every text "NULL", kind 4, ClosingTag false. */
    void init();

    /** The kind of a stored premises type (`fubprem.tip`): "N" 0, "A" 1, "B" 2,
        "C" 3, anything else 4. */
    static int premiseKindOf (const juce::String& tip);

    /** The company's tax number: 8 digits. */
    juce::String TaxNumber;
    /** The premises label (`fubprem.oznakapp`). */
    juce::String BusinessPremiseID;
    /** 0 immovable premises; 1, 2, 3 movable premises "A", "B", "C"; 4 not chosen. */
    int PremiseKind = 4;

    /** Only for kind 0: at most 4, 5 and 4 digits. */
    juce::String CadastralNumber, BuildingNumber, BuildingSectionNumber;
    /** Only for kind 0; HouseNumberAdditional is optional, PostalCode exactly 4 digits. */
    juce::String Street, HouseNumber, HouseNumberAdditional, Community, City, PostalCode;

    /** Optional. */
    juce::String SpecialNotes;
    /** The message reports the premises as closed. */
    bool ClosingTag = false;
};
