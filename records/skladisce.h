#pragma once

#include "stranka.h"

/**
    One warehouse of table `skladisce`. A warehouse whose consignment partner
    (`konsig`) has an id of 2 or more holds that partner's goods on
    consignment; 0 or 1 stands for an own warehouse. Of the partner only the
    id (and, where a query reads it, the name) is filled. A plain value.
*/
class skladisce
{
public:
    /** The empty record: id -1, no name, an empty partner (id -1). */
    skladisce() = default;

    int id = -1;
    juce::String ime;
    stranka konsig;
};
