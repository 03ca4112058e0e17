#include "tests/invoices/EditorFixture.h"
#include "tests/support/FormRows.h"
#include "tests/support/StoredRows.h"
#include "tests/ui/WindowStack.h"

#include "cellar/treatments/ModelButtonPropertyComponent.h"
#include "cellar/treatments/PregledBazeModel.h"
#include "invoices/RacunPlacaj.h"
#include "invoices/documents/ObveznostButtonPropertyComponent.h"
#include "invoices/documents/Opomin.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "invoices/documents/PRacun.h"
#include "invoices/documents/Prenosnica.h"
#include "invoices/documents/QRacun.h"
#include "invoices/documents/TerjatevButtonPropertyComponent.h"
#include "invoices/documents/QERTable.h"
#include "invoices/documents/QuickEditRacun.h"
#include "ui/browser/EditableText.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/RTextPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/WindowCommand.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <cstring>
#include <typeinfo>

namespace
{
    /** An opener with the buttons it declares for the window it opens. */
    class Opener : public MostrelWindowSetup
    {
    public:
        explicit Opener (std::initializer_list<std::pair<const char*, int>> buttons)
        {
            for (auto [key, command] : buttons)
                addButton (juce::translate (key), command, true, false);
        }

        void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    };

    /** The program's own source files of that pattern (not the tests'). */
    std::vector<juce::File> programSources (const juce::String& pattern)
    {
        const juce::File root (MOSTREL_SOURCE_DIR);
        std::vector<juce::File> files;
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, pattern, juce::File::findFiles))
        {
            const auto path = entry.getFile().getRelativePathFrom (root).replaceCharacter ('\\', '/');
            if (!path.startsWith ("tests/") && !path.startsWith ("build") && !path.startsWith ("bench/"))
                files.push_back (entry.getFile());
        }
        return files;
    }

    /** The identifier that ends just before position at in text. */
    std::string identifierBefore (const juce::String& text, int at)
    {
        int start = at;
        while (start > 0 && (juce::CharacterFunctions::isLetterOrDigit (text[start - 1]) || text[start - 1] == '_'))
            --start;
        return text.substring (start, at).toStdString();
    }

    /** Every class whose table cells are typed into in place: the files that
        make an editable cell name the class of the refreshComponentForCell
        they make it in. */
    std::set<std::string> classesWithTypedCells()
    {
        std::set<std::string> classes;
        for (const auto& file : programSources ("*.cpp"))
        {
            const auto text = file.loadFileAsString();
            if (!text.contains ("getEditableCell (") || text.contains ("PregledBaze::getEditableCell"))
                continue;
            for (int at = text.indexOf ("::refreshComponentForCell"); at > 0;
                 at = text.indexOf (at + 1, "::refreshComponentForCell"))
                classes.insert (identifierBefore (text, at));
        }
        return classes;
    }

    /** The document editor and every class derived from it: each shows its
        lines in the line table. */
    std::set<std::string> documentClasses()
    {
        std::vector<std::pair<std::string, std::string>> bases;
        for (const auto& file : programSources ("*.h"))
            for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
                if (line.startsWith ("class ") && line.contains (" : public "))
                {
                    const auto name = line.fromFirstOccurrenceOf ("class ", false, false)
                                          .upToFirstOccurrenceOf (" ", false, false)
                                          .toStdString();
                    const auto list = line.fromFirstOccurrenceOf (":", false, false);
                    for (const auto& base : juce::StringArray::fromTokens (list, ",", {}))
                        bases.emplace_back (name,
                                            base.fromFirstOccurrenceOf ("public ", false, false).trim().toStdString());
                }

        std::set<std::string> classes{"Racun"};
        for (size_t before = 0; before != classes.size();)
        {
            before = classes.size();
            for (const auto& [name, base] : bases)
                if (classes.count (base) != 0)
                    classes.insert (name);
        }
        return classes;
    }

    /** Whether a type is the class of that name outside any namespace. */
    bool isNamed (const std::type_info& type, const std::string& name)
    {
        return type.name() == std::to_string (name.size()) + name;
    }

    /** A column of the window's table, the texts its cell refuses, and a
        text it takes with what Save then stores. */
    struct Cell
    {
        const char* column;
        std::vector<juce::String> refused;
        juce::String valid;
        std::string storedQuery, stored;
    };

    /** A window whose table is typed into in place, opened as its screen
        opens it, and the bar button that reads the table. */
    struct Case
    {
        const char* window;
        const char* screenClass;
        const char* browserClass;
        std::function<bool (PregledBaze&)> isOfClass;
        std::function<MostrelWindow*()> open;
        int command;
        std::vector<Cell> cells;
    };

    class TypedCells : public EditorTest
    {
    protected:
        void SetUp() override
        {
            EditorTest::SetUp();
            invoice = addDocument (0, 7, 30, currentYear(), ", kupecracun, datum", ", 20, NOW()");
            addLine (invoice, "1", "1000");
            db.exec ("INSERT INTO model (oznaka, volumen, enota, active) VALUES ('B075', 0.75, 7, 1)");
            parent.setSize (400, 300);
        }

        void TearDown() override
        {
            opened.clear();
            EditorTest::TearDown();
        }

        /** The first table of the window that edits that column in place. */
        static PregledBaze* tableOf (MostrelWindow& window, const char* column)
        {
            for (auto* browser : rowsOf<PregledBaze> (window))
                if (browser->getColumnIdForAttributeName (column) > 0 && browser->getNumRows() > 0)
                    return browser;
            return nullptr;
        }

        static PregledBaze::EditableText* cellOf (PregledBaze& browser, const char* column)
        {
            // Refreshing the table would drop a text being typed in another
            // cell, which no move of the user does.
            const int columnId = browser.getColumnIdForAttributeName (column);
            if (browser.getTable().getCellComponent (columnId, 0) == nullptr)
            {
                browser.getTable().updateContent();
                pump();
            }
            return dynamic_cast<PregledBaze::EditableText*> (browser.getTable().getCellComponent (columnId, 0));
        }

        MostrelWindow* openQuickPayment()
        {
            auto browser = std::make_unique<QuickEditRacun>();
            settle();
            auto* window = dynamic_cast<MostrelWindow*> (browser->payAction());
            opened.push_back (std::move (browser));
            return window;
        }

        /** A new document gets a free line, as its toolbox adds one. */
        static MostrelWindow* withFreeLine (MostrelWindow* window)
        {
            pump();
            if (auto* lines = window != nullptr ? rowsOf<PregledBazePostavka> (*window).getFirst() : nullptr)
                lines->insertAction (5, "STOR", "Prevoz");
            pump();
            return window;
        }

        /** The document in a window of the buttons its opener declares (the
            document browsers, the cash register button, the warehouse). */
        MostrelWindow* openDocument (std::unique_ptr<Racun> document, Opener& buttons)
        {
            return withFreeLine (MostrelWindow::launchNormal ("document", std::move (document), nullptr, &buttons));
        }

        /** A new claim or liability from its row of the settings page. */
        template <typename Row> MostrelWindow* openNewDocument()
        {
            auto row = std::make_unique<Row> (TRANS ("Edit"), &parent);
            row->buttonClicked();
            auto* window = dynamic_cast<MostrelWindow*> (row->childWindow.get());
            opened.push_back (std::move (row));
            return withFreeLine (window);
        }

        MostrelWindow* openModels()
        {
            models = std::make_unique<ModelButtonPropertyComponent> ("Steklenica", "Edit", &parent);
            models->buttonClicked();
            settle();
            return dynamic_cast<MostrelWindow*> (models->childWindow.get());
        }

        int invoice = 0;
        Opener documentButtons{{"Close", WindowCommand::cancelAsking},
                               {"Print", WindowCommand::print},
                               {"SavePostavko", WindowCommand::save},
                               {"ZakljuciRacun", WindowCommand::ok}};
        Opener noteButtons{
            {"Close", WindowCommand::close}, {"Print", WindowCommand::print}, {"ZakljuciRacun", WindowCommand::ok}};
        juce::Component parent;
        std::unique_ptr<ModelButtonPropertyComponent> models;
        std::vector<std::unique_ptr<juce::Component>> opened;
    };

    TEST_F (TypedCells, aCellTypedAndLeftForTheBarButtonIsTakenOrStopsTheAction)
    {
        const std::vector<juce::String> numbers{"3a0", "0,001"};
        const auto lines = [] (PregledBaze& b) { return dynamic_cast<PregledBazePostavka*> (&b) != nullptr; };
        const std::string newestLine = " FROM postavka WHERE opis='Prevoz' AND racun=(SELECT MAX(id) FROM racun)";
        const std::vector<Cell> lineQuantity{{"Kolicina", numbers, "523,40", "SELECT kolicina" + newestLine, "523.4"}};
        const std::vector<Case> cases{
            {"PayRacun",
             "QERTable",
             "QERTable",
             [] (PregledBaze& b) { return dynamic_cast<QERTable*> (&b) != nullptr; },
             [this] { return openQuickPayment(); },
             WindowCommand::ok,
             // A payment of an invoice has no minus, as in the payment dialog.
             {{"Placano",
               {"3a0", "0,001", "-5"},
               "523,40",
               "SELECT placanavrednost FROM racun WHERE oznaka='PP1-B2-7'",
               "523.4"},
              {"DatumPlacila",
               {"32-13-2024", "1.6.2024 14", ""},
               "2024-06-01",
               "SELECT DATE(datumplacila) FROM racun WHERE oznaka='PP1-B2-7'",
               "2024-06-01"}}},
            {"Racun",
             "Racun",
             "PregledBazePostavka",
             lines,
             [this] { return openDocument (std::make_unique<Racun> (0, 0), documentButtons); },
             WindowCommand::save,
             {lineQuantity[0],
              {"Cena", {"3a0", "12,345"}, "12,50", "SELECT cena" + newestLine, "12.5"},
              // A line's discount is a share of its price, as the document's is.
              {"R", {"-5", "150", "100,01", "3a0", "12,345", "50 %"}, "12,50", "SELECT popust" + newestLine, "12.5"}}},
            {"PRacun", "PRacun", "PregledBazePostavka", lines,
             [this] { return openDocument (std::make_unique<PRacun> (0, 0), documentButtons); }, WindowCommand::save,
             lineQuantity},
            {"Blagajna", "QRacun", "PregledBazePostavka", lines,
             [this] { return openDocument (std::make_unique<QRacun>(), documentButtons); }, WindowCommand::save,
             lineQuantity},
            {"Terjatev", "Terjatev", "PregledBazePostavka", lines,
             [this] { return openNewDocument<TerjatevButtonPropertyComponent>(); }, WindowCommand::save, lineQuantity},
            {"Obveznost", "Obveznost", "PregledBazePostavka", lines,
             [this] { return openNewDocument<ObveznostButtonPropertyComponent>(); }, WindowCommand::save, lineQuantity},
            // The warehouse's delivery note has no Save: its Issue reads the lines.
            {"PrenosButton",
             "Prenosnica",
             "PregledBazePostavka",
             lines,
             [this] { return openDocument (std::make_unique<Prenosnica> (0, 6, false), noteButtons); },
             WindowCommand::ok,
             {{"Kolicina", numbers, {}, {}, {}}}},
            {"modelwindowtitle",
             "PregledBazeModel",
             "PregledBazeModel",
             [] (PregledBaze& b) { return dynamic_cast<PregledBazeModel*> (&b) != nullptr; },
             [this] { return openModels(); },
             WindowCommand::save,
             {{"volumen", {"3a0", "0,00001"}, "0,7525", "SELECT volumen FROM model WHERE oznaka='B075'", "0.7525"}}},
        };

        std::set<std::string> tables, screens;
        for (const auto& c : cases)
        {
            tables.insert (c.browserClass);
            screens.insert (c.screenClass);
        }
        EXPECT_EQ (tables, classesWithTypedCells()) << "a table typed into in place has no window here";
        for (const auto& document : documentClasses())
            EXPECT_EQ (screens.count (document), 1u) << "the lines of " << document << " have no window here";

        // A window that closed on a refused text ends its case, not the walk.
        const auto walk = [this] (const Case& c)
        {
            SCOPED_TRACE (c.window);
            auto* window = c.open();
            ASSERT_NE (window, nullptr);
            juce::Component::SafePointer<MostrelWindow> open (window);
            ASSERT_TRUE (waitUntilShown (window));

            auto* browser = tableOf (*window, c.cells.front().column);
            ASSERT_NE (browser, nullptr);
            EXPECT_TRUE (c.isOfClass (*browser));
            ASSERT_NE (window->getWindowAction(), nullptr);
            EXPECT_TRUE (isNamed (typeid (*window->getWindowAction()), c.screenClass))
                << typeid (*window->getWindowAction()).name();
            auto* button = barButton (*window, c.command);
            ASSERT_NE (button, nullptr);

            for (const auto& cell : c.cells)
                for (const auto& text : cell.refused)
                {
                    SCOPED_TRACE (juce::String (cell.column) + " \"" + text + "\"");
                    StoredRows database (db);
                    const auto boxes = dialogs.getShown().size();
                    auto* label = cellOf (*browser, cell.column);
                    ASSERT_NE (label, nullptr);
                    ASSERT_TRUE (typeKeysInto (*label, text));
                    clickWithPointer (*button);
                    pump (100);

                    ASSERT_NE (open.getComponent(), nullptr) << "the window stays open";
                    ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
                    const auto& box = dialogs.getShown().back().text;
                    EXPECT_TRUE (box.contains (browser->getHeaderText (cell.column))) << box;
                    EXPECT_TRUE (box.contains ("\"" + text + "\"")) << box;
                    EXPECT_EQ (database.update().describe(), "") << "nothing is stored";
                }

            if (c.cells.front().valid.isEmpty())
            {
                open->closeMW();
                pump (100);
                return;
            }

            // The valid texts typed one after the other: each click into the
            // next cell ends the text before it, the last is left open.
            const auto boxes = dialogs.getShown().size();
            for (const auto& cell : c.cells)
            {
                auto* label = cellOf (*browser, cell.column);
                ASSERT_NE (label, nullptr);
                ASSERT_TRUE (typeKeysInto (*label, cell.valid));
            }
            clickWithPointer (*button);
            pump (100);
            for (const auto& cell : c.cells)
                EXPECT_EQ (db.value (cell.storedQuery), cell.stored) << cell.column;
            for (auto i = boxes; i < dialogs.getShown().size(); ++i)
                ADD_FAILURE() << "box: " << dialogs.getShown()[i].text;

            if (open != nullptr)
                open->closeMW();
            pump (100);
        };
        for (const auto& c : cases)
            walk (c);
    }
} // namespace

