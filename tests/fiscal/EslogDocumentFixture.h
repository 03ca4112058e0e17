#pragma once

#include "EslogFixture.h"
#include "invoices/ERacunPodatki.h"

#include <string>
#include <vector>

/** A private database with an issued invoice to be written as an e-invoice:
    the company as partner and program-wide company record, a buyer and a
    recipient, premises PP1 with register B1, and the invoice's lines. */
class EslogDocumentTest : public EslogTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** A line as typed: quantity, price, discount and VAT id (7 at 22 %, 3 at
        9.5 %, 0 for none), unit and description. */
    struct Line
    {
        std::string kolicina, cena, popust = "0";
        int ddv = 7;
        std::string enota = "kos", opis = "Cvicek";
    };

    /** Stores an invoice with its lines; columns ("metoda=2,...") are set on
        the invoice row afterwards. The record carries the three parties. */
    ERacunPodatki addInvoice (const std::vector<Line>& lines, const std::string& columns = "");

    /** A VAT row as the editor passes it. */
    static DDVVrstica vatRow (const char* stopnja, const char* osnova, const char* znesek);

    int company = 0, buyer = 0, recipient = 0;
};

/** The tag names of an element's children, joined with blanks; a run of the
    same name is written once with its count, as "DatumiRacuna*2". */
juce::String childOutline (const juce::XmlElement& element);
