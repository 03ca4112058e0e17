/*
 * Draws a form and a calendar pop-up into images and compares them with stored pictures, so an
 * unintended change in how the rows look fails a test. Each test fills its component with fixed
 * values, and expectLooksAsReference takes the snapshot, saves it and measures how far it is from
 * the reference. Small differences in colour, and a small share of differing pixels, are
 * tolerated. With MOSTREL_UPDATE_REFERENCES=1 the snapshot becomes the new reference first.
 */
#include "UiFixture.h"

#include "app/AppSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "ui/UiSettingKeys.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelButtonPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelColorButtonPropertyComponent.h"
#include "ui/forms/MostrelFolderPropertyComponent.h"
#include "ui/forms/MostrelPathPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelSliderPropertyComponent.h"
#include "ui/forms/MostrelText2PropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/forms/RTextPropertyComponent.h"
#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/forms/ValChoicePropertyComponent.h"

namespace
{
    // The smallest concrete row of its kind: it supplies the two overrides with a fixed caption
    // and an action that does nothing.
    struct ActionRow : MostrelButtonPropertyComponent
    {
        ActionRow() : MostrelButtonPropertyComponent ("Action") {}
        void buttonClicked() override {}
        juce::String getButtonText() const override { return "Run"; }
    };

    struct PickerRow : ValButtonPropertyComponent
    {
        PickerRow (const juce::Value& v) : ValButtonPropertyComponent (v, "Partner", 100, false, 0.1f, true) {}
        void buttonClicked() override {}
        juce::String getButtonText() const override { return "..."; }
    };

    // A form with one row of every kind, as the screens build them.
    struct Form : juce::Component
    {
        Form()
        {
            // These rows receive only a setting key, so the values are stored before the rows are
            // built and the picture does not depend on what the store held earlier.
            auto& store = SettingsStore::current();
            store.setValue (DataSettingKeys::dbhost, "db.example");
            store.setValue (DataSettingKeys::dbpassword, "hunter2");
            store.setValue (AppSettingKeys::invoicesdir, "/srv/invoices");
            store.setValue (UiSettingKeys::logofile, "/srv/logo.svg");

            note = "Two lines\nof notes";
            // The colour and date rows are made ahead of the section because each needs a value
            // set first. Like the others they are handed to the panel as plain pointers and are
            // not deleted here.
            auto* colour = new MostrelColorButtonPropertyComponent ("Colour", this);
            colour->setColour (0xff8b1a1a);
            auto* date = new CalendarButtonPropertyComponent ("Date", this, 1);
            setCalendarDate (*date, "2024-03-05 12:00:00");

            panel.addSection (
                "Document", {new MostrelTextPropertyComponent (name, "Name", 50, false),
                             new MostrelTextPropertyComponent (note, "Notes", 200, true),
                             new MostrelChoicePropertyComponent (status, "Status", juce::StringArray{"Open", "Closed"},
                                                                 juce::Array<juce::var>{1, 2}),
                             new MostrelBooleanPropertyComponent (paid, "Paid", "yes"),
                             new MostrelSliderPropertyComponent (volume, "Volume", 0.0, 100.0, 1.0), new ActionRow(),
                             new PickerRow (partner),
                             new ValChoicePropertyComponent (quantity, unit, "Quantity", juce::StringArray{"l", "kg"},
                                                             juce::Array<juce::var>{1, 2}, 0.3f),
                             new RTextPropertyComponent (amount, "Amount"), colour, date});
            panel.addSection ("Settings",
                              {new MostrelText2PropertyComponent (DataSettingKeys::dbhost, "Host", false),
                               new MostrelText2PropertyComponent (DataSettingKeys::dbpassword, "Password", true),
                               new MostrelFolderPropertyComponent (AppSettingKeys::invoicesdir, "Invoices", 0.1f),
                               new MostrelPathPropertyComponent (UiSettingKeys::logofile, "Logo", 0.1f, false)});
            // The last argument leaves this section closed, so the picture also covers a title
            // without its row.
            panel.addSection ("Closed", {new MostrelTextPropertyComponent (name, "Hidden", 10, false)}, false);

            addAndMakeVisible (panel);
            // Setting the size comes last because it triggers resized, which gives the panel its
            // bounds once its sections are in place.
            setSize (520, 900);
        }

