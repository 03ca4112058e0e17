/*
 * Tests how wine analyses are entered, stored, listed and filtered. Entries live in
 * analiza::Values, which the form rows edit and saveFromValues turns into a database row tied to a
 * journal row; an id of 0 means nothing was written. Units take a second path, through the
 * settings, so that the next analysis starts with them. The later tests read stored analyses back
 * through PregledBazeAnaliza, on its own and opened from the settings page.
 */
#include "AgentsFixture.h"

#include "ui/forms/DisabledPropertyComponent.h"
#include "ui/windows/MainScreens.h"
#include "app/PropertiesMostrel.h"
#include "cellar/treatments/AnalizaProperty.h"
#include "cellar/treatments/PregledBazeAnaliza.h"
#include "cellar/treatments/TreatmentsScreens.h"
#include "cellar/treatments/analiza.h"
#include "data/settings/SettingsStore.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

namespace
{
    /** An analysis of the journal row written directly, with a decision
        (NULL for none) and the density with its unit. */
    int addAnalysis (TestDatabase& db, int glavna, const char* odlocba, double gostota = 1.0, int unit = 0)
    {
        // The decision is placed between quotes without escaping, so the caller writes it as SQL:
        // the characters O\'Neil are stored as O'Neil. A null pointer gives NULL, which differs
        // from an empty text.
        db.exec ("INSERT INTO analiza(glavna,gostota,e_gostota,odlocba,active) VALUES(" + std::to_string (glavna) + ","
                 + std::to_string (gostota) + "," + std::to_string (unit) + ","
                 + (odlocba != nullptr ? "'" + std::string (odlocba) + "'" : std::string ("NULL")) + ",1)");
        return std::stoi (db.value ("SELECT MAX(id) FROM analiza"));
    }

    juce::StringArray sorted (juce::StringArray texts)
    {
        // The order respects case, so capitals come before small letters: O'Neil stands ahead of
        // a_b. Expected lists have to be written in that order.
        texts.sort (false);
        return texts;
    }

    // Holds the form rows built over a set of values and deletes them with itself. Typing into a
    // row therefore changes the values the test goes on to save.
    struct Rows
    {
        Rows (analiza::Values& values, juce::Component& owner)
        {
            rows.addArray (analiza::createProperties (values, &owner));
        }

        CalendarButtonPropertyComponent* calendar() const
        {
            // The decision date is the last row created. If another kind of row came last, the
            // cast would give null.
            return dynamic_cast<CalendarButtonPropertyComponent*> (rows.getLast());
        }

        juce::OwnedArray<juce::PropertyComponent> rows;
    };
} // namespace

using Analyses = AgentsTest;

TEST_F (Analyses, nothingOrOnlyUnitsEnteredWritesNoRowButTheUnitsAreRemembered)
{
    const int glavna = addJournalRow();
    analiza::Values values;
    analiza::loadUnits (values);
    Rows rows (values, parent);
    ASSERT_NE (rows.calendar(), nullptr);
    EXPECT_FALSE (rows.calendar()->isDateSet());

    const auto nothing = analiza::saveFromValues (values, glavna);
    // The calendar shows a day even when none was picked, and that day must not count as an entry.
    EXPECT_EQ (nothing.id, 0);
    EXPECT_TRUE (nothing.datumodlocba.isEmpty()) << "the calendar's today is no decision date";

    // Units alone do not make an analysis, so the second save must write nothing either.
    values.unit[analiza::gostota] = 16;
    values.unit[analiza::pepel] = 11;
    EXPECT_EQ (analiza::saveFromValues (values, glavna).id, 0);
    EXPECT_EQ (count ("analiza"), 0);

    analiza::saveUnits (values);
    // A fresh set of values can only get the two units from the settings. The unit that was never
    // chosen comes back as 0.
    analiza::Values next;
    analiza::loadUnits (next);
    EXPECT_EQ ((int) next.unit[analiza::gostota].getValue(), 16);
    EXPECT_EQ ((int) next.unit[analiza::pepel].getValue(), 11);
    EXPECT_EQ ((int) next.unit[analiza::alkohol].getValue(), 0);
}

