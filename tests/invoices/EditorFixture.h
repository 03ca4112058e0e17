/*
 * Gives tests a real editor window over a prepared database and opens its inner state to them.
 * Editor derives from the window class and republishes its members, so nothing of the window's own
 * behaviour is replaced. EditorTest fills the tables, settings and company before each test, and
 * its helpers insert documents and lines directly with SQL. Store the rows first, then call
 * open(), then change values through edit(), which also runs the messages the change has queued.
 */
#pragma once

#include "invoices/PregledBazePostavka.h"
#include "data/upgrades/UpgradeSettingKeys.h"
#include "invoices/InvoiceSettingKeys.h"
#include "invoices/Racun.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/partners/PartnersFixture.h"
#include "tests/support/ClockBracket.h"

#include "partners/PregledBazeStranka.h"
#include "data/settings/SettingsStore.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "tests/support/TestCompany.h"
#include "tests/support/TestDocument.h"
#include "warehouse/WarehouseSettingKeys.h"

#include <string>

/** The editor window with its state in reach of the tests. */
class Editor : public Racun
{
public:
    Editor (int id, int mode) : Racun (id, mode) {}

    /* The reference belongs to the editor and ends with it. */
    PregledBazePostavka& grid() const { return *tableitems; }

    /** The toolbox button of that caption key. */
    juce::TextButton* button (const char* key) const
    {
        /* Compares translated captions, because the buttons are named by the translation and not
           by the key. Hidden buttons are found too, so a caller interested in visibility has to
           ask for it; nullptr means that no button has the caption. */
        for (auto* b : toolboxButtons)
            if (b->getName() == juce::translate (key))
                return b;
        return nullptr;
    }

    /** The captions of the toolbox buttons shown, in order. */
    juce::StringArray shownButtons() const
    {
        juce::StringArray shown;
        /* isVisible() reports the button's own flag, not whether it is on screen, so this also
           works for an editor that was not placed in a window. */
        for (auto* b : toolboxButtons)
            if (b->isVisible())
                shown.add (b->getName());
        return shown;
    }

    juce::Component& toolboxComponent() const { return *toolboxViewport.getViewedComponent(); }

    using Racun::besedilo;
    using Racun::bottomStrip;
    using Racun::buyerPanel;
    using Racun::datumopravilaField;
    using Racun::datumvaluteField;
    using Racun::ddvVrstica1;
    using Racun::ddvVrstica2;
    using Racun::ddvVrstica3;
    using Racun::dobavnicaValue;
    using Racun::finalText;
    using Racun::head;
    using Racun::headerStrip;
    using Racun::headPanel;
    using Racun::kupec;
    using Racun::kupecValue;
    using Racun::letoField;
    using Racun::letoValue;
    using Racun::nacindostaveValue;
    using Racun::nacinplacilaValue;
    using Racun::narocilnicaValue;
    using Racun::notesPanel;
    using Racun::orderPanel;
    using Racun::oznakaValue;
    using Racun::paymentNotesPanel;
    using Racun::paymentStrip;
    using Racun::popustValue;
    using Racun::prejemnik;
    using Racun::prejemnikValue;
    using Racun::statusPanel;
    using Racun::tipField;
    using Racun::tipValue;
    using Racun::toolboxColumn;
    using Racun::toolboxViewport;
    using Racun::totalsPanel;
    using Racun::updateTitleFlag;
    using Racun::vsotaPopustText;
    using Racun::zaporednaValue;
};

/** Premises 3 "PP1" with cash register 5 "B2" chosen in the workstation's
    settings, user 7, partners of several countries and VAT states, and the
    company registered for VAT. */
