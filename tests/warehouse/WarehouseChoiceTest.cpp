/*
 * Checks the property row that offers the warehouses in a combo box and writes the chosen id into
 * a juce::Value. A row is created from the database with a starting value, read through its box
 * texts and its getSkladisce() and getKonsig(), and changed by choosing as a user would. The last
 * test keeps two rows open while a warehouse is added through its window, so the rows have to
 * refresh themselves.
 */
#include "WarehouseFixture.h"

#include "warehouse/SkladisceAdd.h"
#include "warehouse/SkladisceChoicePropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/WindowCommand.h"

namespace
{
    // Reads the first combo box found in the row, in the order shown. A row without one gives an
    // empty list.
    juce::StringArray itemTexts (juce::PropertyComponent& row)
    {
        juce::StringArray texts;
        if (auto* box = rowsOf<juce::ComboBox> (row).getFirst())
            for (int i = 0; i < box->getNumItems(); ++i)
                texts.add (box->getItemText (i));
        return texts;
    }
} // namespace

using WarehouseChoice = WarehouseTest;

TEST_F (WarehouseChoice, eachWarehouseComesWithItsConsignmentPartner)
{
    const int own = addWarehouse ("  Klet  ");
    const int consignment = addWarehouse ("Vinoteka", 5);

    juce::Value value (consignment);
    auto row = SkladisceChoicePropertyComponent::loadAndCreate (value, "Skladisce");
    const juce::StringArray offered{juce::translate ("Not selected"), "Klet", "Vinoteka"};
    EXPECT_EQ (itemTexts (*row), offered) << "names trimmed";
    EXPECT_EQ (chosenText (row.get()), "Vinoteka");

    const auto chosen = row->getSkladisce();
    EXPECT_EQ (chosen.id, consignment);
    EXPECT_EQ (chosen.ime, "Vinoteka");
    EXPECT_EQ (chosen.konsig.id, 5);
    EXPECT_EQ (chosen.konsig.ime, "") << "of the partner only the id is known";
    // A warehouse added without naming a partner belongs to partner 1.
    EXPECT_EQ (row->getKonsig (juce::Value (own)).id, 1);

    ASSERT_TRUE (choose (row.get(), juce::translate ("Not selected")));
    const auto none = row->getSkladisce();
    EXPECT_EQ ((int) value.getValue(), 0);
    EXPECT_EQ (none.id, 0);
    EXPECT_EQ (none.ime, juce::translate ("Not selected"));
    EXPECT_EQ (none.konsig.id, 0);

    log.clear();
    // No warehouse has this id. Each of the two lookups logs its failed index, hence the count of
    // 2, and the partner id is -1, which differs from the 0 given when nothing is selected.
    const juce::Value unknown (77);
    EXPECT_EQ (row->getText (unknown), "");
    EXPECT_EQ (row->getKonsig (unknown).id, -1);
    EXPECT_EQ (log.count ("FATAL ERROR: index -1"), 2);

    row->setSkladisceID (juce::Value (own));
    EXPECT_EQ ((int) value.getValue(), own);
    EXPECT_EQ (chosenText (row.get()), "Klet");
}

TEST_F (WarehouseChoice, aWarehouseOutOfUseIsOfferedOnlyWhileItIsTheRowsValue)
{
    addWarehouse ("Klet");
    const int closed = addWarehouse ("Stara klet", 1, 0);
    struct Case
    {
        int value;
        bool offered;
    };
    // The closed warehouse must still be offered to a row that already holds it, or opening an old
    // record would lose its warehouse.
    for (auto c : {Case{0, false}, Case{closed, true}})
    {
        juce::Value value (c.value);
        auto row = SkladisceChoicePropertyComponent::loadAndCreate (value, "Skladisce");
        EXPECT_EQ (itemTexts (*row).contains ("Stara klet"), c.offered) << "value " << c.value;
        EXPECT_EQ (row->getSkladisce().ime, c.offered ? "Stara klet" : juce::translate ("Not selected"));
    }
}

// Rows left open (a form's, a delivery note's of every warehouse) while a
// warehouse is added through its own window offer it, their choice kept.
TEST_F (WarehouseChoice, anOpenRowOffersAWarehouseAddedThroughItsWindowAndKeepsItsChoice)
{
    const int own = addWarehouse ("Klet");
    using Offered = SkladisceChoicePropertyComponent::Offered;
    // Each row has a value of its own, so a choice made in one cannot show up in the other.
    juce::Value inUseValue (own), allValue (own);
    auto inUse = SkladisceChoicePropertyComponent::loadAndCreate (inUseValue, "Skladisce");
    auto all = SkladisceChoicePropertyComponent::loadAndCreate (allValue, "Skladisce", Offered::all);

    auto* window = SkladisceAdd::launch ("Dodaj skladisce", &parent, nullptr);
    auto* form = screenOf<SkladisceAdd> (window);
    ASSERT_NE (form, nullptr);
    form->getNameValue() = juce::String ("Vinoteka");
    click (window, WindowCommand::ok);
    pump();
    const int added = std::stoi (db.value ("SELECT id FROM skladisce WHERE ime='Vinoteka'"));

    // Both kinds of row must list the new warehouse without being created again, and the new entry
    // must be selectable and not merely visible.
    for (auto* row : {inUse.get(), all.get()})
    {
        const juce::StringArray expected{juce::translate ("Not selected"), "Klet", "Vinoteka"};
        EXPECT_EQ (itemTexts (*row), expected);
        EXPECT_EQ (chosenText (row), "Klet") << "the choice made stays";
        ASSERT_TRUE (choose (row, "Vinoteka"));
        EXPECT_EQ (row->getSkladisce().id, added);
    }
    EXPECT_EQ ((int) inUseValue.getValue(), added);
}
