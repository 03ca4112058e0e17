/*
 * Checks how the add and edit forms for warehouses turn typed names and a picked partner into rows
 * of skladisce. A test fills a form through its values, calls save() or okAction(), and then reads
 * the table through the separate connection db, so it sees what was really stored and not what the
 * form remembers. Partner 1 stands for an own warehouse throughout; another partner makes it a
 * consignment warehouse.
 */
#include "WarehouseFixture.h"

#include "partners/StrankaButtonPropertyComponent.h"
#include "warehouse/SkladisceAdd.h"
#include "data/session/StorableText.h"
#include "warehouse/SkladisceEdit.h"

namespace
{
    // Builds the record in memory only. A test that needs the partner stored as well calls
    // addPartner first and passes the id it returned.
    stranka partner (int id, const juce::String& ime = {})
    {
        stranka p;
        p.id = id;
        p.ime = ime;
        return p;
    }
} // namespace

class WarehouseForms : public WarehouseTest
{
protected:
    // Joins the three columns into one text, such as "Vinoteka|1|1", so that a single comparison
    // covers name, partner and active flag.
    std::string row (int id)
    {
        return db.value ("SELECT CONCAT(ime,'|',konsig,'|',active) FROM skladisce WHERE id=" + std::to_string (id));
    }
    int count() { return std::stoi (db.value ("SELECT COUNT(*) FROM skladisce")); }
};

TEST_F (WarehouseForms, aNewWarehouseIsStoredByItsTrimmedNameAsAnOwnWarehouse)
{
    struct Case
    {
        const char* typed;
        std::string stored;
    };
    // The second name holds an apostrophe, which must reach the table as one character and not end
    // the SQL text.
    for (auto c : {Case{"  Vinoteka  ", "Vinoteka|1|1"}, Case{"Pri O'Brienu", "Pri O'Brienu|1|1"}})
    {
        SkladisceAdd form (false);
        form.getNameValue() = juce::String (c.typed);
        const auto saved = form.save();
        ASSERT_TRUE (saved.wasOk()) << c.typed << ": " << saved.getErrorMessage();
        EXPECT_EQ (row (form.getSkladisce().id), c.stored) << c.typed;
        // A save that succeeds must also have left the locked section, just as a refused one must
        // in the next test.
        EXPECT_FALSE (form.isInLockedSection());
    }
}

TEST_F (WarehouseForms, aNameTakenOrMissingIsRefusedAndNothingIsWritten)
{
    addWarehouse ("Klet");
    // The doubled apostrophe is SQL escaping; the stored name has one, so it collides with the
    // "Pri O'Brienu" typed in a case below.
    const int other = addWarehouse ("Pri O''Brienu");
    const int before = count();

    struct Case
    {
        bool edit;
        const char* typed;
        bool consignment;
        juce::String message;
    };
    // One character over the limit, the smallest length that must be refused. The cases keep
    // pointers into this string, so it has to outlive them.
    const std::string overLong (129, 'k'); // the column holds 128
    // Both modes are tried, since the length message names a different field in each. " Klet "
    // shows that the name is trimmed before it is compared with stored ones, and the last case
    // turns consignment on without picking a partner.
    const Case cases[] = {
        {false, overLong.c_str(), false, StorableText::tooLong (juce::translate ("Ime nove skladisca"), 129, 128)},
        {true, overLong.c_str(), false, StorableText::tooLong (juce::translate ("Ime skladisca"), 129, 128)},
        {false, "   ", false, juce::translate ("Vnesite ime skladisca!")},
        {false, " Klet ", false, juce::translate ("Skladisce z imenom ") + "Klet" + juce::translate (" ze obstaja!")},
        {true, "Pri O'Brienu", false,
         juce::translate ("Skladisce z imenom ") + "Pri O'Brienu" + juce::translate (" ze obstaja!")},
        {false, "Nova", true, juce::translate ("Izberite stranko konsignacije")},
    };
    for (auto& c : cases)
    {
        SkladisceAdd form (c.edit);
        if (c.edit)
        {
            skladisce edited;
            // Inserted directly, so the form's check for taken names does not apply and the second
            // edit case can add another "Tretja".
            edited.id = addWarehouse ("Tretja");
            edited.ime = "Tretja";
            edited.konsig = partner (1);
            form.setSkladisce (edited);
        }
        // Counted after the edit case has added its own row, so any difference later comes from
        // the form.
        const int rows = count();
        form.getNameValue() = juce::String (c.typed);
        form.getConsignmentValue() = c.consignment;
        EXPECT_FALSE (form.okAction()) << c.typed;
        EXPECT_EQ (form.getErrorMessage(), c.message) << c.typed;
        EXPECT_FALSE (form.getCloseWindow());
        EXPECT_EQ (count(), rows) << c.typed;
        EXPECT_FALSE (form.isInLockedSection()) << c.typed;
    }
    EXPECT_EQ (row (other), "Pri O'Brienu|1|1");
    // Not an equality, because each of the two edit cases added a "Tretja" row on top of the
    // starting count.
    EXPECT_GE (count(), before);
}

