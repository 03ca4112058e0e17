/*
 * Checks the next document number, the label, the payment reference and the delivery note text
 * against tables of expected results. The numbering cases store documents and ask a window placed
 * in one series; the label cases build a record in memory and switch the setting that picks the
 * format. The settings go through the shared current store, so the label tests remove what they
 * set before they end.
 */
#include "tests/invoices/DocumentWindow.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "tests/invoices/HeadFixture.h"

#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"

#include <vector>

namespace
{
    struct StoredDocument
    {
        // The order matches the arguments of addDocument, and the defaults are the series
        // placeInSeries selects. A case spells out a later field only to leave that series: {0, 9,
        // 30, 2024, 4} is number 9 of other premises.
        int tip, zaporedna, status, leto = 2024, fubprem = 3, blagajna = 5;
    };

    /** The window's head: year 2024, premises 3, register 5. */
    void placeInSeries (DocumentWindow& window)
    {
        window.head.leto = 2024;
        window.head.fubprem = 3;
        window.head.blagajnaid = 5;
    }

    racun labelled (const char* oznakapp, const char* blagajna, int zaporedna, int tip = 0, int leto = 2024)
    {
        racun head;
        head.oznakapp = oznakapp;
        head.blagajna = blagajna;
        head.zaporedna = zaporedna;
        head.tip = tip;
        head.leto = leto;
        return head;
    }

    /** Sets an integer setting, or removes it for std::nullopt. */
    void setMode (const SettingKey& key, std::optional<int> mode)
    {
        // Removing differs from storing a number: the tests below expect an absent setting to act
        // as mode 1.
        if (mode)
            SettingsStore::current().setValue (key, *mode);
        else
            SettingsStore::current().removeValue (key);
    }
} // namespace

