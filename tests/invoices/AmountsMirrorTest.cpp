/*
 * Checks that the editor's amounts, computed in C++, and the server's, computed by SQL
 * expressions, agree to the cent. Documents are made as typed texts, stored in racun and postavka,
 * and then totalled twice: by a query in serverFigures and through the line grid in editorTotals.
 * Storing comes first, because it gives the documents the ids by which both results are matched.
 * The last test works without the database and compares the shares per VAT rate with the
 * document's totals.
 */
#include "tests/invoices/TotalsFixture.h"

#include "data/session/SQLtoXml.h"

#include <map>
#include <random>

namespace
{
    struct TypedLine
    {
        std::string kolicina, cena, popust;
        // The id of a VAT rate, not a percentage: 7 stands for 22 %.
        int ddv;
    };

    struct TypedDocument
    {
        int tip, metoda;
        std::string popust;
        std::vector<TypedLine> lines;
        // Zero until store has inserted the document; both result maps are keyed by it.
        int id = 0;
    };

    /** What the server computes for a document from DocumentAmounts' expressions. */
    struct ServerFigures
    {
        std::string znesek, ddv, skupaj;
    };

    // Writes a count of the smallest unit as a decimal text: 1234 with two decimals gives 12.34
    // and -5 gives -0.05. The sign is taken off first, since -5 / 100 is 0 in whole numbers and
    // would lose it.
    std::string withDecimals (int value, int decimals)
    {
        const bool negative = value < 0;
        value = std::abs (value);
        if (decimals == 0)
            return (negative ? "-" : "") + std::to_string (value);
        int one = 1;
        for (int i = 0; i < decimals; ++i)
            one *= 10;
        auto fraction = std::to_string (value % one);
        // Leading zeros are put back, so a remainder of 5 becomes "05". The remainder has at most
        // as many digits as there are decimals, so the unsigned subtraction can't wrap.
        fraction.insert (0, (size_t) decimals - fraction.size(), '0');
        return (negative ? "-" : "") + std::to_string (value / one) + "." + fraction;
    }

    /** Documents as a user types them: quantities whole and with two decimals,
        prices with two and three decimals up to 5 000, line discounts up to
        33.33 %, document discounts up to 10 %, credit documents (type 2) with
        negative quantities, the three methods in turn. */
    std::vector<TypedDocument> generatedDocuments (int count)
    {
        // The fixed seed repeats the same documents in each run with the same standard library, so
        // a mismatch can be found again. It restarts on each call: the first 300 of 600 documents
        // are those of a call for 300.
        std::mt19937 random (20240301);
        auto pick = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };
        // 7 and 3 stand here twice and so are drawn twice as often as the others.
        const int rates[] = {7, 3, 4, 7, 3, 5, 6};

