/*
 * Tests the cash register QRacun, above all its quick buttons. A button holds article rows as XML,
 * taken from the settings, from setArtikel or from a drop; a click turns them into new lines of
 * the sale, and closing the register writes them back to the settings. Most settings are therefore
 * stored before a register is opened. Further tests measure the button grid and the head captions
 * at given sizes, drag in lines of another document, click while a child window is open, and open
 * and close the register from the main window.
 */
#include "tests/invoices/documents/QuickRegisterFixture.h"
#include "invoices/InvoiceSettingKeys.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/DemoScreen.h"

#include "app/MainContentComponent.h"
#include "ui/windows/MainScreens.h"
#include "invoices/documents/DocumentsScreens.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    // The caption of a button without rows. Tests also pass it to the button's constructor, so the
    // given and the expected text agree in any language.
    juce::String unassigned()
    {
        return juce::translate ("Gumb ni dolocen");
    }

    juce::String twoWines()
    {
        return "<DATA><ITEM artikel=\"1\" Naziv=\"Vino A\"/><ITEM artikel=\"1\" Naziv=\"Vino B\"/></DATA>";
    }
} // namespace

TEST_F (QuickRegisterTest, aQuickButtonTakesItsRowsFromAnXmlTextAndIsCaptionedByTheirNames)
{
    const struct
    {
        const char* what;
        juce::String first, second; // set one after the other; second may be empty
        // What the last setArtikel call returns: false when the text yields no row.
        bool answer;
        int rows;
        juce::String caption;
    } cases[] = {
        {"an empty text", "", "", false, 0, unassigned()},
        {"invalid XML", "<DATA><ITEM", "", false, 0, unassigned()},
        {"a DATA element without rows", "<DATA/>", "", false, 0, unassigned()},
        {"two rows", twoWines(), "", true, 2, "Vino A+Vino B"},
        {"a second text replaces the rows", twoWines(), "<DATA><ITEM Naziv=\"Vino C\"/></DATA>", true, 1, "Vino C"},
        {"a row without a name", "<DATA><ITEM Naziv=\"Vino A\"/><ITEM/></DATA>", "", true, 2, "Vino A+"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new button for each case, so the caption given here must still be there after a text
        // without rows.
        QRacun::QButton button (unassigned());
        bool answer = button.setArtikel (c.first);
        if (c.second.isNotEmpty())
            answer = button.setArtikel (c.second);
        EXPECT_EQ (answer, c.answer);
        EXPECT_EQ (button.getNumArtikel(), c.rows);
        // The names are joined with "+" even when one is missing, hence "Vino A+" for a second row
        // without a name.
        EXPECT_EQ (button.getButtonText(), c.caption);
        // The index just past the last row gives null; for a button without rows that is index 0.
        EXPECT_EQ (button.getArtikel (c.rows), nullptr);
    }

    // A drop replaces the rows; a description that is not XML leaves none
    // and the caption the button had.
    QRacun::QButton button (unassigned());
    // A drop has to name the component it comes from, and this label does nothing else.
    juce::Label source;
    button.itemDropped ({twoWines(), &source, {}});
    EXPECT_EQ (button.getButtonText(), "Vino A+Vino B");
    button.itemDropped ({"<DATA><ITEM Naziv=\"Rose\"/></DATA>", &source, {}});
    EXPECT_EQ (button.getNumArtikel(), 1);
    EXPECT_EQ (button.getButtonText(), "Rose");
    button.itemDropped ({"no xml here", &source, {}});
    EXPECT_EQ (button.getNumArtikel(), 0);
    EXPECT_EQ (button.getButtonText(), "Rose");
}

TEST_F (QuickRegisterTest, theButtonsComeFromTheSettingsAndAreWrittenBackOnClose)
{
    auto& settings = SettingsStore::current();
    settings.setValue (DocumentSettingKeys::nqbuttons, 3);
    // Four stored texts for three buttons: no rows, two rows, text that is not XML, and one beyond
    // the count that must be neither used nor overwritten.
    settings.setValue (SettingKey::composed ("QRacun", "QButton:0"), "<DATA/>");
    settings.setValue (SettingKey::composed ("QRacun", "QButton:1"), twoWines());
    settings.setValue (SettingKey::composed ("QRacun", "QButton:2"), "not XML");
    settings.setValue (SettingKey::composed ("QRacun", "QButton:3"), "beyond the buttons");
    // These two keys are not the register's own: it keeps its type and number under qRacun keys,
    // so 2 and 77 must still be there after it has closed.
    settings.setValue (InvoiceSettingKeys::racunTip, 2);
    settings.setValue (InvoiceSettingKeys::racunZaporedna, 77);

    {
        auto screen = openRegister();
        ASSERT_EQ (screen->buttonCount(), 3);
        EXPECT_EQ (screen->button (0).getButtonText(), unassigned());
        EXPECT_EQ (screen->button (1).getButtonText(), "Vino A+Vino B");
        EXPECT_EQ (screen->button (2).getButtonText(), unassigned());
        // Text that is not XML leaves the button empty, and the register opens all the same.
        EXPECT_EQ (screen->button (2).getNumArtikel(), 0);

        EXPECT_EQ ((int) screen->nacinplacilaValue.getValue(), 2);
        EXPECT_EQ (screen->record().nacinplacila, 2);
        EXPECT_EQ ((int) screen->nacindostaveValue.getValue(), 5);
        EXPECT_EQ (screen->record().nacindostave, 5);
        EXPECT_EQ (screen->record().tip, 0);
        EXPECT_EQ (screen->kupec.id, 0);

        // Fills a button while the register is open, to show that closing stores the present rows
        // and not the loaded ones.
        screen->button (2).itemDropped ({"<DATA><ITEM artikel=\"1\" Naziv=\"Rose\"/></DATA>", &screen->button (0), {}});
        // This call writes the settings. The checks follow while the screen still exists, because
        // they also read its record.
        screen->prepareToClose();

        EXPECT_EQ (settings.getValue (SettingKey::composed ("QRacun", "QButton:0")).trim(), "<DATA/>");
        const auto kept = juce::parseXML (settings.getValue (SettingKey::composed ("QRacun", "QButton:1")));
        ASSERT_NE (kept, nullptr);
        EXPECT_EQ (kept->getNumChildElements(), 2);
        EXPECT_EQ (kept->getChildElement (1)->getStringAttribute ("Naziv"), "Vino B");
        // Stored without an XML declaration.
        EXPECT_FALSE (settings.getValue (SettingKey::composed ("QRacun", "QButton:1")).startsWith ("<?xml"));
        EXPECT_TRUE (settings.getValue (SettingKey::composed ("QRacun", "QButton:2")).contains ("Rose"));
        EXPECT_EQ (settings.getValue (SettingKey::composed ("QRacun", "QButton:3")), "beyond the buttons");

        for (auto [key, value] :
             {std::pair{DocumentSettingKeys::qRacunTip, 0}, std::pair{DocumentSettingKeys::qRacunNacinplacila, 2},
              std::pair{DocumentSettingKeys::qRacunNacindostave, 5}, std::pair{DocumentSettingKeys::qRacunKupec, 0},
              std::pair{DocumentSettingKeys::qRacunDostava, 0}})
        {
            ASSERT_TRUE (settings.containsKey (key)) << key;
            // The fallback -1 is none of the expected values, so a value that cannot be read is
            // not taken for a stored 0.
            EXPECT_EQ (settings.getIntValue (key, -1), value) << key;
        }
        EXPECT_EQ (settings.getIntValue (DocumentSettingKeys::qRacunZaporedna, -1), screen->record().zaporedna);
        EXPECT_GE (screen->record().zaporedna, 1);
        EXPECT_EQ (settings.getIntValue (InvoiceSettingKeys::racunTip, -1), 2);
        EXPECT_EQ (settings.getIntValue (InvoiceSettingKeys::racunZaporedna, -1), 77);
    }

    // The remembered buyer and recipient are loaded.
    settings.setValue (DocumentSettingKeys::qRacunKupec, 20);
    settings.setValue (DocumentSettingKeys::qRacunDostava, 23);
    // A second register is needed because buyer and recipient are read when it opens.
    auto screen = openRegister();
    EXPECT_EQ (screen->kupec.id, 20);
    EXPECT_EQ (screen->kupec.ime, "Vinoteka Koper");
    EXPECT_EQ (screen->prejemnik.id, 23);
    EXPECT_EQ (screen->record().kupecracun, 20);
}

TEST_F (QuickRegisterTest, theGridFillsColumnsTopToBottomInTheQuickButtonArea)
{
    auto& settings = SettingsStore::current();
    // A cell is a label row plus 2 high and five times as wide. Working it out from the label
    // height keeps the test valid for another font size.
    const int rowHeight = getLabelRowHeight() + 2, columnWidth = 5 * rowHeight;

    // A count of zero or below gives no buttons and a holder without width.
    for (int count : {0, -3})
    {
        SCOPED_TRACE (count);
        settings.setValue (DocumentSettingKeys::nqbuttons, count);
        auto screen = openRegister();
        screen->setSize (800, 16 * rowHeight);
        EXPECT_EQ (screen->buttonCount(), 0);
        EXPECT_EQ (screen->holder().getWidth(), 0);
    }

    settings.setValue (DocumentSettingKeys::nqbuttons, 20);
    auto screen = openRegister();
    // Wide enough for five columns beside the head panel, which takes a
    // fifth or what its captions need, up to a half.
    const int width = 2 * 5 * columnWidth + 10;
    // A quarter of 16 rows and 3 pixels is 4 rows and a bit, and the bit must not become a fifth
    // row. With 20 buttons that makes 5 columns.
    screen->setSize (width, 16 * rowHeight + 3); // a strip of a quarter: 4 rows
    const auto area = screen->getQuickButtonArea();
    EXPECT_EQ (area.getHeight() / rowHeight, 4);
    EXPECT_GE (area.getX(), (int) (0.2 * width));
    EXPECT_LE (area.getX(), width / 2);
    EXPECT_EQ (screen->holder().getWidth(), 5 * columnWidth);
    EXPECT_EQ (screen->holder().getHeight(), 4 * rowHeight);

    // A button lies 2 pixels inside its cell on every side, so it is 4 smaller than the cell both
    // ways.
    const juce::Rectangle<int> cell (2, 2, columnWidth - 4, rowHeight - 4);
    EXPECT_EQ (screen->button (0).getBounds(), cell);
    EXPECT_EQ (screen->button (3).getBounds(), cell.translated (0, 3 * rowHeight));
    // Four rows fill the first column, so button 4 begins the second, and button 19 ends in column
    // 4, row 3, counted from 0.
    EXPECT_EQ (screen->button (4).getBounds(), cell.translated (columnWidth, 0));
    EXPECT_EQ (screen->button (19).getBounds(), cell.translated (4 * columnWidth, 3 * rowHeight));

    // A hidden button leaves no gap.
    screen->button (0).setVisible (false);
    // The test asks for a new layout itself after hiding the button. Button 1 then takes the first
    // cell, and button 5, now the fifth visible one, heads the second column.
    screen->holder().resized();
    EXPECT_EQ (screen->button (1).getBounds(), cell);
    EXPECT_EQ (screen->button (5).getBounds(), cell.translated (columnWidth, 0));
}

// At the screen's own size every caption of its head rows reads whole, as
// the look draws it: over two lines at most, squashed no more than it lets
// a text be, without an ellipsis.
TEST_F (QuickRegisterTest, theHeadCaptionsReadWholeAtTheScreensOwnSize)
{
    auto screen = openRegister();
    // Read before any setSize, so these are the bounds the register gives itself.
    ASSERT_EQ (screen->getBounds(), juce::Rectangle<int> (800, 800));
    auto* look = dynamic_cast<LookAndFeel_Mostrel*> (&juce::LookAndFeel::getDefaultLookAndFeel());
    ASSERT_NE (look, nullptr);
    // Collects each caption that fails, so that one run names them all.
    juce::StringArray cut;
    const auto rows = rowsOf<juce::PropertyComponent> (screen->headRows());
    // With no rows found the loop would pass without having tested anything.
    ASSERT_GE (rows.size(), 5);
    for (auto* row : rows)
    {
        // The font size and the box below follow the look's own drawing of a caption: at most 0.9
        // of the row height less 3, starting at x 3 and ending 5 before the content. They have to
        // change together with it.
        const juce::Font font (juce::jmin (look->getDefaultFontSize(), 0.9f * (float) (row->getHeight() - 3)));
        const auto label = look->getPropertyComponentContentPosition (*row);
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, row->getName(), 3.0f, (float) label.getY(), (float) label.getX() - 5.0f,
                              (float) label.getHeight(), juce::Justification::centredLeft, 2);
        juce::String drawn;
        // Blanks are left out here and in the name below, since a caption broken over two lines
        // may lose one. A shortened text still differs, because addFittedText puts an ellipsis for
        // what it drops.
        for (const auto& glyph : glyphs)
            if (!glyph.isWhitespace())
                drawn << juce::String::charToString (glyph.getCharacter());
        if (drawn != row->getName().removeCharacters (" "))
            cut.add (row->getName() + " as " + drawn);
    }
    EXPECT_EQ (cut.joinIntoString (", "), "");
}

