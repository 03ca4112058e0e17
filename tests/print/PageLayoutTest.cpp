/*
 * Checks the steps that lay out a printed page, each of which takes its height off the top of a
 * shared area and answers whether it fitted. A step gets a target to draw on, or null to only
 * count the height, and a setup that supplies the page measures. The recording target stands in
 * for both and keeps the filled shapes, so the tests compare positions instead of pixels. The
 * fixture fixes the company data and settings first, because the steps read them from shared
 * places.
 */
#include "ui/printdialog/myPrint.h"
#include "tests/support/LogCapture.h"
#include "data/settings/SettingsStore.h"
#include "ui/UiSettingKeys.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // An A4 page with 15 mm borders that remembers where things were filled.
    class RecordingTarget : public myPrint
    {
    public:
        // The page size is in points, 595 by 842 for A4. The target needs its own print settings
        // because the tests also pass it as the setup.
        RecordingTarget() : myPrint ("layout", 595, 842)
        {
            MostrelPrintSettings s;
            s.setDefaults ("layout");
            setPrintSettings (s);
        }

        void newPage (int) override {}
        void startDocument (int) override {}
        juce::Rectangle<int> getPageArea (bool lessBorders) override
        {
            // A border of 42 points on each side leaves 595 - 84 = 511 by 842 - 84 = 758. The
            // constant page below must stay equal to this inner area.
            return lessBorders ? juce::Rectangle<int> (42, 42, 511, 758) : juce::Rectangle<int> (0, 0, 595, 842);
        }
        juce::BorderSize<int> getBorderPTS() override { return juce::BorderSize<int> (42); }
        int mmToPTS (double mm) override { return millimetresToPoints (mm); }
        void save (const juce::String&) override {}
        void drawImageStream (juce::InputStream&, juce::Rectangle<float>) override {}
        void drawImageFile (const juce::File&, juce::Rectangle<float>) override {}
        void drawDrawable (juce::Drawable*, juce::Rectangle<float>) override {}
        void drawBox (juce::Rectangle<float>) override {}
        void setFill (const juce::FillType& f) override { fill = f.colour; }
        // The colour is stored with each rectangle, so a later setFill() does not change what was
        // recorded.
        void fillRect (const juce::Rectangle<float>& r) override { rects.push_back ({r, fill}); }
        void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
        {
            // Empty paths have no ink and would only add meaningless bounds.
            if (!p.isEmpty())
                paths.push_back (p.getBoundsTransformed (t));
        }

        juce::Rectangle<float> inkBounds() const
        {
            // The first box replaces the empty start, so the origin does not count as ink. With no
            // paths recorded the result is empty.
            juce::Rectangle<float> all;
            for (auto& p : paths)
                all = all.isEmpty() ? p : all.getUnion (p);
            return all;
        }

        struct Fill
        {
            juce::Rectangle<float> area;
            juce::Colour colour;
        };

        juce::Colour fill;
        std::vector<Fill> rects;
        std::vector<juce::Rectangle<float>> paths;
    };

    // The footer test spells out several of these values, so a change here has to be made there
    // too.
    myPrint::Company fullCompany()
    {
        myPrint::Company c;
        c.ime = "Vinska klet Gorica";
        c.dolgoime = "Vinska klet Gorica d.o.o.";
        c.naslov = "Vinska cesta 1";
        c.posta = "5000 Nova Gorica";
        c.drzavaDolgo = "Slovenija";
        c.naselje = "Nova Gorica";
        c.email = "klet@example.si";
        c.web = "www.example.si";
        c.telefon = "05 123 45 67";
        c.davcna = "SI12345678";
        c.maticna = "1234567000";
        c.iban = "SI56 1910 0000 0123 438";
        c.swift = "LJBASI2X";
        c.tipdavka = 1;
        return c;
    }

    const juce::Rectangle<int> page (42, 42, 511, 758);

    using Step = std::function<bool (myPrint* target, juce::Rectangle<int>& area, myPrint* setup)>;

    struct NamedStep
    {
        const char* name;
        Step step;
    };

    // Brings the print functions, whose parameters differ, to one signature so that a test can
    // loop over them. Each call starts with a fresh font, because a step may change the font it is
    // given and would otherwise affect the next one.
    std::vector<NamedStep> everyStep()
    {
        return {
            {"header",
             [] (myPrint* t, juce::Rectangle<int>& a, myPrint* s)
             {
                 juce::Font f;
                 return myPrint::printHeader (s, t, f, a, s);
             }},
            {"title",
             [] (myPrint* t, juce::Rectangle<int>& a, myPrint* s)
             {
                 juce::Font f;
                 return myPrint::printTitle (t, f, a, s, "Racun 2024-15");
             }},
            {"footer",
             [] (myPrint* t, juce::Rectangle<int>& a, myPrint* s)
             {
                 juce::Font f;
                 return myPrint::printFooter (t, f, a, s, 1, 2);
             }},
            {"place",
             [] (myPrint* t, juce::Rectangle<int>& a, myPrint* s)
             {
                 juce::Font f;
                 return myPrint::printKrajUporabnik (t, f, a, s, "Izdal");
             }},
            {"user",
             [] (myPrint* t, juce::Rectangle<int>& a, myPrint* s)
             {
                 juce::Font f;
                 return myPrint::printUporabnik (t, f, a, s, "Izdal");
             }},
            {"signature",
             [] (myPrint* t, juce::Rectangle<int>& a, myPrint* s)
             {
                 juce::Font f;
                 return myPrint::printUporabnikSignature (t, f, a, s, "Izdal", "Prevzel");
             }},
            {"text",
             [] (myPrint* t, juce::Rectangle<int>& a, myPrint* s)
             {
                 juce::Font f (10.0f);
                 return myPrint::printText (t, f, a, s, "Plačilo v 8 dneh.\nHvala za zaupanje.", 1, false);
             }},
            {"space", [] (myPrint*, juce::Rectangle<int>& a, myPrint* s) { return myPrint::printVSpace (a, s, 5.0f); }},
        };
    }

    class PageLayout : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The steps ask this function for the company, so the result does not depend on stored
            // data.
            myPrint::companySource = [] { return fullCompany(); };
            SettingsStore::current().setValue (UiSettingKeys::uporabnikdolgoime, "Ana Novak");
            SettingsStore::current().setValue (UiSettingKeys::headerseparator, 0);
            SettingsStore::current().setValue (UiSettingKeys::logofile, "");
            SettingsStore::current().setValue (UiSettingKeys::bDrugo, "");
        }

        // The source is static and would otherwise carry over into later tests.
        void TearDown() override { myPrint::companySource = nullptr; }

        RecordingTarget target;
    };

    TEST_F (PageLayout, aCountingPassTakesTheSameHeightAsTheDrawingPass)
    {
        for (auto& s : everyStep())
        {
            RecordingTarget drawing;
            auto counted = page, drawn = page;
            // The first call counts with a null target and the second one draws. A print loop can
            // only trust a counted height if both leave the same area.
            EXPECT_TRUE (s.step (nullptr, counted, &target)) << s.name;
            EXPECT_TRUE (s.step (&drawing, drawn, &drawing)) << s.name;
            EXPECT_EQ (counted, drawn) << s.name;
            EXPECT_LT (drawn.getHeight(), page.getHeight()) << s.name;
            // The bottom edge stays put while the height shrinks, which shows that a step takes
            // its space from the top.
            EXPECT_EQ (drawn.getBottom(), page.getBottom()) << s.name;
            // The shared target served only as the setup of the counting pass, so nothing may have
            // been drawn on it.
            EXPECT_TRUE (target.paths.empty() && target.rects.empty()) << s.name;
        }
    }

    TEST_F (PageLayout, aStepThatDoesNotFitDrawsNothingAndLeavesTheArea)
    {
        LogCapture log;
        for (auto& s : everyStep())
        {
            RecordingTarget drawing;
            // Three points of height are too little for any of the steps, and a refused step must
            // leave the area as it was so that it can be repeated on a new page.
            juce::Rectangle<int> low (42, 42, 511, 3);
            const auto before = low;
            EXPECT_FALSE (s.step (&drawing, low, &drawing)) << s.name;
            EXPECT_EQ (low, before) << s.name;
            EXPECT_TRUE (drawing.paths.empty()) << s.name;

            // Here the area is large enough and only the setup is absent. Each step must refuse
            // and log the error once, which is why the count equals the number of steps.
            auto area = page;
            EXPECT_FALSE (s.step (&drawing, area, nullptr)) << s.name;
            EXPECT_EQ (area, page) << s.name;
        }
        EXPECT_EQ (log.count ("ERROR: no setup provided"), (int) everyStep().size());
    }

    TEST_F (PageLayout, marginsComeFromTheBorderSetting)
    {
        juce::Font font;
        auto area = page;
        ASSERT_TRUE (myPrint::printTitle (&target, font, area, &target, "Racun"));
        // The page starts at 42, so the title's ink must begin from 62 up to but not including 72.
        EXPECT_GE (target.inkBounds().getY(), (float) page.getY() + 20.0f);
        EXPECT_LT (target.inkBounds().getY(), (float) page.getY() + 30.0f);
        EXPECT_EQ (font.getHeight(), 24.0f);
        EXPECT_TRUE (font.isBold());

        area = page;
        // The title is 12 * 12 = 144 characters long and brings the font down from 24 to 16
        // points. The null target shows that the size is already settled while counting.
        myPrint::printTitle (nullptr, font, area, &target, juce::String::repeatedString ("Dolg naslov ", 12));
        EXPECT_EQ (font.getHeight(), 16.0f);

        // inkBounds() covers everything recorded so far, so the title's paths must go before the
        // signature is measured.
        target.paths.clear();
        area = page;
        ASSERT_TRUE (myPrint::printUporabnikSignature (&target, font, area, &target, "Izdal", "Prevzel"));
        EXPECT_GE (target.inkBounds().getY(), (float) page.getY() + 60.0f);
        EXPECT_GE (target.inkBounds().getX(), (float) page.getX() + 100.0f);
        EXPECT_LE (target.inkBounds().getRight(), (float) page.getRight() - 100.0f);

        target.paths.clear();
        // The band starts at 42 + 700 = 742 and the footer's ink may not begin above 746, four
        // points further down.
        auto band = page.withTrimmedTop (700);
        ASSERT_TRUE (myPrint::printFooter (&target, font, band, &target, 1, 1));
        EXPECT_GE (target.inkBounds().getY(), (float) page.getY() + 704.0f);
    }

    TEST_F (PageLayout, theFooterTextIsBuiltFromTheCompany)
    {
        const auto pageText = juce::translate ("Print_PageNumber_footer") + " 2/5";
        EXPECT_TRUE (myPrint::getFooterText (2, 5, true)
                         .startsWith ("Vinska klet Gorica d.o.o. Vinska cesta 1 5000 Nova Gorica Slovenija "));
        EXPECT_TRUE (myPrint::getFooterText (2, 5, true).endsWith ("05 123 45 67 \n\n" + pageText));
        EXPECT_EQ (myPrint::getFooterText (2, 5, false), "Vinska klet Gorica d.o.o.\n\n" + pageText);

        // The company is asked for again on each call, so a source replaced in mid-test takes
        // effect at once.
        myPrint::companySource = [] { return myPrint::Company(); };
        EXPECT_EQ (myPrint::getFooterText (2, 5, false), pageText);
        // The long form keeps its separating spaces and line breaks even when the fields are
        // empty, while the short form above shrinks to the page number alone.
        EXPECT_EQ (myPrint::getFooterText (2, 5, true), "    \n\n" + pageText);
    }

    TEST_F (PageLayout, theHeaderSeparatorIsABarOnlyWhenPositive)
    {
        // Prints a header with the given separator and returns the area left. The rectangles are
        // cleared first so that the checks see this call alone.
        const auto headerWith = [this] (double separator)
        {
            SettingsStore::current().setValue (UiSettingKeys::headerseparator, separator);
            target.rects.clear();
            juce::Font font;
            auto area = page;
            EXPECT_TRUE (myPrint::printHeader (&target, &target, font, area, &target));
            return area;
        };

        const auto plain = headerWith (0);
        EXPECT_TRUE (target.rects.empty());
        EXPECT_EQ (headerWith (-2), plain);
        // A setting of 1 takes 2 more points than no separator, and the bar fills just those,
        // starting where the plain header ends. A negative setting acts like 0.
        EXPECT_EQ (headerWith (1), plain.withTrimmedTop (2));
        ASSERT_EQ (target.rects.size(), 1u);
        EXPECT_EQ (target.rects[0].area, plain.withHeight (2).toFloat());
        EXPECT_EQ (target.rects[0].colour, juce::Colours::black);
    }

    TEST_F (PageLayout, fontsShrinkInStepsButNotBelowTenPoints)
    {
        LogCapture log;
        juce::Font font (12.0f);
        myPrint::adjustFontSize (font, "short\n" + juce::String::repeatedString ("wide ", 40), {0, 0, 100, 20});
        // One step takes 12 to 10.8, a tenth less. Another would give 9.72, below ten points, so
        // shrinking stops although the long line is still too wide.
        EXPECT_FLOAT_EQ (font.getHeight(), 10.8f);
        EXPECT_EQ (log.count ("Reducing font size to "), 1);

        juce::Font fits (12.0f);
        myPrint::adjustFontSize (fits, "ok", {0, 0, 100, 20});
        EXPECT_EQ (fits.getHeight(), 12.0f);
    }

    TEST_F (PageLayout, framesAreDrawnAroundTheAreaWithAWhiteInside)
    {
        auto area = page;
        EXPECT_TRUE (myPrint::printBorders (&target, &target, area, &target, 2.0f));
        EXPECT_EQ (area, page);
        ASSERT_EQ (target.rects.size(), 2u);
        // The frame is two fills, black and then white on top. A line of width 2 lies half outside
        // and half inside the area: black covers 41 to 554 across, white 43 to 552. In the other
        // order the black would hide the white.
        EXPECT_EQ (target.rects[0].area, page.toFloat().expanded (1.0f));
        EXPECT_EQ (target.rects[0].colour, juce::Colours::black);
        EXPECT_EQ (target.rects[1].area, page.toFloat().reduced (1.0f));
        EXPECT_EQ (target.rects[1].colour, juce::Colours::white);
        // The fill goes back to black, or what is drawn next would come out white.
        EXPECT_EQ (target.fill, juce::Colours::black);
    }

    TEST_F (PageLayout, aBlockTallerThanAPageIsCutInsteadOfRefusedOnEveryPage)
    {
        // The print loops begin a new page whenever a step answers false; a text
        // or gap that no page can hold must still let them move on.
        const auto novel = juce::String::repeatedString ("Vrstica besedila, ki se ponavlja. ", 1500);
        juce::Font font (10.0f);
        int pages = 0;
        auto area = page.withTrimmedTop (300);
        // The limit of five pages ends the loop if the step keeps refusing, so the test fails
        // instead of hanging.
        while (!myPrint::printText (&target, font, area, &target, novel, 1, false) && pages < 5)
        {
            ++pages;
            area = page;
        }
        // No new page was needed: the text was cut to the 458 points left on the first one and
        // used them up.
        EXPECT_EQ (pages, 0);
        EXPECT_TRUE (area.isEmpty());
        EXPECT_LE (target.inkBounds().getBottom(), (float) page.getBottom());

        int gaps = 0;
        area = page.withTrimmedTop (300);
        // The gap is given in millimetres; 400 are about 1134 points, more than the 758 of a whole
        // page.
        while (!myPrint::printVSpace (area, &target, 400.0f) && gaps < 5)
        {
            ++gaps;
            area = page;
        }
        EXPECT_EQ (gaps, 0);
        EXPECT_TRUE (area.isEmpty());

        // A gap that fits a page but not what is left of this one is refused.
        area = page.withTrimmedTop (700);
        // Only 758 - 700 = 58 points are left, while 30 mm need about 85. The untouched area tells
        // the caller to retry on a new page, where the gap fits.
        EXPECT_FALSE (myPrint::printVSpace (area, &target, 30.0f));
        EXPECT_EQ (area, page.withTrimmedTop (700));
    }
} // namespace
