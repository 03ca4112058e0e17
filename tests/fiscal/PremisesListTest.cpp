/*
 * Runs the premises list against a test database and a local fiscal service, and checks what
 * commands and clicks do to the open windows, the stored rows and the requests sent. The picker
 * holds the list's window and the list holds the form's, so a test reaches the form through both.
 * The usual path is to open the list, select a row by its label, queue the dialog answers, send
 * the command and pump messages before looking at the outcome. Cases that open a list of their own
 * first close the windows left by the case before.
 */
#include "ListsFixture.h"

#include "data/settings/SettingsStore.h"
#include "fiscal/AddProstor.h"
#include "fiscal/PoslovniprostorButtonPropertyComponent.h"
#include "fiscal/PregledBazeProstor.h"

namespace
{
    // Gives null both without a window and when the window shows something else, so the tests can
    // read null as "no form is open".
    AddProstor* premisesFormOf (MWindow* window)
    {
        return window != nullptr ? dynamic_cast<AddProstor*> (window->getWindowAction()) : nullptr;
    }
} // namespace

/** The premises list opened from a settings-page picker: for editing unless
    said otherwise. */
class PremisesList : public FiscalListsTest
{
protected:
    // The picker is destroyed while everything the base fixture holds still stands; the base
    // teardown comes second.
    void TearDown() override
    {
        picker.reset();
        FiscalListsTest::TearDown();
    }

    // Drops the previous picker and pumps before making the new one, so that a case does not start
    // with the list of the last. The result is null if no window came up or if it holds something
    // else. The list belongs to the current picker, so fetch a new pointer after another call.
    PregledBazeProstor* openList (bool editing = true)
    {
        picker.reset();
        pump();
        picker = std::make_unique<PoslovniprostorButtonPropertyComponent> (nullptr, nullptr);
        if (editing)
            picker->launchEdit();
        else
            picker->launchSelect();
        pump (60);
        return dynamic_cast<PregledBazeProstor*> (listOf (picker->childWindow.get()));
    }

    MostrelWindow* listWindow() { return dynamic_cast<MostrelWindow*> (picker->childWindow.get()); }

    // Joins the columns in the order of the query, as in "1:1:3:1". CONCAT_WS leaves out NULL
    // columns, so a NULL mesid would give three parts and not an empty third one.
    std::string row (int id)
    {
        return db->value ("SELECT CONCAT_WS(':',status,prijava,mesid,active) FROM fubprem WHERE id="
                          + std::to_string (id));
    }

    // The filter on opomba passes over messages that did not end in OK, so this is the key of the
    // newest accepted one.
    std::string lastMessage() { return db->value ("SELECT MAX(id) FROM fumessage WHERE tip2=4 AND opomba='OK'"); }

    // Null until openList() has run. listWindow() reads through it, so the list has to be opened
    // first.
    std::unique_ptr<PoslovniprostorButtonPropertyComponent> picker;
};

TEST_F (PremisesList, listsTheCurrentVersionsByLabelAndShowsDatesAndFlagsAsTexts)
{
    auto* list = openList();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (column (*list, "oznakapp"), juce::StringArray ({"PP1", "REG", "ZED"}))
        << "GONE's newest row is deleted, so its older active row is not listed either";
    // 10, 12, 2 is not the order of the keys, which shows that the label decides the sorting. The
    // keys also pin which stored version stands for each label.
    EXPECT_EQ (column (*list, "id"), juce::StringArray ({"10", "12", "2"}));

    // A lower-case z has to find the upper-case label ZED.
    list->keyPressed (juce::KeyPress ('z', {}, 'z'));
    ASSERT_NE (list->getSelectedRow(), nullptr);
    EXPECT_EQ (list->getSelectedRow()->getStringAttribute ("oznakapp"), "ZED");

    struct Case
    {
        const char* label;
        const char* column;
        juce::String text;
    };
    const Case cases[] = {
        {"PP1", "veljava", "01.03.2021"},
        {"ZED", "veljava", "30.06.2019"},
        {"PP1", "status", juce::translate ("bool_false")},
        {"REG", "status", juce::translate ("bool_true")},
        {"REG", "prijava", juce::translate ("bool_true")},
        {"ZED", "prijava", juce::translate ("bool_false")},
    };
    for (auto& c : cases)
    {
        juce::Justification justification (0);
        auto* row = list->getRow (indexWhere (*list, "oznakapp", c.label));
        ASSERT_NE (row, nullptr) << c.label;
        EXPECT_EQ (list->getTextForCell (row, c.column, justification), c.text) << c.label << " " << c.column;
    }
    // juce::translate() returns the key itself when it has no translation. Without this check,
    // cells showing the bare key would match the expected texts above.
    EXPECT_NE (juce::translate ("bool_true"), "bool_true") << "the flags are translated";
}

