/*
 * Runs the treatment kinds from typed values to stored rows. A TreatmentKind builds the form rows
 * over a Values object, loads and saves the remembered unit through SettingsStore, and turns the
 * values, an agent and a volume into a record of its own table. The tests loop over all kinds
 * where a rule is common to them and pick single kinds for limits and exceptions; filtracija is
 * the one without a quantity. The last test stores a Treatment directly to tell insert from
 * update.
 */
#include "AgentsFixture.h"

#include "cellar/treatments/SredstvoValButton.h"
#include "cellar/treatments/TreatmentKind.h"
#include "data/settings/SettingsStore.h"
#include "records/ValUnitPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    const TreatmentKind& kindNamed (const char* name)
    {
        auto* kind = TreatmentKind::find (name);
        EXPECT_NE (kind, nullptr) << name;
        return *kind;
    }

    /** The columns of a kind's table, in table order. */
    juce::StringArray columnsOf (TestDatabase& db, const TreatmentKind& kind)
    {
        juce::StringArray names;
        // Restricting the schema to DATABASE() keeps out the columns of a table with the same name
        // in another database on the server.
        for (auto& row : db.rows ("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                                  "AND TABLE_NAME='"
                                  + std::string (kind.name) + "' ORDER BY ORDINAL_POSITION"))
            names.add (*row[0]);
        return names;
    }
} // namespace

using Treatments = AgentsTest;

TEST_F (Treatments, anAgentWithNothingTypedRecordsTheRememberedUnitAndTheVolume)
{
    const int agent = addAgent ("Vse", "", 1023);
    const int glavna = addJournalRow();
    // With 0 alone, a unit that was never loaded would look the same as a remembered one; 12 tells
    // them apart.
    for (int remembered : {0, 12})
    {
        for (auto* kind : TreatmentKind::all())
        {
            // The key is optional, and a kind without a quantity has none, so nothing is
            // remembered for it here.
            if (const auto key = kind->getUnitKey())
                SettingsStore::current().setValue (*key, remembered);
            TreatmentKind::Values values;
            // Must come before the save: it copies the remembered unit into values, from which
            // saveFromValues takes it.
            kind->loadUnit (values);
            const auto treatment = kind->saveFromValues (values, agent, 250.5, glavna);
            ASSERT_GT (treatment.id, 0) << kind->name;

            const std::string where =
                " FROM " + std::string (kind->name) + " WHERE id=" + std::to_string (treatment.id);
            EXPECT_EQ (db.value ("SELECT CONCAT(glavna,'|',sredstvo,'|',volumen,'|',active)" + where),
                       std::to_string (glavna) + "|" + std::to_string (agent) + "|250.5|1")
                << kind->name;
            // With nothing typed the quantity is stored as 0, yet the unit is still recorded
            // beside it.
            if (kind->hasQuantity())
            {
                EXPECT_EQ (db.value ("SELECT CONCAT(kolicina,'|',e_kolicina)" + where),
                           "0|" + std::to_string (remembered))
                    << kind->name << " remembering " << remembered;
            }
            if (kind->hasNote())
            {
                EXPECT_EQ (db.value ("SELECT opis" + where), "") << kind->name;
            }
        }
    }
}

TEST_F (Treatments, noAgentRecordsNothingWhateverIsTyped)
{
    const int glavna = addJournalRow();
    // Both ids count as no agent. The result is then id 0, which differs from the -2 of a failed
    // insert, and the typed values are dropped.
    for (int agent : {-1, 0})
    {
        for (auto* kind : TreatmentKind::all())
        {
            TreatmentKind::Values values;
            values.kolicina = "3,5";
            values.e_kolicina = 12;
            values.opis = "opomba";
            EXPECT_EQ (kind->saveFromValues (values, agent, 100.0, glavna).id, 0) << kind->name;
            EXPECT_EQ (count (kind->name), 0) << kind->name << " with agent " << agent;
        }
    }
}

