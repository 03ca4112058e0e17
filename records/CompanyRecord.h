#pragma once

#include "ui/printdialog/myPrint.h"

class MySQLtoXml;

/**
    The company's own partner record, which the program holds for the whole
    run (getPodjetje): its partner id (-1 while no company is loaded) and the
    facts that printed pages and documents show.
*/
struct CompanyRecord
{
    int id = -1;
    myPrint::Company facts;

    /** Reads the active partner of that id with its country and main bank
        account through the partner query. Id -1 (and "WARNING: no stranka %d"
        logged for a missing row) when the id is below 1 or no row exists. */
    static CompanyRecord load (MySQLtoXml& database, int partnerId);

    /** The record of one row of the partner query. */
    static CompanyRecord fromRow (const juce::XmlElement& row);

    /** The program's one partner query: every active partner with its country,
        main bank account and that account's bank, in the columns the partner
        record reads. It ends with the kind filter "s.tipstranke & ", so callers
        append a kind mask in decimal (31 for every kind) and may go on with
        " AND " conditions. */
    static const juce::String& partnerQuery();

    /** An IBAN written in groups of four characters. */
    static juce::String groupIban (const juce::String& iban);

    /** The company's partner record; id -1 when start-up found none. It is
        replaced on the message thread only; code on another thread works on a
        copy taken there. */
    static const CompanyRecord& getPodjetje();

    /** Replaces the company's record (after its partner row was edited, or
        another company was chosen); what printed pages show follows at once.
        Message thread only. */
    static void setPodjetje (const CompanyRecord& company);
};
