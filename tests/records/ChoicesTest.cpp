/*
 * Checks the controls that let a user pick a quality, a unit or a warehouse, mostly against rows
 * changed by SQL beforehand. Each control is tested in both directions: which item a stored value
 * shows, and what a choice writes back to the juce::Value or the browser row. Showing a value must
 * not count as a change, so several checks make sure that nothing was written before a choice was
 * made.
 */
#include "records/EnotaCombo.h"
#include "records/KvalitetaChoicePropertyComponent.h"
#include "records/SkladisceListener.h"
#include "records/ValUnitPropertyComponent.h"
#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"
#include "ui/browser/PregledBaze.h"

namespace
{
    /** The choice rows over a new database (qualities 1 to 5, units 1 to 36). */
    class Choices : public UiTest
    {
    protected:
        // Looks at the direct children only and returns the first combo box. It throws when there
        // is none, as a reference cannot be null; GoogleTest reports the exception as a failure of
        // the test.
        static juce::ComboBox& boxOf (juce::Component& row)
        {
            for (auto* child : row.getChildren())
                if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                    return *box;
            throw std::runtime_error ("no combo box");
        }

        static juce::StringArray itemTexts (juce::ComboBox& box)
        {
            juce::StringArray texts;
            for (int i = 0; i < box.getNumItems(); ++i)
                texts.add (box.getItemText (i));
            return texts;
        }

        TestDatabase db;
    };

    skladisce warehouse (int id, const char* name)
    {
        skladisce w;
        w.id = id;
        w.ime = name;
        return w;
    }

    TEST_F (Choices, everyQualityIsOfferedInServerOrderAlsoOneWithoutALabel)
    {
        // Prepares three unusual rows: a label that is empty, one with spaces around it, and an
        // inactive quality with an id outside the run of 1 to 5.
        db.exec ("UPDATE kvaliteta SET oznaka='' WHERE id=3");
        db.exec ("UPDATE kvaliteta SET oznaka='  Deželno  ' WHERE id=4");
        db.exec ("INSERT INTO kvaliteta(id,oznaka,active) VALUES(9,'Arhivsko',0)");

        juce::Value value (2);
        auto row = KvalitetaChoicePropertyComponent::loadAndCreate (value, "Kvaliteta");
        auto& box = boxOf (*row);

        const juce::StringArray expected{"Namizno", "Kakovostno", juce::String(), juce::String::fromUTF8 ("Deželno"),
                                         "PTP",     "Arhivsko"};
        EXPECT_EQ (itemTexts (box), expected)
            << "the server's order, labels trimmed, the empty and the inactive one offered";
        EXPECT_EQ (box.getText(), "Kakovostno");
        EXPECT_EQ (row->getID(), 2);

        // The index counts from zero, so 2 is the item with the empty label, id 3. The synchronous
        // notification makes sure the value is written before the next line reads it.
        box.setSelectedItemIndex (2, juce::sendNotificationSync);
        EXPECT_EQ ((int) value.getValue(), 3) << "the quality without a label can be chosen";
        EXPECT_EQ (row->getID(), 3);

        log.clear();
        // No quality has the id 42. The log was cleared just before, so the warning must come from
        // this lookup.
        value = 42;
        EXPECT_EQ (row->getID(), -1);
        EXPECT_TRUE (log.contains ("<KvalitetaChoicePropertyComponent::getID> WARNING: index not found"));
    }

    TEST_F (Choices, aFailedQualityQueryGivesARowWithoutItems)
    {
        // With the table renamed the query fails. The value 1 is the id of an ordinary quality, so
        // the -1 below is due to the missing items and not to the value.
        db.exec ("RENAME TABLE kvaliteta TO kvaliteta_old");
        juce::Value value (1);
        auto row = KvalitetaChoicePropertyComponent::loadAndCreate (value, "Kvaliteta");
        EXPECT_EQ (boxOf (*row).getNumItems(), 0);
        EXPECT_EQ (row->getID(), -1);
    }

