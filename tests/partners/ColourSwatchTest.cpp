/*
 * Checks how a colour stored as a number turns into the swatch shown in a table cell. Most cases
 * use a browser over rows built in memory, so odd values can be tried without the database; the
 * last test goes through the real variety browser. A refresh either reuses the swatch it is given
 * or deletes a component of another kind, and the tests own whatever new component comes back.
 */
#include "VineyardFixture.h"

#include "partners/ColourV.h"
#include "partners/PregledBazeSorta.h"

namespace
{
    /** A browser over rows of our own, one per "barva" text (null: no attribute). */
    std::unique_ptr<PregledBaze> browserWithColours (std::initializer_list<const char*> colours)
    {
        // Builds the tree by hand in the shape attachData takes, with rows as ITEM elements under
        // DATA. COLUMNS stays empty, as the swatch reads only the row's attribute.
        auto tree = std::make_unique<juce::XmlElement> ("MYSQL_DATA");
        tree->createNewChildElement ("COLUMNS");
        auto* data = tree->createNewChildElement ("DATA");
        for (auto* barva : colours)
        {
            auto* row = data->createNewChildElement ("ITEM");
            row->setAttribute ("sorta", "x");
            if (barva != nullptr)
                row->setAttribute ("barva", barva);
        }
        auto browser = std::make_unique<PregledBaze>();
        browser->attachData (std::move (tree));
        return browser;
    }

    /** The colour the swatch paints in the middle of a cell of 40 x 20. */
    juce::uint32 paintedColour (juce::Component& swatch)
    {
        swatch.setSize (40, 20);
        // The image starts out fully transparent, so the alpha read back comes from the swatch
        // alone.
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        {
            juce::Graphics g (image);
            swatch.paintEntireComponent (g, false);
        }
        return image.getPixelAt (20, 10).getARGB();
    }
} // namespace

using ColourSwatch = VineyardTest;

TEST_F (ColourSwatch, theSwatchShowsTheStoredColourOpaqueUnlessItCarriesAnAlphaByte)
{
    // In hex, 16777011 is FFFF33 and 13369344 is CC0000, both without an alpha byte. The negative
    // number is 80123456 read as a signed 32-bit value.
    const auto browser = browserWithColours ({"16777011", "-2146290602", "13369344", nullptr, "abc"});
    struct Case
    {
        const char* what;
        int row;
        juce::uint32 shown;
    };
    // Rows 0 to 4 exist; 5 and -1 lie outside. A missing or unreadable colour and a row out of
    // range all end as opaque black.
    const Case cases[] = {
        {"a plain RGB number is opaque", 0, 0xFFFFFF33u},
        {"a non-zero alpha byte is kept", 1, 0x80123456u},
        {"red without an alpha byte", 2, 0xFFCC0000u},
        {"no barva", 3, 0xFF000000u},
        {"no number", 4, 0xFF000000u},
        {"a row outside the result", 5, 0xFF000000u},
        {"a negative row", -1, 0xFF000000u},
    };
    for (auto& c : cases)
    {
        ColourV swatch (*browser);
        swatch.setRow (c.row);
        EXPECT_EQ (swatch.getColour().getARGB(), c.shown) << c.what;
        if (swatch.getColour().isOpaque())
        {
            EXPECT_EQ (paintedColour (swatch), c.shown) << c.what << ", as painted";
        }
        else
        {
            // Only the alpha is compared, because an ARGB image stores premultiplied colours and
            // the other channels may come back rounded.
            EXPECT_EQ (juce::Colour (paintedColour (swatch)).getAlpha(), 0x80) << c.what << ", as painted";
        }
    }
}

TEST_F (ColourSwatch, aRefreshReusesASwatchAndReplacesAnotherComponent)
{
    const auto browser = browserWithColours ({"16777011", "13369344"});

    std::unique_ptr<ColourV> swatch (PregledBazeSorta::refreshColourCell (nullptr, *browser, 0));
    ASSERT_NE (swatch, nullptr);
    EXPECT_EQ (swatch->getColour().getARGB(), 0xFFFFFF33u);
    EXPECT_EQ (PregledBazeSorta::refreshColourCell (swatch.get(), *browser, 1), swatch.get());
    EXPECT_EQ (swatch->getColour().getARGB(), 0xFFCC0000u) << "the reused swatch shows its new row";

    auto* label = new juce::Label();
    // A SafePointer becomes null when its component is deleted, so the deletion can be checked
    // without touching freed memory.
    juce::Component::SafePointer<juce::Label> watch (label);
    std::unique_ptr<ColourV> replacement (PregledBazeSorta::refreshColourCell (label, *browser, 1));
    EXPECT_EQ (watch.getComponent(), nullptr) << "the other component is deleted";
    ASSERT_NE (replacement, nullptr);
    EXPECT_EQ (replacement->getColour().getARGB(), 0xFFCC0000u);
}

TEST_F (ColourSwatch, theVarietyBrowserDrawsTheColourColumnAsASwatch)
{
    PregledBazeSorta browser (false);
    settle();
    const int red = rowWithId (browser, 3);
    ASSERT_GE (red, 0);

    std::unique_ptr<juce::Component> cell (browser.refreshComponentForCell (red, 4, false, nullptr));
    ASSERT_NE (dynamic_cast<ColourV*> (cell.get()), nullptr);
    EXPECT_EQ (paintedColour (*cell), 0xFFCC0000u) << "0xCC0000 is drawn opaque red";

    // JUCE leaves it to refreshComponentForCell to delete a component it does not return. The name
    // column needs none, so the label goes and null comes back.
    auto* other = new juce::Label();
    juce::Component::SafePointer<juce::Label> watch (other);
    EXPECT_EQ (browser.refreshComponentForCell (red, 2, false, other), nullptr) << "the name column shows its text";
    EXPECT_EQ (watch.getComponent(), nullptr);
}