        std::vector<TypedDocument> documents;
        for (int i = 0; i < count; ++i)
        {
            TypedDocument document;
            // About one document in four is a credit document.
            document.tip = pick (0, 3) == 0 ? 2 : 0;
            document.metoda = i % 3;
            document.popust = pick (0, 1) == 0 ? "0" : withDecimals (pick (1, 1000), 2);

            for (int n = pick (1, 6); --n >= 0;)
            {
                TypedLine line;
                const int sign = document.tip == 2 ? -1 : 1;
                // The range 1 to 9999 with two decimals means 0.01 to 99.99, so a quantity is
                // never zero; the sign follows the document's type.
                line.kolicina =
                    pick (0, 1) == 0 ? withDecimals (sign * pick (1, 50), 0) : withDecimals (sign * pick (1, 9999), 2);
                line.cena = pick (0, 1) == 0 ? withDecimals (pick (1, 500000), 2) : withDecimals (pick (1, 5000000), 3);
                line.popust = pick (0, 1) == 0 ? "0" : withDecimals (pick (1, 3333), 2);
                line.ddv = rates[pick (0, (int) std::size (rates) - 1)];
                document.lines.push_back (line);
            }
            documents.push_back (document);
        }
        return documents;
    }

    // Three documents per method, in a fixed order: a large product, an invoice and its credit
    // note. 389.70 x 53.25 is 20751.525 and 3 x 12.375 is 37.125, so both nets lie exactly on a
    // half cent, where rounding rules differ.
    std::vector<TypedDocument> chosenDocuments()
    {
        std::vector<TypedDocument> documents;
        for (int metoda = 0; metoda < 3; ++metoda)
        {
            documents.push_back ({0, metoda, "0", {{"389.70", "53.25", "0", 7}}});
            documents.push_back ({0, metoda, "0", {{"3", "12.375", "0", 7}}});
            documents.push_back ({2, metoda, "0", {{"-3", "12.375", "0", 7}}});
        }
        return documents;
    }

    /** Stores the documents through the program's data layer, values as their point texts. */
    void store (std::vector<TypedDocument>& documents)
    {
        auto text = [] (const std::string& typed) { return Decimal::fromText (typed).toSqlText(); };
        SQLtoXml data;
        for (auto& document : documents)
        {
            ASSERT_TRUE (data.sqlQueryNA ("INSERT INTO racun (tip, metoda, popust, status) VALUES ("
                                          + juce::String (document.tip) + ", " + juce::String (document.metoda) + ", "
                                          + text (document.popust) + ", 10)"));
            // The id must be read before the lines go in, because their inserts replace the last
            // inserted id.
            document.id = data.lastInsertedID();
            for (const auto& line : document.lines)
                ASSERT_TRUE (data.sqlQueryNA (
                    "INSERT INTO postavka (racun, tip, artikel, ident, opis, kolicina, cena, popust, ddv) VALUES ("
                    + juce::String (document.id) + ", 5, 1, 'x', 'x', " + text (line.kolicina) + ", " + text (line.cena)
                    + ", " + text (line.popust) + ", " + juce::String (line.ddv) + ")"));
        }
    }
} // namespace

class AmountsMirror : public TotalsTest
{
protected:
    // Covers the whole racun table, keyed by document id. A NULL figure becomes the text "NULL",
    // so it shows up as a mismatch instead of failing on an empty value.
    std::map<int, ServerFigures> serverFigures()
    {
        using U = DocumentAmounts::UnknownMethod;
        const auto sql = "SELECT r.id, " + DocumentAmounts::getNetExpression (U::asMethod0) + ", "
                         + DocumentAmounts::getVatExpression (U::asMethod0) + ", "
                         + DocumentAmounts::getTotalExpression (U::asMethod0) + " FROM racun AS r";
        std::map<int, ServerFigures> figures;
        for (const auto& row : db.rows (sql.toStdString()))
            figures[std::stoi (*row[0])] = {row[1].value_or ("NULL"), row[2].value_or ("NULL"),
                                            row[3].value_or ("NULL")};
        return figures;
    }

    /** The editor's figures of each document: its line grid loaded as an editor loads it. */
    std::map<int, DocumentAmounts::Totals> editorTotals (const std::vector<TypedDocument>& documents)
    {
        // One window and grid serve all the documents in turn.
        DocumentWindow window (0);
        window.addLineGrid();
        std::map<int, DocumentAmounts::Totals> totals;
        for (const auto& document : documents)
        {
            // The head is filled before the reload, so that the lines load and add up under this
            // document's method and discount and not under those of the one before.
            window.head.id = document.id;
            window.head.tip = document.tip;
            window.head.metoda = document.metoda;
            window.head.popust = Decimal::fromText (document.popust);
            window.getLineGrid()->reloadPostavke();
            totals[document.id] = window.getLineGrid()->getTotals();
        }
        return totals;
    }
};

