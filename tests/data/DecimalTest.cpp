#include "TranslationFixture.h"

#include "data/values/Decimal.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace
{
    const char* const slovenian = "language: Slovenian\n\"decimalna_vejica\" = \",\"\n";
    const char* const english = "language: English\n\"decimalna_vejica\" = \".\"\n";

    /** The server's exact text of a DECIMAL: trailing zeros of the decimals dropped. */
    std::string trimmed (std::string text)
    {
        if (text.find ('.') == std::string::npos)
            return text;
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
        return text;
    }
} // namespace

TEST (DecimalText, readsTypedAndServerTextsAndRoundsHalvesAwayFromZero)
{
    ScopedTranslations comma (slovenian);
    const struct
    {
        const char* text;
        bool ok;
        const char* six;   // toString (6)
        const char* cents; // toString2
    } cases[] = {
        {"12,5", true, "12.500000", "12.50"},
        {"12.50", true, "12.500000", "12.50"},
        {" -3 ", true, "-3.000000", "-3.00"},
        {"0.125", true, "0.125000", "0.13"},
        {"-0.125", true, "-0.125000", "-0.13"},
        {"1.005", true, "1.005000", "1.01"},
        {"-0.004", true, "-0.004000", "0.00"},
        {"-0.005", true, "-0.005000", "-0.01"},
        {"1.0000005", true, "1.000001", "1.00"},
        {"-1.0000005", true, "-1.000001", "-1.00"},
        {"0.0000004", true, "0.000000", "0.00"},
        {"1e-7", true, "0.000000", "0.00"},
        {"2.5E3", true, "2500.000000", "2500.00"},
        {"20751.525", true, "20751.525000", "20751.53"},
        {"", false, "0.000000", "0.00"},
        {"abc", false, "0.000000", "0.00"},
        {"12,5 L", false, "0.000000", "0.00"},
        {"1.2.3", false, "0.000000", "0.00"},
        // Around the longest mantissa a plain integer holds, and the clip at the largest amount.
        {"0.00000050", true, "0.000001", "0.00"},
        {"123456789012.345678", true, "123456789012.345678", "123456789012.35"},
        {"1234567890123.4567891", true, "1234567890123.456789", "1234567890123.46"},
        {"999999999999999999", true, "9223372036854.775807", "9223372036854.78"},
        {"-9223372036854.7758070", true, "-9223372036854.775807", "-9223372036854.78"},
    };
    for (const auto& c : cases)
    {
        bool ok = !c.ok;
        const auto value = Decimal::fromText (c.text, &ok);
        EXPECT_EQ (ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ (value.toString (6), c.six) << '"' << c.text << '"';
        EXPECT_EQ (value.toString2(), c.cents) << '"' << c.text << '"';
    }

    EXPECT_EQ (Decimal::fromText ("-0,125").toDisplayString2(), "-0,13");
    EXPECT_EQ (Decimal::fromText ("389.70").toSqlText(), "389.7");
    EXPECT_EQ (Decimal::fromText ("-3").toSqlText(), "-3");
    EXPECT_EQ (Decimal::fromText ("0.125").toSqlText(), "0.125");
    EXPECT_EQ (Decimal::fromText ("1e30").getUnits(), std::numeric_limits<juce::int64>::max()) << "clipped";
    EXPECT_EQ ((Decimal::fromText ("1e30") + Decimal::fromInt (1)).getUnits(), std::numeric_limits<juce::int64>::max());

    ScopedTranslations point (english);
    bool ok = true;
    Decimal::fromText ("12,5", &ok);
    EXPECT_FALSE (ok) << "a comma is no separator where the language writes a point";
    EXPECT_EQ (Decimal::fromText ("12.5").toDisplayString2(), "12.50");
}

TEST (DecimalArithmetic, sumsAreExactAndAShareIsRoundedOnce)
{
    auto d = [] (const char* text) { return Decimal::fromText (text); };
    EXPECT_EQ ((d ("0.1") + d ("0.2")).toString (6), "0.300000");
    EXPECT_EQ ((d ("37.13") + d ("-37.13")).toString2(), "0.00");
    EXPECT_EQ ((-d ("0.125")).toString2(), "-0.13");

    const struct
    {
        const char *a, *b, *c, *share;
    } shares[] = {
        {"100", "1", "3", "33.33"},
        {"100", "2", "3", "66.67"},
        {"0.01", "1", "2", "0.01"},
        {"-1", "1", "8", "-0.13"},
        {"582.25", "300", "582.25", "300.00"},
        {"10", "1", "-8", "-1.25"},
        {"10", "1", "0", "0.00"},
    };
    for (const auto& s : shares)
        EXPECT_EQ (Decimal::share (d (s.a), d (s.b), d (s.c)).toString2(), s.share) << s.a << "*" << s.b << "/" << s.c;
}

//==============================================================================
class DecimalAndServer : public ::testing::Test
{
protected:
    TestDatabase db;
};

TEST_F (DecimalAndServer, aDoubleReadsAsTheServersCastAndATypedValueReadsBackAsTyped)
{
    db.exec ("CREATE TABLE stevila (id INT AUTO_INCREMENT PRIMARY KEY, x DOUBLE)");
    const char* const typed[] = {"389.70",
                                 "53.25",
                                 "12.375",
                                 "-3",
                                 "4999.999",
                                 "0.1",
                                 "33.33",
                                 "2.675",
                                 "0.1234565",
                                 "1.0000005",
                                 "1e-7",
                                 "-0.125",
                                 "20751.525",
                                 "999999999.999999",
                                 "123456789.123456",
                                 "0.000001"};

    for (auto* text : typed)
    {
        const auto value = Decimal::fromText (text);
        db.exec ("INSERT INTO stevila (x) VALUES (" + value.toSqlText().toStdString() + ")");
        db.exec ("INSERT INTO stevila (x) VALUES (" + std::string (text) + ")");
    }

    const auto rows = db.rows ("SELECT x, CAST(x AS DECIMAL(20,6)) FROM stevila ORDER BY id");
    ASSERT_EQ (rows.size(), 2 * std::size (typed));
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto* text = typed[i / 2];
        const auto serverText = juce::String (*rows[i][0]);
        const auto cast = juce::String (*rows[i][1]);

        EXPECT_EQ (Decimal::fromDouble (serverText.getDoubleValue()).toString (6), cast) << text;
        EXPECT_EQ (Decimal::fromText (serverText).toString (6), cast) << "the server's own text of " << text;
        if (i % 2 == 0)
        {
            EXPECT_EQ (cast, Decimal::fromText (text).toString (6)) << "stored as the point text, " << text;
        }
    }
}

