/*
 * Checks the program's look and feel, from sizes and colours to fonts, and the property panel that
 * arranges rows in sections. The look takes its font size from a setting in millimetres, and row
 * heights and section titles follow from it, so the panel tests ask getPropertyHeight for the row
 * height instead of fixing a number. Tests that replace the default look or the translations put
 * them back at the end, since both are global to the process.
 */
#include "PlainButtonRow.h"
#include "UiFixture.h"

#include "data/settings/SettingsStore.h"
#include "ui/UiSettingKeys.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/forms/RTextPropertyComponent.h"
#include "ui/forms/ValButtonPropertyComponent.h"

namespace
{

    // Returns a new row that the caller must place: either in a unique_ptr or in a panel.
    juce::PropertyComponent* textRow (const juce::String& name, bool multiLine = false)
    {
        return new MostrelTextPropertyComponent (juce::Value(), name, 50, multiLine);
    }

    // Stands in for the panel's owner. The panel reports a section that opened or closed by
    // calling the owner's resized, so counting those calls counts the reports.
    struct CountingOwner : juce::Component
    {
        void resized() override { ++calls; }
        int calls = 0;
    };
} // namespace

using LookAndFeelTest = UiTest;
using PropertyPanelTest = UiTest;

TEST_F (LookAndFeelTest, rowHeightsFollowTheFontSizeInMillimetres)
{
    struct Case
    {
        double mm;
        float font;
        int labelRow;
        int propertyRow;
    };
    // The font grows by 3.75 pixels per millimetre: 6 mm gives 22.5 and 10 mm gives 37.5. Row
    // heights are whole pixels, listed for each size.
    const Case cases[] = {{6.0, 22.5f, 38, 32}, {4.0, 15.0f, 25, 21}, {10.0, 37.5f, 63, 54}};

    for (auto& c : cases)
    {
        // The setting has to be stored before the look is installed again, because the new look is
        // what picks up the size.
        SettingsStore::current().setValue (UiSettingKeys::fontsizeMm, c.mm);
        reinstallLook();
        SCOPED_TRACE (c.mm);

        EXPECT_FLOAT_EQ (look->getDefaultFontSize(), c.font);
        EXPECT_EQ (getLabelRowHeight(), c.labelRow);
        EXPECT_EQ (getPropertyHeight (nullptr), c.propertyRow);

        std::unique_ptr<juce::PropertyComponent> single (textRow ("a")), multi (textRow ("b", true));
        RTextPropertyComponent amount (juce::Value(), "c");
        PlainButtonRow multiButton (juce::Value(), "d", 100, true, 0.1f, true);
        EXPECT_EQ (single->getPreferredHeight(), c.propertyRow);
        // A multi-line text row takes the height of four single rows, 128 pixels at 6 mm.
        EXPECT_EQ (multi->getPreferredHeight(), 4 * c.propertyRow);
        EXPECT_EQ (amount.getPreferredHeight(), c.propertyRow);
        EXPECT_EQ (multiButton.getPreferredHeight(), 100);
    }
    EXPECT_TRUE (log.contains ("Font size:37.5 pixels or:10 mm"));
}

TEST_F (LookAndFeelTest, withAnotherLookRowsKeepTheirOwnHeight)
{
    // With a look that is not the program's own, the millimetre setting has no effect on the rows,
    // and fixed heights of 25 and 22 are expected.
    juce::LookAndFeel_V3 stock;
    juce::LookAndFeel::setDefaultLookAndFeel (&stock);

    std::unique_ptr<juce::PropertyComponent> single (textRow ("a"));
    EXPECT_EQ (single->getPreferredHeight(), 25);
    EXPECT_EQ (getPropertyHeight (nullptr), 22);

    MostrelPropertyPanel panel;
    panel.addSection ("S", {textRow ("x")});
    EXPECT_EQ (panel.getHolder().sections[0]->getTitleHeight(), 22);

    // The stock look is a local object, so the program's look must be the default again before it
    // goes out of scope. The panel drops its rows while the stock look is still in place.
    panel.clear();
    juce::LookAndFeel::setDefaultLookAndFeel (look.get());
}