        // Filling the whole area gives the pixels between the rows a defined colour in the
        // snapshot.
        void paint (juce::Graphics& g) override { g.fillAll (findColour (juce::ResizableWindow::backgroundColourId)); }
        void resized() override { panel.setBounds (getLocalBounds()); }

        // The values are declared before the panel, so the panel is destroyed first.
        juce::Value name{juce::var ("Vinska klet")}, note, status{juce::var (2)}, paid{juce::var (true)};
        juce::Value volume{juce::var (40.0)}, partner{juce::var ("Kupec d.o.o.")};
        juce::Value quantity{juce::var ("12,5")}, unit{juce::var (2)}, amount{juce::var ("1.234,50")};
        MostrelPropertyPanel panel;
    };

    // Share of pixels whose channels differ by more than a small amount.
    double differingShare (const juce::Image& a, const juce::Image& b)
    {
        // A pixel counts when its largest channel difference exceeds 24: red 100 against 124 is
        // still equal, 125 is not. The size is taken from the first image alone, so both must have
        // the same bounds, which the caller asserts beforehand.
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const int d = std::max ({std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                         std::abs (p.getBlue() - q.getBlue())});
                if (d > 24)
                    ++differing;
            }
        return (double) differing / (double) (a.getWidth() * a.getHeight());
    }

    // Returns false if the file cannot be opened or written. The old file is deleted first because
    // FileOutputStream continues at the end of an existing one, which would leave the old picture
    // in front of the new.
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    // Compares a component's picture with its stored reference image, which is
    // written instead when MOSTREL_UPDATE_REFERENCES=1.
    void expectLooksAsReference (juce::Component& component, const juce::String& name)
    {
        // A scale of 1 makes one image pixel per component pixel, and converting to RGB drops the
        // alpha channel, which the comparison does not look at.
        auto shot = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f)
                        .convertedToFormat (juce::Image::RGB);

        // The environment variable takes precedence, and the directory compiled in is the default
        // when it is unset.
        const auto source = juce::SystemStats::getEnvironmentVariable ("MOSTREL_TEST_SOURCE_DIR", MOSTREL_SOURCE_DIR);
        const auto reference = juce::File (source).getChildFile ("tests/ui/reference/" + name + ".png");
        const auto actual =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("mostrel-" + name + ".png");
        // Saved before any comparison, so the picture named in the failure message exists when
        // someone goes to look at it.
        ASSERT_TRUE (writePng (shot, actual));

        // Updating does not skip the rest: the new reference is loaded again and compared, which
        // also shows that it was written and can be read.
        if (juce::SystemStats::getEnvironmentVariable ("MOSTREL_UPDATE_REFERENCES", {}) == "1")
        {
            ASSERT_TRUE (writePng (shot, reference));
        }

        ASSERT_TRUE (reference.existsAsFile()) << "no reference image; run once with MOSTREL_UPDATE_REFERENCES=1";
        const auto expected = juce::ImageFileFormat::loadFrom (reference);
        ASSERT_TRUE (expected.isValid());
        ASSERT_EQ (expected.getBounds(), shot.getBounds());
        // The form has 520 x 900 = 468000 pixels, so 0.2 percent means that fewer than 936 may
        // differ.
        EXPECT_LT (differingShare (shot, expected), 0.002)
            << name << " looks different; see " << actual.getFullPathName();
    }
} // namespace

using FormScreenshotTest = UiTest;

TEST_F (FormScreenshotTest, aFormWithEveryKindOfRowLooksAsItsReference)
{
    Form form;
    expectLooksAsReference (form, "form");
}

TEST_F (FormScreenshotTest, theCalendarPopUpLooksAsItsReference)
{
    juce::Component form;
    form.setSize (400, 300);
    CalendarButtonPropertyComponent date ("Date", &form, 1);
    form.addAndMakeVisible (date);
    // The row needs its place in the form before it is pressed, because the pop-up is positioned
    // from the row and the form.
    date.setBounds (0, 0, 400, date.getPreferredHeight());
    setCalendarDate (date, "2024-12-11 12:00:00");
    date.buttonClicked();
    ASSERT_NE (date.getPopup(), nullptr);
    expectLooksAsReference (*date.getPopup(), "calendar");
}
