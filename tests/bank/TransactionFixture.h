/*
 * Prepares the database, settings and editor window that tests of bank transactions share. SetUp
 * adds premises, a register and an account to what the base fixture provides, then points the
 * invoice search at them. A test typically goes from addInvoice and addTransaction to recordOf,
 * which reads the row back as a browser record, and then to openEditor and pick, which work the
 * real screens. linkOf reads the stored result. The ids 3, 5, 30 and 40 tie these steps together,
 * so a change to one has to be made in SetUp, in the inserts and in the tests that expect it.
 */
#pragma once

#include "bank/PregledBazeTransakcija.h"
#include "ui/windows/WindowCommand.h"
#include "bank/TransakcijaEditor.h"
#include "bank/TransakcijaEditorTVB.h"
#include "invoices/documents/SearchRacun.h"
#include "tests/invoices/PaymentsFixture.h"

#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/WarehouseSettingKeys.h"

/** Issued invoices of partner 30 listed by the invoice search (premises 3,
    register 5, year 2024), the partner's account 40, and bank transactions of
    statement 1 as the transaction browser reads them. */
class TransactionTest : public PaymentsTest
{
protected:
    void SetUp() override
    {
        /* The base SetUp has to run first, because the inserts below refer to partner 30 and bank
           1, which are not created here. */
        PaymentsTest::SetUp();
        db.exec ("INSERT INTO fubprem (id, oznakapp) VALUES (3, 'PP1')");
        db.exec ("INSERT INTO blagajna (id, oznaka, prostor) VALUES (5, 'B2', 3)");
        db.exec ("INSERT INTO iban (id, stranka, banka, iban, active) VALUES (40, 30, 1, 'SI56263300012039086', 1)");

        auto& settings = SettingsStore::current();
        settings.setValue (WarehouseSettingKeys::oznakappId, 3);
        settings.setValue (WarehouseSettingKeys::blagajnaid, 5);
        /* Filters remembered from an earlier search could hide the invoices a test is about to
           pick, so they are removed and just the year is set. */
        for (auto* name : {"tip", "tip2", "oznaka", "usecalendar", "startdate", "enddate", "drzava", "trg", "usedrzava",
                           "strankaid", "usestranka", "rokplacila", "userok"})
            settings.removeValue (SettingKey::composed ("PregledBazeRacun", name));
        settings.setValue (SettingKey::composed ("PregledBazeRacun", "leto"), "2024");
    }

    /** An issued invoice of 1 x 100.00 at 22 % (122.00) that the search lists. */
    int addInvoice()
    {
        const int id = addHundred (0, 40);
        /* The premises and register must equal the two settings written in SetUp, or the search
           would not list the invoice. */
        db.exec ("UPDATE racun SET fubprem=3, blagajna=5 WHERE id=" + std::to_string (id));
        return id;
    }

    /** A transaction of account 40, inactive so that its UPDATE shows. */
    int addTransaction (const std::string& dobro, int racun = 0)
    {
        /* The amount goes into the SQL without quotes, so it must be a plain number such as "50".
           An invoice id of 0 or less is stored as NULL, meaning no link. */
        db.exec ("INSERT INTO transakcija (bizpisek, racun, oznaka, datum, sklic, dobro, breme, iban, active) "
                 "VALUES (1, "
                 + (racun > 0 ? std::to_string (racun) : std::string ("NULL"))
                 + ", 'Nakazilo', '2024-05-06 10:00:00', 'SI00-1', " + dobro + ", 0, 40, 0)");
        return lastId();
    }

    /** The transaction as the browser's row gives it to the editor. */
    static transakcija recordOf (int id)
    {
        SQLtoXml data;
        /* The column aliases are the attribute names the record reader looks up. The left joins
           keep the transaction in the result when it has no invoice. */
        data.sqlQuery (
            "SELECT t.id, t.bizpisek AS bizpisekid, b.oznaka AS bizpisekoznaka, t.racun AS racunid, r.oznaka AS racun, "
            "t.oznaka, t.datum, t.sklic, t.dobro, t.breme, t.iban AS ibanid, i.stranka AS ibannosilec, "
            "s.ime AS nosilec, ba.swift, i.iban, t.active FROM transakcija AS t "
            "LEFT JOIN bizpisek AS b ON b.id=t.bizpisek LEFT JOIN racun AS r ON r.id=t.racun "
            "LEFT JOIN iban AS i ON i.id=t.iban LEFT JOIN stranka AS s ON s.id=i.stranka "
            "LEFT JOIN banka AS ba ON ba.id=i.banka WHERE t.id="
            + juce::String (id));
        /* Unless exactly one row matches, the reader gets null and returns an empty record whose
           id is -1. */
        return PregledBazeTransakcija::getTransakcijaDetails (data.getNumRows() == 1 ? data.getRow (0) : nullptr);
    }

    /** Opens the editor as the transaction browser does. */
    MWindow* openEditor (const transakcija& record, bool isNew)
    {
        opener.clearButtons();
        /* The order of the buttons matters: tests click button 0 for Cancel and button 1 for Save. */
        opener.addButton (juce::translate ("Cancel"), WindowCommand::close, true, false);
        opener.addButton (juce::translate ("Save"), WindowCommand::ok, true, false);
        auto* window =
            MostrelWindow::launchNormal (juce::translate (isNew ? "Dodaj Transakcijo" : "Uredi Transakcijo"),
                                         std::make_unique<TransakcijaEditor> (record, isNew), nullptr, &opener);
        /* Tests look at this pointer to tell whether a save closed the window or left it open. */
        opener.childWindow = window;
        return window;
    }

    /** Picks the invoice in the search that the invoice field opens, by a click on its row. */
    static void pick (TransakcijaEditor& editor, int invoice)
    {
        auto* field = editor.getInvoiceField();
        field->buttonClicked();
        auto* search = screenOf<SearchRacun> (field->getSearchWindow());
        /* A failed assertion here returns from this helper alone; the calling test carries on. */
        ASSERT_NE (search, nullptr);
        int row = -1;
        for (int i = 0; i < search->getNumRows(); ++i)
            if (search->getRow (i)->getIntAttribute ("id") == invoice)
                row = i;
        ASSERT_GE (row, 0) << "the search lists invoice " << invoice;
        search->cellClicked (row, 1, mouseEventAt (*search, {5, 5}));
    }

    std::string linkOf (int transakcija)
    {
        /* A NULL link reads as "0", so a test can compare it with an invoice id of 0. */
        return db.value ("SELECT COALESCE(racun, 0) FROM transakcija WHERE id=" + std::to_string (transakcija));
    }

    MostrelWindowSetup opener;
};
