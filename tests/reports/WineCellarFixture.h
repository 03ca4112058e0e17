#pragma once

#include "tests/support/TestDatabase.h"
#include "tests/ui/UiFixture.h"

#include <string>

/**
    A small cellar on a fresh schema: two cellars ("Stara klet", "Nova klet"),
    varieties Sauvignon and Rumeni muskat (white) and Merlot (red), plots at
    home, in Austria and in the USA, and helpers that add vessels, typings,
    stock and movements with journal rows at chosen instants.
*/
class WineCellarTest : public UiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    int lastId() { return std::stoi (db.value ("SELECT LAST_INSERT_ID()")); }

    /** A journal row of a cellar operation at the instant ("%Y-%m-%d %H:%M:%S"). */
    int journal (const std::string& at);

    int variety (const std::string& name, int tip);
    int wine (int plot, int sorta, int letnik);
    int vessel (int cellar, const std::string& label);

    /** A typing booked at the instant; current makes it the vessel's typing now. */
    int typing (int posoda, int sorta, int letnik, const std::string& at, bool current);

    int stock (int posoda, int vino, double volumen);

    /** A movement (smer 1 into the vessel, 2 out of it) of its own journal row,
        or of the given one. */
    int move (int posoda, int vino, int smer, double volumen, const std::string& at, int glavna = 0);

    /** Installs translations from "key" = "value" lines; the rest read as keys. */
    static void useTranslations (const juce::String& lines);

    TestDatabase db;
    int cellarA = 0, cellarB = 0;
    int homePlot = 0, euPlot = 0, foreignPlot = 0;
    int sauvignon = 0, muskat = 0, merlot = 0;
};
