/*
 * Sets a record to its starting values and turns the stored letter of a premises type into the
 * number that selects the message's identifier.
 */
#include "BusinessPremiseData.h"

void BusinessPremiseData::init()
{
    for (auto* text : {&TaxNumber, &BusinessPremiseID, &CadastralNumber, &BuildingNumber, &BuildingSectionNumber,
                       &Street, &HouseNumber, &HouseNumberAdditional, &Community, &City, &PostalCode, &SpecialNotes})
        *text = "NULL";
    PremiseKind = 4;
    ClosingTag = false;
}

int BusinessPremiseData::premiseKindOf (const juce::String& tip)
{
    // The position in the list is the kind, so "B" gives 2. The comparison is case-sensitive, so
    // "b" is not found and gives 4.
    const int kind = juce::StringArray ({"N", "A", "B", "C"}).indexOf (tip);
    return kind >= 0 ? kind : 4;
}