TEST_F (PremisesList, commandsOpenTheFormOnlyWhereTheyMayAndDeleteOnlyWhenAsked)
{
    struct Case
    {
        const char* what;
        const char* selected; // label, nullptr: none
        int command;
        // Replies in the order the boxes come: in the insert question 0 is Cancel, 1 Yes and 2 No.
        // Boxes that merely inform, such as the one for an edit without a row, are expected with
        // no reply queued.
        std::vector<int> answers;
        const char* box; // key of the box shown, nullptr: none
        bool formOpens;
        const char* label; // the form's label
        bool labelEnabled;
        const char* kind;
        // Deleting clears the flag and keeps the row, so the accepted delete is the one case that
        // expects "0" here.
        std::string zedActive = "1";
    };
    // The database is not restored between these cases, so the accepted delete has to stay last:
    // after it ZED is gone from the list, and a case expecting "1" would fail. Answering Yes to
    // the insert question copies REG's label and kind but leaves the label editable, while editing
    // PP1 locks it.
    const Case cases[] = {
        {"insert from a row, Cancel", "PP1", 6, {0}, "Prenesi podatke prostora v nov?", false, "", false, ""},
        {"insert from a row, No", "PP1", 6, {2}, "Prenesi podatke prostora v nov?", true, "", true, "N-bprem"},
        {"insert from a row, Yes", "REG", 6, {1}, "Prenesi podatke prostora v nov?", true, "REG", true, "B-bprem"},
        {"insert without a row", nullptr, 6, {}, nullptr, true, "", true, "N-bprem"},
        {"edit without a row", nullptr, 3, {}, "prostor ni izbran", false, "", false, ""},
        {"edit of a registered row", "REG", 3, {}, "prostor ni odjavljen", false, "", false, ""},
        {"edit of an unregistered row", "PP1", 3, {}, nullptr, true, "PP1", false, "N-bprem"},
        {"delete without a row", nullptr, 5, {}, "prostor ni izbran delete", false, "", false, ""},
        {"delete declined", "ZED", 5, {0}, "Want to delete", false, "", false, ""},
        {"delete accepted", "ZED", 5, {1}, "Want to delete", false, "", false, "", "0"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        closeWindows();
        // Made anew in the loop, so the counts below cover the boxes of this case alone.
        ScriptedDialogs script;
        auto* list = openList();
        ASSERT_NE (list, nullptr);
        if (c.selected != nullptr)
        {
            ASSERT_TRUE (selectWhere (*list, "oznakapp", c.selected));
        }
        for (int answer : c.answers)
            script.thenAnswer (answer);

        ASSERT_TRUE (press (listWindow(), c.command));
        pump();

        EXPECT_EQ (script.getUnexpected(), 0) << "no error question";
        EXPECT_EQ (script.getShown().size(), c.box != nullptr ? 1u : 0u);
        if (c.box != nullptr)
        {
            EXPECT_TRUE (shown (script, c.box));
        }
        EXPECT_NE (listWindow(), nullptr) << "the list stays open";

        // This is the list's own child window. The picker's child window is the list itself, which
        // has to stay open.
        auto* form = premisesFormOf (list->childWindow.get());
        ASSERT_EQ (form != nullptr, c.formOpens);
        if (form != nullptr)
        {
            auto* label = textRow (*form, "prostor_oznakapp");
            ASSERT_NE (label, nullptr);
            EXPECT_EQ (label->getText(), c.label);
            EXPECT_EQ (label->isEnabled(), c.labelEnabled);
            EXPECT_EQ (textRow (*form, "taxnumber_fubprem")->getText(), "12345678");
            auto kinds = rowsOf<juce::ComboBox> (*form);
            ASSERT_FALSE (kinds.isEmpty());
            EXPECT_EQ (kinds.getFirst()->getText(), juce::translate (c.kind));
        }

        EXPECT_EQ (db->value ("SELECT active FROM fubprem WHERE id=2"), c.zedActive);
        EXPECT_EQ (indexWhere (*list, "oznakapp", "ZED") >= 0, c.zedActive == "1") << "the list shows what is stored";
    }
}

TEST_F (PremisesList, deregistrationClosesThePremisesAtTheServiceAndThenInTheRow)
{
    struct Case
    {
        const char* what;
        int answer;
        const char* scenario;
        // Runs once the list has loaded, so it can make the database differ from what the list
        // shows.
        const char* setup;    // a statement before the command, nullptr: none
        int sent;             // requests the service received
        const char* failure;  // key of the error text shown, nullptr: none
        // A stored closing turns "1:1:3:1" into "0:0:{M}:1": both flags are cleared, mesid moves
        // from message 3 to the new one, and the premises stays active.
        const char* rowAfter; // "status:prijava:mesid:active", "{M}" the new message's key
        const char* logged = nullptr;
    };
    // The order is question, check of the stored status, request, row update. A service error
    // therefore leaves the row as it was, while a refused update comes after the service has
    // already received the closing and needs a text of its own. In the last case the list still
    // shows REG as registered, yet the stored status 0 stops the command before a request goes
    // out.
    const Case cases[] = {
        {"answered No", 2, "success", nullptr, 0, nullptr, "1:1:3:1"},
        {"answered Yes", 1, "success", nullptr, 1, nullptr, "0:0:{M}:1"},
        {"the service replies with an error", 1, "error", nullptr, 1, "prostor odjava action failed", "1:1:3:1"},
        {"the row cannot be updated after the service closed it", 1, "success",
         "CREATE TRIGGER refuse_premises BEFORE UPDATE ON fubprem FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'",
         1, "Business Premise closed on FURS but not written to database!", "1:1:3:1"},
        {"the database says it is not registered", 1, "success", "UPDATE fubprem SET status=0 WHERE id=12", 0,
         "prostor odjava action failed", "0:1:3:1", "Not on FURS!"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        closeWindows();
        ScriptedDialogs script;
        // The trigger of one case must not reach the next, which updates fubprem itself, so the
        // database is renewed each time round.
        freshDatabase();
        service->setScenario (c.scenario);
        // The service keeps its records from case to case; the count taken here separates this
        // case's requests from the older ones.
        const auto before = service->getPeer().getRecords().size();

        auto* list = openList();
        ASSERT_NE (list, nullptr);
        ASSERT_TRUE (selectWhere (*list, "oznakapp", "REG"));
        if (c.setup != nullptr)
            db->exec (c.setup);
        // Cleared after the loading and the setup, so that a text found later was logged by the
        // command.
        log.clear();

        script.thenAnswer (c.answer);
        if (c.failure != nullptr)
            script.thenAnswer (1); // back to the list
        ASSERT_TRUE (press (listWindow(), 5));
        pump();

        EXPECT_EQ (script.getUnexpected(), 0);
        EXPECT_TRUE (shown (script, "Odjavi prostor?"));
        if (c.failure != nullptr)
        {
            EXPECT_TRUE (shown (script, c.failure));
        }
        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (c.logged));
        }

        const auto sent = requestsSince (before);
        ASSERT_EQ ((int) sent.size(), c.sent);
        // Applies to the failing cases that sent something as well: the request must be a valid
        // closing of REG whatever happened afterwards.
        if (!sent.empty())
        {
            expectAcceptedPremisesRequest (sent[0]);
            auto body = requestBody (sent[0]);
            ASSERT_NE (body, nullptr);
            auto* closing = findElement (*body, "fu:ClosingTag");
            ASSERT_NE (closing, nullptr);
            EXPECT_EQ (closing->getAllSubText(), "Z");
            EXPECT_EQ (findElement (*body, "fu:BusinessPremiseID")->getAllSubText(), "REG");
        }

        EXPECT_EQ (row (12), juce::String (c.rowAfter).replace ("{M}", lastMessage()).toStdString());
        EXPECT_EQ (db->value ("SELECT COUNT(*) FROM fubprem"), "7") << "no new version";

        // "answered Yes" alone gets in here: "answered No" sends nothing and the others name a
        // failure. Command 3 on REG was refused in the previous test while it was registered; now
        // it has to open the form.
        if (c.failure == nullptr && c.sent == 1)
        {
            // After the reload the row is known as deregistered and opens.
            auto* reg = list->getRow (indexWhere (*list, "oznakapp", "REG"));
            ASSERT_NE (reg, nullptr);
            EXPECT_EQ (reg->getIntAttribute ("status"), 0);
            ASSERT_TRUE (selectWhere (*list, "oznakapp", "REG"));
            ASSERT_TRUE (press (listWindow(), 3));
            pump();
            auto* form = premisesFormOf (list->childWindow.get());
            ASSERT_NE (form, nullptr);
            EXPECT_EQ (textRow (*form, "prostor_oznakapp")->getText(), "REG");
            EXPECT_FALSE (textRow (*form, "prostor_oznakapp")->isEnabled());
        }
    }
}

