/*
 * Supplies the parts of a tax export that need no user interface: the period text, the envelope
 * with its digests, and the checks that keep a record intact and encodable. writeEnvelope reads
 * the finished export file back, makeEnvelopeText describes those bytes, and the result lands
 * beside the file. It must therefore run after the last write to the export file, or the digests
 * no longer match.
 */
#include "DavcniIzvoz.h"

#include "records/stranka.h"
#include "data/values/DateTime.h"
#include "data/values/IconvConverter.h"

#include <openssl/evp.h>

juce::String DavcniIzvoz::getPeriodText (const juce::String& startSql, const juce::String& endSql)
{
    const auto format = juce::translate ("%Y-%m-%d");
    DateTime start (startSql);

    juce::Time last;
    // An end of 2024-04-01 00:00:00 is shown as 2024-03-31, while 2024-03-31 23:59:59 is shown
    // with its own day.
    if (endSql.endsWith ("00:00:00") && DateTime::isValidSqlDateTime (endSql))
    {
        // Counted back from noon: a day of a daylight-saving change is not 24 hours long.
        DateTime day (endSql.substring (0, 10));
        last = day.time - juce::RelativeTime::days (1);
    }
    else
    {
        last = DateTime (endSql).time;
    }

    return juce::translate ("Porocilo_od") + start.time.formatted (format) + juce::translate ("Porocilo_do")
           + last.formatted (format);
}

juce::File DavcniIzvoz::withTextExtension (const juce::File& chosen)
{
    return chosen.withFileExtension (".txt");
}

juce::File DavcniIzvoz::getEnvelopeFile (const juce::File& exportFile)
{
    return exportFile.getSiblingFile ("ovojnica_" + exportFile.getFileName());
}

juce::String DavcniIzvoz::digestHex (const char* algorithm, const juce::MemoryBlock& bytes)
{
    const EVP_MD* md = juce::String (algorithm) == "md5"    ? EVP_md5()
                       : juce::String (algorithm) == "sha1" ? EVP_sha1()
                                                            : nullptr;
    if (md == nullptr)
        return {};

    // The buffer has the size OpenSSL defines for its largest digest; length receives the bytes
    // really used, 16 for MD5 and 20 for SHA-1.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest (bytes.getData(), bytes.getSize(), digest, &length, md, nullptr) != 1)
        return {};
    // The group size 0 leaves out the blanks between bytes, so the text has 32 or 40 characters.
    return juce::String::toHexString (digest, (int) length, 0);
}

juce::String DavcniIzvoz::makeEnvelopeText (const Envelope& envelope, const juce::MemoryBlock& fileBytes, int records)
{
    const juce::String crlf ("\r\n");
    return envelope.companyName + ", " + stranka::stripVatPrefix (envelope.taxNumber) + crlf
           + juce::translate (envelope.titleKey) + crlf + getPeriodText (envelope.startSql, envelope.endSql) + crlf
           + juce::translate ("nzapisov_ddv_report") + "=" + juce::String (records) + crlf
           + "MD5=" + digestHex ("md5", fileBytes) + crlf + "SHA1=" + digestHex ("sha1", fileBytes) + crlf;
}

bool DavcniIzvoz::writeEnvelope (const juce::File& exportFile, int records, const Envelope& envelope,
                                 juce::String& error)
{
    juce::MemoryBlock bytes;
    if (!exportFile.existsAsFile() || !exportFile.loadFileAsData (bytes))
    {
        error = juce::translate ("Cannot read the export file back: ") + exportFile.getFullPathName();
        return false;
    }

    auto target = getEnvelopeFile (exportFile);
    // The old envelope goes first, so that a failed write cannot leave one that describes an
    // earlier export.
    target.deleteFile();
    const auto text = makeEnvelopeText (envelope, bytes, records);
    // The byte count leaves out the terminating zero, which must not get into the file.
    if (!target.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()))
    {
        error = juce::translate ("Cannot write the envelope file: ") + target.getFullPathName();
        return false;
    }
    return true;
}

juce::String DavcniIzvoz::makeFieldSafe (const juce::String& value)
{
    // Each character is replaced by exactly one other, so a CR LF pair becomes two blanks and the
    // length stays the same.
    return value.replaceCharacter (';', ',').replaceCharacter ('\r', ' ').replaceCharacter ('\n', ' ');
}

juce::juce_wchar DavcniIzvoz::findUnencodable (const juce::String& text)
{
    IconvConverter converter ("CP1250", "UTF-8");
    juce::MemoryBlock bytes;
    // The whole text is tried first; the slower search character by character runs only after that
    // fails.
    if (converter.convertToBytes (text, bytes))
        return 0;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        juce::MemoryBlock one;
        if (!converter.convertToBytes (juce::String::charToString (*p), one))
            return *p;
    }
    return 0;
}
