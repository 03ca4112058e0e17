/*
 * Checks the invoice's mark and its QR text against values worked out independently of the
 * program. Each record is built, its mark is compared with the one openssl makes from a literal
 * text, and the same mark is then looked for in the request, in the QR text and in the database
 * row before the message is sent. The helpers in the unnamed namespace rebuild the QR text from
 * the mark. The last two tests need no database and cover the arithmetic alone.
 */
#include "InvoiceFixture.h"
#include "PremisesFixture.h"

#include "data/values/NumberBaseConverter.h"
#include "tests/support/FiscalSchema.h"

#include <functional>

using InvoiceMark = InvoiceFixture;

namespace
{
    // The greatest 128-bit number has 39 decimal digits, so smaller ones get zeros in front: "255"
    // gets 36 of them. The comparison with 39 keeps the unsigned subtraction from wrapping when
    // the text is longer.
    std::string padded39 (std::string digits)
    {
        return std::string (digits.size() < 39 ? 39 - digits.size() : 0, '0') + digits;
    }

    // Appends the last digit of the digit sum: "19" has the sum 10 and becomes "190".
    std::string withControlDigit (const std::string& digits)
    {
        int sum = 0;
        for (char c : digits)
            sum += c - '0';
        return digits + std::to_string (sum % 10);
    }
} // namespace

TEST_F (InvoiceMark, theMarkIsTheDigestOfTheSignatureOverTheKeyDataAsSent)
{
    struct Case
    {
        const char* what;
        std::function<void (InvoiceData&)> change;
        const char* signedText; // UTF-8
        const char* qrTime;
    };
    // The signed text joins tax number, issue time, invoice number, premises, device and amount
    // without separators: 12345678, 15.07.2024 10:30:05, 7, PP1, B1, 10.00. Amounts go in as
    // written, not as numbers.
    const Case cases[] = {
        {"amount with two decimals", [] (auto& r) { r.InvoiceAmount = r.PaymentAmount = "10.00"; },
         "1234567815.07.2024 10:30:057PP1B110.00", "240715103005"},
        {"amount with one decimal", [] (auto& r) { r.InvoiceAmount = r.PaymentAmount = "10.0"; },
         "1234567815.07.2024 10:30:057PP1B110.0", "240715103005"},
        {"a longer device label", [] (auto& r) { r.ElectronicDeviceID = "Blagajna12"; },
         "1234567815.07.2024 10:30:057PP1Blagajna12122.00", "240715103005"},
        {"issued in winter", [] (auto& r) { r.IssueDateTime = winterIssue; }, "1234567809.01.2024 08:05:097PP1B1122.00",
         "240109080509"},
    };

    juce::StringArray marks;
    juce::Array<juce::File> requests;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto record = validRecord();
        c.change (record);

        const auto built = build (record);
        ASSERT_NE (nullptr, built.message) << built.thrown;
        const auto zoi = built.message->getZOI();
        marks.add (zoi);

        EXPECT_EQ (markByOpenssl (juce::String::fromUTF8 (c.signedText)), zoi);
        EXPECT_EQ (32, zoi.length());
        EXPECT_TRUE (zoi.containsOnly ("0123456789abcdef")) << zoi;

        const auto invoice = requestInvoice (*built.message);
        ASSERT_NE (nullptr, invoice);
        EXPECT_EQ (zoi, invoice->getChildElementAllSubText ("fu:ProtectedID", {}));

        // The parts are 39 digits of the mark, 8 of the tax number and 12 of the time as
        // yymmddhhmmss; the control digit makes 60.
        const auto qr = withControlDigit (padded39 (hexToDecimal (zoi.toStdString())) + "12345678" + c.qrTime);
        EXPECT_EQ (qr, built.message->getQR().toStdString());
        EXPECT_EQ (60u, qr.size());

        const auto row =
            db.rows ("SELECT ZOI,QR FROM fuinvoice WHERE mesid=" + std::to_string (built.message->getMessageID()));
        ASSERT_EQ (1u, row.size());
        EXPECT_EQ (zoi.toStdString(), row[0][0].value_or ("NULL"));
        EXPECT_EQ (qr, row[0][1].value_or ("NULL"));

        EXPECT_EQ ("ok", sendAndRecord (*built.message)["checks"]["mark"].toString());
        requests.add (juce::File (built.message->getSignedFile()));
    }
    EXPECT_NE (marks[0], marks[1]) << "10.00 and 10.0 are signed as different texts";
    EXPECT_VALID_FISCAL_MESSAGES (requests);
}

TEST_F (InvoiceMark, aKeyOf1024BitsMakesNoMarkAndNoMessage)
{
    settings.useCompany (TestPki::Company::rsa1024);
    const auto before = journalRows();

    const auto built = build (validRecord());
    EXPECT_EQ (nullptr, built.message);
    EXPECT_EQ ("Cannot create ZOI!", built.thrown);
    EXPECT_EQ ("openssl", built.kind);
    EXPECT_TRUE (log.contains ("Key size !=256"));
    EXPECT_EQ (before, journalRows());
    EXPECT_EQ (0, filledFiles());
}

TEST (InvoiceQrData, theControlDigitIsTheSumOfTheDigitsModulo10)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"}, {"0", "0"}, {"19", "0"}, {"55", "0"}, {"123", "6"}, {"9999", "6"},
    };
    for (const auto& [digits, control] : cases)
        EXPECT_EQ (control, Invoice::getControlDigit (digits)) << digits;

    // 59 digits is the length of the QR data before its control digit; 59 times 9 is 531, which
    // leaves 1.
    const auto nines = juce::String::repeatedString ("9", 59); // 531
    EXPECT_EQ ("1", Invoice::getControlDigit (nines));
}

TEST (InvoiceQrData, theMarkInDecimalAlwaysHas39Digits)
{
    const auto& converter = NumberBaseConverter::hexToDecimal (false);
    // The small values need many leading zeros, while the last one is the greatest and fills all
    // 39 digits by itself.
    for (const std::string hex : {"00000000000000000000000000000001", "000000000000000000000000000000ff",
                                  "0123456789abcdef0123456789abcdef", "ffffffffffffffffffffffffffffffff"})
    {
        SCOPED_TRACE (hex);
        const auto decimal = converter.convertPadded (hex);
        EXPECT_EQ (39u, decimal.size());
        EXPECT_EQ (padded39 (hexToDecimal (hex)), decimal);
    }
}
