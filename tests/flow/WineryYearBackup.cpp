#include "tests/flow/WineryYear.h"

#include "app/BackupButtonPropertyComponent.h"
#include "records/CompanyRecord.h"
#include "app/RestoreButtonPropertyComponent.h"
#include "app/StartUp.h"
#include "tests/support/StoredRows.h"

namespace
{
    // The year's documents at its end are all paid.
    constexpr const char* paidStatus = "60";
    constexpr const char* vesselT2AtYearEnd = ":240";
    constexpr const char* bottlesAtYearEnd = "414";
    constexpr size_t eorLength = 36;

} // namespace

/** The whole year dumped to a file from the settings page and restored there
    into a fresh empty database, which the program and the later steps then
    work on as they did on the first. */
void WineryYear::backupAndRestore()
{
    // Invoice A and receipt R, confirmed by the tax administration.
    const int confirmed[] = {invoiceAId, receiptRId};
    auto eorOf = [this] (int document)
    {
        return db->value ("SELECT EOR FROM fuinvoice WHERE racunid=" + std::to_string (document)
                          + " AND EOR IS NOT NULL AND EOR<>'' ORDER BY id DESC");
    };
    std::vector<std::string> eors;
    for (auto document : confirmed)
    {
        eors.push_back (eorOf (document));
        EXPECT_EQ (eors.back().size(), eorLength) << issuedOf (document).label() << " is confirmed before the backup";
    }

    const year::TempFolder temp ("mostrel-year-backup");
    const auto dump = temp.folder.getChildFile ("leto.db");
    dialogs.thenChoose (temp.folder.getChildFile ("leto"));
    BackupButtonPropertyComponent (TRANS ("Database backup")).buttonClicked();
    ASSERT_TRUE (dump.existsAsFile());
    ASSERT_FALSE (dialogs.getShown().empty());
    EXPECT_EQ (dialogs.getShown().back().text, TRANS ("Database backuped to ") + dump.getFullPathName());

    // The year's database goes before the fresh one becomes the configured
    // one: whatever is found from here on came back from the file.
    const StoredRows written (*db);
    db.reset();
    db = std::make_unique<TestDatabase> (TestDatabase::Contents::empty);
    ASSERT_EQ (db->value ("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='" + db->getName() + "'"),
               "0");

    dialogs.thenChoose (dump).thenAnswer (1);
    RestoreButtonPropertyComponent (TRANS ("Database restore")).buttonClicked();
    const auto& shown = dialogs.getShown();
    ASSERT_GE (shown.size(), 2u);
    EXPECT_TRUE (shown[shown.size() - 2].text.contains (juce::String (db->getName())))
        << "the confirmation names the database it replaces: " << shown[shown.size() - 2].text;
    ASSERT_EQ (shown.back().text, TRANS ("Database restored from ") + dump.getFullPathName());
    EXPECT_EQ (StoredRows::difference (StoredRows (*db), written), "") << "the file holds the year whole";

    // The next start on the restored database finds everything in place.
    const auto shownBefore = shown.size();
    CompanyRecord company;
    ASSERT_TRUE (StartUp::checkDatabase (company));
    EXPECT_EQ (shown.size(), shownBefore) << shown.back().text;
    EXPECT_EQ (company.id, companyId);
    CompanyRecord::setPodjetje (company);

    {
        SCOPED_TRACE ("the reports on the restored database");
        checkWineStock();
        checkVatBook (false);
    }

    std::string documentsAtYearEnd;
    for (const auto& document : issuedDocuments)
        documentsAtYearEnd += (documentsAtYearEnd.empty() ? "" : " ") + std::to_string (document.year) + ":"
                              + document.label() + ":" + paidStatus;
    EXPECT_EQ (text ("SELECT leto, oznaka, status FROM racun WHERE oznaka IS NOT NULL AND oznaka<>'' ORDER BY id"),
               documentsAtYearEnd);
    for (size_t i = 0; i < eors.size(); ++i)
        EXPECT_EQ (eorOf (confirmed[i]), eors[i]) << issuedOf (confirmed[i]).label();
    EXPECT_EQ (stockOf (t2), wineId + vesselT2AtYearEnd);
    EXPECT_EQ (db->value ("SELECT stevilo FROM hramba WHERE id=" + lotId), bottlesAtYearEnd);
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}