TEST_F (Analyses, aPickedDecisionDateAloneWritesARowOfZerosWithTheRememberedUnits)
{
    // The unit is put in the settings before loadUnits reads it, and must arrive in the e_alkohol
    // column as 17.
    SettingsStore::current().setValue (SettingKey::composed ("analiza", "e_alkohol"), 17);
    const int glavna = addJournalRow();
    analiza::Values values;
    analiza::loadUnits (values);
    Rows rows (values, parent);
    // JUCE counts months from 0, so month 2 is March and the stored date reads 2024-03-10.
    rows.calendar()->setDateTime (juce::Time (2024, 2, 10, 9, 30, 0, 0, true));

    const auto stored = analiza::saveFromValues (values, glavna);
    ASSERT_GT (stored.id, 0);
    const auto row = db.rows ("SELECT glavna,gostota,alkohol,e_alkohol,ph,pepel,ocena,drugo,odlocba,datumodlocba "
                              "FROM analiza WHERE id="
                              + std::to_string (stored.id));
    ASSERT_EQ (row.size(), 1u);
    EXPECT_EQ (*row[0][0], std::to_string (glavna));
    // These are the positions of the measures and the grade in the query above. Position 3 is the
    // unit and is checked by itself.
    for (int i : {1, 2, 4, 5, 6})
        EXPECT_EQ (*row[0][i], "0") << "column " << i;
    EXPECT_EQ (*row[0][3], "17");
    EXPECT_EQ (*row[0][7], "");
    EXPECT_EQ (*row[0][9], "2024-03-10 09:30:00");
}

TEST_F (Analyses, eachMeasureIsCutAfterItsOwnDecimals)
{
    struct Case
    {
        int measure;
        const char* typed;
        const char* stored;
    };
    // Digits past the limit are cut, not rounded: 0,99456 becomes 0.9945 where rounding would give
    // 0.9946. A second point ends the number, so 1.5.3 is stored as 1.5. A word counts as an entry
    // and writes a row, but its value is 0.
    const Case cases[] = {
        {analiza::gostota, "0,99456", "0.9945"}, {analiza::ekstrakt, "23,47", "23.4"},
        {analiza::alkohol, "12,999", "12.99"},   {analiza::ph, "3,456", "3.45"},
        {analiza::szveplo, "1.5.3", "1.5"},      {analiza::rsladkor, "sladko", "0"},
    };
    const int glavna = addJournalRow();
    for (auto& c : cases)
    {
        analiza::Values values;
        values.value[(size_t) c.measure] = c.typed;
        const auto stored = analiza::saveFromValues (values, glavna);
        ASSERT_GT (stored.id, 0) << c.typed;
        EXPECT_EQ (db.value (std::string ("SELECT ") + analiza::getColumn (c.measure)
                             + " FROM analiza WHERE id=" + std::to_string (stored.id)),
                   c.stored)
            << analiza::getColumn (c.measure) << " typed " << c.typed;
    }

    // The grade is a field of its own outside the measures, with the same cut after two decimals:
    // 85,678 gives 85.67.
    analiza::Values grade;
    grade.ocena = "85,678";
    const auto graded = analiza::saveFromValues (grade, glavna);
    EXPECT_EQ (db.value ("SELECT ocena FROM analiza WHERE id=" + std::to_string (graded.id)), "85.67");
}

