/*
 * Tests the article screens against the fixture's database: the lot type choice, the article
 * browser, the sales query behind its sales tab, and the property row that opens the browser as a
 * picker. Tests insert their articles first, then open a screen and let it settle, and read the
 * outcome from the grid, the listener or the database. The dialogs and log members are shared with
 * the fixture; answers to dialogs are queued before the action that asks for them.
 */
#include "WarehouseFixture.h"

#include "data/session/SQLtoXml.h"
#include "tests/support/TestDocument.h"
#include "warehouse/ArtikelListener.h"
#include "warehouse/ArtikelTablePropertyComponent.h"
#include "warehouse/PregledBazeArtikel.h"
#include "warehouse/TipChoicePropertyComponent.h"

namespace
{
    // Collects the value behind each entry by selecting the entries in turn, so the bound value
    // ends on the last one. A row without a combo box gives an empty array.
    juce::Array<juce::var> choiceValues (juce::PropertyComponent& row, juce::Value& value)
    {
        juce::Array<juce::var> values;
        if (auto* box = rowsOf<juce::ComboBox> (row).getFirst())
            for (int i = 0; i < box->getNumItems(); ++i)
            {
                // The synchronous notification makes the change handler run inside this call, so
                // the value read on the next line belongs to this entry.
                box->setSelectedItemIndex (i, juce::sendNotificationSync);
                values.add (value.getValue());
            }
        return values;
    }

    // Stands in for a form that owns the picker row: it is the parent component and also the
    // listener that receives the chosen article.
    struct ArticlePickerOwner : public juce::Component, public ArtikelListener
    {
    };
} // namespace

using ArticleBrowser = WarehouseTest;

TEST_F (ArticleBrowser, theTypeChoiceOffersOnlyActiveStoredLotTypes)
{
    struct Case
    {
        const char* change;
        juce::Array<juce::var> offered;
    };
    // The cases run in order on one database and a change is not undone between them. The first
    // sees all types; the second switches type 2 off and expects it gone from the offer.
    const Case cases[] = {
        {"", {0, 1, 2, 3}},
        {"UPDATE tip SET active=0 WHERE id=2", {0, 1, 3}},
    };
    for (auto& c : cases)
    {
        if (*c.change != 0)
            db.exec (c.change);
        juce::Value value (1);
        auto row = TipChoicePropertyComponent::create (value, "Tip izdelka");
        EXPECT_EQ (choiceValues (*row, value), c.offered) << c.change;
        // The entry at the top is the one for value 0, which stands for no type and is offered
        // whatever the table holds.
        EXPECT_EQ (rowsOf<juce::ComboBox> (*row).getFirst()->getItemText (0), juce::translate ("Not selected"));
    }
}

TEST_F (ArticleBrowser, thePickerListsEveryArticleByNameDescending)
{
    addArticle ("Bela zvrst", 1);
    // The final 0 stores the article as inactive. Its name sorts last alphabetically, so in
    // descending order it must come first.
    addArticle ("Stari Cvicek", 1, 1, 32, 0);
    addArticle ("Rose", 3);

    auto browser = PregledBazeArtikel::create (0);
    settle();
    const auto names = column (*browser, "ime");
    EXPECT_EQ (names.indexOf ("Stari Cvicek"), 0) << "inactive articles are listed too";
    EXPECT_LT (names.indexOf ("Rose"), names.indexOf ("Bela zvrst"));
}

