#pragma once

#include <juce_core/juce_core.h>

class ColumnSpec;
class PregledBaze;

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
    /** The five reports written as tax export files. */
    enum class Report
    {
        racuniPrejeti,
        racuniIzdani,
        porociloGlavna,
        davcnaPorocilo,
        davcnaPorocilo2
    };

    /** How a report is exported. */
    struct Description
    {
        const char* fileName;    ///< the suggested file's name
        bool writesCopy;         ///< a copy in the export layout, rows in query order; else the shown table
        const char* lineEnd;     ///< after every record, the header's included
        const char* titleKey;    ///< the envelope's second line
        bool longCompanyName;    ///< `dolgoime`, else `ime`
        const char* labelColumn; ///< the column that names a document in messages
    };

    static const Description& getDescription (Report report);

    /** The Export command of a tax report: asks for the file (the report's
        file name in the documents folder suggested), writes the records,
        tells the user how it went and, after the box is closed, writes the
        envelope. A value holding ";" or a line break is made safe (logged,
        and counted in the box); a record Windows-1250 cannot hold refuses the
        whole export, naming the document and the character, so no file
        passes with a record missing. exportLayout is the layout of the copy
        (unused for the shown table); the dates are the report's period.
        Always true. Message thread only. */
    static bool exportReport (PregledBaze& report, Report which, const ColumnSpec& exportLayout,
                              const juce::String& startSql, const juce::String& endSql);

    /** Writes the records of a report into the file exactly as its Export
        command does (the copy or the shown table, unsafe values made safe, a
        record that Windows-1250 cannot hold refusing the whole file), without
        asking or telling anything and without the envelope. Returns the
        number of records, or a negative value (exportToText's, -4 also for
        an unwritable record) with the reason, when there is one, in reason;
        changed receives the number of values made safe. Message thread only. */
    static int writeRecords (PregledBaze& report, Report which, const ColumnSpec& exportLayout, const juce::File& file,
                             int& changed, juce::String& reason);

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

    /** The envelope of a report's single export: the company's name (long
        or short as the report's description says), its tax number, the
        report's title key and the period. */
    static Envelope makeEnvelope (Report which, const juce::String& startSql, const juce::String& endSql);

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