TEST_F (Treatments, aQuantityIsCutAfterTwoDecimalsWithTheTranslatedSeparator)
{
    struct Case
    {
        bool pointSeparator;
        const char* typed;
        const char* stored;
    };
    // Digits after the second decimal are dropped, not rounded: 2,349 gives 2.34, and -1,255 gives
    // -1.25, towards zero. While the comma is the separator a point is accepted too, but with the
    // point in force 1,5 ends at the comma and gives 1. Text without a number gives 0.
    const Case cases[] = {
        {false, "2,349", "2.34"}, {false, "2.999", "2.99"}, {false, "-1,255", "-1.25"}, {false, "kg", "0"},
        {false, "", "0"},         {true, "1,5", "1"},       {true, "2.349", "2.34"},
    };
    const int agent = addAgent ("Saharoza", "", 1);
    const int glavna = addJournalRow();
    const auto& sladkanje = kindNamed ("sladkanje");
    for (auto& c : cases)
    {
        // The point applies only while this object lives. It is created just for the cases that
        // need it and ends with the pass, so the next case starts with the comma again.
        std::optional<PointSeparator> point;
        if (c.pointSeparator)
            point.emplace();
        TreatmentKind::Values values;
        values.kolicina = c.typed;
        const auto treatment = sladkanje.saveFromValues (values, agent, 10.0, glavna);
        ASSERT_GT (treatment.id, 0);
        EXPECT_EQ (db.value ("SELECT kolicina FROM sladkanje WHERE id=" + std::to_string (treatment.id)), c.stored)
            << "typed " << c.typed << (c.pointSeparator ? " with the point" : " with the comma");
    }
}

TEST_F (Treatments, eachKindHasTheRowsAndColumnsOfWhatItRecords)
{
    AgentOwner owner;
    for (auto* kind : TreatmentKind::all())
    {
        TreatmentKind::Values values;
        // The array owns the rows that createProperties hands out. It is declared after values and
        // so destroyed first, which keeps the values alive for as long as the rows.
        juce::OwnedArray<juce::PropertyComponent> rows;
        rows.addArray (kind->createProperties (values, &owner));
        ASSERT_GE (rows.size(), 2) << kind->name;
        EXPECT_NE (dynamic_cast<SredstvoValButton*> (rows[0]), nullptr) << kind->name;
        EXPECT_EQ (rows[0]->getName(), juce::translate (kind->agentKey)) << kind->name;

        // The kind's own answers are compared with the real table, so a column added or removed on
        // one side only is noticed.
        const auto columns = columnsOf (db, *kind);
        const bool quantity = juce::String (kind->name) != "filtracija";
        EXPECT_EQ (kind->hasQuantity(), quantity) << kind->name;
        EXPECT_EQ (columns.contains ("kolicina") && columns.contains ("e_kolicina"), quantity) << kind->name;
        EXPECT_EQ (columns.contains ("opis"), kind->hasNote()) << kind->name;
        // One row for the agent, one for a quantity and one for a note: filtracija has 1 + 0 + 1 =
        // 2, maceracija 1 + 1 + 1 = 3.
        EXPECT_EQ (rows.size(), 1 + (quantity ? 1 : 0) + (kind->hasNote() ? 1 : 0)) << kind->name;

        bool hasUnitRow = false;
        for (auto* row : rows)
            hasUnitRow = hasUnitRow || dynamic_cast<ValUnitPropertyComponent*> (row) != nullptr;
        EXPECT_EQ (hasUnitRow, quantity) << kind->name;
    }

    // Filtration has no unit to remember: nothing is read into the value, nothing stored.
    const auto& filtracija = kindNamed ("filtracija");
    EXPECT_FALSE (filtracija.getUnitKey().has_value());
    // A setting is planted under the key that filtracija would have, so that reading it by mistake
    // would turn the 7 below into 12.
    SettingsStore::current().setValue (SettingKey::composed (filtracija.name, "e_kolicina"), 12);
    TreatmentKind::Values values;
    values.e_kolicina = 7;
    filtracija.loadUnit (values);
    EXPECT_EQ ((int) values.e_kolicina.getValue(), 7);
    // The planted setting has to go first, or the check after saveUnit would find it and not what
    // saveUnit wrote.
    SettingsStore::current().removeValue (SettingKey::composed ("filtracija", "e_kolicina"));
    filtracija.saveUnit (values);
    EXPECT_FALSE (SettingsStore::current().containsKey (SettingKey::composed ("filtracija", "e_kolicina")));

    // A kind with a quantity remembers its unit for the next editor.
    const auto& zascita = kindNamed ("zascita");
    values.e_kolicina = 13;
    zascita.saveUnit (values);
    // A fresh object, so the 13 can only have come through the settings.
    TreatmentKind::Values next;
    zascita.loadUnit (next);
    EXPECT_EQ ((int) next.e_kolicina.getValue(), 13);
}