TEST_F (ArticleBrowser, theSalesQueryDatesEachDocumentTypeAndKeepsBothVatColumns)
{
    const int article = addArticle ("Zelen", 1); // VAT rate 7
    struct Case
    {
        int tip;
        const char* datum;
        const char* znesek;
        const char* ddvznesek;
        const char* skupaj;
    };
    // The three dates of each document differ, so the expected one shows which field the query
    // chose: types 0 and 2 use datumopravila, 6 uses datum, 10 and 12 use datumprejeto. The
    // amounts are 2 * 10 = 20.00, plus 1.90 VAT, which makes 21.90; type 6 has no amounts.
    const Case cases[] = {
        {0, "2026-03-02", "20.00", "1.90", "21.90"},
        {2, "2026-03-02", "20.00", "1.90", "21.90"},
        {6, "2026-03-01", "", "", ""},
        {10, "2026-03-03", "20.00", "1.90", "21.90"},
        {12, "2026-03-03", "20.00", "1.90", "21.90"},
    };
    for (auto& c : cases)
    {
        const int document = TestDocument (db)
                                 .tip (c.tip)
                                 .oznaka ("D" + std::to_string (c.tip))
                                 .datum ("2026-03-01")
                                 .datumopravila ("2026-03-02")
                                 .datumprejeto ("2026-03-03")
                                 .popust (0)
                                 .insert();
        // The line carries VAT id 3 while the article has 7, so the ddv column checked below can
        // only have come from the article.
        TestDocument::Line (db, document).artikel (article).kolicina ("2").cena ("10").popust (0).ddv (3).insert();
    }

    SQLtoXml data;
    // Sorting by type puts the rows in the order of the cases, which are matched by index further
    // down.
    ASSERT_NE (data.sqlQueryDirect (PregledBazeArtikel::getProdajaQuery() + " ORDER BY r.tip"), nullptr);
    auto rows = data.getRows();
    ASSERT_EQ ((int) rows.size(), (int) std::size (cases));
    int i = 0;
    for (auto* row : rows)
    {
        auto& c = cases[i++];
        EXPECT_TRUE (row->getStringAttribute ("datum").startsWith (c.datum))
            << c.tip << ": " << row->getStringAttribute ("datum");
        // Brings amounts to two decimals whatever scale the database returns, but leaves an empty
        // text empty, so that a missing amount is not mistaken for 0.00.
        auto money = [&] (const char* name)
        {
            const auto text = row->getStringAttribute (name);
            return text.isEmpty() ? text : juce::String (text.getDoubleValue(), 2);
        };
        EXPECT_EQ (money ("znesek"), c.znesek) << c.tip;
        EXPECT_EQ (money ("ddvznesek"), c.ddvznesek) << c.tip;
        EXPECT_EQ (money ("skupaj"), c.skupaj) << c.tip;
        EXPECT_EQ (row->getStringAttribute ("ddv"), "7") << "the article's VAT rate, " << c.tip;
    }

    // The same query shown through the browser and its layout. Of five rows the one for type 6 has
    // no VAT amount, which leaves four texts; a "7" among them would mean that the rate had taken
    // the amount's column.
    PregledBazeArtikel browser (PregledBazeArtikel::getProdajaQuery(), 0, PregledBazeArtikel::getProdajaLayout());
    settle();
    auto shown = column (browser, "ddvznesek");
    shown.removeEmptyStrings();
    EXPECT_EQ (shown.size(), 4) << "the VAT amounts reach the sales tab";
    for (auto& text : shown)
        EXPECT_NE (text, "7");
}

TEST_F (ArticleBrowser, thePickerHandsTheSelectedArticleOverAndOpensAgainAfterClose)
{
    const int article = addArticle ("Modra frankinja", 1);
    ArticlePickerOwner owner;
    ArtikelTablePropertyComponent row ("Artikel", "Artikel", &owner);

    row.buttonClicked();
    auto* first = row.getChildWindow();
    ASSERT_NE (first, nullptr);
    // Comparing the number of open windows as well as the pointer shows that the second click did
    // not leave an extra window behind.
    const int windows = openWindows();
    row.buttonClicked();
    EXPECT_EQ (row.getChildWindow(), first) << "a second click brings the open window forward";
    EXPECT_EQ (openWindows(), windows);

    click (first, 0);
    pump();
    EXPECT_EQ (row.getChildWindow(), nullptr);
    row.buttonClicked();
    auto* second = row.getChildWindow();
    ASSERT_NE (second, nullptr) << "a closed browser is opened anew";

    auto* browser = screenOf<PregledBaze> (second);
    ASSERT_NE (browser, nullptr);
    settle();
    // Clearing the log first ties the warning to the key press that follows.
    log.clear();
    browser->returnKeyPressed (0);
    EXPECT_TRUE (log.contains ("WARNING: row pointer is empty"));
    EXPECT_EQ (row.getChildWindow(), second) << "without a chosen row the browser stays open";
    // An id of -1 means that the listener has received no article yet.
    EXPECT_EQ (owner.getArtikel().id, -1);

    const int index = rowWithId (*browser, article);
    // The click makes the row current. The index given to returnKeyPressed is not enough, as the
    // call with 0 above has shown.
    clickRow (*browser, index);
    browser->returnKeyPressed (index);
    pump();

    EXPECT_EQ (owner.getArtikel().id, article);
    EXPECT_EQ (owner.getArtikel().ime, "Modra frankinja");
    // The VAT rate and unit arrive with the article, so the owner need not look them up again.
    EXPECT_EQ (owner.getArtikel().ddv.id, 7);
    EXPECT_EQ (owner.getArtikel().enota.id, 32);
    EXPECT_EQ (row.getButtonText(), "Modra frankinja");
    EXPECT_EQ (row.getChildWindow(), nullptr);
}