TEST_F (PremisesList, deregistrationReportsWhatItDid)
{
    struct Case
    {
        const char* what;
        const char* selected;
        const char* setup;
        // 0 means closed and stored, -1 closed at the service but not stored, and -2 not closed.
        // Only the missing selection gives -2 without an error text.
        int result;
        const char* errorText; // nullptr: none set
    };
    const Case cases[] = {
        {"nothing selected", nullptr, nullptr, -2, nullptr},
        {"stored", "REG", nullptr, 0, nullptr},
        {"closed at the service, the row refused", "REG",
         "CREATE TRIGGER refuse_premises BEFORE UPDATE ON fubprem FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'",
         -1, "Business Premise closed on FURS but not written to database!"},
        {"not registered in the database", "ZED", nullptr, -2, "Not on FURS!"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        closeWindows();
        freshDatabase();
        auto* list = openList();
        ASSERT_NE (list, nullptr);
        if (c.selected != nullptr)
        {
            ASSERT_TRUE (selectWhere (*list, "oznakapp", c.selected));
        }
        if (c.setup != nullptr)
            db->exec (c.setup);
        // Emptied first, so that a text found after the call was set by the call.
        list->setErrorMessage ({});

        EXPECT_EQ (list->odjaviProstor(), c.result);
        EXPECT_EQ (list->getErrorMessage(), c.errorText != nullptr ? juce::translate (c.errorText) : juce::String());
    }
}

TEST_F (PremisesList, forEditingAClickOnTheSelectedRowDeselectsAndADoubleClickOpensTheForm)
{
    auto* list = openList();
    ASSERT_NE (list, nullptr);
    const int pp1 = indexWhere (*list, "oznakapp", "PP1");
    // The last argument is the click count of the event: two calls with 1 are two single clicks,
    // not a double click.
    auto click = [&] (int clicks) { list->cellClicked (pp1, 3, mouseEventAt (list->getTable(), {5, 5}, {}, clicks)); };

    click (1);
    ASSERT_NE (list->getSelectedRow(), nullptr);
    EXPECT_EQ (list->getSelectedRow()->getStringAttribute ("oznakapp"), "PP1");
    click (1);
    EXPECT_EQ (list->getSelectedRow(), nullptr) << "the second click deselects";
    EXPECT_EQ (list->childWindow.get(), nullptr);

    // PP1 is deselected at this point, so the double click has to open the form without relying on
    // an earlier selection.
    click (2);
    auto* form = premisesFormOf (list->childWindow.get());
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (textRow (*form, "prostor_oznakapp")->getText(), "PP1");
}

TEST_F (PremisesList, forChoosingAClickTakesTheRow)
{
    auto* list = openList (false);
    ASSERT_NE (list, nullptr);
    // The choice closes the list's window, so from here on the test asks the picker and no longer
    // uses the list.
    list->cellClicked (indexWhere (*list, "oznakapp", "REG"), 3, mouseEventAt (list->getTable(), {5, 5}));
    pump();
    EXPECT_EQ (picker->childWindow.get(), nullptr) << "the list closes after the choice";
    EXPECT_EQ (picker->getProstor().id, 12);
    EXPECT_EQ (picker->getButtonText(), "REG");
}
