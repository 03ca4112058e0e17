/*
 * Drives the report window as a user would and checks what reaches the hosted test report. That
 * report records the period, picks and row limit of each reload, so the tests read its last entry
 * to see what was handed over. Two kinds of reload matter: Prepare loads in full with an empty
 * limit, while a pick or a finished print reloads with LIMIT 0, which empties the table. The type,
 * dates and section state pass through the settings store, and tests that need another type store
 * it before building the window.
 */
#include "ReportWindowFixture.h"

#include "cellar/plan/KletChoicePropertyComponent.h"
#include "cellar/treatments/SerijaButtonPropertyComponent.h"
#include "data/settings/SettingsStore.h"
#include "partners/StrankaButtonPropertyComponent.h"
#include "reports/PorociloTypes.h"
#include "reports/ReportSettingKeys.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/ArtikelTablePropertyComponent.h"
#include "warehouse/SkladisceChoicePropertyComponent.h"

namespace
{
    // The tests compare picks by id alone, so the other fields keep their defaults.
    serija batchWithId (int id)
    {
        serija batch;
        batch.id = id;
        return batch;
    }

    // Named after its id, so that a picked partner has a text to show.
    stranka partnerWithId (int id)
    {
        stranka partner;
        partner.id = id;
        partner.ime = "Partner " + juce::String (id);
        return partner;
    }

    artikel articleWithId (int id)
    {
        artikel article;
        article.id = id;
        return article;
    }
} // namespace

// A stored type is used only if a report can be made for it: 25 and -3 have no maker and fall back
// to 0, as does a missing setting, while 5 and 11 are kept.
TEST_F (ReportWindowTest, opensTheStoredTypeOrTypeZeroEmpty)
{
    struct Case
    {
        juce::var stored;
        int expected;
    };
    const Case cases[] = {{juce::var(), 0}, {25, 0}, {-3, 0}, {5, 5}, {11, 11}};
    for (const auto& c : cases)
    {
        // A void case stands for no setting at all, so the key is removed and not stored as an
        // empty value.
        if (c.stored.isVoid())
            SettingsStore::current().removeValue (ReportSettingKeys::porociloTip);
        else
            SettingsStore::current().setValue (ReportSettingKeys::porociloTip, c.stored);
        Porocilo window;
        EXPECT_EQ (window.getType(), c.expected) << c.stored.toString();
        auto* report = reportOf (window);
        ASSERT_NE (report, nullptr) << c.stored.toString();
        EXPECT_EQ (report->options.type, c.expected);
        EXPECT_EQ (report->getNumRows(), 0) << "built but empty";
        EXPECT_EQ (window.getName(), "Porocilo");
    }
}

TEST_F (ReportWindowTest, offersOnlyTheTypesThatHaveAReport)
{
    Porocilo window;
    auto& row = *window.getTypeChoice();
    const auto& offered = row.getChoices();
    juce::StringArray expected;
    // The two empty strings divide the list into groups and belong to the comparison. With the
    // entry inserted in front there are nine items, seven of them names for the seven types in
    // kinds.
    for (auto* key : {"porocilozalogvina_naslov_porocila", "porocilozalogartiklov_naslov_porocila",
                      "porocilo_dnevnikserija", "", "porociloprodajeartiklov_menu_porocila",
                      "porocilodobaveartiklov_menu_porocila", "", "obrazec_porociloobracun_ddv_menu"})
        expected.add (juce::String (key).isEmpty() ? juce::String() : juce::translate (key));
    // This entry comes first although its type number is not the lowest, so the list does not
    // follow the numbers.
    expected.insert (0, juce::translate ("porocilo_trgatevporocilo_menu_porocila"));
    EXPECT_EQ (offered, expected);

    // A type entered without a report maker logs and hosts nothing.
    window.createReport (18);
    EXPECT_EQ (window.getReport(), nullptr);
    EXPECT_TRUE (log.contains ("ERROR: tip porocila je nepoznan:18"));
    MostrelPrintSettings settings;
    EXPECT_FALSE (window.printAction (settings));
    EXPECT_TRUE (log.contains ("ERROR: ni tabele"));
    // Known commands return true even when there is nothing to print or export; an unknown one
    // such as 4 returns false and is logged.
    EXPECT_TRUE (window.buttonAction (8)) << "Print without a report does nothing";
    EXPECT_TRUE (window.buttonAction (15)) << "nor does Export";
    EXPECT_FALSE (window.buttonAction (4));
    EXPECT_TRUE (log.contains ("PAZI ta gumb nima nobene povezave."));
}