TEST_F (ArticleBrowser, aTypedCreationDateIsTheDateStoredOrRefusedNamingItsColumn)
{
    struct Case
    {
        const char* typed;
        const char* stored; ///< null: refused, the article keeps its date and no row is added
    };
    // Accepted are day, month and four-digit year with dots or dashes, and the stored form with a
    // time. A date without a time is stored at 12:00:00. An impossible day, a two-digit year and
    // an empty text are refused.
    const Case cases[] = {
        {"32-13-2024", nullptr},
        {"jutri", nullptr},
        {"31.02.2026", nullptr},
        {"", nullptr},
        {"1.6.24", nullptr},
        {"1.6.2024", "2024-06-01 12:00:00"},
        {"01-06-2024", "2024-06-01 12:00:00"},
        {"2024-06-01 08:15:00", "2024-06-01 08:15:00"},
    };
    const int article = addArticle ("Zelen", 1);
    // Reads the database rather than the grid, so a date that was only displayed would not pass.
    const auto storedDate = [&]
    { return db.value ("SELECT datumkreiranja FROM artikel WHERE id=" + std::to_string (article)); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Gives each case the same starting date, so a refused entry can be told from one that was
        // stored. Rows added by accepted cases stay, which is why the row count is taken anew on
        // each pass.
        db.exec ("UPDATE artikel SET datumkreiranja='2024-05-01 10:00:00' WHERE id=" + std::to_string (article));
        auto browser = PregledBazeArtikel::create (1);
        settle();
        const int index = rowWithId (*browser, article);
        auto* row = browser->getRow (index);
        ASSERT_NE (row, nullptr);
        const int rows = browser->getNumRows();
        // The expected message in full: the column's header, the translated text and the typed
        // entry in quotes.
        const auto refusal =
            browser->getHeaderText ("datumkreiranja") + ": " + juce::translate ("ni datum") + " \"" + c.typed + "\"";
        // The list of shown boxes keeps growing from case to case, so the checks compare the count
        // with the one taken before the entries.
        const auto refusals = [&]
        {
            return std::count_if (dialogs.getShown().begin(), dialogs.getShown().end(),
                                  [&] (const auto& box) { return box.text == refusal; });
        };
        const auto refusedBefore = refusals();

        // The edit dialog of a double click, then the new-row box.
        dialogs.thenEnter ({c.typed});
        browser->cellClicked (index, browser->getColumnIdForAttributeName ("datumkreiranja"),
                              mouseEventAt (*browser, {5, 5}, {}, 2));
        settle();
        // Has to succeed for refused dates too: the refusal has already been shown, and the row
        // keeps its old date.
        ASSERT_TRUE (browser->buttonAction (4)) << browser->getErrorMessage();
        // The new-row box asks for two texts, the name and then the date.
        dialogs.thenEnter ({"Rumeni", c.typed});
        browser->insertAction();
        settle();

        if (c.stored == nullptr)
        {
            // One refusal comes from editing the existing row and one from the new-row box.
            EXPECT_EQ (refusals() - refusedBefore, 2) << "each road names the column";
            EXPECT_EQ (storedDate(), "2024-05-01 10:00:00");
            EXPECT_EQ (browser->getNumRows(), rows);
        }
        else
        {
            EXPECT_EQ (refusals(), refusedBefore);
            EXPECT_EQ (storedDate(), c.stored);
            ASSERT_EQ (browser->getNumRows(), rows + 1);
            // The new row is the last one, so its index equals the previous row count.
            EXPECT_EQ (browser->getRow (rows)->getStringAttribute ("datumkreiranja"), c.stored);
        }
    }
}
