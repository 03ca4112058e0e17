/*
 * Computes the ZOI mark of an invoice and the digit text for its QR code. createZOI joins the key
 * data into one text, signs it with SHA-256 and the private key, takes the MD5 of the signature
 * and writes that as 32 hex digits. The same 128 bits in decimal, with the tax number, the time
 * and a control digit, become the QR text. The date, hex and control digit helpers serve that one
 * path, and the last two methods pass a QR text on to FiscalQr.
 */
#include "Invoice.h"
#include "FursTime.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/values/NumberBaseConverter.h"
#include "print/FiscalQr.h"

#include <openssl/evp.h>

namespace
{
    constexpr const char* zoiTag = "Invoice::createZOI";

    // Frees the OpenSSL context on every way out of a scope, including the throws between the
    // steps of createZOI.
    struct DigestDeleter
    {
        void operator() (EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free (context); }
    };
    using Digest = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;
} // namespace

void Invoice::createZOI (const InvoiceData& record, const juce::String& invoiceNumber,
                         const juce::String& premisesLabel)
{
    // The key data exactly as the request carries them, as UTF-8 bytes.
    const auto signedText = record.TaxNumber + getZOIDateStr (record.IssueDateTime) + invoiceNumber + premisesLabel
                            + record.ElectronicDeviceID + record.InvoiceAmount;
    // Points into signedText's own buffer, so signedText must stay alive and unchanged until
    // EVP_SignUpdate has read it.
    const auto bytes = signedText.toRawUTF8();
    const auto length = signedText.getNumBytesAsUTF8();

    try
    {
        Digest signing (EVP_MD_CTX_new());
        if (signing == nullptr)
            throw myexceptions::openSSLException ("Cannot create EVP_MD_CTX for signing. (ZOI)");
        if (EVP_SignInit_ex (signing.get(), EVP_sha256(), nullptr) != 1)
            throw myexceptions::openSSLException ("Cannot initialize EVP_MD_CTX for signing. (ZOI)");
        if (EVP_SignUpdate (signing.get(), bytes, length) != 1)
            throw myexceptions::openSSLException ("Cannot update EVP_MD_CTX for signing. (ZOI)");
        // Must come before EVP_SignFinal, which writes as many bytes as the key size into the
        // fixed 256-byte buffer below.
        if (privateKey == nullptr || EVP_PKEY_get_size (privateKey.get()) != 256)
            throw myexceptions::openSSLException ("Key size !=256");

        unsigned char signature[256]{};
        unsigned int signatureLength = 0;
        if (EVP_SignFinal (signing.get(), signature, &signatureLength, privateKey.get()) != 1
            || signatureLength != sizeof (signature))
            throw myexceptions::openSSLException ("Cannot sign EVP_MD_CTX. (ZOI)");
        signing.reset();

        Digest md5 (EVP_MD_CTX_new());
        if (md5 == nullptr)
            throw myexceptions::openSSLException ("Cannot create EVP_MD_CTX md5. (ZOI)");
        if (EVP_DigestInit_ex (md5.get(), EVP_md5(), nullptr) != 1)
            throw myexceptions::openSSLException ("Cannot initialize digest for EVP_MD_CTX md5. (ZOI)");
        if (EVP_DigestUpdate (md5.get(), signature, signatureLength) != 1)
            throw myexceptions::openSSLException ("Cannot update for EVP_MD_CTX md5. (ZOI)");
        unsigned char digest[EVP_MAX_MD_SIZE]{};
        unsigned int digestLength = 0;
        if (EVP_DigestFinal_ex (md5.get(), digest, &digestLength) != 1 || digestLength != 16)
            throw myexceptions::openSSLException ("Cannot make md5 for EVP_MD_CTX md5. (ZOI)");

        juce::String mark;
        for (unsigned int i = 0; i < digestLength; ++i)
            mark << toHex (digest[i]);

        // 128 bits are at most 39 decimal digits: the padded form always has 39.
        auto qr = juce::String (NumberBaseConverter::hexToDecimal (false).convertPadded (mark.toStdString()))
                  + record.TaxNumber + getQRDateStr (record.IssueDateTime);
        // The digit is computed over the text before it is appended. With an eight-digit tax
        // number the result has 39 + 8 + 12 + 1 = 60 characters.
        qr << getControlDigit (qr);

        // Both members are assigned only after every step has succeeded, so a failure leaves their
        // former values in place.
        ZOI = mark;
        QR = qr;
    }
    catch (const myexceptions::openSSLException& e)
    {
        // The exact cause goes to the note and the log; the caller gets only the general message.
        writeNote ("Setting ZOI failed: " + juce::String::fromUTF8 (e.what()).trim());
        MostrelLog::write (zoiTag, "ERROR: " + juce::String::fromUTF8 (e.what()));
        throw myexceptions::openSSLException ("Cannot create ZOI!");
    }
}

juce::String Invoice::getZOIDateStr (std::int64_t secondsSince1970)
{
    return localTimeText (secondsSince1970, "%d.%m.%Y %H:%M:%S");
}

// Twelve digits without separators: 5 March 2024, 14:07:09 gives "240305140709".
juce::String Invoice::getQRDateStr (std::int64_t secondsSince1970)
{
    return localTimeText (secondsSince1970, "%y%m%d%H%M%S");
}

// Sum of the decimal digits modulo 10, other characters being skipped: "987" gives 24, so "4".
juce::String Invoice::getControlDigit (const juce::String& digits)
{
    int sum = 0;
    for (auto c : digits)
        if (c >= '0' && c <= '9')
            sum += (int) (c - '0');
    return juce::String (sum % 10);
}

// Always two lower-case digits, high half first: 0xA7 gives "a7" and 5 gives "05", which keeps the
// mark at 32 characters.
juce::String Invoice::toHex (unsigned char byte)
{
    static const char* const digits = "0123456789abcdef";
    return juce::String::charToString ((juce::juce_wchar) digits[byte >> 4])
           + juce::String::charToString ((juce::juce_wchar) digits[byte & 15]);
}

juce::String Invoice::createQRString (const juce::String& data)
{
    return FiscalQr::createQRString (data);
}

std::unique_ptr<juce::DrawableComposite> Invoice::createQRplot (const juce::String& data)
{
    return FiscalQr::createQRplot (data);
}
