/*
 * Writes a camt statement that pays invoice A and e-invoice E, runs it through the import worker
 * against the bank window, and checks the rows, statuses and boxes that result. Small lambdas read
 * the database and the dialog script, so the same snapshots can be compared before the import,
 * after it and after a repeat. Both invoices must be issued and their ids set beforehand, because
 * their dates, labels and references are read from them. The repeat relies on the file and the
 * bank window still being there from the first import.
 */
#include "tests/bank/CamtWriter.h"
#include "tests/flow/WineryYear.h"

#include "ui/windows/MainScreens.h"
#include "bank/BIzpisek.h"
#include "bank/BankaManager.h"
#include "bank/BankaProgressThread.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

#include <algorithm>

using namespace year;

namespace
{
    // The tables an import may write, in the order the counts are joined.
    constexpr const char* importedTables[] = {"bizpisek", "transakcija", "iban", "banka", "stranka"};

} // namespace

/** The statement of the company's account on the day of the later of
    invoice A and the e-invoice E pays both by their references: imported from
    the issued-invoice browser's bank window, each payment confirmed, and a
    second import of the same file changes nothing. */
void WineryYear::bankStatement()
{
    const auto& documentA = issuedOf (invoiceAId);
    const auto& documentE = issuedOf (invoiceEId);
    // The dates are compared as text, which finds the later one because year-month-day strings
    // sort in time order. Neither payment is then dated before its invoice.
    const auto paidOn = juce::String (std::max (documentA.date, documentE.date));
    auto referenceOf = [this] (int invoice)
    { return juce::String (db->value ("SELECT sklic FROM racun WHERE id=" + std::to_string (invoice))); };
    auto counts = [this]
    {
        // The counts follow the order of importedTables, so position 0 is bizpisek and position 1
        // is transakcija. Reordering that array would put the increments added to the expected
        // counts further down on the wrong tables.
        std::vector<int> n;
        for (auto* table : importedTables)
            n.push_back (std::stoi (db->value (std::string ("SELECT COUNT(*) FROM ") + table)));
        return n;
    };
    auto paidAndStatus = [this]
    {
        // The cast fixes the paid sum at two decimals, so it can be compared as text. Sorting by
        // id puts A first as long as its id is below E's, which the expected strings rely on.
        return text ("SELECT id, status, CAST(placanavrednost AS DECIMAL(20,2)) FROM racun WHERE id IN ("
                     + std::to_string (invoiceAId) + ", " + std::to_string (invoiceEId) + ") ORDER BY id");
    };
    const auto a = std::to_string (invoiceAId), e = std::to_string (invoiceEId);

    // What the bank writes: its own decimal point, the buyers' accounts as
    // printed, Gostilna's bank one the program has never seen.
    CamtStatement statement;
    // A day of 2024-03-05 would give IZP-20240305. The same id is later looked for in the summary
    // box and in the selected row.
    statement.id = "IZP-" + paidOn.removeCharacters ("-");
    statement.account = companyAccount;
    statement.companyName = companyName;
    statement.balanceDate = paidOn;
    statement.toDateTime = paidOn + "T23:59:59.000+01:00";
    statement.creationDateTime = paidOn + "T18:00:00.000+01:00";
    // The list is emptied first, so the statement holds just the two credits below whatever a new
    // CamtStatement starts with.
    statement.entries.clear();
    struct Credit
    {
        const char* amount;
        int invoice;
        const char *name, *account, *bic, *street;
    };
    const Credit credits[] = {
        {"585.60", invoiceAId, "Gostilna Pod Brajdo d.o.o.", gostilnaAccount, "KBMASI2X", "Brajda 1"},
        {"1098.00", invoiceEId, "Trgovina Grozd d.o.o.", trgovinaAccount, bankBic, "Grozdna ulica 1"},
    };
    for (const auto& c : credits)
    {
        CamtEntry entry;
        entry.amount = juce::String (c.amount);
        entry.valueDate = paidOn;
        // The size is read before the entry is added, so the credits end in -1 and -2 and their
        // references stay distinct.
        entry.servicerReference = statement.id + "-" + juce::String ((int) statement.entries.size() + 1);
        entry.reference = referenceOf (c.invoice);
        entry.additional = juce::String ("Placilo racuna");
        entry.counterParty = CamtParty{c.name, c.account, c.bic, juce::String ("SI"), juce::String (c.street)};
        statement.entries.push_back (entry);
    }
    const TempFolder temp ("mostrel-year-bank");
    const auto file = CamtWriter::writeFile (CamtWriter::toXml (statement), temp.folder, "izpisek.xml");

    // The bank window as the issued-invoice browser opens it.
    auto maker = MainScreens::getScreen (8);
    ASSERT_NE (maker, nullptr);
    window = MostrelWindow::launchNormal (juce::translate ("PregledIzdRacunov"), maker(), nullptr, &opener);
    pump();
    auto* documents = window != nullptr ? dynamic_cast<PregledBazeRacun*> (window->getWindowAction()) : nullptr;
    ASSERT_NE (documents, nullptr);
    // The button is found by its translated caption, not by a fixed place. The same index then
    // picks the window in buttonWindows, so -1 has to be ruled out before it is used.
    int bankButton = -1;
    for (int i = 0; i < documents->buttons.size(); ++i)
        if (documents->buttons[i]->getButtonText() == juce::translate ("BankTransfer"))
            bankButton = i;
    ASSERT_GE (bankButton, 0);
    documents->buttonClicked (documents->buttons[bankButton]);
    pump();
    auto* bankWindow = documents->buttonWindows[bankButton].get();
    auto* bank = bankWindow != nullptr ? dynamic_cast<BankaManager*> (bankWindow->getWindowAction()) : nullptr;
    ASSERT_NE (bank, nullptr);

    // The window's import runs this worker over the chosen files.
    auto import = [&]
    {
        BankaProgressThread worker (juce::StringArray (file.getFullPathName()), bank);
        EXPECT_TRUE (worker.runThread());
        EXPECT_FALSE (worker.hasError()) << worker.getSummary();
        // Anything but exactly one statement id becomes 0, which fails the check of the first
        // import as well as the comparison in the repeat.
        const auto ids = worker.getIzpisekIds();
        return ids.size() == 1 ? ids.getFirst() : 0;
    };
    auto boxesSince = [this] (size_t from)
    {
        // Boxes that are not plain messages get a leading question mark, so the joined titles show
        // both the order of the boxes and which of them wanted an answer.
        juce::StringArray titles;
        for (auto i = from; i < dialogs.getShown().size(); ++i)
            titles.add ((dialogs.getShown()[i].kind == DialogScript::Kind::message ? "" : "?")
                        + dialogs.getShown()[i].title);
        return titles.joinIntoString (" | ");
    };
    const auto importBox = juce::translate ("ImportBank"), paidBox = juce::translate ("okno Placilo racuna"),
               question = "?" + juce::translate ("okno_transakcija_placaj"),
               matchingBox = juce::translate ("Iskanje placil izpiska");

    EXPECT_EQ (paidAndStatus(), a + ":40:0.00 " + e + ":30:0.00");
    // Taken before the import, because the expected counts are built from this snapshot and not
    // from fixed numbers.
    const auto before = counts();
    auto shown = dialogs.getShown().size();
    // One answer for each of the two credits, queued ahead because the questions come up while the
    // import is running.
    dialogs.thenAnswer (1).thenAnswer (1);
    const int statementId = import();
    ASSERT_GT (statementId, 0);

    auto expected = before;
    expected[0] += 1;
    expected[1] += 2;
    EXPECT_EQ (counts(), expected) << "one statement and its two credits, no partner, bank or account";
    EXPECT_EQ (boxesSince (shown),
               juce::StringArray (importBox, question, paidBox, question, paidBox, matchingBox).joinIntoString (" | "));
    // The question texts are sorted on both sides, so the check does not depend on which invoice
    // is asked about first.
    juce::StringArray asked;
    for (auto i = shown; i < dialogs.getShown().size(); ++i)
        if (dialogs.getShown()[i].kind != DialogScript::Kind::message)
            asked.add (dialogs.getShown()[i].text);
    asked.sort (false);
    const auto asking = juce::translate ("vprasanje_zabelezi_placan_racun st:");
    juce::StringArray askedFor (asking + documentA.label() + "?", asking + documentE.label() + "?");
    askedFor.sort (false);
    EXPECT_EQ (asked.joinIntoString (" | "), askedFor.joinIntoString (" | "));
    const auto summary = juce::StringArray::fromLines (dialogs.getShown().back().text);
    ASSERT_EQ (summary.size(), 2) << summary.joinIntoString ("\n");
    EXPECT_TRUE (summary[0].contains (statement.id)) << summary[0];
    EXPECT_EQ (summary[1], juce::translate ("placila_izpiska_vsa")) << "every credit paid";

    // A moves from status 40 and E from 30, both to 60, and the paid sums equal the credits of
    // 585.60 and 1098.00.
    EXPECT_EQ (paidAndStatus(), a + ":60:585.60 " + e + ":60:1098.00");
    // The join through iban shows whose account the money came from, so one line ties together the
    // sum, the reference, the invoice and the partner.
    const auto linked = "SELECT CAST(t.dobro AS DECIMAL(20,2)), t.sklic, t.racun, i.stranka FROM transakcija AS t "
                        "JOIN iban AS i ON i.id=t.iban WHERE t.bizpisek="
                        + std::to_string (statementId) + " ORDER BY t.id";
    EXPECT_EQ (text (linked), "585.60:" + documentA.reference() + ":" + a + ":" + std::to_string (gostilnaId)
                                  + " 1098.00:" + referenceOf (invoiceEId).toStdString() + ":" + e + ":"
                                  + std::to_string (trgovinaId));
    EXPECT_EQ (db->value ("SELECT status FROM racun WHERE id=" + std::to_string (receiptRId)), "60")
        << "the receipt was paid in cash";

    // Over the statement's day the window lists it, the imported one selected.
    const auto statementDay = db->value ("SELECT DATE(datum) FROM bizpisek WHERE id=" + std::to_string (statementId));
    EXPECT_EQ (statementDay, paidOn.toStdString()) << "the statement keeps the bank's date";
    // Both pickers get the same day, which makes a range of one day. The reload has to follow
    // them, and the selected row is read after the table is refreshed.
    setCalendarDate (*bank->getStartPicker(), statementDay);
    setCalendarDate (*bank->getEndPicker(), statementDay);
    bank->reload();
    bank->updateTableContent();
    auto* selected = bank->getReport() != nullptr ? bank->getReport()->getSelectedRow() : nullptr;
    ASSERT_NE (selected, nullptr);
    EXPECT_EQ (selected->getStringAttribute ("oznaka"), statement.id);

    // The same file again: nothing new, and no question about what is paid.
    shown = dialogs.getShown().size();
    // No answers are queued for this run, and the expected titles hold no question. The counts are
    // compared with those after the first import, so a second copy of the statement or its credits
    // would show.
    EXPECT_EQ (import(), statementId);
    EXPECT_EQ (counts(), expected);
    EXPECT_EQ (boxesSince (shown), juce::StringArray (importBox, matchingBox).joinIntoString (" | "));
    // Its payments are recorded, and the box says so without a list.
    const auto again = juce::StringArray::fromLines (dialogs.getShown().back().text);
    ASSERT_EQ (again.size(), 2) << again.joinIntoString ("\n");
    EXPECT_EQ (again[0], summary[0]) << "the same statement";
    EXPECT_EQ (again[1], juce::translate ("placila_izpiska_vsa")) << again[1];
    EXPECT_EQ (paidAndStatus(), a + ":60:585.60 " + e + ":60:1098.00");
    EXPECT_EQ (dialogs.getUnexpected(), 0);

    // The pointers to the browser, the bank window and the selected row were all reached through
    // this window, so nothing may use them once it is closed.
    window->closeMW();
    pump();
}
