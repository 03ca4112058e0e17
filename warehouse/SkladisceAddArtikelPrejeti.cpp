/*
 * Runs the shared article form with edit off and received on.
 */
#include "SkladisceAddArtikelPrejeti.h"

SkladisceAddArtikelPrejeti::SkladisceAddArtikelPrejeti() : SkladisceAddArtikel (false, true) {}
