/*
 * Checks the rules a delivery note applies to its lots, warehouses and partners, and how it works
 * with the windows it opens. The first lot taken fixes the issuing warehouse and makes that
 * warehouse's owner the issuer; the receiving warehouse, chosen afterwards, gives the receiver.
 * Later choices are tested against these, and a refusal must leave the note as it was. The last
 * tests drive the lot picker and the print dialog through real windows, with events pumped between
 * the steps.
 */
#include "DeliveryNoteFixture.h"

#include "partners/StrankaValButton.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/Skladisce.h"
#include "warehouse/SkladisceViewer.h"

TEST_F (DeliveryNote, theLotsANoteTakesFollowItsWarehouseAndOwnerRules)
{
    struct Case
    {
        const char* what;
        bool partners;
        std::vector<int> lots;   // taken in order
        int receivingAfterFirst; // 0 for none
        std::vector<bool> accepted;
    };
    // Between warehouses all lots must come from one warehouse; between partners they may come
    // from several, as long as the owner stays the same. The rows that choose a receiving
    // warehouse do so after the first lot, since that lot would clear an earlier choice.
    const Case cases[] = {
        {"warehouse: a second warehouse", false, {lotA, lotB}, 0, {true, false}},
        {"warehouse: the same warehouse twice", false, {lotA, lotA}, 0, {true, true}},
        {"warehouse: the receiver's consignment warehouse", false, {lotA, lotK}, k, {true, false}},
        {"warehouse: the receiving warehouse", false, {lotA, lotB}, b, {true, false}},
        {"partners: two warehouses of the company", true, {lotA, lotB}, 0, {true, true}},
        {"partners: another owner", true, {lotA, lotK}, 0, {true, false}},
    };
    for (const auto& c : cases)
    {
        Prenosnica note (0, 6, c.partners);
        for (size_t i = 0; i < c.lots.size(); ++i)
        {
            EXPECT_EQ (add (note, c.lots[i]), c.accepted[i]) << c.what << " lot " << i;
            if (i == 0)
            {
                // Each case begins with lot A, so the company is the issuer from the first line
                // on, whatever is tried next.
                EXPECT_EQ (note.getIzdajatelj().id, company) << c.what;
                EXPECT_EQ (note.getRacun().kupecracun, company) << c.what;
                if (c.receivingAfterFirst > 0)
                    chooseReceiving (note, c.receivingAfterFirst);
            }
        }
        // A refused lot must leave no line behind, so the grid holds as many lines as there are
        // accepted lots.
        EXPECT_EQ (note.getGrid()->getNumPostavk(), (int) std::count (c.accepted.begin(), c.accepted.end(), true))
            << c.what;
    }

    Prenosnica note (0, 6, false);
    ::skladisce none;
    // An id of 0 names no warehouse: it is refused and logged.
    none.id = 0;
    EXPECT_FALSE (note.preveriSkladisce (none));
    EXPECT_TRUE (log.contains ("ERROR: napacen id:0"));
}

TEST_F (DeliveryNote, theFirstLotStartsAfreshAndMakesTheOwnerOfItsWarehouseTheIssuer)
{
    Prenosnica note (0, 6, false);
    // Chosen while the note is still empty, so that the first lot has something to reset.
    chooseReceiving (note, b);
    ASSERT_EQ (note.getSkladiscePrejemnika().id, b);
    ASSERT_TRUE (add (note, lotK));
    EXPECT_EQ (note.getSkladiscePrejemnika().id, 0) << "a receiving warehouse chosen before is forgotten";
    EXPECT_EQ ((int) note.skladisceValue.getValue(), 0);
    EXPECT_EQ (note.getIzdajatelj().id, x) << "K holds X's goods";
    EXPECT_EQ (note.getRacun().nacinplacila, 5);
    EXPECT_EQ (note.getRacun().nacindostave, 5);

    auto* free = toolButton (note, "DodajProsto");
    ASSERT_NE (free, nullptr);
    // The free line needs no lot; it joins the grid as the second line, with translated
    // placeholder texts for Ident and Naziv.
    note.buttonClicked (free);
    ASSERT_EQ (note.getGrid()->getNumPostavk(), 2);
    const auto* line = note.getGrid()->getRow (1);
    EXPECT_EQ (line->getStringAttribute ("Ident"), juce::translate ("ident_DodajProsto"));
    EXPECT_EQ (line->getStringAttribute ("Naziv"), juce::translate ("opis_DodajProsto"));
}

