/*
 * Puts the rows, settings and fake fiscal service in place that issuing a document depends on, and
 * opens editors whose protected issue state tests can read and set. A test stores a document, adds
 * its lines and then opens an editor on the document's id. The fake belongs to FiscalService once
 * installed, and the fixture keeps a borrowed pointer to script failures and read what was built.
 * The setting and the service outlive the fixture object, so teardown takes both back.
 */
#pragma once

#include "tests/invoices/EditorFixture.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/invoices/FakeFiscalService.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/StoredRows.h"

#include "data/settings/SettingsStore.h"
#include "tests/support/TestCompany.h"

/** The editor with the state issuing keeps in reach. */
class IssuingEditor : public Editor
{
public:
    using Editor::Editor;
    using Racun::editing;
    using Racun::eor;
    using Racun::fiscalId;
    using Racun::issueTime;
    using Racun::m_correctmode;
    using Racun::m_terjatevobveznost;
    using Racun::qrCode;
    using Racun::sklicValue;
    using Racun::zoi;
};

/** The fake fiscal service installed; company "SI12345678" registered for
    VAT, operator (user 7) "11111111"; lots 12, 13 and 14 of 20 pieces of articles 501
    to 503 in warehouse 1; documents of 2024 dated 1, 2 and 3 March (issue
    date, date of service, date received). */
class Issuing : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        /* The plain pointer is taken before the move, because `owned` is null afterwards. It stays
           usable until another service is installed. */
        auto owned = std::make_unique<FakeFiscalService>();
        fake = owned.get();
        FiscalService::install (std::move (owned));

        setCompany (true);
        SettingsStore::current().setValue (PartnerSettingKeys::uporabnikTax, "11111111");
        TestPartner (db, "Ana Blagajnik")
            .id (7)
            .drzava (185)
            .rokplacila (0)
            .popust (0)
            .davcna ("11111111")
            .tipdavka (0)
            .tipstranke (1)
            .active()
            .insert();
        db.exec ("INSERT INTO skladisce (id, ime) VALUES (1, 'Glavno')");
        db.exec ("INSERT INTO artikel (id, ime, tip, link, parent, cena, ddv, active) VALUES "
                 "(501, 'Rebula', 2, 1, 1, 10, 7, 1), (502, 'Malvazija', 2, 1, 1, 10, 7, 1), "
                 "(503, 'Teran', 2, 1, 1, 10, 7, 1)");
        db.exec ("INSERT INTO hramba (id, skladisce, artikel, kosovnica, stevilo) VALUES "
                 "(12, 1, 501, 0, 20), (13, 1, 502, 0, 20), (14, 1, 503, 0, 20)");
    }

    void TearDown() override
    {
        FiscalService::install (nullptr);
        SettingsStore::current().removeValue (PartnerSettingKeys::uporabnikTax);
        EditorTest::TearDown();
    }

    static void setCompany (bool registered)
    {
        TestCompany().tipdavka (registered ? 1 : 0).davcna ("SI12345678").install();
    }

    /** A saved document of buyer 20 and recipient 23 with that payment method. */
    int storeDocument (int tip, int nacinplacila, int zaporedna = 1, int status = 10)
    {
        /* The three dates differ so that a journal date shows which of them was used: 2 March can
           only be the date of service. */
        return addDocument (tip, zaporedna, status, 2024,
                            ", kupecracun, kupecdostava, nacinplacila, datum, datumopravila, datumprejeto",
                            ", 20, 23, " + std::to_string (nacinplacila)
                                + ", '2024-03-01', '2024-03-02', '2024-03-03'");
    }

    /** An article line of lot 12 + (article - 501). */
    int addArticleLine (int racun, int article, const std::string& kolicina, int ddv = 7)
    {
        /* The lot follows from the article: 501 - 489 = 12 and 503 - 489 = 14. `ddv` is a code,
           not a percentage: 7 means 22 %, so three pieces at 10 cost 36.60. */
        return TestDocument::Line (db, racun)
            .tip (2)
            .artikel (article)
            .link (article - 489)
            .ident ("x")
            .opis ("x")
            .kolicina (kolicina)
            .cena ("10")
            .popust (0)
            .ddv (ddv)
            .insert();
    }

    /* Mode 14 opens the stored document itself. Tests also pass 2 for a credit note of it and 0
       for a new invoice with its lines. */
    static std::unique_ptr<IssuingEditor> openEditor (int id, int mode = 14)
    {
        auto editor = std::make_unique<IssuingEditor> (id, mode);
        pump();
        return editor;
    }

    /* Columns come back joined by a colon and rows by a space, as in "20 20 20" for three
       untouched lots. */
    std::string text (const std::string& sql) { return db.text (sql); }

    /** The lot counts of lots 12, 13 and 14. */
    std::string lots() { return text ("SELECT stevilo FROM hramba WHERE id IN (12, 13, 14) ORDER BY id"); }

    /* Borrowed. A test that installs null must clear it too, since the fake is destroyed then. */
    FakeFiscalService* fake = nullptr;
};