TEST_F (LookAndFeelTest, paletteAndFontsAreTheProgramsOwn)
{
    using namespace juce;
    // Values are ARGB with the alpha first: 0x002d1a16 is fully transparent, so that outline does
    // not show, and 0x7f2d1a16 is the same brown at about half opacity.
    const std::pair<int, uint32> palette[] = {
        {TreeView::selectedItemBackgroundColourId, 0x301111ee},
        {ResizableWindow::backgroundColourId, 0xfffcf4d0},
        {TextButton::buttonColourId, 0xff2d1a16},
        {TextButton::textColourOffId, 0xfffcf4d0},
        {PropertyComponent::backgroundColourId, 0xfffae9a1},
        {TextEditor::outlineColourId, 0x002d1a16},
        {TabbedButtonBar::tabOutlineColourId, 0x7f2d1a16},
        {TabbedComponent::backgroundColourId, 0x7ffcf4d0},
        {TabbedComponent::outlineColourId, 0x662d1a16},
        {ScrollBar::thumbColourId, 0x21000000},
        {ListBox::textColourId, 0x002d1a16},
        {BubbleComponent::backgroundColourId, 0xeeeeeedd},
    };
    for (auto& [id, argb] : palette)
        EXPECT_EQ (look->findColour (id).getARGB(), argb) << std::hex << id;

    TextButton button ("b");
    EXPECT_FLOAT_EQ (look->getTextButtonFont (button, 20).getHeight(), 12.0f);

    Label label ("l", "text");
    label.setFont (Font (9.0f));
    // The label asked for 9 pixels but gets 22.5, the size for 6 mm: the look's own font size wins
    // over the one set on a label.
    EXPECT_FLOAT_EQ (look->getLabelFont (label).getHeight(), 22.5f);

    int width = 0, height = 0;
    look->getIdealPopupMenuItemSize ("Item", false, 60, width, height);
    EXPECT_EQ (height, 29);
    // The second argument marks a separator, which gets a fixed size whatever its text.
    look->getIdealPopupMenuItemSize ({}, true, 0, width, height);
    EXPECT_EQ (height, 10);
    EXPECT_EQ (width, 50);

    auto typeface = Font (12.0f).getTypefacePtr();
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "DejaVu Sans");

    // The faces are where fontconfig has them; another family is no stand-in.
    EXPECT_EQ (LookAndFeel_Mostrel::findFontFile ("DejaVu Sans", false).getFileName(), "DejaVuSans.ttf");
    EXPECT_EQ (LookAndFeel_Mostrel::findFontFile ("DejaVu Sans", true).getFileName(), "DejaVuSans-Bold.ttf");
    // An unknown family gives an empty File and not the file of some other font.
    EXPECT_EQ (LookAndFeel_Mostrel::findFontFile ("No Such Family Mostrel", false), File());
}

TEST_F (LookAndFeelTest, theFileChoosersNameCaptionIsShownWhole)
{
    for (auto* caption : {"file:", "datoteka:", "ime datoteke:"})
    {
        // The mapping is installed before the browser is built, so its caption is created in the
        // translated form. setCurrentMappings takes ownership of the object and deletes the one it
        // replaces.
        juce::LocalisedStrings::setCurrentMappings (
            new juce::LocalisedStrings ("\"file:\" = \"" + juce::String (caption) + "\"\n", false));
        juce::FileBrowserComponent browser (
            juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
            juce::File::getSpecialLocation (juce::File::tempDirectory), nullptr, nullptr);
        browser.setSize (600, 400);
        juce::Label* label = nullptr;
        // The browser offers no access to this label, so it is picked out of the children by its
        // text.
        for (auto* child : browser.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child); l != nullptr && l->getText() == caption)
                label = l;
        ASSERT_NE (label, nullptr) << caption;
        const auto font = look->getLabelFont (*label);
        // Adding 0.5 before rounding rounds a fractional width up: 40.2 becomes 40.7 and then 41.
        // The label's borders are added because they take space from the text.
        const int needed = juce::roundToInt (font.getStringWidthFloat (caption) + 0.5f)
                           + look->getLabelBorderSize (*label).getLeftAndRight();
        EXPECT_GE (label->getWidth(), needed) << caption;
        EXPECT_GE (label->getX(), 0) << caption;
    }
    // Null removes the last mapping, so later tests see untranslated text.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (PropertyPanelTest, emptyPanelShowsItsMessageUntilTheFirstSection)
{
    MostrelPropertyPanel panel;
    EXPECT_TRUE (panel.isEmpty());
    EXPECT_EQ (panel.getMessageWhenEmpty(), TRANS ("(nothing selected)"));

    // Rows added without a title form a section too, so the panel is no longer empty, but that
    // section is left out of the names.
    panel.addProperties ({textRow ("a")});
    EXPECT_FALSE (panel.isEmpty());
    EXPECT_TRUE (panel.getSectionNames().isEmpty());
}

