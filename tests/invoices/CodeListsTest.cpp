/*
 * Checks the choice rows built from the code tables for status, payment and delivery method, and
 * the fixed choice lists that need no table. A row test first changes the seeded tables where it
 * needs to, then creates a row bound to the fixture's value, and compares its texts with its shown
 * captions. The changes have to precede the creation, because the row is expected to reflect them.
 * Another test joins the tables to the translation files: a key is a prefix plus the trimmed name.
 */
#include "tests/invoices/HeadFixture.h"

#include "data/values/DocumentChoices.h"
#include "invoices/NacinDostave.h"
#include "invoices/NacinPlacila.h"
#include "invoices/RacunStatus.h"

namespace
{
    class CodeListTest : public HeadTest
    {
    protected:
        // The value the rows are bound to. Only the choosing test sets it; the others just need
        // something to bind.
        juce::Value value;
        EnglishTexts english;
    };

    /** The shown captions of a choice row. */
    juce::StringArray shownChoices (juce::ChoicePropertyComponent& row)
    {
        return row.getChoices();
    }

    // Lookups go by database id, not by position: id 26 finds its entry wherever the list holds
    // it, and an id without an entry gives an empty text and a logged index of -1.
    TEST_F (CodeListTest, statusRowTranslatesTheTrimmedNamesOfActiveRows)
    {
        db.exec ("UPDATE racunstatus SET ime='storno  ' WHERE id=26");
        db.exec ("UPDATE racunstatus SET active=0 WHERE id=41");
        auto statuses = RacunStatus::create (value, "Stanje racuna");
        ASSERT_NE (statuses, nullptr);

        EXPECT_EQ (statuses->getText (0), TRANS ("Not selected"));
        EXPECT_EQ (statuses->getText (26), TRANS ("RacunStatus_storno"));
        EXPECT_NE (statuses->getText (26), "RacunStatus_storno") << "the caption is translated";
        EXPECT_EQ (statuses->getText (30), TRANS ("RacunStatus_issued"));

        log.clear();
        EXPECT_EQ (statuses->getText (41), "") << "an inactive status is not offered";
        EXPECT_TRUE (log.contains ("<RacunStatus::getText> FATAL ERROR: index -1"));

        const auto shown = shownChoices (*statuses);
        // Ten seeded statuses less the inactive 41 leave nine, and "Not selected" in front makes
        // ten again.
        EXPECT_EQ (shown.size(), 10);
        EXPECT_EQ (shown[0], TRANS ("Not selected"));
        EXPECT_EQ (shown[1], TRANS ("RacunStatus_not issued"));
    }

    // Here getText gives the bare key and the shown caption its translation, unlike the status
    // row, whose getText is translated already.
    TEST_F (CodeListTest, paymentMethodRowKnowsKeysAndFiscalFlags)
    {
        auto methods = NacinPlacila::create (value, "Nacin placila");
        ASSERT_NE (methods, nullptr);
        EXPECT_EQ (methods->getText (2), "NP_Gotovina") << "the key, untranslated";
        EXPECT_EQ (shownChoices (*methods)[1], TRANS ("NP_Gotovina"));
        EXPECT_EQ (shownChoices (*methods).size(), 6) << "inactive method 4 is not offered, and nothing else is added";

        // Id 4 is left out of the list because it is inactive; the lookups below show what it
        // gives.
        for (auto [id, furs] : {std::pair{1, true}, {2, true}, {3, true}, {5, false}, {6, false}, {7, false}})
            EXPECT_EQ (methods->getFurs (id), furs) << "method " << id;

        log.clear();
        // False is also the answer for an id that is not offered, so only the log tells it from a
        // method whose flag is off.
        EXPECT_FALSE (methods->getFurs (4));
        EXPECT_TRUE (log.contains ("<NacinPlacila::getFurs> FATAL ERROR: index -1"));
        // This list has no "Not selected" entry, so id 0 is as unknown as any missing id.
        EXPECT_EQ (methods->getText (0), "");
        EXPECT_TRUE (log.contains ("<NacinPlacila::getText> FATAL ERROR: index -1"));
    }

    TEST_F (CodeListTest, deliveryMethodRowKnowsItsKeys)
    {
        db.exec ("UPDATE nacindostave SET oznaka=' Kurir ' WHERE id=2");
        db.exec ("UPDATE nacindostave SET active=0 WHERE id=4");
        auto methods = NacinDostave::create (value, "Nacin dostave");
        ASSERT_NE (methods, nullptr);
        EXPECT_EQ (methods->getText (2), "ND_Kurir");
        EXPECT_EQ (methods->getText (juce::var (5)), "ND_Osebno");
        // Five seeded methods less the inactive 4.
        EXPECT_EQ (shownChoices (*methods).size(), 4);

        log.clear();
        EXPECT_EQ (methods->getText (4), "");
        EXPECT_TRUE (log.contains ("<NacinDostave::getText> FATAL ERROR: index -1"));
    }

