#pragma once

#include <juce_core/juce_core.h>

/**
    One partner of table `stranka`: a customer, supplier, grower, consignment
    partner, a user of the program or the company itself, told apart by the
    kind bits in `tipstranke` (1 own side, 2 grower, 4 supplier, 8 buyer,
    16 consignment partner). Screens copy it in and out; it holds the country
    and the main bank account as the partner query reads them, not `active`.
*/
class stranka
{
public:
    /** The empty record: id -1, every text empty, numbers 0, flags false. */
    stranka() = default;

    /** The record of one row of the partner query, or of any result with the
        same column labels. Carriage returns and line feeds are removed from
        every column before it is read; a missing column reads as empty. */
    explicit stranka (const juce::XmlElement& row);

    /** The tax number as printed: `davcna` unchanged when it is empty or the
        partner is registered for VAT, otherwise from its first digit on, so an
        unregistered partner's number carries no country prefix. */
    juce::String getDavcna() const;

    /** A tax number from its first digit on (a country prefix dropped). */
    static juce::String stripVatPrefix (const juce::String& taxNumber);

    /** The partner as lines of text; empty for an id not above 0. Name, then
        address and post when not empty; modes 1 and 2 add the translated country
        name; modes 1 and below end with an empty line and the VAT or tax number
        line (when the printed number is not empty). Mode 3 and above: name,
        address and post only. */
    juce::String getText (int mode) const;

    /** Every field equal (texts exactly, the discount numerically). */
    bool operator== (const stranka& other) const;
    bool operator!= (const stranka& other) const { return !(*this == other); }

    int id = -1;
    juce::String ime, dolgoime, naslov, ulica, hisnast, hisnastdod, naselje, postnast, postaime, posta;
    int drzava = 0;
    juce::String Drzava, DrzavaDolgo;
    bool DrzavaEU = false;
    juce::String telefon, telefon2, mobi, faks, email, web;
    int rokplacila = 0;
    double popust = 0.0;
    juce::String davcna, maticna;
    int ibanid = 0;
    juce::String swift, IBAN, kmgmid, gln;
    bool tipdavka = false;
    int tipstranke = 0;
};
