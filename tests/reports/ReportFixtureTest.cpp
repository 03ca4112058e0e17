/*
 * Recomputes each issued document's net from its stored lines in SQL and compares it, with the
 * document's type, method and status, against the hand-written figures.
 */
#include "ReportFixture.h"

#include "data/values/Decimal.h"

// The figures beside the fixture's documents are what later report tests
// compare with; a slip in them would pass wrong reports or fail right ones.
TEST_F (ReportTest, theDocumentFiguresAgreeWithTheStoredLines)
{
    // Checked first, because the loop below would pass without a word over an empty list.
    ASSERT_EQ (documentFigures().size(), 5u);
    for (const auto& f : documentFigures())
    {
        // Both factors become exact decimals before the product, and rounding to two places
        // happens once, on the total and not on each line.
        const auto net = db.value ("SELECT CAST(SUM(CAST(kolicina AS DECIMAL(20,6)) * CAST(cena AS DECIMAL(20,6)))"
                                   " AS DECIMAL(20,2)) FROM postavka WHERE racun="
                                   + std::to_string (f.document));
        EXPECT_EQ (net, f.net) << f.document;
        EXPECT_EQ ((Decimal::fromText (f.net) + Decimal::fromText (f.vat)).toString2(), juce::String (f.gross))
            << f.document;
        EXPECT_EQ (db.value ("SELECT CONCAT(tip, '/', metoda, '/', status) FROM racun WHERE id="
                             + std::to_string (f.document)),
                   std::to_string (f.tip) + "/" + std::to_string (f.metoda) + "/30");
    }
    EXPECT_EQ (db.value ("SELECT davcna FROM stranka WHERE id=" + std::to_string (company)), "SI 12345678");
    EXPECT_EQ (db.value ("SELECT COUNT(DISTINCT tip) FROM ddv WHERE active=1 AND tip BETWEEN 1 AND 7"), "7");
    // The inner join drops a partner whose drzava matches no country row, so 0 proves there is
    // none.
    EXPECT_EQ (db.value ("SELECT COUNT(*) FROM stranka s JOIN drzava d ON d.id=s.drzava WHERE s.id="
                         + std::to_string (noCountry)),
               "0");
}