    // A table that cannot be read must still give a usable row. The status row keeps "Not
    // selected", which does not come from the table; the other two are empty.
    TEST_F (CodeListTest, unreadableTablesGiveRowsWithoutTheirEntries)
    {
        for (auto* table : {"racunstatus", "nacinplacila", "nacindostave"})
            db.exec (std::string ("RENAME TABLE ") + table + " TO " + table + "_away");

        auto statuses = RacunStatus::create (value, "Stanje racuna");
        auto payments = NacinPlacila::create (value, "Nacin placila");
        auto deliveries = NacinDostave::create (value, "Nacin dostave");
        EXPECT_EQ (shownChoices (*statuses), juce::StringArray (TRANS ("Not selected")));
        EXPECT_EQ (shownChoices (*payments).size(), 0);
        EXPECT_EQ (shownChoices (*deliveries).size(), 0);
        // Method 2 has its flag set in the seeded table, so false here comes from the missing
        // entry.
        EXPECT_FALSE (payments->getFurs (2));
    }

    TEST_F (CodeListTest, choosingWritesTheIdIntoTheBoundValue)
    {
        // Set before the row is created, so that the box has an id to show from the start.
        value = 5;
        auto methods = NacinPlacila::create (value, "Nacin placila");
        juce::ComboBox* box = nullptr;
        // The combo box is a private member of juce::ChoicePropertyComponent, so it is looked up
        // among the children.
        for (auto* child : methods->getChildren())
            if (auto* b = dynamic_cast<juce::ComboBox*> (child))
                box = b;
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), TRANS ("NP_TRR")) << "the bound id shows its method";

        // Index 2 is the third entry of 1, 2, 3, 5, 6, 7, so id 3 is written.
        box->setSelectedItemIndex (2, juce::sendNotificationSync);
        EXPECT_EQ ((int) value.getValue(), 3);
    }

    TEST_F (HeadTest, everySeededCodeRowHasItsCaptionInEveryTranslationFile)
    {
        juce::StringArray keys;
        for (auto& row : db.rows ("SELECT ime FROM racunstatus"))
            keys.add ("RacunStatus_" + juce::String::fromUTF8 (row[0].value_or ("").c_str()).trim());
        for (auto& row : db.rows ("SELECT oznaka FROM nacinplacila"))
            keys.add ("NP_" + juce::String::fromUTF8 (row[0].value_or ("").c_str()).trim());
        for (auto& row : db.rows ("SELECT oznaka FROM nacindostave"))
            keys.add ("ND_" + juce::String::fromUTF8 (row[0].value_or ("").c_str()).trim());
        // Counts the rows of all three tables, inactive ones included, so a row added to the seed
        // without adjusting this sum is noticed.
        ASSERT_EQ (keys.size(), 10 + 7 + 5);

        for (auto* name : {"slovensko.txt", "english.txt", "slo-eng.txt"})
        {
            const auto table =
                MostrelLanguage::parse (juce::File (MOSTREL_RESOURCES_DIR).getChildFile (name).loadFileAsString());
            for (auto& key : keys)
                EXPECT_TRUE (table->getMappings().containsKey (key)) << name << " lacks " << key;
        }
    }

    TEST (DocumentChoiceLists, lookUpsByValue)
    {
        EnglishTexts english;
        const auto filter = tipRacunaFilterChoices();
        EXPECT_EQ (filter.getCaptionFor (13), "Received invoice & Other received invoice");
        EXPECT_EQ (filter.getCaptionFor (3), "Invoice & Other invoice");
        EXPECT_EQ (filter.getCaptionFor (5), "");

        const auto kinds = vrstePostavkChoices();
        EXPECT_EQ (kinds.size(), 24);
        EXPECT_EQ (kinds.getCaptionFor (105), "StroskiG");
        // The list is not in the order of its values: 107 stands at 10, before 105 at 11. A value
        // must therefore not be used as a position.
        EXPECT_EQ (kinds.indexOfValue (105), 11);
        EXPECT_EQ (kinds.indexOfValue (107), 10);
        EXPECT_EQ (kinds.getCaptionFor (2), "DodajArtikel") << "stems are not translated";
    }
} // namespace
