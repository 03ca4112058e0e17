#pragma once

#include <juce_core/juce_core.h>

/**
    The texts of bank account numbers (IBAN) and payment references.

    Pure functions on texts: no state, no settings, no database; safe on any
    thread. The references made here are stored with invoices and later matched
    character for character against bank statements, so they must come out the
    same every time.
*/

/** The text upper-cased with every character other than A to Z and 0 to 9
    removed (letters with diacritics vanish): " si56 1910-0000 " -> "SI5619100000". */
juce::String cleanIBAN (const juce::String& text);

/** Whether a clean IBAN (as cleanIBAN gives it) carries right check digits
    (ISO 13616): two letters, two digits and 1 to 30 letters or digits, which
    read as one number with the first four characters moved to the end and
    each letter as 10 to 35 ("A" to "Z") leave 1 divided by 97. The length a
    country gives its accounts is not checked. */
bool ibanCheckDigitsValid (const juce::String& clean);

/** The text in groups of four characters joined by single blanks, with no blank
    at either end; the text is not cleaned first: "ABCDE" -> "ABCD E". */
juce::String formatIBAN (const juce::String& text);

/** A reference of the national model SI00: "SI00" followed by both numbers in
    decimal, with nothing between them (2018, 15 -> "SI00201815"). */
juce::String sklicSI00 (int first, int second);

/** An ISO 11649 creditor reference: "RF", two check digits, then the reference
    with every "-" replaced by "X". The check digits are computed from the
    reference cleaned to A-Z and 0-9; the tail keeps the caller's letter case. */
juce::String sklicRF (const juce::String& reference);

/** Whether the reference is an SI or RF reference: its text cleaned by
    cleanIBAN starts with "SI" or "RF" and two digits. */
bool isModelSklic (const juce::String& reference);

/** A payment reference as references are compared: an SI or RF reference
    (isModelSklic) cleaned as
    cleanIBAN does, so that the blanks and separators that banks and users
    write into it fall away ("SI00 2026-001234" -> "SI002026001234",
    "rf18 5390 0754 7034" -> "RF18539007547034"); any other text as it stands.
    The check digits stay in it: a reference with wrong ones names no other. */
juce::String comparableSklic (const juce::String& reference);

/** A stored reference as printed: "SI" references get a blank after their fourth
    character, "RF" references after their second; any other text is unchanged. */
juce::String formatSklic (const juce::String& reference);