// Whatever the screen's size, down to one column, every button can be
// scrolled to and takes the click at its middle: the grid never runs
// beyond the width of its viewport, which scrolls only up and down.
TEST_F (QuickRegisterTest, everyQuickButtonIsInReachAtAnySizeOfTheScreen)
{
    SettingsStore::current().setValue (DocumentSettingKeys::nqbuttons, 20);
    const int rowHeight = getLabelRowHeight() + 2, columnWidth = 5 * rowHeight;
    auto screen = openRegister();
    // The factor 5/4 makes room for the head panel, which takes at least a fifth: 3 columns times
    // 5/4, less a fifth, are 3 columns again.
    const juce::Rectangle<int> sizes[] = {
        {800, 800},                                    // its own size
        {804, 854},                                    // a window of that size on a small screen
        {3 * columnWidth * 5 / 4, 8 * rowHeight},      // three columns, two rows in view
        {columnWidth * 5 / 4 + 30, 4 * rowHeight + 3}, // one column
    };
    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.toString());
        screen->setSize (size.getWidth(), size.getHeight());
        auto& viewport = screen->viewport();
        auto& holder = screen->holder();
        // The room left beside a vertical scroll bar. A wider holder would hide part of the last
        // column, as nothing scrolls sideways.
        EXPECT_LE (holder.getWidth(), viewport.getMaximumVisibleWidth());
        for (int i = 0; i < screen->buttonCount(); ++i)
        {
            auto& button = screen->button (i);
            // Scrolls to the button's top, but no further than the last full view. For the lowest
            // rows the limit is the holder's height less the view's.
            viewport.setViewPosition (0, juce::jmin (button.getY(), holder.getHeight() - viewport.getViewHeight()));
            EXPECT_TRUE (viewport.getViewArea().contains (button.getBounds()))
                << i << ": " << button.getBounds().toString() << " beyond " << viewport.getViewArea().toString();
            // getComponentAt finds what lies on top at that point, so anything covering the middle
            // of the button would be returned instead.
            EXPECT_EQ (holder.getComponentAt (button.getBounds().getCentre()), &button) << i;
        }
    }
}

