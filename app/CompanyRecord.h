#pragma once

#include "ui/myPrint.h"

class MySQLtoXml;

/**
    The company's own partner record, which the application holds for the whole
    run: its partner id (-1 while no company is loaded) and the facts that
    printed pages and documents show.
*/
struct CompanyRecord
{
    int id = -1;
    myPrint::Company facts;

    /** Reads the partner of that id with its country and main bank account.
        Id -1 (and "WARNING: no stranka %d" logged for a missing row) when the
        id is below 1 or no row exists. */
    static CompanyRecord load (MySQLtoXml& database, int partnerId);

    /** An IBAN written in groups of four characters. */
    static juce::String groupIban (const juce::String& iban);
};