TEST_F (ReportWindowTest, aClosedDateSectionLeavesTheTableAsItIs)
{
    Porocilo window;
    prepare (window);
    auto* report = reportOf (window);
    ASSERT_NE (report, nullptr);
    ASSERT_EQ (report->getNumRows(), 5);
    // The number of reloads is remembered, since an unchanged row count alone would not show that
    // no load took place.
    const auto reloads = report->reloads.size();

    window.getPanel().setSectionOpen (0, false);
    // Would give 8 rows at the next load; the 5 that remain below show that Prepare did nothing.
    report->options.rows = 8;
    prepare (window);
    EXPECT_EQ (report->reloads.size(), reloads);
    EXPECT_EQ (report->getNumRows(), 5);

    // Nor does a pick empty it while the section is closed.
    window.setStrankaIDN (partnerWithId (home), 1);
    EXPECT_EQ (report->reloads.size(), reloads);

    // With the section open again the same click loads, and the change from 5 to 8 rows appears.
    window.getPanel().setSectionOpen (0, true);
    prepare (window);
    EXPECT_EQ (report->getNumRows(), 8);
}

// The window passes the start of the first day and the start of the day after the last, so a
// report can compare with "less than" and still count the whole last day.
TEST_F (ReportWindowTest, handsTheReportItsPeriodWithAnExclusiveEnd)
{
    struct Case
    {
        int type;
        const char *start, *end;
        const char *expectedStart, *expectedEnd;
    };
    // The times typed are dropped: 2026-12-31 23:10 ends at 2027-01-01 00:00. On 2026-10-25 summer
    // time ends in the EU and the day has 25 hours, so adding 24 hours would stop at 23:00 of the
    // same day; the end must come from the calendar date. Type 5 takes no end and type 11 no
    // dates, so those arrive empty.
    const Case cases[] = {
        {0, "2026-03-01 00:00:00", "2026-03-31 00:00:00", "2026-03-01 00:00:00", "2026-04-01 00:00:00"},
        {0, "2026-01-01 15:20:00", "2026-12-31 23:10:00", "2026-01-01 00:00:00", "2027-01-01 00:00:00"},
        {0, "2026-02-28", "2026-02-28", "2026-02-28 00:00:00", "2026-03-01 00:00:00"},
        {0, "2026-10-24", "2026-10-25 00:00:00", "2026-10-24 00:00:00", "2026-10-26 00:00:00"},
        {5, "2026-03-01", "2026-03-31", "2026-03-01 00:00:00", ""},
        {11, "2026-03-01", "2026-03-31", "", ""},
    };
    for (const auto& c : cases)
    {
        SettingsStore::current().setValue (ReportSettingKeys::porociloTip, c.type);
        Porocilo window;
        setDate (window.getStartPicker(), c.start);
        setDate (window.getEndPicker(), c.end);
        auto* report = reportOf (window);
        ASSERT_NE (report, nullptr);
        // Planted to show that conditions do not pile up from one Prepare to the next.
        report->conditions.add ("left from before");
        prepare (window);

        ASSERT_FALSE (report->reloads.empty());
        const auto& handed = report->reloads.back();
        EXPECT_EQ (handed.start, c.expectedStart) << c.type << " " << c.start;
        EXPECT_EQ (handed.end, c.expectedEnd) << c.type << " " << c.end;
        EXPECT_EQ (handed.pogoj, "") << "the window clears the conditions first";
        EXPECT_EQ (handed.limit, "") << "a full load";
    }
}

