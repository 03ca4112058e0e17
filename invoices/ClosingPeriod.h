#pragma once

#include <juce_core/juce_core.h>

class SQLtoXml;
class racun;

/**
    The periods of the cash-register closings (table `zakljucek`) and what the
    tables of a closing share: the date conditions of a period (the start
    included, the end excluded, so a document stamped at the boundary of two
    closings is in exactly one), the payment-method names and the period text
    of the titles; and, for the invoice editor, whether a document still lies
    in an open period. Message thread, or the thread that owns the data object
    handed in.
*/
class ClosingPeriod
{
public:
    /** "r.datum>='start'", the text escaped. */
    static juce::String startCondition (const juce::String& date);

    /** "r.datum<'end'", the text escaped. */
    static juce::String endCondition (const juce::String& date);

    /** The translation key of a payment method 1 to 7 ("NP_Cek" ...), empty otherwise. */
    static juce::String methodKey (int method);

    /** ", " with the translations of "Porocilo_od" and "Porocilo_do" and the
        dates; empty when neither date is given. */
    static juce::String periodText (const juce::String& start, const juce::String& end);

    /** The date of the last closing of the kind (1 cash register, 2 other
        invoices), of the premises and the register unless they are -1 (0 is a
        condition like any other), as the server writes it; "1970:01:01
        12:00:00" when there is none or the query fails. Runs on a connection of
        its own. */
    static juce::String zadnjiDatumZakljucka (int tip, int poslovni = -1, int blagajna = -1);

    /** Whether the document may still be issued or corrected: true for kinds
        other than issued (0, 2) and received (10, 12) invoices, without a
        query; otherwise whether its date (`datum`, for a received one
        `datumprejeto`) is at or after the last closing that governs it, so it
        falls into the period that follows that closing. Cash, card and cheque
        (methods 2, 3, 1) are governed by the cash closings (kind 1), every
        other method by kind 2; a premises or register id of 0 on the document
        lets the closings of every premises or register count. True when no
        such closing exists; false when the closings cannot be read, so an
        unreachable table never lets a document into a closed period.

        The query runs on data's connection (inside its locked section, when it
        holds one, which must then lock `zakljucek`), or on a connection of its
        own when data is null. */
    static bool isOpen (const racun& document, SQLtoXml* data = nullptr);

    /** The kind of closing that governs a payment method: 1 for cash, card and
        cheque, 2 for every other method. */
    static int closingKindOf (int nacinplacila) noexcept;
};