TEST_F (Treatments, aNoteIsTakenWholeUpToItsLengthAndNoFurther)
{
    struct Case
    {
        const char* kind;
        int length;
    };
    const Case cases[] = {{"maceracija", 2000}, {"filtracija", 200}};
    const int agent = addAgent ("Vse", "", 1023);
    const int glavna = addJournalRow();
    AgentOwner owner;
    for (auto& c : cases)
    {
        const auto& kind = kindNamed (c.kind);
        TreatmentKind::Values values;
        juce::OwnedArray<juce::PropertyComponent> rows;
        rows.addArray (kind.createProperties (values, &owner));
        // The note is the last row that createProperties returns.
        auto* note = dynamic_cast<MostrelTextPropertyComponent*> (rows.getLast());
        ASSERT_NE (note, nullptr) << c.kind;
        // The letter takes two bytes in UTF-8, so a limit counted in bytes would cut the note at
        // half its length. The x is the one character too many.
        const auto typed = juce::String::repeatedString (juce::String::fromUTF8 ("ž"), c.length) + "x";
        EXPECT_EQ (typeInto (note, typed).length(), c.length) << c.kind << ": one character more cannot be typed";

        const auto treatment = kind.saveFromValues (values, agent, 1.0, glavna);
        ASSERT_GT (treatment.id, 0) << c.kind;
        EXPECT_EQ (treatment.opis, typed.substring (0, c.length));
        // CHAR_LENGTH counts characters where LENGTH would count bytes, which here would be twice
        // as many.
        EXPECT_EQ (db.value ("SELECT CHAR_LENGTH(opis) FROM " + std::string (c.kind)
                             + " WHERE id=" + std::to_string (treatment.id)),
                   std::to_string (c.length))
            << c.kind;
    }
}

TEST_F (Treatments, aRecordWhoseRowIsGoneIsInsertedAndOneWithItsRowUpdatesIt)
{
    const int agent = addAgent ("Encim", "", 8);
    Treatment treatment (kindNamed ("encimi"));
    // No row has this id. The store has to notice that, insert a new row and put the new id into
    // the record, instead of updating nothing and reporting success.
    treatment.id = 5;
    treatment.glavna = addJournalRow();
    treatment.sredstvo = agent;
    treatment.kolicina = 1.5;
    ASSERT_TRUE (treatment.storeToDB());
    EXPECT_NE (treatment.id, 5);
    EXPECT_EQ (count ("encimi WHERE id=5"), 0);
    EXPECT_EQ (db.value ("SELECT kolicina FROM encimi WHERE id=" + std::to_string (treatment.id)), "1.5");

    // Now the id belongs to a real row, so the same call changes it in place: the id stays and the
    // table still holds one row.
    const int stored = treatment.id;
    treatment.kolicina = 2.25;
    ASSERT_TRUE (treatment.storeToDB());
    EXPECT_EQ (treatment.id, stored);
    EXPECT_EQ (count ("encimi"), 1);
    EXPECT_EQ (db.value ("SELECT kolicina FROM encimi WHERE id=" + std::to_string (stored)), "2.25");
}