namespace
{
    /** The line the toolbox adds, priced as a user prices it in its cells. */
    void priceTheFreeLine (MostrelWindow& window)
    {
        auto* lines = rowsOf<PregledBazePostavka> (window).getFirst();
        ASSERT_NE (lines, nullptr);
        ASSERT_EQ (lines->getNumRows(), 1);
        auto* line = lines->getRows().front();
        line->setAttribute ("Kolicina", "1");
        line->setAttribute ("Cena", "100");
        lines->setModified (line);
        lines->updateTableContent();
    }

    juce::String shown (MostrelWindow& window, const char* caption)
    {
        auto* row = rowCaptioned<RTextPropertyComponent> (window, caption);
        return row != nullptr ? row->getText() : "<no row " + juce::String (caption) + ">";
    }

    // The document's discount typed and Save clicked with the pointer, the
    // text never ended with Return: the document is stored with the discount
    // the screen shows and the total of the screen's "Final", or Save stops
    // with one box naming the row and stores nothing.
    TEST_F (TypedCells, aDiscountTypedAndLeftForSaveIsStoredAsTheScreenShowsItOrNotAtAll)
    {
        const struct
        {
            const char* typed;
            const char* stored; ///< null: refused
        } texts[] = {
            {"12,50", "12.50"},  {"1.234,50", nullptr}, {"3a0", nullptr}, {"12,345", nullptr}, {"-5", nullptr},
            {"50 EUR", nullptr}, {"abc", nullptr},      {"", nullptr},    {"150", nullptr},    {"100", "100.00"},
        };
        const struct
        {
            const char* window;
            std::function<std::unique_ptr<Racun>()> make;
        } editors[] = {
            {"Racun", [] { return std::make_unique<Racun> (0, 0); }},
            {"PRacun", [] { return std::make_unique<PRacun> (0, 0); }},
            {"Blagajna", [] { return std::make_unique<QRacun>(); }},
        };
        const std::string newest = " FROM racun WHERE id=(SELECT MAX(id) FROM racun)";

        for (const auto& editor : editors)
            for (const auto& t : texts)
            {
                SCOPED_TRACE (juce::String (editor.window) + " \"" + t.typed + "\"");
                auto* window = openDocument (editor.make(), documentButtons);
                ASSERT_NE (window, nullptr);
                juce::Component::SafePointer<MostrelWindow> open (window);
                ASSERT_TRUE (waitUntilShown (window));
                priceTheFreeLine (*window);
                pump (100);
                const auto finalBefore = shown (*window, "Final");

                auto* discount = rowCaptioned<RTextPropertyComponent> (*window, "Discount");
                ASSERT_NE (discount, nullptr);
                auto* save = barButton (*window, WindowCommand::save);
                ASSERT_NE (save, nullptr);
                StoredRows database (db);
                const auto boxes = dialogs.getShown().size();
                ASSERT_TRUE (typeKeysInto (*discount, t.typed));
                clickWithPointer (*save);
                pump (100);

                ASSERT_NE (open.getComponent(), nullptr);
                if (t.stored != nullptr)
                {
                    for (auto i = boxes; i < dialogs.getShown().size(); ++i)
                        ADD_FAILURE() << "box: " << dialogs.getShown()[i].text;
                    const auto final = shown (*window, "Final");
                    EXPECT_NE (final, finalBefore) << "the screen shows the discount";
                    EXPECT_EQ (db.value ("SELECT CAST(popust AS DECIMAL(20,2))" + newest), t.stored);
                    // The one line's net after the stored discount, and its VAT.
                    EXPECT_EQ (
                        db.value (
                            "SELECT CAST(ROUND(n, 2) + ROUND(ROUND(n, 2) * s * 0.01, 2) AS DECIMAL(20,2)) FROM (SELECT "
                            "CAST(p.kolicina AS DECIMAL(20,6)) * CAST(p.cena AS DECIMAL(20,6)) * (1 - CAST(r.popust AS "
                            "DECIMAL(20,6)) * 0.01) AS n, CAST(d.stopnja AS DECIMAL(20,6)) AS s FROM racun AS r JOIN "
                            "postavka "
                            "AS p ON p.racun=r.id JOIN ddv AS d ON d.id=p.ddv WHERE r.id=(SELECT MAX(id) FROM racun)) "
                            "AS l"),
                        Decimal::fromText (final).toString2().toStdString());
                }
                else
                {
                    ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
                    const auto& box = dialogs.getShown().back().text;
                    EXPECT_TRUE (box.startsWith (juce::translate ("Discount") + ": ")) << box;
                    EXPECT_TRUE (box.contains ("\"" + juce::String (t.typed) + "\"")) << box;
                    EXPECT_EQ (database.update().describe(), "") << "nothing is stored";
                    EXPECT_EQ (shown (*window, "Final"), finalBefore);
                }
                open->closeMW();
                pump (100);
            }
    }
} // namespace

