#pragma once

#include "data/values/Decimal.h"

#include <juce_core/juce_core.h>

/**
    One document head: a row of the document query (Racun::documentQuery), one
    field per column in the query's order. Every invoice-like document is one
    of these: issued and received invoices, quotations, delivery notes, claims
    and liabilities.

    A plain value: copies are independent (a text changed in a copy never
    reaches the original), so screens, browsers, print layouts and the payment
    code pass it around by value. Safe on any thread.

    `tip` is the document kind: 0 issued invoice, 1 quotation, 2 other issued
    invoice (credit-note side), 6 delivery note, 10 received invoice, 12 other
    received invoice. `status`: below 20 editable (10 for a new document), 20
    being issued, 26 cancelled, 30 issued, 41 waiting for the fiscal
    confirmation, 40 confirmed, 50 / 51 partly paid, 60 / 61 paid. Dates travel
    as "%Y-%m-%d" or "%Y-%m-%d %H:%M:%S" texts.
*/
class racun
{
public:
    /** The empty head: id -1, every other number 0, every text empty. */
    racun() = default;

    /** The head of a result row of the document query: integers read as decimal
        numbers, `popust`, `placanavrednost` and `skupaj` as exact decimals,
        `nacinplacilafurs` true when its text starts with 1, t, T, y or Y. A
        missing attribute (and SQL NULL) reads as 0, false or an empty text,
        `id` included. */
    static racun fromXml (const juce::XmlElement& row);

    int id = -1;                   ///< row key
    int glavna = 0;                ///< journal row of the issue, 0 until issued
    int leto = 0;                  ///< year of the document
    int zaporedna = 0;             ///< sequence number in its series
    int tip = 0;                   ///< document kind
    int blagajnaid = 0;            ///< cash-register id
    juce::String blagajna;         ///< cash-register label
    juce::String oznaka;           ///< printable label (number)
    juce::String dobavnica;        ///< delivery-note number
    juce::String narocilnica;      ///< order number
    juce::String datum;            ///< issue date
    juce::String datumopravila;    ///< date of service
    juce::String datumvalute;      ///< due date
    juce::String datumprejeto;     ///< date received (order date of an issued invoice)
    int avtor = 0;                 ///< user who wrote the document
    int kupecracun = 0;            ///< buyer (partner id)
    bool nacinplacilafurs = false; ///< the payment method needs fiscal verification
    int nacinplacila = 0;          ///< payment method id
    int kupecdostava = 0;          ///< delivery recipient (partner id)
    int nacindostave = 0;          ///< delivery method id
    Decimal popust;                ///< document discount in percent
    juce::String besedilo;         ///< notes printed on the document
    int status = 0;                ///< life-cycle status
    Decimal placanavrednost;       ///< amount paid so far
    juce::String datumplacila;     ///< payment date
    juce::String seznamplacil;     ///< list of payments
    juce::String opombaplacila;    ///< payment notes
    Decimal skupaj;                ///< total with VAT by the document's method (DocumentAmounts)
    int fubprem = 0;               ///< business-premises id
    juce::String oznakapp;         ///< business-premises label
    juce::String sklic;            ///< payment reference
    int metoda = 0;                ///< VAT calculation method
    int kopija = 0;                ///< number of printed copies
};
