#pragma once

#include <juce_core/juce_core.h>

/**
    What the tax export files share: the period text of the tax reports'
    headings and envelopes, and the envelope written beside an export file.

    The envelope ("ovojnica_" + the file's name, in the file's folder) names the
    company, the report and the period and carries the number of records and
    the MD5 and SHA-1 digests of the file's bytes, each line ended by CR LF, in
    UTF-8. Any thread; no state.
*/
class DavcniIzvoz
{
public:
    /** "Porocilo_od" + first day, "Porocilo_do" + last day, in the translated
        "%Y-%m-%d" format. An end text at midnight is an exclusive bound, so the
        day before it is shown. */
    static juce::String getPeriodText (const juce::String& startSql, const juce::String& endSql);

    /** The chosen file with the extension ".txt" (another one replaced). */
    static juce::File withTextExtension (const juce::File& chosen);

    /** The envelope's file for an export file. */
    static juce::File getEnvelopeFile (const juce::File& exportFile);

    struct Envelope
    {
        juce::String companyName, taxNumber, titleKey, startSql, endSql;
    };

    /** The envelope's text for the file's bytes and its record count. */
    static juce::String makeEnvelopeText (const Envelope& envelope, const juce::MemoryBlock& fileBytes, int records);

    /** Reads the export file back and writes its envelope, replacing an earlier
        one. False, with the reason in error, when the file cannot be read or
        the envelope cannot be written: a digest of an unread file would
        certify bytes nobody checked. */
    static bool writeEnvelope (const juce::File& exportFile, int records, const Envelope& envelope,
                               juce::String& error);

    /** A value that keeps the record's structure: a ";" becomes ",", a carriage
        return or line feed a blank (the file has no quoting, so either would
        shift or split every later field). */
    static juce::String makeFieldSafe (const juce::String& value);

    /** The first character of the text that Windows-1250 lacks; 0 when the
        whole text converts. */
    static juce::juce_wchar findUnencodable (const juce::String& text);

    /** Lower-case hexadecimal digests ("md5" or "sha1"); empty for another name. */
    static juce::String digestHex (const char* algorithm, const juce::MemoryBlock& bytes);
};