TEST_F (AmountsMirror, theEditorAndTheServerGiveEveryDocumentTheSameCent)
{
    auto documents = generatedDocuments (300);
    store (documents);
    // An ASSERT inside store ends only store. Without this check the test would go on to look up
    // documents that were not stored.
    ASSERT_FALSE (HasFatalFailure());

    const auto server = serverFigures();
    const auto editor = editorTotals (documents);

    juce::StringArray mismatches;
    for (const auto& document : documents)
    {
        const auto& s = server.at (document.id);
        const auto& e = editor.at (document.id);
        // The net after discounts, the VAT on it and the total; the index 0 to 2 is the "figure"
        // in the message. They are compared as texts, so the server must also give two decimals:
        // 45.3 would not match 45.30.
        const juce::String mine[] = {e.vsotaPopust.toString2(), e.vsotaPopustDDV.toString2(),
                                     e.getSkupaj().toString2()};
        const std::string theirs[] = {s.znesek, s.ddv, s.skupaj};
        for (int i = 0; i < 3; ++i)
            if (mine[i].toStdString() != theirs[i])
                mismatches.add ("document " + juce::String (document.id) + " method " + juce::String (document.metoda)
                                + " figure " + juce::String (i) + ": editor " + mine[i] + ", server " + theirs[i]);
    }
    // At most ten mismatches are printed. JUCE clips the range to the array, so a shorter list
    // stays as it is, and the test still fails on a single one.
    mismatches.removeRange (10, mismatches.size());
    EXPECT_TRUE (mismatches.isEmpty()) << mismatches.joinIntoString ("\n");

    // What was typed is what the server reads back.
    int line = 0;
    // The values are listed in the order store inserted them, by document, line and column, which
    // is the order of the postavka ids in the query below. Both sides carry six decimals so that
    // equal values are equal texts.
    std::vector<std::string> typed;
    for (const auto& document : documents)
        for (const auto& l : document.lines)
            for (const auto* value : {&l.kolicina, &l.cena, &l.popust})
                typed.push_back (Decimal::fromText (*value).toString (6).toStdString());
    for (const auto& row : db.rows ("SELECT CAST(kolicina AS DECIMAL(20,6)), CAST(cena AS DECIMAL(20,6)), "
                                    "CAST(popust AS DECIMAL(20,6)) FROM postavka ORDER BY id"))
        for (int column = 0; column < 3; ++column, ++line)
            ASSERT_EQ (*row[column], typed[(size_t) line]) << "stored value " << line;
    // Catches lines that never reached the table, which the loop over the stored rows can't
    // notice.
    EXPECT_EQ ((size_t) line, typed.size());
}

TEST_F (AmountsMirror, halfCentsGoAwayFromZeroSoACreditNoteCancelsItsInvoice)
{
    auto documents = chosenDocuments();
    store (documents);
    ASSERT_FALSE (HasFatalFailure());
    const auto server = serverFigures();
    const auto editor = editorTotals (documents);

    // Steps by three, in the grouping that chosenDocuments makes.
    for (size_t i = 0; i < documents.size(); i += 3)
    {
        const auto method = " method " + std::to_string (documents[i].metoda);
        const auto& product = documents[i];
        EXPECT_EQ (server.at (product.id).znesek, "20751.53") << method;
        // Without discounts the sum before and after the discount must be the same.
        EXPECT_EQ (editor.at (product.id).vsota.toString2(), "20751.53") << method;
        EXPECT_EQ (editor.at (product.id).vsotaPopust.toString2(), "20751.53") << method;

        const auto& invoice = documents[i + 1];
        const auto& credit = documents[i + 2];
        const auto& inv = editor.at (invoice.id);
        const auto& cre = editor.at (credit.id);
        EXPECT_EQ (inv.vsotaPopust.toString2(), "37.13") << method;
        EXPECT_EQ (cre.vsotaPopust.toString2(), "-37.13") << method;
        EXPECT_EQ (server.at (credit.id).znesek, "-37.13") << method;
        for (auto [a, b] :
             {std::pair{inv.vsota, cre.vsota}, std::pair{inv.vsotaDDV, cre.vsotaDDV},
              std::pair{inv.vsotaPopust, cre.vsotaPopust}, std::pair{inv.vsotaPopustDDV, cre.vsotaPopustDDV},
              std::pair{inv.getSkupaj(), cre.getSkupaj()}})
        {
            // Zero equals its own negative, so a zero amount would pass the next check and prove
            // nothing.
            EXPECT_FALSE (a.isZero()) << method;
            // The raw units are compared, so a difference too small to show in two decimals would
            // also be caught.
            EXPECT_EQ (a.getUnits(), -b.getUnits()) << method << " " << a.toString2() << " / " << b.toString2();
        }

        const auto& si = server.at (invoice.id);
        const auto& sc = server.at (credit.id);
        // The invoice's figures are positive texts, so a minus in front gives exactly what the
        // credit note must show.
        EXPECT_EQ ("-" + si.znesek, sc.znesek) << method;
        EXPECT_EQ ("-" + si.ddv, sc.ddv) << method;
        EXPECT_EQ ("-" + si.skupaj, sc.skupaj) << method;
        // 22 % of 37.13 is 8.1686, rounded to 8.17, and 37.13 + 8.17 is 45.30.
        EXPECT_EQ (si.skupaj, "45.30") << method;
    }
}