TEST_F (DeliveryNote, theReceivingWarehouseIsRefusedWhereItWouldNotMoveTheGoods)
{
    struct Case
    {
        const char* what;
        bool partners;
        int first, then;      // receiving warehouses chosen in turn, after a line of A
        juce::String refusal; // for the second choice, empty when taken
        int receiver;         // partner after the second choice
    };
    // In the last column -1 stands for partner X and -2 for the company. The refused rows hold 0,
    // which is not read because the loop goes on to the next case before the receiver is checked.
    const Case cases[] = {
        {"the issuing warehouse", false, 0, a, juce::translate ("prenosnica_skladisce_problem3"), 0},
        {"the issuing warehouse, partners", true, 0, a, juce::translate ("prenosnica_skladisce_problem3"), 0},
        {"the company's own other warehouse, partners", true, 0, b, juce::translate ("prenosnica_skladisce_problem2"),
         0},
        {"a consignment warehouse", true, 0, k, {}, -1},
        {"not selected after one", false, k, 0, {}, -2},
    };
    for (const auto& c : cases)
    {
        Prenosnica note (0, 6, c.partners);
        ASSERT_TRUE (add (note, lotA));
        if (c.first > 0)
            chooseReceiving (note, c.first);
        // Counted after the first choice, so that only a dialog of the second one is noticed.
        const auto before = dialogs.getShown().size();
        chooseReceiving (note, c.then);

        if (c.refusal.isNotEmpty())
        {
            ASSERT_EQ (dialogs.getShown().size(), before + 1) << c.what;
            EXPECT_EQ (dialogs.getShown().back().text, c.refusal) << c.what;
            // The refused choice is undone in three places that must agree: the value shown, the
            // note's receiving warehouse and the grid's copy of its id.
            EXPECT_EQ ((int) note.skladisceValue.getValue(), c.first) << c.what;
            EXPECT_EQ (note.getSkladiscePrejemnika().id, c.first) << c.what;
            EXPECT_EQ (note.getGrid()->getSkladisceprejemnika(), c.first) << c.what;
            continue;
        }
        EXPECT_EQ (dialogs.getShown().size(), before) << c.what;
        EXPECT_EQ (note.getSkladiscePrejemnika().id, c.then) << c.what;
        EXPECT_EQ (note.getGrid()->getSkladisceprejemnika(), c.then) << c.what;
        // Without a receiving warehouse the receiver is the company again, not the partner of the
        // warehouse chosen before.
        EXPECT_EQ (note.getPrejemnik().id, c.receiver == -1 ? x : company) << c.what;
        EXPECT_EQ (note.getRacun().kupecdostava, c.receiver == -1 ? x : company) << c.what;

        // The same choice again changes nothing.
        chooseReceiving (note, c.then);
        EXPECT_EQ (dialogs.getShown().size(), before) << c.what;
    }
}

TEST_F (DeliveryNote, thePartnerRowsOnlyShowThePartnersTheWarehousesGive)
{
    Prenosnica note (0, 6, true);
    ASSERT_TRUE (add (note, lotA));
    stranka other;
    other.id = x;
    // Tries to put another partner into both rows; the checks below show that neither call has an
    // effect.
    note.setStrankaIDN (other, 1);
    note.setStrankaIDN (other, 2);
    EXPECT_EQ (note.getIzdajatelj().id, company);
    EXPECT_EQ (note.getRacun().kupecracun, company);
    // Still 0, because no receiving warehouse has been chosen that could give a receiver.
    EXPECT_EQ (note.getRacun().kupecdostava, 0);

    // Not even a note made editable again (as a correction does) lets them be picked.
    note.setEditInsert (true);
    int rows = 0;
    // Walks the whole component tree, as the rows may sit at any depth. The std::function lets the
    // lambda call itself.
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* row = dynamic_cast<StrankaValButton*> (&c))
        {
            EXPECT_FALSE (row->isEnabled());
            ++rows;
        }
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (note);
    // Without this count the test would also pass if the walk found no partner rows.
    EXPECT_EQ (rows, 2);
}

