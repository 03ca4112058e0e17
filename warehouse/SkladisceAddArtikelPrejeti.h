#pragma once

#include "SkladisceAddArtikel.h"

/** The received-goods form: makes or revives the article of goods a received
    invoice books, inactive, without a count, price or VAT rate. */
class SkladisceAddArtikelPrejeti : public SkladisceAddArtikel
{
public:
    SkladisceAddArtikelPrejeti();
};
