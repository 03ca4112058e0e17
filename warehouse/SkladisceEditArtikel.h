#pragma once

#include "SkladisceAddArtikel.h"

/** The form that edits a stored lot: its article, warehouse and count. */
class SkladisceEditArtikel : public SkladisceAddArtikel
{
public:
    explicit SkladisceEditArtikel (const Hramba& held);
};