// On a change of type the new report gets the batch, partner, warehouse and cellar chosen earlier,
// but not the article.
TEST_F (ReportWindowTest, anArticleReachesANewReportOnlyWhenPickedAgain)
{
    // Types 7 and 8 share the same options, so the missing article cannot be put down to a picker
    // that the second type does not use.
    SettingsStore::current().setValue (ReportSettingKeys::porociloTip, 7);
    Porocilo window;
    window.setSerijaIDN (batchWithId (3), 1);
    window.setStrankaIDN (partnerWithId (home), 1);
    window.setIDN (articleWithId (1), 1);
    // Warehouse and cellar are set through values whose listeners run later, so they need the pump
    // below; the three picks above are direct calls.
    window.skladisceValue = warehouse;
    window.kletValue = cellarB;
    pump();

    auto* first = reportOf (window);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getArtikel().id, 1) << "a pick is handed at once";

    choose (window, 8);
    auto* report = reportOf (window);
    ASSERT_NE (report, nullptr);
    ASSERT_EQ (report->options.type, 8);
    prepare (window);

    const auto& handed = report->reloads.back();
    EXPECT_EQ (handed.serija, 3);
    EXPECT_EQ (handed.stranka, home);
    EXPECT_EQ (handed.skladisce, warehouse);
    EXPECT_EQ (handed.klet, cellarB);
    // -1 stands for no article in the recorded reload.
    EXPECT_EQ (handed.artikel, -1) << "the article waits for the next pick";

    // The same article as before: picking it again is enough to hand it over.
    window.setIDN (articleWithId (1), 1);
    EXPECT_EQ (report->reloads.back().artikel, 1);
    EXPECT_EQ (report->reloads.back().limit, " LIMIT 0") << "and the report is emptied";
}

TEST_F (ReportWindowTest, enablesExactlyThePickersTheReportUses)
{
    struct Case
    {
        int type;
        bool start, end, batch, partner, article, warehouse, cellar;
        int kind;
        juce::String caption;
    };
    // The kind and caption are compared only where the partner picker is enabled, so the 31 and
    // "Stranka" of the first four rows are not checked.
    const Case cases[] = {
        {0, true, true, false, false, false, false, false, 31, juce::translate ("Stranka")},
        {5, true, false, false, false, false, true, false, 31, juce::translate ("Stranka")},
        {4, true, false, false, false, false, false, true, 31, juce::translate ("Stranka")},
        {11, false, false, true, false, false, false, false, 31, juce::translate ("Stranka")},
        {7, true, true, true, true, true, true, true, 8, juce::translate ("racunpregled_kupec")},
        {2, true, true, false, true, false, false, false, 2, "porocilo_trgatevporocilo_naziv"},
    };
    // One window goes through the cases in turn, so each change must also switch off what the type
    // before had switched on, as from 7 with everything to 2 with dates and partner.
    Porocilo window;
    for (const auto& c : cases)
    {
        choose (window, c.type);
        ASSERT_EQ (window.getType(), c.type);
        EXPECT_EQ (window.getStartPicker()->isEnabled(), c.start) << c.type;
        EXPECT_EQ (window.getEndPicker()->isEnabled(), c.end) << c.type;
        EXPECT_EQ (window.getBatchPicker()->isEnabled(), c.batch) << c.type;
        EXPECT_EQ (window.getArticlePicker()->isEnabled(), c.article) << c.type;
        EXPECT_EQ (window.getPartnerPicker()->isEnabled(), c.partner) << c.type;
        EXPECT_EQ (window.getWarehouseChoice()->isEnabled(), c.warehouse) << c.type;
        EXPECT_EQ (window.getCellarChoice()->isEnabled(), c.cellar) << c.type;
        if (c.partner)
        {
            EXPECT_EQ (window.getPartnerPicker()->getKindMask(), c.kind) << c.type;
            EXPECT_EQ (window.getPartnerPicker()->getName(), c.caption) << c.type;
        }
    }
}