TEST_F (PropertyPanelTest, sectionsOpenAndCloseByIndexOfNamedSectionsAndTellTheOwnerOnce)
{
    CountingOwner owner;
    MostrelPropertyPanel panel (&owner);
    panel.setSize (400, 1000);
    panel.addProperties ({textRow ("plain")});
    panel.addSection ("First", {textRow ("a"), textRow ("b")}, true);
    panel.addSection ("Second", {textRow ("c")}, false);
    panel.resized();
    EXPECT_EQ (owner.calls, 0) << "adding sections is not a change of a section";

    // The holder lists the unnamed section first, while setSectionOpen and isSectionOpen count
    // named sections only. Named section 0 is therefore sections[1] here.
    auto& sections = panel.getHolder().sections;
    const int row = getPropertyHeight (nullptr);
    EXPECT_EQ (sections[0]->getTitleHeight(), 0);
    EXPECT_EQ (sections[1]->getTitleHeight(), row);
    EXPECT_EQ (sections[2]->getPreferredHeight(), row) << "a closed section is its title";
    EXPECT_EQ (panel.getSectionNames(), juce::StringArray ({"First", "Second"}));

    panel.setSectionOpen (0, false);
    EXPECT_FALSE (panel.isSectionOpen (0));
    EXPECT_EQ (owner.calls, 1);
    // One row each for the plain row, whose section has no title, and for the titles of the two
    // closed sections.
    EXPECT_EQ (panel.getTotalContentHeight(), row + row + row);

    panel.setSectionOpen (1, true);
    EXPECT_EQ (owner.calls, 2);
    // There is no named section 5: the call is ignored, reads back as closed and is not reported
    // to the owner.
    panel.setSectionOpen (5, true);
    EXPECT_FALSE (panel.isSectionOpen (5));
    EXPECT_EQ (owner.calls, 2);

    // A click on a title toggles it; a click below the title does not; the
    // unnamed section has no title to click.
    auto* second = sections[2];
    // The height of the title is one row, so row / 2 lies inside it and row + 3 below it. The
    // second click must leave the section closed.
    second->mouseUp (mouseEventAt (*second, {5, row / 2}));
    EXPECT_FALSE (panel.isSectionOpen (1));
    second->mouseUp (mouseEventAt (*second, {5, row + 3}));
    EXPECT_FALSE (panel.isSectionOpen (1));
    sections[0]->mouseUp (mouseEventAt (*sections[0], {5, 3}));
    EXPECT_TRUE (sections[0]->isOpen());
    EXPECT_EQ (second->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (PropertyPanelTest, aScrollBarThatAppearsNarrowsTheSections)
{
    MostrelPropertyPanel panel;
    panel.setSize (300, 100);
    juce::Array<juce::PropertyComponent*> rows;
    for (int i = 0; i < 3; ++i)
        rows.add (textRow ("r" + juce::String (i)));
    // Closed, the section is only its title and fits into 100 pixels. Open, it needs the title and
    // three rows, 4 x 32 = 128 at 6 mm, so a scroll bar appears and its thickness is taken from
    // the holder's width.
    panel.addSection ("S", rows, false);
    EXPECT_EQ (panel.getHolder().getWidth(), 300);

    panel.setSectionOpen (0, true);
    EXPECT_GT (panel.getTotalContentHeight(), 100);
    EXPECT_EQ (panel.getHolder().getWidth(), 300 - panel.getViewport().getScrollBarThickness());
}
