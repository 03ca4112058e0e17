/*
 * Checks how one row of the transaction browser, given as XML attributes, becomes a transaction
 * record. The same row is read twice, first complete and then with columns emptied or removed, and
 * finally a null row is read. Together the three readings pin down the defaults that the editor
 * and the other tests build on.
 */
#include "bank/PregledBazeTransakcija.h"

#include <gtest/gtest.h>

TEST (TransactionRecord, aBrowserRowFillsEveryFieldAndAMissingColumnLeavesItEmpty)
{
    juce::XmlElement row ("ITEM");
    // These are the column aliases that the browser's query produces, so renaming one there means
    // renaming it here too.
    for (auto [column, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"id", "7"},
                                                                    {"bizpisekid", "3"},
                                                                    {"bizpisekoznaka", "Izpisek 12"},
                                                                    {"racunid", "11"},
                                                                    {"racun", "PP1-B2-5"},
                                                                    {"oznaka", "Nakazilo"},
                                                                    {"datum", "2024-05-06 10:00:00"},
                                                                    {"sklic", "SI00-1"},
                                                                    {"dobro", "12.5"},
                                                                    {"breme", "0.07"},
                                                                    {"ibanid", "40"},
                                                                    {"ibannosilec", "30"},
                                                                    {"nosilec", "Vinoteka Koper"},
                                                                    {"swift", "LJBASI2X"},
                                                                    {"iban", "SI56263300012039086"},
                                                                    {"active", "1"}})
        row.setAttribute (column, value);

    const auto full = PregledBazeTransakcija::getTransakcijaDetails (&row);
    EXPECT_EQ (full.id, 7);
    EXPECT_EQ (full.bizpisek, 3);
    EXPECT_EQ (full.bizpisekOznaka, "Izpisek 12");
    EXPECT_EQ (full.invoice.id, 11);
    EXPECT_EQ (full.invoice.oznaka, "PP1-B2-5");
    EXPECT_EQ (full.oznaka, "Nakazilo");
    EXPECT_EQ (full.datum, "2024-05-06 10:00:00");
    EXPECT_EQ (full.sklic, "SI00-1");
    // Amounts are compared as text with two decimals, so "12.5" has to come back as "12.50".
    EXPECT_EQ (full.dobro.toString2(), "12.50");
    EXPECT_EQ (full.breme.toString2(), "0.07");
    EXPECT_EQ (full.account.id, 40);
    EXPECT_EQ (full.account.holder.id, 30);
    EXPECT_EQ (full.account.holder.ime, "Vinoteka Koper");
    EXPECT_EQ (full.account.bank.swift, "LJBASI2X");
    EXPECT_EQ (full.account.IBAN, "SI56263300012039086");
    EXPECT_TRUE (full.active);

    // An unlinked transaction reads its invoice column as SQL NULL, an empty text.
    row.setAttribute ("racunid", "");
    // Removing an attribute differs from emptying it, as was done with the invoice id above; both
    // must end in a default and not in a value left from the first reading.
    for (auto* column : {"id", "bizpisekid", "ibanid", "ibannosilec", "dobro", "active"})
        row.removeAttribute (column);
    const auto partial = PregledBazeTransakcija::getTransakcijaDetails (&row);
    // The defaults are not uniform: the transaction, account and holder fall back to -1, while the
    // statement and invoice fall back to 0. Code that tests for "no record" has to allow for both.
    EXPECT_EQ (partial.id, -1);
    EXPECT_EQ (partial.bizpisek, 0);
    EXPECT_EQ (partial.invoice.id, 0);
    EXPECT_TRUE (partial.dobro.isZero());
    EXPECT_EQ (partial.account.id, -1);
    EXPECT_EQ (partial.account.holder.id, -1);
    EXPECT_FALSE (partial.active);
    // A column that is still present keeps its value although its neighbours are gone.
    EXPECT_EQ (partial.sklic, "SI00-1");

    // A null row is valid input and gives the same ids as a row without columns.
    const auto empty = PregledBazeTransakcija::getTransakcijaDetails (nullptr);
    EXPECT_EQ (empty.id, -1);
    EXPECT_EQ (empty.invoice.id, 0);
    EXPECT_EQ (empty.account.id, -1);
    EXPECT_TRUE (empty.oznaka.isEmpty() && empty.datum.isEmpty() && empty.invoice.oznaka.isEmpty());
}