TEST_F (QuickRegisterTest, aClickAppendsNewLinesOfThisDocumentAndOpensTheEditorOnTheFirst)
{
    SettingsStore::current().setValue (DocumentSettingKeys::nqbuttons, 2);
    auto screen = openRegister();
    screen->setSize (800, 800);
    ScriptedDialogs dialogs;

    screen->buttonClicked (&screen->button (1));
    EXPECT_EQ (screen->grid().getNumRows(), 0) << "a button without rows does nothing";

    screen->button (0).setArtikel (
        lines ({{"Rebula", "1", "4.35", 7}, {"Teran", "2", "8.65", 7}, {"Zelen", "5", "7.45", 3}}));
    // Opened after the button got its rows, so the capture covers the click.
    LogCapture log;
    screen->buttonClicked (&screen->button (0));
    ASSERT_EQ (screen->grid().getNumRows(), 3);
    const char* names[] = {"Rebula", "Teran", "Zelen"};
    for (int i = 0; i < 3; ++i)
    {
        auto* row = screen->grid().getRow (i);
        EXPECT_EQ (row->getStringAttribute ("Naziv"), names[i]);
        // A line from a button is new: its id is "auto" and it is marked inserted, not modified,
        // so it cannot pass for a change to a stored line.
        EXPECT_EQ (row->getStringAttribute ("id"), "auto");
        EXPECT_TRUE (MySQLtoXml::isInserted (row));
        EXPECT_FALSE (row->hasAttribute ("modified"));
    }
    pump();
    // 1 x 4.35 + 2 x 8.65 + 5 x 7.45 = 4.35 + 17.30 + 37.25 = 58.90. VAT is not added on top of
    // these prices.
    EXPECT_EQ (screen->vsotaText.toString(), "58,90");
    EXPECT_TRUE (log.contains ("vstopam za vrstico:0 ")) << "the editor opens on the first new line";

    // A second click appends the three again.
    screen->buttonClicked (&screen->button (0));
    EXPECT_EQ (screen->grid().getNumRows(), 6);

    // The lines take the VAT of the buyer: a registered buyer of another EU country pays none here.
    SettingsStore::current().setValue (DocumentSettingKeys::qRacunKupec, 21);
    SettingsStore::current().setValue (DocumentSettingKeys::qRacunDostava, 21);
    // Opened anew because the buyer is taken from the settings on opening.
    auto abroad = openRegister();
    abroad->button (0).setArtikel (lines ({{"Rebula", "1", "4.35", 7}, {"Zelen", "5", "7.45", 3}}));
    abroad->buttonClicked (&abroad->button (0));
    pump();
    ASSERT_EQ (abroad->grid().getNumRows(), 2);
    // The rows came with rate ids 7 and 3; both lines must end with 6, whatever the button held.
    for (auto* row : abroad->grid().getRows())
        EXPECT_EQ (row->getIntAttribute ("ddvid"), 6);
    EXPECT_EQ (abroad->vsotaDDVText.toString(), "0,00");
}

