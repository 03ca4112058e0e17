#pragma once

#include "data/values/Decimal.h"
#include "invoices/RacunRecord.h"
#include "records/iban.h"

/**
    One bank transaction of table `transakcija`, with the statement it came
    in, the invoice it is linked to and the counter-party's account. Of the
    invoice only `id` and `oznaka` are filled, of the account its id, its
    holder's id and name, its bank's SWIFT code and the account text. A plain
    value: copies share nothing.
*/
class transakcija
{
public:
    /** The empty record: id -1, statement 0, no invoice (id 0), the empty
        account (id -1), empty texts, amounts 0, inactive. */
    transakcija();

    int id = -1;
    int bizpisek = 0;            ///< statement row
    juce::String bizpisekOznaka; ///< statement label
    racun invoice;               ///< linked invoice; id below 1 for none
    juce::String oznaka;         ///< description
    juce::String datum;          ///< "%Y-%m-%d" or "%Y-%m-%d %H:%M:%S"
    juce::String sklic;          ///< payment reference
    Decimal dobro;               ///< credit
    Decimal breme;               ///< debit
    iban account;                ///< counter-party account
    bool active = false;
};