TEST_F (WarehouseForms, aDeactivatedWarehouseOfTheSameNameIsRevivedWithTheNewPartner)
{
    const int seller = addPartner ("Trgovec", 16);
    // Active is 0 here, and this is what separates the case from a taken name, which is refused.
    const int closed = addWarehouse ("Stara klet", 1, 0);
    const int rows = count();

    SkladisceAdd form (false);
    form.getNameValue() = juce::String ("Stara klet");
    form.setStrankaIDN (partner (seller, "Trgovec"), 1);
    // The test never sets the flag itself; picking a partner other than 1 turned it on.
    EXPECT_TRUE ((bool) form.getConsignmentValue().getValue());
    const auto saved = form.save();
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();

    EXPECT_EQ (form.getSkladisce().id, closed);
    EXPECT_EQ (count(), rows) << "no new row";
    EXPECT_EQ (row (closed), "Stara klet|" + std::to_string (seller) + "|1");
}

TEST_F (WarehouseForms, thePickedPartnerDecidesTheConsignmentFlagAndTheStoredPartner)
{
    const int seller = addPartner ("Trgovec", 16);
    struct Case
    {
        int picked;
        bool flagAfterPick;
        bool turnedOff;
        int stored;
    };
    // Picking the seller sets the flag and stores the seller; picking partner 1 leaves it off and
    // stores 1; picking the seller and then clearing the flag stores 1 again, so the flag
    // outweighs the picked partner.
    for (auto c : {Case{seller, true, false, seller}, Case{1, false, false, 1}, Case{seller, true, true, 1}})
    {
        // Each round adds a row, so the count grows and gives every warehouse a name of its own.
        const int id = addWarehouse ("Skladisce " + std::to_string (count()));
        skladisce edited;
        edited.id = id;
        edited.ime = db.value ("SELECT ime FROM skladisce WHERE id=" + std::to_string (id));
        edited.konsig = partner (1);

        SkladisceEdit form;
        form.setSkladisce (edited);
        EXPECT_FALSE (form.getPartnerRow()->isEnabled()) << "an own warehouse";
        form.setStrankaIDN (partner (c.picked, "Trgovec"), 1);
        EXPECT_EQ ((bool) form.getConsignmentValue().getValue(), c.flagAfterPick) << c.picked;
        EXPECT_EQ (form.getPartnerRow()->isEnabled(), c.flagAfterPick);
        if (c.turnedOff)
            form.getConsignmentValue() = false;

        const auto saved = form.save();
        ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
        EXPECT_EQ (form.getSkladisce().id, id) << "the edit keeping its name updates its own row";
        EXPECT_EQ (db.value ("SELECT konsig FROM skladisce WHERE id=" + std::to_string (id)),
                   std::to_string (c.stored));
    }
}

TEST_F (WarehouseForms, anEditRenamesItsOwnRowAndAConsignmentWarehouseShowsItsPartner)
{
    const int seller = addPartner ("Trgovec", 16);
    const int id = addWarehouse ("Vinoteka", seller);
    skladisce edited;
    edited.id = id;
    edited.ime = "Vinoteka";
    edited.konsig = partner (seller, "Trgovec");

    SkladisceEdit form;
    form.setSkladisce (edited);
    // Loading the record is enough to set the flag and enable the partner row, because its partner
    // is not 1.
    EXPECT_TRUE ((bool) form.getConsignmentValue().getValue());
    EXPECT_TRUE (form.getPartnerRow()->isEnabled());
    EXPECT_EQ (form.getPartnerRow()->getButtonText(), "Trgovec");

    // The trailing blank and the apostrophe repeat the rules for new names on the update path.
    form.getNameValue() = juce::String ("Vinoteka O'Hara ");
    const auto saved = form.save();
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    EXPECT_EQ (row (id), "Vinoteka O'Hara|" + std::to_string (seller) + "|1");
}

TEST_F (WarehouseForms, launchOpensTheNewWarehouseFormInAWindow)
{
    auto* window = SkladisceAdd::launch ("Dodaj skladisce", &parent, nullptr);
    ASSERT_NE (window, nullptr);
    auto* form = screenOf<SkladisceAdd> (window);
    ASSERT_NE (form, nullptr);
    EXPECT_FALSE (form->isEditing());
    window->closeMW();
    pump();
}
