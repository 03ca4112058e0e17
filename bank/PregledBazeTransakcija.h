#pragma once

#include "transakcija.h"

/**
    The browser of bank transactions: what it offers its editor.
*/
class PregledBazeTransakcija
{
public:
    /** The record of one browser row: "id", "bizpisekid", "bizpisekoznaka",
        "racunid", "racun" (the invoice's label), "oznaka", "datum", "sklic",
        "dobro", "breme", "ibanid", "ibannosilec", "nosilec", "swift", "iban"
        and "active". A column the row lacks leaves that field empty; no row
        gives the empty record. Amounts are read as point texts. */
    static transakcija getTransakcijaDetails (const juce::XmlElement* row);
};