namespace
{
    // The readers that take the leading number of any text ("3a0" as 3,
    // "1.234,50" as 1.23), and a row's text read as a number in one step
    // with JUCE's own. A typed number goes through its row's check, which
    // reads it whole or refuses it; these may only read what such a check
    // (or the program itself) wrote. Each file's count is closed: a new
    // reader fails here until its text is shown to come from a check.
    TEST (TypedNumbers, noTypedTextIsReadByALenientReaderOutsideTheKnownPlaces)
    {
        const std::map<std::string, int> known{
            // Behind a checked number row or slider of the cellar forms.
            {"cellar/operations/KletnaOperacija.cpp", 1},
            {"cellar/operations/Trgatev.cpp", 1},
            {"cellar/plan/KletAddPosoda.cpp", 1},
            {"cellar/plan/KletEditPosoda.cpp", 1},
            {"cellar/plan/KletPosodaInput.cpp", 4},
            {"cellar/plan/QuantitySlider.cpp", 1},
            {"cellar/plan/UrediZalog.cpp", 1},
            {"cellar/plan/VnosZalog.cpp", 1},
            {"cellar/plan/VnosZalogXml.cpp", 1},
            {"cellar/plan/VolumeSliderPropertyComponent.cpp", 1},
            {"cellar/treatments/CreateSerijaAction.cpp", 1},
            {"cellar/treatments/EditSredstvo.cpp", 1},
            {"cellar/treatments/Steklenice.cpp", 2},
            {"cellar/treatments/SteklenicePosting.cpp", 3},
            {"cellar/treatments/TreatmentKind.cpp", 1},
            {"cellar/treatments/analiza.cpp", 2},
            // The document's year and number rows (whole, checked).
            {"invoices/RacunFieldReactions.cpp", 1},
            // Ids and codes the partner forms wrote, the checked discount and VAT rate.
            {"partners/AddStranka.cpp", 3},
            {"partners/AddStrankaSave.cpp", 2},
            {"partners/DDVEditor.cpp", 1},
            {"partners/EditStranka.cpp", 2},
            // The cells' decoder, after the cell's check.
            {"ui/browser/CellText.cpp", 3},
            // The calendar's own year box, after its check.
            {"ui/calendar/CalendarComponent.cpp", 1},
            {"ui/forms/MostrelSliderPropertyComponent.cpp", 1},
            // Behind the warehouse forms' checked rows; a share rounded by the program.
            {"warehouse/KosovnicaEdit.cpp", 1},
            {"warehouse/OdprtoEditArtikel.cpp", 3},
            {"warehouse/SkladisceAddArtikel.cpp", 2},
            {"warehouse/SkladisceAddArtikelSave.cpp", 2},
            {"warehouse/WineShares.cpp", 1},
        };

        const std::regex reader (R"(\b(parseNumber2?|parseDecimal4|stringToDouble|stringToFloor) \(|)"
                                 R"((toString|getText)\s*\(\)(\.trim\(\))?\.get(Int|Double|Float|LargeInt)Value\b)");
        const juce::File root (MOSTREL_SOURCE_DIR);
        std::map<std::string, int> found;
        for (const auto& pattern : {"*.cpp", "*.h"})
            for (const auto& file : programSources (pattern))
            {
                const auto path = file.getRelativePathFrom (root).replaceCharacter ('\\', '/').toStdString();
                if (path.rfind ("data/values/NumberParse.", 0) == 0)
                    continue;
                const auto text = file.loadFileAsString().toStdString();
                const auto count = (int) std::distance (std::sregex_iterator (text.begin(), text.end(), reader),
                                                        std::sregex_iterator());
                if (count > 0)
                    found[path] = count;
            }

        for (const auto& [path, count] : found)
        {
            const auto it = known.find (path);
            EXPECT_TRUE (it != known.end() && count <= it->second)
                << path << " reads " << count << " text(s) with a lenient reader; a typed number goes through "
                << "its row's check (MostrelNumberPropertyComponent) and Decimal::fromText";
        }
        // The list shrinks with the code: a place that no longer reads leniently leaves it.
        for (const auto& [path, count] : known)
            EXPECT_EQ (found.count (path) != 0 ? found.at (path) : 0, count) << path;
    }
} // namespace

