/*
 * Checks that a journal row, its treatments and its analysis are stored together or not at all.
 * The tables to be used are first collected in TableLocks, a LockedSection then opens on one
 * SQLtoXml, and each save is handed that same object so that it joins the section. A single failed
 * statement makes commit return false and undoes the rows written before it.
 */
#include "AgentsFixture.h"

#include "data/session/LockedSection.h"
#include "cellar/Glavna.h"
#include "cellar/treatments/TreatmentKind.h"
#include "cellar/treatments/analiza.h"
#include "data/session/SQLtoXml.h"

using PostingSection = AgentsTest;

TEST_F (PostingSection, treatmentsAndTheAnalysisAreStoredWithThePostingOrNotAtAll)
{
    const int agent = addAgent ("Vse", "", 1023);
    const auto* sladkanje = TreatmentKind::find ("sladkanje");
    const auto* maceracija = TreatmentKind::find ("maceracija");
    const int journalRows = count ("glavna");

    for (bool refused : {false, true})
    {
        // Makes the analysis insert fail in the second pass only. The trigger is created before
        // the section opens, because such a statement commits implicitly in MySQL.
        if (refused)
            db.exec ("CREATE TRIGGER refuse_analysis BEFORE INSERT ON analiza FOR EACH ROW "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'");

        SQLtoXml posting;
        TableLocks tables;
        Glavna::addLockTables (tables);
        for (auto* kind : TreatmentKind::all())
            kind->addLockTables (tables);
        analiza::addLockTables (tables);
        LockedSection section (posting, tables);
        ASSERT_TRUE (section.isLocked());

        Glavna journal;
        const int glavna = journal.vknjizi (&posting, DateTime(), 1, "pretok");
        ASSERT_GT (glavna, 0);

        TreatmentKind::Values sugar, maceration;
        sugar.kolicina = "2,5";
        maceration.opis = "7 dni";
        EXPECT_GT (sladkanje->saveFromValues (sugar, agent, 100.0, glavna, &posting).id, 0);
        EXPECT_GT (maceracija->saveFromValues (maceration, agent, 100.0, glavna, &posting).id, 0);
        EXPECT_TRUE (posting.isInLockedSection()) << "the treatments neither lock nor unlock";

        analiza::Values values;
        values.value[analiza::alkohol] = "12,5";
        const int analysis = analiza::saveFromValues (values, glavna, &posting).id;
        // A failed insert is reported as id -2, by which time both treatments have already been
        // written successfully.
        if (refused)
            EXPECT_EQ (analysis, -2);
        else
            EXPECT_GT (analysis, 0);

        // In the refused pass the commit fails, and the two good treatments have to vanish along
        // with the analysis.
        EXPECT_EQ (section.commit(), !refused);
        const int stored = refused ? 0 : 1;
        EXPECT_EQ (count ("sladkanje WHERE glavna=" + std::to_string (glavna)), stored) << "refused " << refused;
        EXPECT_EQ (count ("maceracija WHERE glavna=" + std::to_string (glavna)), stored) << "refused " << refused;
        EXPECT_EQ (count ("analiza WHERE glavna=" + std::to_string (glavna)), stored) << "refused " << refused;
        // The same count holds in both passes: the first adds one journal row, which is not
        // deleted below, and the second has its own undone.
        EXPECT_EQ (count ("glavna"), journalRows + 1) << "refused " << refused;
        db.exec ("DELETE FROM sladkanje");
        db.exec ("DELETE FROM maceracija");
        db.exec ("DELETE FROM analiza");
    }
}

TEST_F (PostingSection, aTableMissingFromTheLockListBreaksTheSection)
{
    const int agent = addAgent ("Kvas", "", 4);
    SQLtoXml posting;
    TableLocks tables;
    // Only the journal's tables are listed; kvasovke is left out on purpose, so that saving into
    // it fails while the section is open.
    Glavna::addLockTables (tables);
    LockedSection section (posting, tables);
    ASSERT_TRUE (section.isLocked());
    const int glavna = Glavna().vknjizi (&posting, DateTime(), 1, "");
    ASSERT_GT (glavna, 0);

    TreatmentKind::Values values;
    EXPECT_EQ (TreatmentKind::find ("kvasovke")->saveFromValues (values, agent, 1.0, glavna, &posting).id, -2);
    EXPECT_FALSE (section.commit());
    // The journal row had been inserted without error and is still undone.
    EXPECT_EQ (count ("glavna WHERE id=" + std::to_string (glavna)), 0);
    EXPECT_EQ (count ("kvasovke"), 0);
}
