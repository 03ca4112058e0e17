#include "data/MySQLtoXml.h"
#include "data/SQLtoXml.h"
#include "warehouse/WineShares.h"

#include <gtest/gtest.h>

namespace
{
    /** A wine row: a vessel's wine has volume and query share; an added one a
        base and the inserted flag. */
    struct Wine
    {
        const char* name;
        double volumen;
        const char* razmerje = nullptr;
        bool added = false;
        bool deleted = false;
    };

    std::unique_ptr<MySQLtoXml> rowsOf (std::initializer_list<Wine> wines)
    {
        auto root = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
        root->createNewChildElement ("COLUMNS");
        root->createNewChildElement ("DATA");
        auto rows = std::make_unique<MySQLtoXml> (std::move (root));
        for (auto& wine : wines)
        {
            auto* row = rows->appendRow (MySQLtoXml::createRow());
            row->setAttribute ("sorta", wine.name);
            WineShares::writeNumber (*row, "volumen", wine.volumen);
            if (wine.razmerje != nullptr)
                row->setAttribute ("razmerje", wine.razmerje);
            if (wine.added)
            {
                WineShares::writeNumber (*row, "volumen_orig", wine.volumen);
                MySQLtoXml::setInserted (row);
            }
            if (wine.deleted)
                SQLtoXml::setDeleted (row, true);
        }
        return rows;
    }

    double number (MySQLtoXml& rows, int index, const char* name)
    {
        return WineShares::readNumber (*rows.getRow (index), name);
    }
} // namespace

// The line of 100 L from a vessel of 600 L of A, then 50 L of B added: the rest
// of the line keeps the composition the vessel has with B in it.
TEST (WineShares, theWorkedExampleSpreadsTheRestByTheNewComposition)
{
    auto rows = rowsOf ({{"A", 600, "100.0000"}});

    EXPECT_DOUBLE_EQ (WineShares::updateVolumen (*rows), 0.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen_orig"), 600.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen"), 0.0);

    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 100), 100.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen"), 100.0);

    auto* b = rows->appendRow (MySQLtoXml::createRow());
    b->setAttribute ("sorta", "B");
    WineShares::writeNumber (*b, "volumen", 50);
    WineShares::writeNumber (*b, "volumen_orig", 50);
    MySQLtoXml::setInserted (b);
    WineShares::updateRazmerje (*rows);
    EXPECT_EQ (rows->getRow (0)->getStringAttribute ("razmerje"), "92,31");
    EXPECT_EQ (rows->getRow (1)->getStringAttribute ("razmerje"), "7,69");

    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 150), 150.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "dodano"), 92.31);
    EXPECT_DOUBLE_EQ (number (*rows, 1, "dodano"), 7.69);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen"), 92.31);
    EXPECT_DOUBLE_EQ (number (*rows, 1, "volumen"), 57.69);
}

TEST (WineShares, aRequestBelowTheAddedWinesChangesNoRowAndGivesTheirTotal)
{
    auto rows = rowsOf ({{"A", 600, "92,31"}, {"B", 50, "7,69", true}, {"C", 30, "0", true}});
    WineShares::updateVolumen (*rows);
    const auto before = rows->getRoot()->toString();

    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 60), 80.0);
    EXPECT_EQ (rows->getRoot()->toString(), before);
}

TEST (WineShares, theLastLiveRowTakesTheRoundingRestSoThePartsSumExactly)
{
    // Three even shares of 100 L round to 33.33 each; the rest goes to the
    // last wine that is still in the line, not to a deleted one after it.
    auto rows = rowsOf ({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 7, nullptr, true, true}});
    WineShares::updateVolumen (*rows);
    WineShares::updateRazmerje (*rows);

    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 100), 100.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "dodano"), 33.33);
    EXPECT_DOUBLE_EQ (number (*rows, 1, "dodano"), 33.33);
    EXPECT_DOUBLE_EQ (number (*rows, 2, "dodano"), 33.34);
    EXPECT_FALSE (rows->getRow (3)->hasAttribute ("dodano"));
    EXPECT_FALSE (rows->getRow (3)->hasAttribute ("razmerje"));
    EXPECT_EQ (
        juce::String (number (*rows, 0, "dodano") + number (*rows, 1, "dodano") + number (*rows, 2, "dodano"), 2),
        "100.00");
}

TEST (WineShares, aShareIsReadWithEitherDecimalSeparator)
{
    for (auto* shown : {"92,31", "92.31"})
    {
        auto rows = rowsOf ({{"A", 600, shown}, {"B", 50, "7,69"}});
        WineShares::updateVolumen (*rows);
        WineShares::updateDodano (*rows, 100);
        EXPECT_DOUBLE_EQ (number (*rows, 0, "dodano"), 92.31) << shown;
        EXPECT_DOUBLE_EQ (number (*rows, 1, "dodano"), 7.69) << shown;
    }
}

TEST (WineShares, winesThatAllHoldNothingGetEvenShares)
{
    auto rows = rowsOf ({{"A", 0}, {"B", 0, nullptr, true}});
    WineShares::updateVolumen (*rows);
    WineShares::updateRazmerje (*rows);

    EXPECT_EQ (rows->getRow (0)->getStringAttribute ("razmerje"), "50,00");
    EXPECT_EQ (rows->getRow (1)->getStringAttribute ("razmerje"), "50,00");
    EXPECT_DOUBLE_EQ (WineShares::updateDodano (*rows, 10), 10.0);
    EXPECT_DOUBLE_EQ (number (*rows, 0, "volumen"), 5.0);
    EXPECT_DOUBLE_EQ (number (*rows, 1, "volumen"), 5.0);
}
