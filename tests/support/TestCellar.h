#pragma once

#include "TestRow.h"

/**
    A cellar of a test (a row of klet) and the rows that fill it: its vessels
    (posoda), the wines (vino) of varieties (sorta), and a wine's stock in a
    vessel (zaloga). As with every builder of the kit, only the columns given
    are written.

        const int cellar = TestCellar (db, "Klet A").id (1).insert();
        const int rebula = TestCellar::Variety (db, "Rebula").okrajsano ("Reb").insert();
        const int barrel = TestCellar::Vessel (db, "S1").klet (cellar).volumen (1000).tipizacija (1).insert();
        const int wine = TestCellar::Wine (db).parcela (0).sorta (rebula).letnik (2024).insert();
        TestCellar::stock (db, barrel, wine, "200");
*/
class TestCellar : public TestRow::Of<TestCellar>
{
public:
    TestCellar (TestDatabase& db, const std::string& ime);

    TestCellar& id (int id);
    TestCellar& active (int active);

    class Vessel;
    class Wine;
    class Variety;

    /** A vessel as the vessel form writes a new one: of that cellar and volume, at
        the plan's corner (0, 0, level 0), untyped (tipizacija 1), a barrel (tip 2),
        active, priced 0; each may be given otherwise before the insert. */
    static Vessel newVessel (TestDatabase& db, const std::string& oznaka, int klet, double volumen);

    /** The wine's volume in the vessel (a number as SQL writes it); returns the
        stock row's id. */
    static int stock (TestDatabase& db, int vessel, int wine, const std::string& volumen);
};

/** A vessel: a row of posoda with its label. */
class TestCellar::Vessel : public TestRow::Of<Vessel>
{
public:
    Vessel (TestDatabase& db, const std::string& oznaka);

    Vessel& id (int id);
    Vessel& klet (int cellar);
    Vessel& volumen (double litres);
    /** The place on the cellar's plan; pozz is the level. */
    Vessel& at (double pozx, double pozy, int pozz = 0);
    Vessel& tipizacija (int typing);
    Vessel& cena (double price);
    Vessel& ddv (int rate);
    Vessel& tip (int kind);
    Vessel& active (int active = 1);
};

/** A wine: a row of vino. */
class TestCellar::Wine : public TestRow::Of<Wine>
{
public:
    explicit Wine (TestDatabase& db);

    Wine& id (int id);
    Wine& parcela (int plot);
    Wine& sorta (int variety);
    Wine& letnik (int year);
};

/** A variety of grape: a row of sorta with its name. */
class TestCellar::Variety : public TestRow::Of<Variety>
{
public:
    Variety (TestDatabase& db, const std::string& sorta);

    Variety& id (int id);
    Variety& okrajsano (const std::string& text);
    /** The colour on the plan, as the column keeps it (a signed ARGB). */
    Variety& barva (int argb);
    /** 1 white, 0 red. */
    Variety& tip (int colour);
    Variety& active (int active = 1);
};
