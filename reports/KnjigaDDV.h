#pragma once

#include <juce_core/juce_core.h>

class PregledBaze;

/**
    The SQL pieces that the two VAT books share: the joined lines of their
    documents, the VAT date, and the amount columns by line kinds and VAT
    kinds, each document's VAT by its own calculation method.

    Every amount works on the stored values cast to decimals and rounds cents
    half away from zero, as the document list and the printed documents do,
    so a book shows the figures its documents show. Kind lists are the books'
    own constants ("2,3,4,5,6"), never outside text. The texts: any thread;
    load: the message thread.
*/
class KnjigaDDV
{
public:
    /** The lines of the documents with their head, journal row, partner,
        partner's country and VAT rate: " FROM postavka AS p LEFT JOIN racun AS
        r ... LEFT JOIN ddv ON p.ddv=ddv.id". */
    static juce::String from();

    /** The VAT date: the date of service of issued invoices (types 0 and 2),
        the date received of any other document. */
    static juce::String vatDate();

    /** The net of a line before rounding. */
    static juce::String lineNet (const juce::String& line, const juce::String& document);

    /** The sum of the rounded nets of the lines of those kinds. */
    static juce::String net (const juce::String& kinds);

    /** The sum of the rounded nets of the lines at VAT rates of those kinds. */
    static juce::String netOfVatKinds (const juce::String& vatKinds);

    /** The VAT of the lines of those kinds at rates of those VAT kinds, by the
        document's method: 1 rounds the document's sum once, 2 rounds each
        rate's sum, any other rounds every line. */
    static juce::String vat (const juce::String& kinds, const juce::String& vatKinds);

    /** The amount when the condition holds (and, with a type list, the
        document is of one of those types), else NULL. */
    static juce::String when (const juce::String& condition, const juce::String& types, const juce::String& amount);

    /** DATE_FORMAT of the expression with the format. */
    static juce::String dateText (const juce::String& expression, const char* format);

    /** The heading of a book: the translated title, a blank and the period. */
    static juce::String heading (const juce::String& titleKey, const juce::String& startSql,
                                 const juce::String& endSql);

    /** Runs the book's query on the calling thread, sorts the rows as the
        header says and shows them. */
    static void load (PregledBaze& book, const juce::String& query);

    /** The partner classes of the books' columns ("s" the partner, "d" its country). */
    static constexpr const char* homeOrUnregisteredOrOutsideEu = "d.kratica='SI' OR NOT s.tipdavka OR d.eu=0";
    static constexpr const char* homeOrUnregisteredInEu = "d.kratica='SI' OR (NOT s.tipdavka AND d.eu=1)";
    static constexpr const char* registeredInOtherEuState = "d.eu=1 AND d.kratica!='SI' AND s.tipdavka";
    static constexpr const char* outsideEu = "d.eu=0";
    static constexpr const char* registeredAtHome = "d.eu AND d.kratica='SI' AND s.tipdavka";
    static constexpr const char* registeredInEuAbroad = "d.eu AND d.kratica!='SI' AND s.tipdavka";
    static constexpr const char* unregisteredAtHome = "d.kratica='SI' AND NOT s.tipdavka";
};