namespace
{
    using Kind = FormRows::Kind;

    /** A field the screen shows, by its caption, and what the walk types into
        it: the texts its kind refuses (or those given), and a text it takes
        with how the database keeps it. */
    struct ScreenText
    {
        const char* caption;
        Kind kind;
        const char* valid = "";                ///< "" for the kind's own, one of each field's
        const char* stored = "";               ///< "" for as typed
        bool needed = false;                   ///< "" is refused too
        std::vector<const char*> refused = {}; ///< empty for the kind's own
        const char* emptyBox = "";             ///< the window's own words for an emptied needed field
    };

    /** A window the walk opens, the button it clicks, and the texts of every
        field it may find there. */
    struct ScreenWindow
    {
        const char* name;
        const char* screenClass;
        std::function<MostrelWindow*()> open;
        int command;
        std::vector<ScreenText> texts;
        bool refusalsOnly = false; ///< its button stores what it does not show
        const char* doneBox = "";  ///< what the window says once its button acted
    };

    /** The text a field shows (none for a date row's button). */
    juce::String shownBy (juce::Component& keys)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&keys))
            return label->getText();
        if (auto* editor = dynamic_cast<juce::TextEditor*> (&keys))
            return editor->getText();
        return {};
    }

    // The walk of the fields as the screen shows them: in the payment dialog,
    // the reminder, every document editor and the cash register, the quick
    // payment table and the bottle models, every
    // component a user can type into now (an editable label, a text editor,
    // a table's cell, a date row) is found in the window's tree and named by
    // its caption or its column. Each is typed, with key events, a text it
    // must refuse and the window's button clicked with the pointer: the
    // window stays open, one box names the field and quotes the text, and
    // nothing is stored. Then every field gets a text it takes and one click
    // stores what the field then shows. A field the walk has no texts for
    // fails it: a field added later is walked, or the suite is red.
    TEST_F (TypedCells, everyFieldOnTheScreenStoresWhatItShowsOrStopsTheButton)
    {
        const auto year = juce::String (currentYear());
        const int unpaid = addDocument (0, 8, 40, 2024, ", kupecracun, datum", ", 20, '2024-01-10 10:00:00'");
        addLine (unpaid, "1", "100");
        auto row = std::make_unique<juce::XmlElement> ("ITEM");
        row->setAttribute ("id", unpaid);
        row->setAttribute ("Skupaj", "122.00");
        row->setAttribute ("DDV", "22.00");
        row->setAttribute ("tip", 0);
        row->setAttribute ("oznaka", "PP1-B2-8");
        auto browser = std::make_unique<PregledBazeRacun> (true);
        browser->filter.tip = 3;
        browser->filter.leto = 2024;
        browser->reload();
        settle();
        Opener payments{};

        // The fields every document editor shows: its lines' cells, its head
        // and its totals.
        const std::vector<ScreenText> lines{
            {"Šifra", Kind::text, "STOR"},
            {"Naziv", Kind::text},
            {"Količina", Kind::number, "11,25", "", false, {"3a0", "0,001"}},
            {"EM", Kind::text, "kos"},
            {"Cena", Kind::number, "12,25", "", false, {"3a0", "12,345"}},
            {"R %", Kind::number, "3,25", "", false, {"3a0", "12,345", "-5", "150"}},
        };
        const std::vector<ScreenText> head{
            {"Popust (%)", Kind::number, "10,25", "", false, {"3a0", "-5", "150"}},
            {"Opombe", Kind::text},
            {"Datum računa", Kind::date, "{year}-06-01"},
            {"Datum opravljene storitve", Kind::date, "{year}-06-02"},
            {"Datum zapadlosti", Kind::date, "{year}-07-01"},
            {"Datum prejetja", Kind::date, "{year}-06-03"},
            {"Leto", Kind::whole, "{year}", "", true, {}, "Letnik naj bo"},
            {"Številka dobavnice", Kind::text},
            {"Dobavnica", Kind::text},
            {"Številka", Kind::text},
            {"Sklic", Kind::text},
            {"Številka naročilnice", Kind::text},
            {"Zaporedna številka", Kind::whole, "", "", true},
        };
        auto document = lines;
        document.insert (document.end(), head.begin(), head.end());

        const std::vector<ScreenWindow> windows{
            {"Racun", "Racun", [this] { return openDocument (std::make_unique<Racun> (0, 0), documentButtons); },
             WindowCommand::save, document},
            {"PRacun", "PRacun", [this] { return openDocument (std::make_unique<PRacun> (0, 0), documentButtons); },
             WindowCommand::save, document},
            {"Blagajna", "QRacun", [this] { return openDocument (std::make_unique<QRacun>(), documentButtons); },
             WindowCommand::save, document},
            {"Terjatev", "Terjatev", [this] { return openNewDocument<TerjatevButtonPropertyComponent>(); },
             WindowCommand::save, document},
            {"Obveznost", "Obveznost", [this] { return openNewDocument<ObveznostButtonPropertyComponent>(); },
             WindowCommand::save, document},
            {"Prenosnica", "Prenosnica",
             [this] { return openDocument (std::make_unique<Prenosnica> (0, 6, false), noteButtons); },
             WindowCommand::ok, document, true},
            {"Placaj",
             "Placaj",
             [&] { return dynamic_cast<MostrelWindow*> (Racun::Placaj::launch (row.get(), nullptr, payments)); },
             WindowCommand::ok,
             {{"Plačani znesek", Kind::number, "12,25", "22.25", false, {"3a0", "-5", "1.234,50"}},
              {"Dosedanja plačila", Kind::number, "10,00", "22.25", true, {"3a0", "-5"}},
              {"Plačano dne", Kind::date, "{year}-06-01"}},
             false,
             "Delno plačan"},
            {"PayRacun",
             "QERTable",
             [this] { return openQuickPayment(); },
             WindowCommand::ok,
             {{"Plačano", Kind::number, "523,40", "", false, {"3a0", "0,001", "-5"}},
              {"Datum plačila", Kind::date, "{year}-06-01", "", true, {"32-13-2024", "1.6.2024 14"}}},
             // What its cells take is the cells' own walk above: once its
             // refusals are given up, the date cell's editor takes no keys.
             true},
            {"modelwindowtitle",
             "PregledBazeModel",
             [this] { return openModels(); },
             WindowCommand::save,
             {{"Prostornina", Kind::number, "0,7525", "", false, {"3a0", "0,00001"}}}},
            {"Opomin",
             "Opomin",
             [&]
             {
                 // The journal row of a reminder names a user the database has.
                 SettingsStore::current().setValue (PartnerSettingKeys::uporabnikId, 1);
                 for (int i = 0; i < browser->getNumRows(); ++i)
                     if (browser->getRow (i)->getIntAttribute ("id", 0) == unpaid)
                         browser->getTable().selectRow (i, false, false);
                 browser->buttonClicked (browser->buttons[4]); // "Opomin"
                 return dynamic_cast<MostrelWindow*> (browser->buttonWindows[4].get());
             },
             WindowCommand::ok,
             {{"Oznaka opomina", Kind::text},
              {"Datum opomina", Kind::date, "{year}-06-01"},
              {"Rok plačila", Kind::date, "{year}-06-15"},
              {"Obresti", Kind::number, "12,25", "", false, {"3a0", "-5", "1.234,50"}},
              {"Stroški opomina", Kind::number, "3,25", "", false, {"3a0", "-5"}},
              {"Opombe", Kind::text},
              {"Besedilo opomina", Kind::text}}},
        };

        std::set<std::string> screens;
        for (const auto& w : windows)
            screens.insert (w.screenClass);
        for (const auto& documentClass : documentClasses())
            EXPECT_EQ (screens.count (documentClass), 1u) << "the fields of " << documentClass << " are not walked";

        StoredRows stored (db);
        const auto started = juce::Time::getMillisecondCounter();
        const auto walk = [&] (const ScreenWindow& w)
        {
            SCOPED_TRACE (w.name);
            juce::Component::SafePointer<MostrelWindow> window (w.open());
            ASSERT_NE (window, nullptr);
            ASSERT_TRUE (waitUntilShown (window));
            ASSERT_NE (window->getWindowAction(), nullptr);
            // A class inside another is named after both.
            EXPECT_TRUE (juce::String (typeid (*window->getWindowAction()).name())
                             .contains (std::to_string (std::strlen (w.screenClass)) + w.screenClass))
                << typeid (*window->getWindowAction()).name();
            pump (100);

            struct Field
            {
                FormRows::ScreenField shown;
                ScreenText texts;
                FormRows::TypedRow typed;
            };
            std::vector<Field> fields;
            std::set<juce::String> columns;
            for (const auto& shown : FormRows::fieldsOnScreen (*window))
            {
                // A table's rows are alike: the first row's cells are walked.
                if (dynamic_cast<PregledBaze::EditableText*> (shown.keys) != nullptr
                    && !columns.insert (shown.caption).second)
                    continue;
                const auto it = std::find_if (w.texts.begin(), w.texts.end(),
                                              [&] (const ScreenText& t)
                                              { return shown.caption == juce::String::fromUTF8 (t.caption); });
                if (it == w.texts.end())
                {
                    ADD_FAILURE() << "the walk has no texts for \"" << shown.caption << "\" ("
                                  << typeid (*shown.keys).name() << ")";
                    continue;
                }
                FormRows::TypedRow typed{shown.keys, shown.keys, {}, it->kind, {}};
                FormRows::textsOf (typed);
                if (!it->refused.empty())
                    typed.refused = juce::StringArray (it->refused.data(), (int) it->refused.size());
                else if (typed.refused.size() > 2)
                    typed.refused.removeRange (2, typed.refused.size());
                if (it->needed)
                    typed.refused.add ("");
                const auto k = juce::String ((int) fields.size() + 1);
                typed.taken = {it->valid[0] != 0        ? juce::String::fromUTF8 (it->valid).replace ("{year}", year)
                               : it->kind == Kind::text ? "Vrh-" + k
                                                        : typed.taken[0]};
                fields.push_back ({shown, *it, typed});
            }
            ASSERT_FALSE (fields.empty());
            auto* button = barButton (*window, w.command);
            ASSERT_NE (button, nullptr);
            auto* form = window->getWindowAction()->getComponent();

            const auto typeKeys = [] (juce::Component& keys, const juce::String& text)
            {
                if (auto* date = keys.findParentComponentOfClass<CalendarButtonPropertyComponent>();
                    date != nullptr && dynamic_cast<juce::Button*> (&keys) != nullptr)
                {
                    if (!focusOn (keys))
                        return false;
                    pressKeys (keys, text);
                    return date->getTypedText() == text;
                }
                return typeKeysInto (keys, text);
            };

            // A table's refresh may make its cells anew: a field is found
            // again by its caption each time it is typed into or read.
            const auto keysOf = [&window] (const juce::String& caption) -> juce::Component*
            {
                if (window != nullptr)
                    for (const auto& f : FormRows::fieldsOnScreen (*window))
                        if (f.caption == caption)
                            return f.keys;
                return nullptr;
            };

            stored.update();
            for (auto& f : fields)
                for (const auto& text : f.typed.refused)
                {
                    SCOPED_TRACE (f.shown.caption + " \"" + text + "\"");
                    auto* keys = keysOf (f.shown.caption);
                    ASSERT_NE (keys, nullptr);
                    const auto held = shownBy (*keys);
                    const auto boxes = dialogs.getShown().size();
                    ASSERT_TRUE (typeKeys (*keys, text)) << "the keys reach the field";
                    clickWithPointer (*button);
                    pump (50);
                    ASSERT_NE (window, nullptr) << "the window stays open";
                    const auto change = stored.update();
                    EXPECT_TRUE (change.tables.empty()) << "nothing is stored: " << StoredRows::describe (change.added);
                    juce::StringArray shown;
                    for (auto b = boxes; b < dialogs.getShown().size(); ++b)
                        shown.add (dialogs.getShown()[b].text);
                    ASSERT_EQ (shown.size(), 1) << "one box: " << shown.joinIntoString (" | ");
                    // An emptied needed field may be refused in the window's own words.
                    const bool ownWords = text.isEmpty() && f.texts.emptyBox[0] != 0
                                          && shown[0].contains (juce::String::fromUTF8 (f.texts.emptyBox));
                    if (!ownWords)
                    {
                        EXPECT_TRUE (shown[0].startsWith (f.shown.caption + ": ")) << shown[0];
                        EXPECT_TRUE (shown[0].contains ("\"" + text + "\"")) << shown[0];
                    }
                    for (auto* label : rowsOf<juce::Label> (*form))
                        label->hideEditor (true);
                    keys = keysOf (f.shown.caption);
                    if (dynamic_cast<juce::Label*> (keys) != nullptr && shownBy (*keys) != held)
                    {
                        ASSERT_TRUE (typeKeys (*keys, held));
                    }
                    pump (20);
                }
            if (w.refusalsOnly)
            {
                window->closeMW();
                pump (100);
                return;
            }

            SCOPED_TRACE ("valid texts");
            for (auto& f : fields)
            {
                auto* keys = keysOf (f.shown.caption);
                ASSERT_NE (keys, nullptr) << f.shown.caption;
                ASSERT_TRUE (typeKeys (*keys, f.typed.taken[0])) << f.shown.caption;
            }
            const auto boxes = dialogs.getShown().size();
            clickWithPointer (*button);
            pump (100);
            for (auto b = boxes; b < dialogs.getShown().size(); ++b)
                if (w.doneBox[0] == 0 || !dialogs.getShown()[b].text.contains (juce::String::fromUTF8 (w.doneBox)))
                    ADD_FAILURE() << "box: " << dialogs.getShown()[b].text;
            const auto change = stored.update();
            for (auto& f : fields)
            {
                const juce::String expected = f.texts.stored[0] != 0 ? juce::String (f.texts.stored) : f.typed.taken[0];
                // What the screen shows once the button acted, where the window stays.
                auto* keys = keysOf (f.shown.caption);
                const auto shown = keys != nullptr ? shownBy (*keys) : juce::String();
                bool kept = false;
                for (const auto& changed : change.added)
                    for (const auto& field : changed.fields)
                        kept = kept || FormRows::storesTyped (field, expected, f.typed.kind);
                EXPECT_TRUE (kept) << f.shown.caption << ": \"" << f.typed.taken[0] << "\" shown as \"" << shown
                                   << "\"; stored: " << StoredRows::describe (change.added);
                if (shown.isNotEmpty() && f.texts.stored[0] == 0)
                {
                    EXPECT_TRUE (FormRows::storesTyped (expected.toStdString(), shown, f.typed.kind))
                        << f.shown.caption << " shows \"" << shown << "\" for \"" << f.typed.taken[0] << "\"";
                }
            }
            auto* setup = window != nullptr ? dynamic_cast<MostrelWindowSetup*> (window->getWindowAction()) : nullptr;
            if (auto* print = setup != nullptr ? setup->childWindow.get() : nullptr)
            {
                print->setExitValue (0);
                print->notifyListener();
                pump (100);
            }
            if (window != nullptr)
                window->closeMW();
            pump (100);
        };
        for (const auto& w : windows)
            walk (w);
        std::cout << "walked " << windows.size() << " windows in " << (juce::Time::getMillisecondCounter() - started)
                  << " ms\n";
    }
} // namespace