TEST_F (ReportWindowTest, theFilterSectionHoldsBatchPartnerArticleWarehouseAndCellarInThatOrder)
{
    Porocilo window;
    auto* holder = window.getPanel().getViewport().getViewedComponent();
    ASSERT_NE (holder, nullptr);
    // Three sections; the filters are the last, at index 2, and the dates are section 0 in the
    // other tests.
    ASSERT_EQ (holder->getNumChildComponents(), 3);
    auto* section = dynamic_cast<MostrelPropertyPanel::SectionComponent*> (holder->getChildComponent (2));
    ASSERT_NE (section, nullptr);

    const juce::PropertyComponent* expected[] = {window.getBatchPicker(), window.getPartnerPicker(),
                                                 window.getArticlePicker(), window.getWarehouseChoice(),
                                                 window.getCellarChoice()};
    ASSERT_EQ (section->getNumProperties(), 5);
    // Compares addresses, so the rows must be the very components the window's getters return, not
    // others with the same caption.
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_NE (expected[i], nullptr) << i;
        EXPECT_EQ (section->getProperty (i), expected[i]) << i;
    }

    EXPECT_EQ (window.getBatchPicker()->getName(), juce::translate ("Serija"));
    EXPECT_EQ (window.getBatchPicker()->getButtonText(), juce::translate ("Izberi serijo"));
    EXPECT_EQ (window.getBatchPicker()->getSerijaLetnik(), 0) << "every vintage";
    EXPECT_EQ (window.getArticlePicker()->getName(), juce::translate ("racunpregled_steklenica"));
    EXPECT_EQ (window.getArticlePicker()->getButtonText(), juce::translate ("racunpregled_nidoloceno"));
}

// Picks of batch, partner or article and a completed print or preview clear the table, so old rows
// do not stand beside new choices. Warehouse, cellar and date changes leave the rows until the
// next Prepare.
TEST_F (ReportWindowTest, aPickOrAFinishedPrintEmptiesTheReport)
{
    struct Case
    {
        const char* what;
        std::function<void (Porocilo&)> act;
        bool emptied;
    };
    const auto closePrintDialog = [] (int exitValue)
    {
        // The action runs later, inside the loop, so it carries its own copy of the exit value.
        return [exitValue] (Porocilo& window)
        {
            ASSERT_TRUE (window.buttonAction (8));
            // Kept as a plain pointer, because the window's own reference is null after the
            // notification and the dialog must still be closed.
            auto* dialog = window.childWindow.get();
            ASSERT_NE (dialog, nullptr);
            // The exit values 8 and 9 finish a print or a preview and empty the report; 0 is a
            // cancelled dialog and must leave it alone.
            dialog->setExitValue (exitValue);
            dialog->notifyListener();
            EXPECT_EQ (window.childWindow.get(), nullptr) << "the dialog is forgotten";
            dialog->closeMW();
        };
    };
    const Case cases[] = {
        {"batch", [this] (Porocilo& w) { w.setSerijaIDN (batchWithId (4), 1); }, true},
        {"partner", [this] (Porocilo& w) { w.setStrankaIDN (partnerWithId (home), 1); }, true},
        {"article", [] (Porocilo& w) { w.setIDN (articleWithId (1), 1); }, true},
        {"print", closePrintDialog (8), true},
        {"preview", closePrintDialog (9), true},
        {"cancelled print", closePrintDialog (0), false},
        {"warehouse",
         [this] (Porocilo& w)
         {
             w.skladisceValue = warehouse;
             pump();
         },
         false},
        {"cellar",
         [this] (Porocilo& w)
         {
             w.kletValue = cellarA;
             pump();
         },
         false},
        {"dates", [] (Porocilo& w) { setCalendarDate (*w.getStartPicker(), "2025-01-01"); }, false},
    };
    // Type 7 uses all the pickers, so no case passes just because its picker is disabled.
    SettingsStore::current().setValue (ReportSettingKeys::porociloTip, 7);
    for (const auto& c : cases)
    {
        Porocilo window;
        prepare (window);
        auto* report = reportOf (window);
        ASSERT_NE (report, nullptr);
        ASSERT_EQ (report->getNumRows(), 5) << c.what;
        c.act (window);
        // Lets late notifications arrive, so that an emptying that comes afterwards would be seen
        // in the cases that expect 5 rows.
        pump();
        EXPECT_EQ (report->getNumRows(), c.emptied ? 0 : 5) << c.what;
        if (c.emptied)
        {
            EXPECT_EQ (report->reloads.back().limit, " LIMIT 0") << c.what;
        }
    }
}

