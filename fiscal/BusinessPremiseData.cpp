#include "BusinessPremiseData.h"

void BusinessPremiseData::init()
{
    for (auto* text : {&TaxNumber, &BusinessPremiseID, &CadastralNumber, &BuildingNumber, &BuildingSectionNumber,
                       &Street, &HouseNumber, &HouseNumberAdditional, &Community, &City, &PostalCode, &SpecialNotes})
        *text = "NULL";
    PremiseKind = 4;
    ClosingTag = false;
}