TEST_F (QuickRegisterTest, linesDraggedFromAnotherDocumentBecomeLinesOfTheSaleAndLeaveTheirDocumentAlone)
{
    const int other = storeDocument (0, 5);
    const int first = addLine (other, "1", "4.35");
    const int second = addLine (other, "2", "8.65");
    // Taken before the sale is saved. The later query is limited to this document, as the sale has
    // lines of its own by then.
    const auto before = text ("SELECT id, racun, kolicina, cena, opis FROM postavka ORDER BY id");

    juce::XmlElement dragged ("DATA");
    for (int id : {first, second})
    {
        // The row carries the id and racun of a stored line, the very values that must not reach
        // the sale.
        auto* row = dragged.createNewChildElement ("ITEM");
        row->setAttribute ("id", id);
        row->setAttribute ("racun", other);
        row->setAttribute ("rtip", 0);
        row->setAttribute ("artikel", 1);
        row->setAttribute ("atip", 5);
        row->setAttribute ("Ident", "x");
        row->setAttribute ("Naziv", id == first ? "Prva" : "Druga");
        row->setAttribute ("Kolicina", id == first ? "1" : "2");
        row->setAttribute ("Cena", id == first ? "4.35" : "8.65");
        row->setAttribute ("R", "0");
        row->setAttribute ("ddvid", 7);
        row->setAttribute ("DDV", "22");
        // One row arrives marked as modified, a mark that the new line must not inherit.
        if (id == second)
            row->setAttribute ("modified", 1);
    }
    // A partner browser's row has no article: it adds no line.
    dragged.createNewChildElement ("ITEM")->setAttribute ("ime", "Vinoteka Koper");

    SettingsStore::current().setValue (DocumentSettingKeys::nqbuttons, 1);
    auto screen = openRegister();
    screen->button (0).setArtikel (dragged.toString());
    LogCapture log;
    screen->buttonClicked (&screen->button (0));
    // Three rows go in and two lines come out: the row without an article is logged and skipped,
    // and does not stop the others.
    ASSERT_EQ (screen->grid().getNumRows(), 2);
    EXPECT_TRUE (log.contains ("ERROR: stored row without artikel"));
    for (auto* row : screen->grid().getRows())
    {
        EXPECT_EQ (row->getStringAttribute ("id"), "auto");
        // A line that kept its id and document number could be saved over the line it was copied
        // from.
        EXPECT_NE (row->getIntAttribute ("racun"), other);
        EXPECT_TRUE (MySQLtoXml::isInserted (row));
        EXPECT_FALSE (row->hasAttribute ("modified"));
    }

    ScriptedDialogs dialogs;
    EXPECT_TRUE (screen->saveAction()) << screen->getErrorMessage();
    const int sale = screen->getId();
    // A higher id shows that a new document was stored and the old one not written over.
    ASSERT_GT (sale, other);
    EXPECT_EQ (text ("SELECT id, racun, kolicina, cena, opis FROM postavka WHERE racun=" + std::to_string (other)
                     + " ORDER BY id"),
               before);
    EXPECT_EQ (text ("SELECT opis, kolicina FROM postavka WHERE racun=" + std::to_string (sale) + " ORDER BY id"),
               "Prva:1 Druga:2");
}

