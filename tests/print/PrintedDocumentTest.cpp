/*
 * Prints a two-page sample document through myPS, renders the file with Ghostscript and checks
 * pixels. The layout runs twice over the same code, first without a target to get the page count
 * and then to draw, and it records where the frame, logo, title and image went. At the default
 * resolution one pixel is one point, so those positions can be used directly on the rendered
 * pages. The last test compares the first page with a stored picture, so changes to the sample
 * data or the layout can make that picture outdated.
 */
#include "GhostscriptPeer.h"

#include "print/PrintSettingKeys.h"
#include "print/DesktopViewer.h"
#include "print/myPS.h"
#include "data/settings/SettingsStore.h"
#include "ui/UiSettingKeys.h"

#include <gtest/gtest.h>

namespace
{
    // Where the layout put the things whose pixels the test looks at.
    struct Marks
    {
        // Both passes fill these in. The frame is the same on each page; the other values come
        // from the first page.
        juce::Rectangle<int> frame, logoBox, imageBox;
        int titleTop = 0;
    };

    // The fixture installs this function as myPrint::companySource, so the header data is fixed
    // and the stored picture can be compared from run to run.
    myPrint::Company company()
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
        c.davcna = "SI12345678";
        c.maticna = "1234567000";
        c.iban = "SI56 1910 0000 0123 438";
        c.swift = "LJBASI2X";
        c.tipdavka = 1;
        return c;
    }

    // Opaque blue on the left, see-through on the right: wider than one
    // PostScript string holds.
    juce::Image stamp()
    {
        // The image starts fully transparent, and the fill covers x 0 to 99, so the right half
        // stays clear.
        juce::Image image (juce::Image::ARGB, 200, 120, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::blue);
        g.fillRect (0, 0, 100, 120);
        return image;
    }

    // The two pages, laid out the way the screens do it: once to count without
    // a target, then once to draw.
    int layOut (myPrint* target, myPrint& setup, int pageTotal, Marks& marks)
    {
        const auto paragraph = juce::String::repeatedString ("Vino je bilo ustekleničeno v kleti. ", 12);

        for (int page = 0; page < 2; ++page)
        {
            // The first page is already opened by startDocument, so only later pages ask for a new
            // one. In the counting pass there is no target to ask.
            if (target != nullptr && page > 0)
                target->newPage (page);

            // Every page starts again from the whole area inside the borders. With 15 mm borders
            // it is 758 points high, so the footer takes (int) 37.9 = 37 and the frame keeps 721.
            auto area = setup.getPageArea (true);
            auto footer = area.removeFromBottom ((int) (0.05 * area.getHeight()));
            juce::Font font;

            marks.frame = area;
            myPrint::printBorders (target, target, area, &setup, 4.0f);
            // Must be more than the frame's 4 points, so that the contents stay clear of it.
            area = area.reduced (6);

            if (page == 0)
            {
                // Worked out before printHeader, which moves the top of area down. It repeats the
                // place the header gives the logo, so it has to change along with that layout.
                marks.logoBox = area.withWidth ((int) (0.2 * area.getWidth())).withHeight (79).reduced (4);
                myPrint::printHeader (&setup, target, font, area, &setup);
                // What the header left of area: the title starts from here.
                marks.titleTop = area.getY();
                myPrint::printTitle (target, font, area, &setup, juce::CharPointer_UTF8 ("Račun 2024-15"));
                juce::Font text (11.0f);
                myPrint::printText (target, text, area, &setup, paragraph, 1, false);
                myPrint::printVSpace (area, &setup, 5.0f);

                marks.imageBox = area.withWidth (200).withHeight (120);
                // The cast gives null for a missing target, so the counting pass skips the image.
                // The box is recorded either way.
                if (auto* context = dynamic_cast<juce::LowLevelGraphicsContext*> (target))
                {
                    juce::Graphics g (*context);
                    g.drawImageAt (stamp(), marks.imageBox.getX(), marks.imageBox.getY());
                }
            }
            else
            {
                juce::Font text (11.0f);
                myPrint::printText (target, text, area, &setup, paragraph, 1, false);
                myPrint::printKrajUporabnik (target, font, area, &setup, "Izdal");
                myPrint::printUporabnikSignature (target, font, area, &setup, "Izdal", "Prevzel");
            }

            myPrint::printFooter (target, font, footer, &setup, page + 1, pageTotal);
        }
        // The page count, which the caller passes to startDocument and to the drawing pass.
        return 2;
    }

    // The limits leave room for smoothed edges and rounding in the renderer. Colours between the
    // two limits are neither white nor black.
    bool isWhite (juce::Colour c)
    {
        return c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240;
    }
    bool isBlack (juce::Colour c)
    {
        return c.getRed() < 60 && c.getGreen() < 60 && c.getBlue() < 60;
    }

    // Counts the pixels that are not white, so coloured and grey ones are ink as well. The right
    // and bottom edges are not included.
    int countInk (const juce::Image& page, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += isWhite (page.getPixelAt (x, y)) ? 0 : 1;
        return n;
    }

    class PrintedDocument : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = juce::File::createTempFile ("mostrel-printed");
            folder.createDirectory();
            logo = folder.getChildFile ("logo.svg");
            logo.replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                                  "<path fill=\"#d01010\" d=\"M0 0 H10 V10 H0 Z\"/></svg>");

            auto& store = SettingsStore::current();
            store.setValue (PrintSettingKeys::tempfolder, folder.getFullPathName());
            store.setValue (UiSettingKeys::logofile, logo.getFullPathName());
            store.setValue (UiSettingKeys::headerseparator, 0);
            store.setValue (UiSettingKeys::uporabnikdolgoime, "Ana Novak");
            for (const auto& key : {PrintSettingKeys::borderTop, PrintSettingKeys::borderBottom,
                                    PrintSettingKeys::borderLeft, PrintSettingKeys::borderRight})
                store.setValue (key, "15");

            myPrint::companySource = company;
            // save hands the file to a viewer, so this one accepts it without starting a program.
            DesktopViewer::setOpener ([] (const juce::File&) { return juce::Result::ok(); });
        }

        void TearDown() override
        {
            myPrint::companySource = nullptr;
            DesktopViewer::setOpener ({});
            folder.deleteRecursively();
        }

        juce::File print (int paperSize, Marks& marks)
        {
            MostrelPrintSettings settings;
            settings.setDefaults ("printeddocument");
            settings.setValue ("printname", "printed-document");
            settings.setValue ("title", "Racun 2024-15");
            settings.setValue ("papersize", paperSize);

            auto ps = myPS::initPS (settings);
            if (ps == nullptr)
                return {};
            // The total is not known yet, so -1 stands in for it. ps already serves as the setup
            // here, which gives both passes the same page area and so the same layout.
            const int total = layOut (nullptr, *ps, -1, marks);
            ps->startDocument (total);
            layOut (ps.get(), *ps, total, marks);
            ps->save ({});
            return ps->getFile();
        }

        juce::File folder, logo;
    };

    TEST_F (PrintedDocument, ghostscriptRendersBothPagesWithTheirMarks)
    {
        ASSERT_TRUE (GhostscriptPeer::isAvailable());
        Marks marks;
        const auto file = print (0, marks);
        ASSERT_TRUE (file.existsAsFile());

        // Renders at 72 dots per inch, which the page size checked below confirms.
        const auto rendering = GhostscriptPeer::render (file);
        EXPECT_EQ (rendering.exitCode, 0) << rendering.output;
        EXPECT_FALSE (rendering.output.containsIgnoreCase ("error")) << rendering.output;
        ASSERT_EQ (rendering.pages.size(), 2);

        for (auto& page : rendering.pages)
        {
            ASSERT_EQ (page.getWidth(), 595);
            ASSERT_EQ (page.getHeight(), 842);

            // The 4-point frame: black on the edge of the area, white on both sides.
            const int y = marks.frame.getBottom() - 10;
            // With the frame's left edge at x 42 the line covers 42 to 45, so 38 and 46 must be
            // white. The contents start at 48.
            EXPECT_TRUE (isBlack (page.getPixelAt (marks.frame.getX(), y)));
            EXPECT_TRUE (isBlack (page.getPixelAt (marks.frame.getRight() - 1, y)));
            EXPECT_TRUE (isWhite (page.getPixelAt (marks.frame.getX() - 4, y)));
            EXPECT_TRUE (isWhite (page.getPixelAt (marks.frame.getX() + 4, y)));

            // The program line with its logo at the foot of every page.
            EXPECT_GT (countInk (page, {42, 798, 200, 10}), 20);
        }

        const auto& first = rendering.pages.getReference (0);
        const auto logoCentre = first.getPixelAt (marks.logoBox.getCentreX(), marks.logoBox.getCentreY());
        // The logo's fill is #d01010, or red 208 and green 16, so both limits leave room for the
        // renderer.
        EXPECT_GT (logoCentre.getRed(), 180);
        EXPECT_LT (logoCentre.getGreen(), 80);

        // The title: a gap of 20 points under the header, then its letters.
        const auto gap = juce::Rectangle<int> (marks.frame.getX() + 8, marks.titleTop + 3, 400, 15);
        // Covers 15 rows from 3 below the title's top, so it ends 2 points before the letters may
        // begin.
        EXPECT_EQ (countInk (first, gap), 0);
        EXPECT_GT (countInk (first, {marks.frame.getX() + 4, marks.titleTop + 20, 200, 26}), 300);

        // The image: opaque half blue, transparent half left white.
        const auto blue = first.getPixelAt (marks.imageBox.getX() + 50, marks.imageBox.getCentreY());
        EXPECT_GT (blue.getBlue(), 200);
        EXPECT_LT (blue.getRed(), 60);
        EXPECT_TRUE (isWhite (first.getPixelAt (marks.imageBox.getX() + 150, marks.imageBox.getCentreY())));
    }

    TEST_F (PrintedDocument, aLandscapePreviewHasLandscapePages)
    {
        Marks marks;
        // 36 dots per inch is half a pixel per point: 842 by 595 becomes 421 by 297.5, and the
        // height is rounded up to 298.
        const auto rendering = GhostscriptPeer::render (print (1, marks), 36);
        ASSERT_EQ (rendering.pages.size(), 2) << rendering.output;
        EXPECT_EQ (rendering.pages[0].getWidth(), 421);
        EXPECT_EQ (rendering.pages[0].getHeight(), 298);
    }

    TEST_F (PrintedDocument, theFirstPageMatchesItsStoredRendering)
    {
        Marks marks;
        const auto rendering = GhostscriptPeer::render (print (0, marks));
        ASSERT_EQ (rendering.pages.size(), 2) << rendering.output;
        const auto& page = rendering.pages.getReference (0);

        const auto reference =
            juce::File (MOSTREL_SOURCE_DIR).getChildFile ("tests/print/reference/document-page1.png");
        if (juce::SystemStats::getEnvironmentVariable ("MOSTREL_UPDATE_REFERENCES", {}) == "1")
        {
            // A FileOutputStream adds to the end of an existing file, so the old picture has to go
            // first. A run with this variable set stores the page and compares nothing.
            reference.deleteFile();
            juce::FileOutputStream stream (reference);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (page, stream));
            return;
        }

        const auto stored = juce::ImageFileFormat::loadFrom (reference);
        ASSERT_TRUE (stored.isValid()) << "run once with MOSTREL_UPDATE_REFERENCES=1 to store "
                                       << reference.getFullPathName();
        // Equal sizes are required before the loop, which reads the same x and y from both images.
        ASSERT_EQ (stored.getBounds(), page.getBounds());

        // Counts pixels whose most changed channel differs by more than 80 of 255, so slight
        // smoothing differences do not add up. For a page of 595 by 842 the limit is 500990 / 500
        // = 1001, so 1000 such pixels still pass.
        int different = 0;
        for (int y = 0; y < page.getHeight(); ++y)
        {
            for (int x = 0; x < page.getWidth(); ++x)
            {
                const auto a = page.getPixelAt (x, y), b = stored.getPixelAt (x, y);
                const int d = juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                          std::abs (a.getBlue() - b.getBlue()));
                different += d > 80 ? 1 : 0;
            }
        }
        // A glyph that moves by a point changes hundreds of pixels; rounding in the
        // renderer changes a few.
        EXPECT_LT (different, page.getWidth() * page.getHeight() / 500) << different << " pixels differ";
    }
} // namespace