class EditorTest : public PartnersTest
{
protected:
    void SetUp() override
    {
        /* Runs first, since the inserts below go through the database the base fixture provides. */
        PartnersTest::SetUp();
        db.exec ("INSERT INTO fubprem (id, oznakapp) VALUES (3, 'PP1')");
        db.exec ("INSERT INTO blagajna (id, oznaka, prostor) VALUES (5, 'B2', 3)");
        /* Partners 20 and 21 share the 30 day term and the discount of 5 but differ in country,
           which separates the VAT outcomes. Partner 23 has neither term nor discount, so it suits
           a recipient whose values must not reach the document. */
        const struct
        {
            int id;
            const char* ime;
            int drzava, rokplacila;
            double popust;
            const char* davcna;
        } buyers[] = {{20, "Vinoteka Koper", 185, 30, 5, "12345678"},
                      {21, "Weinhaus Wien", 12, 30, 5, "ATU1234567"},
                      {23, "Gostilna Kras", 185, 0, 0, "87654321"}};
        for (const auto& b : buyers)
            TestPartner (db, b.ime)
                .id (b.id)
                .drzava (b.drzava)
                .rokplacila (b.rokplacila)
                .popust (b.popust)
                .davcna (b.davcna)
                .tipdavka (1)
                .tipstranke (8)
                .active()
                .insert();

        auto& settings = SettingsStore::current();
        settings.setValue (WarehouseSettingKeys::oznakappId, 3);
        settings.setValue (InvoiceSettingKeys::oznakapp, "PP1");
        settings.setValue (WarehouseSettingKeys::blagajnaid, 5);
        settings.setValue (InvoiceSettingKeys::blagajna, "B2");
        settings.setValue (PartnerSettingKeys::uporabnikId, 7);
        /* Removed rather than set, so the editor starts from its own defaults and a value written
           by an earlier test has no effect. */
        for (const auto& key : {InvoiceSettingKeys::racunNacindostave, InvoiceSettingKeys::racunDobavnicaMode,
                                InvoiceSettingKeys::racunPopustMode, InvoiceSettingKeys::metodaObracuna,
                                UpgradeSettingKeys::sklicMode, InvoiceSettingKeys::racunId})
            settings.removeValue (key);

        TestCompany().tipdavka (1).install();
    }

    void TearDown() override
    {
        /* Undone in the reverse order of SetUp(): the company goes before the base fixture is
           taken down. */
        TestCompany::forget();
        PartnersTest::TearDown();
    }

    /* Has to follow the insert directly and on the same connection, because a further insert there
       would replace the value. */
    int lastId() { return std::stoi (db.value ("SELECT LAST_INSERT_ID()")); }

    /** Stores a document of premises 3 and register 5. */
    int addDocument (int tip, int zaporedna, int status, int leto = 2024, const std::string& more = {},
                     const std::string& moreValues = {})
    {
        /* The texts in more and moreValues are pasted into the statement as they are: both start
           with a comma, name equally many columns and values, and bring their own quotes. The
           label follows the number, so number 7 is stored as 'PP1-B2-7'. */
        db.exec ("INSERT INTO racun (tip, zaporedna, status, leto, fubprem, blagajna, oznaka" + more + ") VALUES ("
                 + std::to_string (tip) + ", " + std::to_string (zaporedna) + ", " + std::to_string (status) + ", "
                 + std::to_string (leto) + ", 3, 5, 'PP1-B2-" + std::to_string (zaporedna) + "'" + moreValues + ")");
        return lastId();
    }

    /** Stores a free line of a document. */
    int addLine (int racun, const std::string& kolicina, const std::string& cena, int ddv = 7)
    {
        return TestDocument::freeLine (db, racun).kolicina (kolicina).cena (cena).ddv (ddv).insert();
    }

    /** The partner record as the partner picker hands it over. */
    stranka partner (int id) const
    {
        SQLtoXml data;
        return PregledBazeStranka::getStrankaDetails (&data, id);
    }

    /* Id 0 starts a new document, an id with mode 14 opens the stored document itself, and an id
       with mode 0 starts a new document copied from it. The caller owns the editor. */
    static std::unique_ptr<Editor> open (int id, int mode) { return std::make_unique<Editor> (id, mode); }

    /** Puts a text into a field's value as the field does, and lets the window react. */
    static void edit (juce::Value& value, const juce::var& text)
    {
        /* juce::Value notifies its listeners asynchronously, so without the pump a test would
           check the state before the editor has reacted. */
        value = text;
        pump();
    }

    /** The day and the year of the test's start: the dates a test writes derive
        from one reading of the clock. */
    juce::String today() const { return now.formatted ("%Y-%m-%d"); }

    int currentYear() const { return now.getYear(); }

    /* Read once when the fixture object is built, and GoogleTest builds a new one for each test.
       All dates derived from it agree even if midnight passes meanwhile. */
    const juce::Time now = juce::Time::getCurrentTime();
};
