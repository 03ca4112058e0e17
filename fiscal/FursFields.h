#pragma once

#include <juce_core/juce_core.h>

/**
    The forms that the tax administration's schema gives the texts of a request
    and of a reply, which the messages check before they journal or send
    anything, and the replies before they are taken. Lengths are counted in
    characters, as the schema counts them, not in bytes. Safe from any thread.
*/
class FursFields
{
public:
    /** A tax number: 8 digits that are not all zeros (a positive number). */
    static bool isTaxNumber (const juce::String& text);

    /** A tax number that also ends in its check digit: the operator's and the
        software supplier's, which the service takes as they are sent. */
    static bool isCheckedTaxNumber (const juce::String& text);

    /** A one-line text: XML text without a tab, line feed or carriage return,
        as a number (the buyer's VAT number) is. */
    static bool isLineText (const juce::String& text);

    /** A premises or device label: 1 to 20 of the letters a-z, A-Z and the digits. */
    static bool isLabel (const juce::String& text);

    /** A text that XML 1.0 can carry: no control character other than tab,
        line feed and carriage return, and no non-character U+FFFE or U+FFFF. */
    static bool isXmlText (const juce::String& text);

    /** An invoice's sequence number: 1 to 20 digits. */
    static bool isInvoiceNumber (const juce::String& text);

    /** A text of at least one and at most maxLength characters. */
    static bool fits (const juce::String& text, int maxLength);

    /** A date "YYYY-MM-DD" whose month and day can be. */
    static bool isDate (const juce::String& text);

    /** A UUID as the schema writes it: 8-4-4-4-12 hexadecimal digits in either case. */
    static bool isUuid (const juce::String& text);

    /** The longest special notes of an invoice or a premises. */
    static constexpr int notesLength = 1000;
    /** The longest buyer's VAT number and sales-book invoice number. */
    static constexpr int numberLength = 20;
};