TEST_F (ReportWindowTest, reopensWithTheTypeDatesAndSectionItWasClosedWith)
{
    {
        // The inner block destroys the first window, so the second can know its state only from
        // the settings.
        Porocilo window;
        choose (window, 5);
        setDate (window.getStartPicker(), "2026-02-03");
        setDate (window.getEndPicker(), "2026-05-06 00:00:00");
        window.getPanel().setSectionOpen (0, false);
        // Storing happens here; the settings are read straight after the block.
        window.prepareToClose();
    }
    auto& settings = SettingsStore::current();
    EXPECT_EQ (settings.getIntValue (ReportSettingKeys::porociloTip, -1), 5);
    // 0 records that the date section was closed.
    EXPECT_EQ (settings.getIntValue (ReportSettingKeys::porociloUsecalendar, -1), 0);

    Porocilo window;
    EXPECT_EQ (window.getType(), 5);
    EXPECT_EQ ((int) window.tipValue.getValue(), 5);
    EXPECT_FALSE (window.getPanel().isSectionOpen (0));
    EXPECT_EQ (window.getStartPicker()->getDateTime().dayStartSql(), "2026-02-03 00:00:00");
    EXPECT_EQ (window.getEndPicker()->getDateTime().dayStartSql(), "2026-05-06 00:00:00");

    // The opposite state is stored too, so the section does not stay closed once a 0 has been
    // written.
    window.getPanel().setSectionOpen (0, true);
    window.prepareToClose();
    Porocilo again;
    EXPECT_TRUE (again.getPanel().isSectionOpen (0));
}

TEST_F (ReportWindowTest, exportAsksForTheGroupOnlyWhenTheReportHasOne)
{
    struct Case
    {
        bool group;
        int answer; // -1: no question expected
        int groupExports, singleExports;
    };
    // The answers are those of a JUCE yes/no/cancel box: 1 exports the group, 2 the single report
    // and 0 nothing. Without a group the single export follows with no question.
    const Case cases[] = {{false, -1, 0, 1}, {true, 0, 0, 0}, {true, 1, 1, 0}, {true, 2, 0, 1}};
    const auto folder = juce::File::createTempFile ("report-export");
    folder.createDirectory();
    for (const auto& c : cases)
    {
        // Set before the window is made, as its report takes the declaration when it is built.
        kinds[0].group = c.group;
        Porocilo window;
        prepare (window);
        auto* report = reportOf (window);
        ASSERT_NE (report, nullptr);

        // Each case has its own file, from porocilo0.txt for -1 to porocilo3.txt for 2, so a file
        // written by one case cannot satisfy the check of another.
        const auto file = folder.getChildFile ("porocilo" + juce::String (c.answer + 1) + ".txt");
        // The script keeps the dialogs of earlier cases, so only the difference across the click
        // tells whether this one asked.
        const auto questionsBefore = std::count_if (dialogs.getShown().begin(), dialogs.getShown().end(),
                                                    [] (auto& s) { return s.kind == DialogScript::Kind::yesNoCancel; });
        // Answers are queued before the click, because the dialogs ask for them while buttonAction
        // runs.
        if (c.answer >= 0)
            dialogs.thenAnswer (c.answer);
        // A file is queued only where one will be asked for; an answer left over could be taken by
        // the next case.
        if (c.singleExports > 0)
            dialogs.thenChoose (file);

        EXPECT_TRUE (window.buttonAction (15));
        const auto questions = std::count_if (dialogs.getShown().begin(), dialogs.getShown().end(),
                                              [] (auto& s) { return s.kind == DialogScript::Kind::yesNoCancel; });
        EXPECT_EQ (questions - questionsBefore, c.answer >= 0 ? 1 : 0) << c.group << c.answer;
        EXPECT_EQ (report->groupExports, c.groupExports) << c.group << c.answer;
        EXPECT_EQ (report->singleExports, c.singleExports) << c.group << c.answer;
        EXPECT_EQ (file.existsAsFile(), c.singleExports > 0) << c.group << c.answer;
        EXPECT_FALSE (window.getCloseWindow());
    }
    EXPECT_TRUE (dialogs.anyShownContaining (juce::translate ("porocilo_exportaction_askforgroupexport")));
    // No dialog may have appeared for which the script held no answer.
    EXPECT_EQ (dialogs.getUnexpected(), 0);
    folder.deleteRecursively();
}

