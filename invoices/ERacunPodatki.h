#pragma once

#include "partners/DDVVrstica.h"

#include <array>

/**
    The input of the e-invoice writer for one issued document: the document,
    the three parties, the VAT breakdown rows of kinds 1, 2 and 3 (texts with
    two decimals and a point, "NULL" where the kind does not occur), the notes,
    a prepaid amount (the editor passes 0) and the label that names the files.
    A plain value; the writer reads its own copy.
*/
struct ERacunPodatki
{
    /** The VAT percentages one e-invoice can summarise: its schema holds no
        more tax summaries. */
    static constexpr int maxVatRates = 3;

    /** `racun.id` of the document. */
    int racun = 0;
    /** Partner id of the company itself. */
    int izdajatelj = 0;
    /** Partner id of the invoicee (`kupecracun`). */
    int prejemnik = 0;
    /** Partner id of the buyer (`kupecdostava`). */
    int narocnik = 0;
    std::array<DDVVrstica, 3> finalVat;
    juce::String opombe;
    double predplacilo = 0.0;
    /** `racun.oznaka`, the base name of the e-invoice files. */
    juce::String oznaka;
};