TEST_F (DecimalAndServer, productsKeepEveryDigitTheServerKeeps)
{
    auto d = [] (const char* text) { return Decimal::fromText (text); };
    const struct
    {
        const char *q, *p, *line, *document, *rate;
    } cases[] = {
        {"1000000", "100000", "33.33", "10", "22"}, // every factor at its largest
        {"389.7", "53.25", "0", "0", "22"},         {"-3", "12.375", "0", "0", "9.5"},
        {"0.012", "2", "12.5", "3.33", "8"},        {"12.345678", "4999.999", "33.33", "9.99", "9.5"},
    };
    for (const auto& c : cases)
    {
        const auto net = Decimal::Product (d (c.q))
                             .times (d (c.p))
                             .timesRemainderOfPercent (d (c.document))
                             .timesRemainderOfPercent (d (c.line));
        const auto vat = Decimal::Product (net).timesPercent (d (c.rate));

        const std::string n = "CAST(" + std::string (c.q) + " AS DECIMAL(20,6))*CAST(" + c.p
                              + " AS DECIMAL(20,6))*(1-CAST(" + c.document + " AS DECIMAL(20,6))*0.01)*(1-CAST("
                              + c.line + " AS DECIMAL(20,6))*0.01)";
        const std::string s = n + "*CAST(" + c.rate + " AS DECIMAL(20,6))*0.01";
        const auto row = db.rows ("SELECT " + n + ", " + s + ", ROUND(" + n + ",2), ROUND(" + s + ",2)");
        ASSERT_EQ (row.size(), 1u);

        EXPECT_EQ (net.getDecimals(), 28);
        EXPECT_EQ (vat.getDecimals(), 36);
        EXPECT_EQ (trimmed (net.toString().toStdString()), trimmed (*row[0][0])) << c.q << " x " << c.p;
        EXPECT_EQ (trimmed (vat.toString().toStdString()), trimmed (*row[0][1])) << c.q << " x " << c.p;
        EXPECT_EQ (net.roundedToCents().toString2().toStdString(), *row[0][2]) << c.q << " x " << c.p;
        EXPECT_EQ (vat.roundedToCents().toString2().toStdString(), *row[0][3]) << c.q << " x " << c.p;
    }
}