TEST_F (DeliveryNote, thePlanPickerAddsThePickedLotOrStaysOpenForAnother)
{
    auto* window = MostrelWindow::launchNormal ("note", std::make_unique<Prenosnica> (0, 6, false), nullptr, nullptr);
    auto* note = screenOf<Prenosnica> (window);
    ASSERT_NE (note, nullptr);

    auto openPicker = [&]
    {
        note->buttonClicked (toolButton (*note, "DodajArtikel"));
        pump();
        // A SafePointer turns null when its window is deleted, so the test can ask later whether
        // the picker was closed.
        return juce::Component::SafePointer<MostrelWindow> (pickerWindow());
    };
    auto pick = [&] (MostrelWindow* picker, const juce::String& warehouse)
    {
        auto* viewer = screenOf<SkladisceViewer> (picker);
        auto& chooser = viewer->getChooser();
        // The warehouse is chosen by its shown name, and the synchronous notification runs the
        // change before setSelectedItemIndex returns.
        for (int i = 0; i < chooser.getNumItems(); ++i)
            if (chooser.getItemText (i) == warehouse)
                chooser.setSelectedItemIndex (i, juce::sendNotificationSync);
        pump();
        ASSERT_NE (viewer->getPlan(), nullptr);
        // Return on the plan hands its selected lot to the note, which takes or refuses it.
        ASSERT_TRUE (viewer->getPlan()->returnPressed());
        pump();
    };

    auto picker = openPicker();
    ASSERT_NE (picker.getComponent(), nullptr);
    pick (picker, "A");
    pump();
    EXPECT_EQ (picker.getComponent(), nullptr) << "a taken lot closes the plan";
    EXPECT_EQ (note->getGrid()->getNumPostavk(), 1);
    EXPECT_EQ (note->getSkladisceIzdajatelja().id, a);

    picker = openPicker();
    ASSERT_NE (picker.getComponent(), nullptr);
    const auto shown = dialogs.getShown().size();
    // The note already issues from A, so a lot of K breaks the rule of one warehouse.
    pick (picker, "K");
    ASSERT_EQ (dialogs.getShown().size(), shown + 1);
    EXPECT_EQ (dialogs.getShown().back().text, juce::translate ("prenosnica_skladisce_problem"));
    EXPECT_NE (picker.getComponent(), nullptr) << "refused: the plan stays open for another lot";
    EXPECT_EQ (note->getGrid()->getNumPostavk(), 1);

    // The same picker is used again, which shows that it still works after a refusal.
    pick (picker, "A");
    pump();
    EXPECT_EQ (picker.getComponent(), nullptr);
    EXPECT_EQ (note->getGrid()->getNumPostavk(), 2);
}

TEST_F (DeliveryNote, whileThePrintDialogIsOpenTheLineButtonsOnlyBringItToTheFront)
{
    auto* window = MostrelWindow::launchNormal ("note", std::make_unique<Prenosnica> (0, 6, false), nullptr, nullptr);
    auto* note = screenOf<Prenosnica> (window);
    ASSERT_NE (note, nullptr);
    // The dialog takes the note's child window slot, the one the lot picker would need.
    ASSERT_TRUE (note->printAction());
    auto* dialog = note->childWindow.get();
    ASSERT_NE (dialog, nullptr);

    note->buttonClicked (toolButton (*note, "DodajArtikel"));
    pump();
    // The click is answered with a log entry instead of a second window.
    EXPECT_EQ (log.count ("je se odprto"), 1);
    EXPECT_EQ (pickerWindow(), nullptr);

    // Closed, the dialog frees its slot.
    click (dialog, 0);
    pump();
    note->buttonClicked (toolButton (*note, "DodajArtikel"));
    pump();
    // The count stays at 1: the second click was not turned away, and the picker opened.
    EXPECT_EQ (log.count ("je se odprto"), 1);
    EXPECT_NE (pickerWindow(), nullptr);
}