TEST_F (HeadTest, nextNumberCountsTheSeriesOfItsYearPremisesAndRegister)
{
    const StoredDocument invoice7{0, 7, 30};
    const struct
    {
        // Types 0 and 2 share a series, as do 10 and 12, so an invoice numbered 7 makes 8 the next
        // number for both 0 and 2, while type 10 still starts at 1. Statuses 20 and 26 keep their
        // number taken, status 10 does not.
        const char* name;
        std::vector<StoredDocument> stored;
        std::vector<std::pair<int, int>> typeAndNext;
    } cases[] = {
        {"no document", {}, {{0, 1}, {10, 1}}},
        {"an issued invoice", {invoice7}, {{0, 8}, {2, 8}, {1, 1}, {6, 1}, {10, 1}}},
        {"an issued received invoice", {{10, 4, 40}}, {{10, 5}, {12, 5}, {0, 1}}},
        {"an issued other invoice", {{2, 3, 60}}, {{0, 4}}},
        {"an editable one does not count", {invoice7, {0, 9, 10}}, {{0, 8}}},
        {"a cancelled one holds its number", {invoice7, {0, 9, 26}}, {{0, 10}}},
        {"one whose issue broke off holds its number", {invoice7, {0, 9, 20}}, {{0, 10}, {2, 10}}},
        {"another year", {invoice7, {0, 9, 30, 2023}}, {{0, 8}}},
        {"other premises", {invoice7, {0, 9, 30, 2024, 4}}, {{0, 8}}},
        {"another register", {invoice7, {0, 9, 30, 2024, 3, 6}}, {{0, 8}}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A row left by the previous case would count in this one's series.
        db.exec ("DELETE FROM racun");
        for (auto& d : c.stored)
            addDocument (d.tip, d.zaporedna, d.status, d.leto, d.fubprem, d.blagajna);

        DocumentWindow window (0);
        placeInSeries (window);
        SQLtoXml given;
        ASSERT_TRUE (given.checkconnection());
        for (auto [type, next] : c.typeAndNext)
        {
            // The log is emptied for each type, so the counts of 0 and then 1 show that a passed
            // connection is used and that nullptr opens exactly one.
            log.clear();
            EXPECT_EQ (window.getNextZaporedna (type, &given), next) << "type " << type << " on the given connection";
            EXPECT_EQ (log.count ("NEW CONNECTION TO DB"), 0) << "the given connection was not used";
            EXPECT_EQ (window.getNextZaporedna (type, nullptr), next) << "type " << type << " on its own connection";
            EXPECT_EQ (log.count ("NEW CONNECTION TO DB"), 1);
        }
    }
}

TEST (DocumentLabels, labelsAndPaymentReferences)
{
    EnglishTexts english;
    const auto longLabel = labelled ("PROSTOR01", "BLAG01", 123);
    const auto shortLabel = labelled ("PP1", "B2", 15);

    const struct
    {
        const char* name;
        // The results are computed while the table is built, so the English texts must be in place
        // before it.
        juce::String result, expected;
    } cases[] = {
        {"full label", Racun::getOznaka (shortLabel, true), "PP1-B2-15"},
        {"type name of an invoice", Racun::getOznaka (shortLabel, false), "Invoice: "},
        {"type name of a received invoice", Racun::getOznaka (labelled ("", "", 0, 10), false), "Received invoice: "},
        {"type without a name", Racun::getOznaka (labelled ("PP1", "B2", 15, 5), false), ""},
    };
    for (auto& c : cases)
        EXPECT_EQ (c.result, c.expected) << c.name;

    const struct
    {
        // In mode 10 the hyphens of the label become X and two ISO 11649 check digits follow RF.
        // For PP1XB2X15 the remainder by 97 is 74, and 98 - 74 gives 24. PROSTOR01XBLAG01X123 has
        // 20 characters, so its final 3 is cut.
        const char* name;
        std::optional<int> mode;
        racun head;
        juce::String expected;
    } references[] = {
        {"SI00 of year and number", 1, shortLabel, "SI00202415"},
        {"absent mode reads as 1", std::nullopt, shortLabel, "SI00202415"},
        {"RF of the first 19 characters of the label", 10, longLabel, "RF88PROSTOR01XBLAG01X12"},
        {"RF of a short label", 10, shortLabel, "RF24PP1XB2X15"},
        {"an unknown mode gives no reference", 7, shortLabel, ""},
    };
    for (auto& r : references)
    {
        setMode (UpgradeSettingKeys::sklicMode, r.mode);
        // A new capture for each row keeps the error of mode 7 from being seen in another.
        LogCapture log;
        EXPECT_EQ (Racun::getSklic (r.head), r.expected) << r.name;
        EXPECT_EQ (log.contains ("ERROR: nepoznan sklic_mode:7"), r.mode == 7) << r.name;
    }
    setMode (UpgradeSettingKeys::sklicMode, std::nullopt);
}

TEST (DocumentLabels, deliveryNoteNumberAndTitle)
{
    EnglishTexts english;
    auto head = labelled ("PP1", "B2", 15);
    head.dobavnica = "D-77";
    auto untyped = head;
    untyped.dobavnica = "";

    const struct
    {
        const char* name;
        std::optional<int> mode;
        racun head;
        juce::String expected;
    } cases[] = {
        {"absent mode: the full label", std::nullopt, head, "PP1-B2-15"},
        {"mode 1: the full label", 1, head, "PP1-B2-15"},
        {"mode 2: as typed", 2, head, "D-77"},
        {"mode 2: as typed, also empty", 2, untyped, ""},
    };
    for (auto& c : cases)
    {
        setMode (InvoiceSettingKeys::racunDobavnicaMode, c.mode);
        EXPECT_EQ (Racun::getDobavnica (c.head), c.expected) << c.name;
    }
    setMode (InvoiceSettingKeys::racunDobavnicaMode, std::nullopt);

    // The mode is absent again here, yet the title carries the typed D-77 and not the full label.
    EXPECT_EQ (Racun::getDobavnicaNaslov (head), TRANS ("Dobavnica") + ": D-77");
    EXPECT_NE (TRANS ("Dobavnica"), "Dobavnica") << "the title is translated";
}
