/*
 * Stores documents and their lines, then loads a Rekapit report over them for a period. A test
 * calls doc() first, passes its id to line(), and loads only then, since the report reads the
 * database during reloadData.
 */
#include "RekapitFixture.h"

#include "reports/Rekapit.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestPartner.h"

int RekapitTest::doc (const std::string& label, int tip, int partner, const std::string& supplied, int status,
                      const std::string& discount)
{
    // A partner of 0 or less is stored as NULL, and one date fills all three date columns.
    return TestDocument (db)
        .tip (tip)
        .metoda (0)
        .status (status)
        .sql ("kupecracun", partner > 0 ? std::to_string (partner) : "NULL")
        .fubprem (premises)
        .blagajna (registerA)
        .leto (2026)
        .oznaka (label)
        .datum (supplied)
        .datumopravila (supplied)
        .datumprejeto (supplied)
        .sql ("popust", discount)
        .insert();
}

void RekapitTest::line (int document, int kind, const std::string& kolicina, const std::string& cena,
                        const std::string& discount)
{
    TestDocument::freeLine (db, document, kind)
        .kolicina (kolicina)
        .cena (cena)
        .sql ("popust", discount)
        .ddv (vatRateOfKind (4))
        .insert();
}

std::unique_ptr<Rekapit> RekapitTest::load (const juce::String& start, const juce::String& end)
{
    auto report = std::make_unique<Rekapit>();
    // Conditions, limit and dates must be set before reloadData uses them.
    report->conditions.clear();
    report->limit = -1;
    report->setStartDate (start);
    report->setEndDate (end);
    report->reloadData();
    return report;
}

juce::XmlElement* RekapitTest::rowOf (Rekapit& report, const juce::String& label)
{
    // Returns the first match, so labels should be unique within a test; null means no such row.
    for (auto* row : report.getRows())
        if (row->getStringAttribute ("dokument") == label)
            return row;
    return nullptr;
}

void RekapitTest::SetUp()
{
    ReportTest::SetUp();
    // Needs the partner and documents of the base SetUp. All documents of this partner then share
    // one label.
    db.exec ("UPDATE racun SET oznaka='shared eu' WHERE kupecracun=" + std::to_string (euRegistered));
    germanKindZero = TestPartner (db, "Weingut Mainz")
                         .dolgoime ("Weingut Mainz")
                         .naselje ("Mainz")
                         .drzava ("DE")
                         .davcna ("DE123456789")
                         .tipdavka (0)
                         .tipstranke (31)
                         .insert();
}