    TEST_F (Choices, theUnitRowOffersTheUnitsOfItsMask)
    {
        // The spaces have to be gone in the list: the expected texts contain plain "kos".
        db.exec ("UPDATE enota SET oznaka=' kos ' WHERE id=32");
        struct Case
        {
            int mask;
            juce::StringArray offered;
        };
        const juce::StringArray pieces{"kpl", "kos", "steklenica", "zaboj", "karton", "paleta"};
        // Unit 32, "kos", belongs to mask 64 but not to mask 2, and mask 0 offers nothing. In the
        // last two cases the box shows no text while the unit value stays 32, so opening a row
        // with an unsuitable mask loses no data.
        const Case cases[] = {
            {64, pieces},
            {2, {"ml", "l", "dl", "hl", "m3"}},
            {0, {}},
        };
        for (auto& c : cases)
        {
            juce::Value quantity ("12"), unit (32);
            auto row = ValUnitPropertyComponent::loadAndCreate (quantity, unit, "Enota", c.mask, 0.3f);
            pump();
            EXPECT_EQ (itemTexts (row->getComboBox()), c.offered) << "mask " << c.mask;
            EXPECT_EQ (row->getText(), "12");
            EXPECT_EQ ((int) unit.getValue(), 32) << "mask " << c.mask << ": the unit is not changed by the row";
            EXPECT_EQ (row->getComboBox().getText(), c.offered.contains ("kos") ? "kos" : "") << "mask " << c.mask;
        }

        juce::Value quantity ("1"), unit (7);
        auto all = ValUnitPropertyComponent::loadAndCreate (quantity, unit, "Enota", 2048, 0.3f);
        pump();
        EXPECT_EQ (all->getComboBox().getNumItems(), 36);
        EXPECT_EQ (all->getComboBox().getText(), "l");
        // Mask 2048 offers all 36 units in the order of their ids, so index 31 is unit 32.
        all->getComboBox().setSelectedItemIndex (31, juce::sendNotificationSync);
        EXPECT_EQ ((int) unit.getValue(), 32) << "choosing writes the unit's id";
    }

    TEST_F (Choices, theUnitCellWritesOnlyAnotherUnitIntoItsRow)
    {
        db.exec ("INSERT INTO model(id,oznaka,volumen,enota,active) VALUES(5,'Bordo',0.75,7,1)");
        PregledBaze browser (
            "SELECT model.id AS id,model.oznaka AS oznaka,model.enota AS enotaid,enota.oznaka AS enota "
            "FROM model LEFT JOIN enota ON enota.id=model.enota WHERE model.id=5",
            1, ColumnSpec());
        ASSERT_EQ (browser.getNumRows(), 1);

        // Column 4 is the label, the fourth column of the query; the unit's id is in the row as
        // enotaid.
        auto* combo = EnotaCombo::refreshForCell (nullptr, browser, 0, 4);
        // The test takes ownership of the returned combo. It is declared after the browser and so
        // destroyed before it, and the later refresh returns the same pointer, so there is no
        // second object to delete.
        std::unique_ptr<EnotaCombo> owned (combo);
        EXPECT_EQ (combo->getNumItems(), 36);
        EXPECT_EQ (combo->getItemText (6), "l");
        EXPECT_EQ (combo->getItemId (6), 8) << "item ids are the unit ids + 1";
        EXPECT_TRUE (log.contains ("<EnotaCombo::setRowAndColumn> row:0 column:4"));
        pump();
        EXPECT_EQ (combo->getText(), "l");
        EXPECT_EQ (browser.getSaveModifiedSQL ("id"), "") << "showing the row's unit writes nothing";

        EXPECT_EQ (EnotaCombo::refreshForCell (combo, browser, 0, 4), combo) << "a cell keeps its combo";

        // Item id 8 is unit 7, which the row already has.
        combo->setSelectedId (8, juce::sendNotificationSync);
        EXPECT_EQ (browser.getSaveModifiedSQL ("id"), "") << "the same unit chosen again writes nothing";

        // Item id 33 is unit 32. The row gets both the new id and the new label, while the SQL
        // must store the id in the column enota, although the query uses that name for the label.
        combo->setSelectedId (33, juce::sendNotificationSync);
        auto* row = browser.getRow (0);
        EXPECT_EQ (row->getStringAttribute ("enotaid"), "32");
        EXPECT_EQ (row->getStringAttribute ("enota"), "kos");
        EXPECT_TRUE (browser.getSaveModifiedSQL ("id").contains ("enota=32")) << browser.getSaveModifiedSQL ("id");
    }

    TEST_F (Choices, theWarehouseSlotsRefuseNumbersOutsideThem)
    {
        struct Case
        {
            int slot;
            bool stored;
        };
        // Slot 1 is tried together with its neighbours on both sides. A refused number must leave
        // the listener with its initial id of -1.
        for (auto c : {Case{0, false}, Case{1, true}, Case{2, false}})
        {
            SkladisceListener listener;
            EXPECT_EQ (listener.getSkladisce().id, -1);
            // Cleared in each round, since the error logged for slot 0 would otherwise still be
            // found when slot 1 is checked.
            log.clear();
            listener.setSkladisceIDN (warehouse (4, "Klet"), c.slot);
            EXPECT_EQ (listener.getSkladisce().id, c.stored ? 4 : -1) << "slot " << c.slot;
            EXPECT_EQ (log.contains ("<SkladisceListener::setSkladisceIDN> ERROR skladisce is wrong"), !c.stored)
                << "slot " << c.slot;
        }
    }
} // namespace