// A date typed into the period and the window's own "PripraviPorocilo" clicked
// with the pointer, no Return or Tab: the report gets the typed period, or,
// when the row refuses the text, is not loaded at all and one box names the row.
TEST_F (ReportWindowTest, preparesThePeriodTypedIntoItsRowsOrNothing)
{
    struct Case
    {
        bool endRow;
        const char* typed;
        const char *start, *end; ///< handed to the report; null: refused
    };
    // The row not typed into keeps its March date: a start of 5 March still ends at 1 April. An
    // end typed as 1.3.2026 14:30 counts as the whole of 1 March and so ends at 2 March. 31
    // February does not exist and a two-digit year is refused.
    const Case cases[] = {
        {false, "2026-03-05", "2026-03-05 00:00:00", "2026-04-01 00:00:00"},
        {true, "1.3.2026 14:30", "2026-03-01 00:00:00", "2026-03-02 00:00:00"},
        {false, "31.02.2026", nullptr, nullptr},
        {true, "1.3.26", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.endRow ? "end" : "start") + " typed \"" + c.typed + "\"");
        auto owned = std::make_unique<Porocilo>();
        // The window takes ownership of the form below, so a plain pointer is kept to reach its
        // rows; it is valid until the window closes.
        auto* form = owned.get();
        setDate (form->getStartPicker(), "2026-03-01");
        setDate (form->getEndPicker(), "2026-03-31");
        // Becomes null by itself if the window is deleted.
        juce::Component::SafePointer<MostrelWindow> window (
            MostrelWindow::launchNormal ("report", std::move (owned), nullptr, nullptr));
        ASSERT_NE (window, nullptr);
        pump();
        auto* report = reportOf (*form);
        ASSERT_NE (report, nullptr);
        // Counted after the window has settled, so reloads made while opening it do not enter the
        // comparison.
        const auto loads = report->reloads.size();

        auto* row = c.endRow ? form->getEndPicker() : form->getStartPicker();
        auto* rowButton = rowsOf<juce::Button> (*row).getFirst();
        // Typing needs the keyboard focus, so the case ends here if the row has no button or
        // cannot take it.
        ASSERT_TRUE (rowButton != nullptr && focusOn (*rowButton));
        pressKeys (*rowButton, c.typed);
        const auto boxes = dialogs.getShown().size();
        // A pointer click and not the prepare() helper, which calls buttonClicked directly and
        // would pass by the focus change that a real click brings while text is still pending.
        clickWithPointer (*form->getPrepareButton());
        pump();

        if (c.start != nullptr)
        {
            EXPECT_EQ (report->reloads.size(), loads + 1);
            // Falls back to an empty record, since back() on an empty list is undefined and the
            // failed count above does not stop the test.
            const auto handed = report->reloads.empty() ? RecordingReport::Reload{} : report->reloads.back();
            EXPECT_EQ (handed.start, c.start);
            EXPECT_EQ (handed.end, c.end);
            EXPECT_EQ (dialogs.getShown().size(), boxes);
        }
        else
        {
            EXPECT_EQ (report->reloads.size(), loads) << "the report was loaded";
            EXPECT_EQ (dialogs.getShown().size(), boxes + 1) << "one box";
            // Read only if a new box came up; otherwise the text of an earlier case's box could be
            // compared.
            const auto text = dialogs.getShown().size() > boxes ? dialogs.getShown().back().text : juce::String();
            EXPECT_TRUE (text.startsWith (row->getName() + ": ")) << text;
            EXPECT_TRUE (text.contains ("\"" + juce::String (c.typed) + "\"")) << text;
            // True counts the row's children as well, since it is the button inside the row that
            // holds the focus.
            EXPECT_TRUE (row->hasKeyboardFocus (true)) << "the focus is back on the row";
        }
        // Closes this case's window before the next one opens its own.
        window->closeMW();
        pump();
    }
}
