/*
 * Fills a fresh test database with two cellars, three plots and three grape varieties, then lets
 * tests add vessels, typings, stock and movements by raw SQL or through TestCellar. Each insert
 * helper returns the id of its new row, and those ids feed the next helper: a plot and a variety
 * make a wine, a journal row carries a typing or a movement. The translations it installs are
 * global to the process, so they are taken down after each test.
 */
#include "WineCellarFixture.h"

#include "tests/support/TestCellar.h"

#include "data/settings/MostrelLanguage.h"

#include <cstdio>

namespace
{
    std::string number (double value)
    {
        // Seventeen significant digits bring a double back unchanged from its text, where
        // std::to_string would stop at six decimals.
        char text[64];
        std::snprintf (text, sizeof (text), "%.17g", value);
        return text;
    }
} // namespace

void WineCellarTest::SetUp()
{
    UiTest::SetUp();
    cellarA = TestCellar (db, "Stara klet").insert();
    cellarB = TestCellar (db, "Nova klet").insert();

    // The country is looked up by its code, so a code absent from drzava would store NULL.
    const auto plot = [this] (const std::string& name, const std::string& country)
    {
        db.exec ("INSERT INTO parcela (ime, drzava) VALUES ('" + name + "', (SELECT id FROM drzava WHERE kratica='"
                 + country + "'))");
        return lastId();
    };
    homePlot = plot ("Brda", "SI");
    euPlot = plot ("Burgenland", "AT");
    foreignPlot = plot ("Napa", "US");

    sauvignon = variety ("Sauvignon", 1);
    muskat = variety ("Rumeni muskat", 1);
    merlot = variety ("Merlot", 0);
}

void WineCellarTest::TearDown()
{
    // The mappings outlive the fixture, so without this the next test would read these texts.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    UiTest::TearDown();
}

int WineCellarTest::journal (const std::string& at)
{
    db.exec ("INSERT INTO glavna (opravilo, datum, dt) VALUES (6, '" + at + "', '" + at + "')");
    return lastId();
}

int WineCellarTest::variety (const std::string& name, int tip)
{
    return TestCellar::Variety (db, name).okrajsano (name.substr (0, 3)).barva (0).tip (tip).insert();
}

int WineCellarTest::wine (int plot, int sorta, int letnik)
{
    return TestCellar::Wine (db).parcela (plot).sorta (sorta).letnik (letnik).insert();
}

int WineCellarTest::vessel (int cellar, const std::string& label)
{
    return TestCellar::Vessel (db, label).klet (cellar).volumen (5000).tipizacija (1).insert();
}

int WineCellarTest::typing (int posoda, int sorta, int letnik, const std::string& at, bool current)
{
    // The journal row comes first because the typing refers to its id.
    const int row = journal (at);
    db.exec ("INSERT INTO tipizacija (glavna, sorta, letnik, posoda, kvaliteta) VALUES (" + std::to_string (row) + ", "
             + std::to_string (sorta) + ", " + std::to_string (letnik) + ", " + std::to_string (posoda) + ", 2)");
    const int id = lastId();
    if (current)
        db.exec ("UPDATE posoda SET tipizacija=" + std::to_string (id) + " WHERE id=" + std::to_string (posoda));
    return id;
}

int WineCellarTest::stock (int posoda, int vino, double volumen)
{
    return TestCellar::stock (db, posoda, vino, number (volumen));
}

int WineCellarTest::move (int posoda, int vino, int smer, double volumen, const std::string& at, int glavna)
{
    // A given journal row lets several movements share one operation; the instant is then ignored.
    const int row = glavna > 0 ? glavna : journal (at);
    db.exec ("INSERT INTO pretok (glavna, posoda, vino, smer, volumen) VALUES (" + std::to_string (row) + ", "
             + std::to_string (posoda) + ", " + std::to_string (vino) + ", " + std::to_string (smer) + ", "
             + number (volumen) + ")");
    return lastId();
}

void WineCellarTest::useTranslations (const juce::String& lines)
{
    // JUCE takes ownership of the released object and drops the former mappings, so calls replace
    // each other's texts rather than add up.
    juce::LocalisedStrings::setCurrentMappings (
        MostrelLanguage::parse ("language: Test\ncountries: si\n\n" + lines).release());
}