TEST_F (QuickRegisterTest, whileAChildWindowIsOpenAClickOnlyBringsItForward)
{
    SettingsStore::current().setValue (DocumentSettingKeys::nqbuttons, 1);
    auto screen = openRegister();
    screen->button (0).setArtikel (lines ({{"Rebula", "1", "4.35", 7}}));
    // Any screen will do as the picker, since what counts is that a window is open in the slot.
    auto* picker =
        MostrelWindow::launchNormal ("picker", std::make_unique<DemoScreen> ("picker"), screen.get(), screen.get());
    ASSERT_NE (picker, nullptr);
    screen->putInSlot (screen->slotOf (Racun::commandDodajArtikel), picker);

    LogCapture log;
    screen->buttonClicked (&screen->button (0));
    // The click is dropped and not kept for later: after the picker has closed, one more click
    // gives one line, not two.
    EXPECT_EQ (screen->grid().getNumRows(), 0);
    EXPECT_TRUE (log.contains ("okno idx:0 je se odprto"));

    picker->closeMW();
    // Lets the closing of the window finish before the button is tried again.
    pump();
    screen->buttonClicked (&screen->button (0));
    EXPECT_EQ (screen->grid().getNumRows(), 1);
}

TEST_F (QuickRegisterTest, theMainWindowsBlagajnaButtonOpensTheRegister)
{
    // The list of screens is shared by the whole program, so it is emptied before the documents'
    // screens are registered, and again at the end for the tests that follow.
    MainScreens::clear();
    registerDocumentsScreens();
    // Buttons are addressed by index below, so number 13 is translated once and must be found.
    const int index = MainContentComponent::buttonIndexOf (13);
    ASSERT_GE (index, 0);

    {
        MainContentComponent content;
        EXPECT_TRUE (content.getButton (index)->isEnabled());
        content.buttonClicked (content.getButton (index));
        auto* window = dynamic_cast<MostrelWindow*> (content.getOpenWindow (index));
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getTitle(), juce::translate ("Blagajna"));
        EXPECT_NE (screenOf<QRacun> (window), nullptr);
        for (int command : {2, 8, 4, 1})
            EXPECT_TRUE (hasVisibleButton (window, command)) << command;
        window->closeMW();
        pump();
    }

    // Zapri asks only when a sale was begun: the remembered buyer and the
    // counter's methods are the register's own.
    SettingsStore::current().setValue (DocumentSettingKeys::qRacunKupec, 21);
    SettingsStore::current().setValue (DocumentSettingKeys::qRacunDostava, 21);
    ScriptedDialogs dialogs;
    for (bool begun : {false, true})
    {
        MainContentComponent content;
        content.buttonClicked (content.getButton (index));
        // A weak reference, because closing destroys the window: it then reads null, which the
        // last check of the loop relies on.
        juce::WeakReference<MWindow> window = content.getOpenWindow (index);
        auto* screen = screenOf<QRacun> (window.get());
        ASSERT_NE (screen, nullptr);
        pump();
        if (begun)
        {
            // SetUp removed the number of buttons, so the register's default applies and has to
            // give at least one.
            auto& first = *rowsOf<QRacun::QButton> (*screen).getFirst();
            first.setArtikel (lines ({{"Rebula", "1", "4.35", 7}}));
            screen->buttonClicked (&first);
            // An answer is queued only for the begun sale. In the other round no question may
            // come, and getUnexpected() has to be 0 at the end.
            dialogs.thenAnswer (1);
        }
        // The dialogs add up over both rounds, so the click is measured from the number shown
        // before it.
        const auto shown = dialogs.getShown().size();
        click (window.get(), 2);
        pump();
        EXPECT_EQ (dialogs.getShown().size() - shown, begun ? 1u : 0u) << begun;
        if (begun)
        {
            EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("cancel edit question"));
        }
        // The window must be gone in both rounds, without a question in the first and after answer
        // 1 in the second.
        EXPECT_EQ (window.get(), nullptr) << begun;
    }
    EXPECT_EQ (dialogs.getUnexpected(), 0);
    MainScreens::clear();
}
