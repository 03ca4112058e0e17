#pragma once

#include "tests/invoices/EditorFixture.h"
#include "data/session/LockedSection.h"

#include "invoices/PregledBazePostavka.h"
#include "ui/windows/MostrelWindow.h"

#include <string>
#include <vector>

/** The editor with the state its commands change in reach. */
class CommandsEditor : public Editor
{
public:
    using Editor::Editor;
    using Racun::commandWindows;
    using Racun::editing;
    using Racun::m_correctmode;
    using Racun::m_terjatevobveznost;
    using Racun::sourceId;
    using Racun::toolboxButtons;
    using Racun::toolboxCommands;

    /** A line button of a derived window, placed before the slot of 124. */
    juce::TextButton* addLineButton (const juce::String& caption, int command)
    {
        const int at = toolboxCommands.size() - 1;
        auto* b = toolboxButtons.insert (at, new juce::TextButton (caption));
        toolboxCommands.insert (at, command);
        commandWindows.insert (at, {});
        return b;
    }

    void click (const char* key) { buttonClicked (button (key)); }

    /** The window in the slot of that toolbox button. */
    MWindow* picker (const char* key) { return commandWindows[toolboxButtons.indexOf (button (key))].get(); }
};

/** What the editor's window tells its opener. */
class ReportingOpener : public MostrelWindowSetup
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (auto* w = dynamic_cast<MWindow*> (source))
            reports.push_back (w->getExitValue());
    }

    std::vector<int> reports;
};

/** Warehouse 1 with lot 12 of article 501 (20 bottles before any document);
    issued documents of the current year with one line of three bottles from
    that lot, posted as issuing posts them. */
class CommandsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        db.exec ("INSERT INTO skladisce (id, ime) VALUES (1, 'Glavno')");
        db.exec ("INSERT INTO artikel (id, ime, tip, link, parent, cena, ddv, active) VALUES "
                 "(501, 'Rebula', 2, 1, 1, 4.2, 7, 1)");
        db.exec ("INSERT INTO hramba (id, skladisce, artikel, kosovnica, stevilo) VALUES (12, 1, 501, 0, 20)");
    }

    /** A stored document whose stock was posted under a journal row of that
        operation (33: a claim or liability); glavna false leaves it without one.
        A first lot above 0 gives it a line of three from that lot before the
        line of lot 12, so the stock steps meet lot 12 first. */
    int issued (int tip, int nacinplacila, int status = 30, bool glavna = true, int operation = 1, int firstLot = 0)
    {
        int journal = 0;
        if (glavna)
        {
            db.exec ("INSERT INTO glavna (opravilo, datum, dt, opomba) VALUES (" + std::to_string (operation)
                     + ", NOW(), NOW(), 'racun')");
            journal = lastId();
        }
        const auto date = "'" + today().toStdString() + " 10:00:00'";
        const int id = addDocument (tip, ++number, status, currentYear(),
                                    ", glavna, nacinplacila, datum, datumopravila, datumprejeto, kupecracun, "
                                    "kupecdostava, nacindostave, metoda",
                                    ", " + std::to_string (journal) + ", " + std::to_string (nacinplacila) + ", " + date
                                        + ", " + date + ", " + date + ", 20, 20, 5, 1");
        for (int from : {firstLot, 12})
            if (from > 0)
                TestDocument::Line (db, id)
                    .tip (2)
                    .artikel (501)
                    .link (from)
                    .ident ("REB")
                    .opis ("Rebula")
                    .kolicina (tip == 2 ? "-3" : "3")
                    .cena ("4.2")
                    .popust (0)
                    .ddv (7)
                    .insert();

        const bool in = tip == 2 || tip == 10;
        if (glavna && tip != 1 && operation != 33)
        {
            PregledBazePostavka grid (nullptr, id);
            using Op = PregledBazePostavka::LockedOperation;
            TableLocks tables;
            PregledBazePostavka::addLockTables (tables, in ? Op::vknjizi : Op::razknjizi);
            LockedSection section (grid, tables);
            EXPECT_TRUE (section.isLocked());
            EXPECT_TRUE (in ? grid.vknjiziZaloge (journal) : grid.razknjiziZaloge (journal));
            EXPECT_TRUE (section.commit());
        }
        return id;
    }

    /** Opens the editor of a stored document in a window whose bar has the
        commands given (none: the default OK and Cancel). */
    CommandsEditor& launch (int id, std::vector<std::pair<const char*, int>> commands = {}, int mode = 14)
    {
        opener.clearButtons();
        for (auto [label, command] : commands)
            opener.addButton (juce::translate (label), command);
        editorWindow = MostrelWindow::launchNormal ("R", std::make_unique<CommandsEditor> (id, mode), nullptr, &opener);
        pump();
        return *screenOf<CommandsEditor> (editorWindow);
    }

    std::string lot() { return db.value ("SELECT stevilo FROM hramba WHERE id=12"); }
    std::string moves() { return db.value ("SELECT COUNT(*) FROM prenos"); }
    std::string status (int id) { return db.value ("SELECT status FROM racun WHERE id=" + std::to_string (id)); }

    /** The texts of the boxes shown so far. */
    juce::StringArray shownTexts() const
    {
        juce::StringArray texts;
        for (auto& s : dialogs.getShown())
            texts.add (s.text);
        return texts;
    }

    bool windowOpen() const { return editorWindow.get() != nullptr; }

    ReportingOpener opener;
    juce::WeakReference<MWindow> editorWindow;
    int number = 0;
};