// Typed into its row, a measure with more decimals than its column keeps, or
// one that cannot be measured at all, is refused naming the row, and the
// value keeps what it had.
TEST_F (Analyses, aRowRefusesAMeasurePastItsDecimalsOrOutsideWhatCanBeMeasured)
{
    struct Case
    {
        int measure;
        const char* typed;
        const char* why; ///< null: taken
    };
    // The number of decimals depends on the measure: gostota takes 0,9945 and refuses a fifth
    // decimal, while ph takes 3,45 and refuses 3,456. For ph, 14,01 has few enough decimals but
    // lies outside the range. An empty text is taken, since a measure may be left out.
    const Case cases[] = {
        {analiza::skis, "6,25", nullptr},
        {analiza::skis, "-5", "ni v obsegu"},
        {analiza::ph, "1200", "ni v obsegu"},
        {analiza::ph, "14,01", "ni v obsegu"},
        {analiza::ph, "3,45", nullptr},
        {analiza::ph, "3,456", "ima vec decimalk kot"},
        {analiza::gostota, "0,99456", "ima vec decimalk kot"},
        {analiza::gostota, "0,9945", nullptr},
        {analiza::ekstrakt, "23,47", "ima vec decimalk kot"},
        {analiza::alkohol, "0,001", "ima vec decimalk kot"},
        {analiza::rsladkor, "-0,1", "ni v obsegu"},
        {analiza::pepel, "", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (analiza::getColumn (c.measure)) + " typed \"" + c.typed + "\"");
        analiza::Values values;
        // The value starts at 1, so a refused entry can be told from one that was taken or
        // cleared.
        values.value[(size_t) c.measure] = "1";
        Rows rows (values, parent);
        auto* row = rows.rows[c.measure];
        // The list of shown dialogs grows over the cases, so only the difference from this count
        // tells whether this one raised a message.
        const auto boxes = dialogs.getShown().size();
        // The measure's own box, not its unit's.
        juce::Component* box = row;
        // A JUCE combo box shows its choice in a label that is its child. Labels with such a
        // parent belong to the unit and are passed over.
        for (auto* label : rowsOf<juce::Label> (*row))
            if (dynamic_cast<juce::ComboBox*> (label->getParentComponent()) == nullptr)
                box = label;
        typeInto (box, c.typed);
        pump();
        if (c.why == nullptr)
        {
            // The value holds the text as typed, comma included; the change to a number comes with
            // the save.
            EXPECT_EQ (values.value[(size_t) c.measure].toString(), c.typed);
            EXPECT_EQ (dialogs.getShown().size(), boxes);
            continue;
        }
        EXPECT_EQ (values.value[(size_t) c.measure].toString(), "1");
        ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
        const auto& text = dialogs.getShown().back().text;
        EXPECT_TRUE (text.startsWith (row->getName() + ": ")) << text;
        EXPECT_TRUE (text.contains (juce::translate (c.why))) << text;
    }
}

TEST_F (Analyses, aCommentAndADecisionAreStoredAndShownAsTypedWithoutAnInventedDate)
{
    const int glavna = addJournalRow();
    analiza::Values values;
    // In the text itself this is a backslash followed by the letter n, not a line break. It would
    // turn into one if the statement left the backslash unescaped.
    values.drugo = "it's \\n ok";
    values.odlocba = "O'Neil \\ 100%";
    const auto stored = analiza::saveFromValues (values, glavna);
    ASSERT_GT (stored.id, 0);
    EXPECT_TRUE (stored.datumodlocba.isEmpty());

    const auto row = db.rows ("SELECT drugo,odlocba,datumodlocba FROM analiza WHERE id=" + std::to_string (stored.id));
    ASSERT_EQ (row.size(), 1u);
    EXPECT_EQ (*row[0][0], "it's \\n ok");
    EXPECT_EQ (*row[0][1], "O'Neil \\ 100%");
    EXPECT_FALSE (row[0][2].has_value()) << "no decision date was given, none is stored";

    PregledBazeAnaliza list;
    ASSERT_EQ (list.getNumRows(), 1);
    EXPECT_EQ (list.getRow (0)->getStringAttribute ("drugo"), "it's \\n ok");
    EXPECT_EQ (list.getRow (0)->getStringAttribute ("odlocba"), "O'Neil \\ 100%");
}

TEST_F (Analyses, theDecisionFilterFindsItsTextAnywhereWithLikeWildcardsAndALiteralBackslash)
{
    const int glavna = addJournalRow();
    // Two of these carry SQL escapes and are stored as O'Neil and C:\vino. The last two differ
    // only in the backslash.
    for (auto* decision : {"ustrezno", "neustrezno", "a_b", "axb", "O\\'Neil", "50% manj", "", "C:\\\\vino", "C:vino"})
        addAnalysis (db, glavna, decision);
    // The analysis without a decision is found only by the empty filter, where it shows as an
    // empty text.
    addAnalysis (db, glavna, nullptr);

    struct Case
    {
        const char* filter;
        juce::StringArray found;
    };
    // In a filter % matches any run of characters and _ any single one, so a_b also finds axb. A
    // backslash stands for itself: alone it finds C:\vino but not C:vino. The empty filter finds
    // all ten analyses, two of them with an empty decision.
    const Case cases[] = {
        {"ustrezno", {"neustrezno", "ustrezno"}},
        {"e%o", {"neustrezno", "ustrezno"}},
        {"a_b", {"a_b", "axb"}},
        {"O'Neil", {"O'Neil"}},
        {"C:\\vino", {"C:\\vino"}},
        {"\\", {"C:\\vino"}},
        {"0% m", {"50% manj"}},
        {"z", {"neustrezno", "ustrezno"}},
        {"vino", {"C:\\vino", "C:vino"}},
        {"", {"", "", "50% manj", "C:\\vino", "C:vino", "O'Neil", "a_b", "axb", "neustrezno", "ustrezno"}},
    };
    for (auto& c : cases)
    {
        PregledBazeAnaliza list (c.filter);
        // Both sides are sorted, so the test says nothing about the order of the list.
        EXPECT_EQ (sorted (column (list, "odlocba")), c.found) << "filter " << c.filter;
    }
}