// The shares per rate that the e-invoice writes add up to the document's own
// net and VAT by every method; under method 1 no rate is more than a cent
// away from its own rounding.
TEST (AmountsPerRate, theSharesOfTheRatesAddUpToTheDocumentsNetAndVat)
{
    // Must hold each id that generatedDocuments can draw, as at() throws on a missing one.
    const std::map<int, const char*> rateOf = {{7, "22"}, {3, "9.5"}, {4, "8"}, {5, "0"}, {6, "5"}};
    juce::StringArray mismatches;
    for (const auto& document : generatedDocuments (600))
    {
        std::vector<DocumentAmounts::Line> lines;
        for (const auto& typed : document.lines)
        {
            DocumentAmounts::Line line;
            line.kolicina = Decimal::fromText (typed.kolicina);
            line.cena = Decimal::fromText (typed.cena);
            line.popust = Decimal::fromText (typed.popust);
            line.stopnja = Decimal::fromText (rateOf.at (typed.ddv));
            line.ddvid = typed.ddv;
            lines.push_back (line);
        }
        const auto popust = Decimal::fromText (document.popust);
        const auto totals = DocumentAmounts::calculate (document.metoda, lines, popust);
        Decimal net, vat;
        for (const auto& rate : DocumentAmounts::calculatePerRate (document.metoda, lines, popust))
        {
            net += rate.osnova;
            vat += rate.ddv;
            // The VAT this rate would have if it were rounded by itself. Method 1 may differ from
            // it by one cent either way, because there the rates share a VAT that was rounded once
            // for the whole document: a base of 119.03 at 22 % gives 26.19 by itself but may be
            // given 26.18.
            const auto own = Decimal::Product (rate.osnova).timesPercent (rate.stopnja).roundedToCents();
            const auto off = rate.ddv - own;
            if (document.metoda == 1 && (off > Decimal::fromText ("0.01") || off < Decimal::fromText ("-0.01")))
                mismatches.add ("method 1 rate " + rate.stopnja.toString2() + " off by " + off.toString2());
        }
        // Here no tolerance applies: under each of the methods the shares must add up exactly, or
        // the parts would contradict the document's own totals.
        if (net != totals.vsotaPopust || vat != totals.vsotaPopustDDV)
            mismatches.add ("method " + juce::String (document.metoda) + ": " + net.toString2() + " + "
                            + vat.toString2() + " against " + totals.vsotaPopust.toString2() + " + "
                            + totals.vsotaPopustDDV.toString2());
    }
    mismatches.removeRange (10, mismatches.size());
    EXPECT_TRUE (mismatches.isEmpty()) << mismatches.joinIntoString ("\n");
}