TEST_F (Analyses, aMeasureWithoutAUnitStillShowsItsValue)
{
    const int glavna = addJournalRow();
    analiza::Values values;
    values.value[analiza::gostota] = "0,9945";
    values.value[analiza::alkohol] = "12,5";
    // Only alkohol is given a unit, so only its text carries a sign after the number. The others
    // must still show their value, and pepel, which was not entered, shows 0.
    values.unit[analiza::alkohol] = 17;
    values.value[analiza::ph] = "3,4";
    ASSERT_GT (analiza::saveFromValues (values, glavna).id, 0);

    PregledBazeAnaliza list;
    ASSERT_EQ (list.getNumRows(), 1);
    auto* row = list.getRow (0);
    EXPECT_EQ (row->getStringAttribute ("gostota"), "0.9945");
    EXPECT_EQ (row->getStringAttribute ("alkohol"), "12.5 %");
    EXPECT_EQ (row->getStringAttribute ("ph"), "3.4");
    EXPECT_EQ (row->getStringAttribute ("pepel"), "0");

    const auto file = juce::File::createTempFile (".txt");
    // The result counts the exported analyses and leaves out the heading, so 1 goes with a file of
    // two lines.
    EXPECT_EQ (list.exportToText (file.getFullPathName(), 1, ";", "\n", "", true), 1);
    const auto lines = juce::StringArray::fromLines (file.loadFileAsString().trim());
    ASSERT_EQ (lines.size(), 2);
    EXPECT_TRUE (lines[0].contains (TRANS ("analiza_gostota")));
    EXPECT_TRUE (lines[1].contains (";0.9945;12.5 %;")) << lines[1];
    file.deleteFile();
}

TEST_F (Analyses, theSettingsRowOpensTheFilteredListOnceRegistered)
{
    const int glavna = addJournalRow();
    addAnalysis (db, glavna, "ustrezno");
    addAnalysis (db, glavna, "zavrnjeno");

    // The registry is global. It is emptied first, so that the row's screen can only come from the
    // registration in this test.
    MainScreens::clear();
    registerTreatmentsScreens();
    {
        PropertiesMostrel page (&parent);
        page.setSize (900, 700);
        AnalizaProperty* row = nullptr;
        // The row has no fixed place on the page, so the sections are searched for it by type.
        for (auto* section : page.getPanel().getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* found = dynamic_cast<AnalizaProperty*> (section->getProperty (i)))
                    row = found;
        ASSERT_NE (row, nullptr) << "the row is enabled";
        EXPECT_EQ (row->getName(), TRANS ("Analiza"));
        EXPECT_EQ (row->getButtonText(), TRANS ("Analiza_Login"));

        // The text is the beginning of zavrnjeno and does not occur in ustrezno, so one analysis
        // remains.
        row->setText ("zavr");
        row->buttonClicked();
        auto* window = row->childWindow.get();
        auto* list = screenOf<PregledBazeAnaliza> (window);
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (column (*list, "odlocba"), juce::StringArray ({"zavrnjeno"}));
        for (int command : {0, 15, 8})
            EXPECT_TRUE (hasVisibleButton (window, command)) << command;

        // A second click must reuse the window: the pointer and the number of open windows both
        // stay the same.
        const int open = openWindows();
        row->buttonClicked();
        EXPECT_EQ (row->childWindow.get(), window) << "the open list comes to the front";
        EXPECT_EQ (openWindows(), open);

        // Closing has to clear the row's pointer to the window, or the next click would go to a
        // window that no longer exists.
        click (window, 0);
        EXPECT_EQ (row->childWindow.get(), nullptr);
        pump();
        PropertiesMostrel::releaseStartLook();
    }
    MainScreens::clear();
}
