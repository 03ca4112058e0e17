/*
 * Builds rows of the tables klet, posoda, vino, sorta and zaloga for tests. Each setter hands its
 * columns to the row builder through set() and returns the builder, so calls chain. The two static
 * helpers differ: newVessel() returns a prepared vessel that the caller still has to insert, while
 * stock() inserts its row at once.
 */
#include "TestCellar.h"

#include "TestDatabase.h"

TestCellar::TestCellar (TestDatabase& db, const std::string& ime) : Of (db, "klet")
{
    set ("ime", ime);
}

TestCellar& TestCellar::id (int id)
{
    return set ("id", id);
}

TestCellar& TestCellar::active (int active)
{
    return set ("active", active);
}

TestCellar::Vessel TestCellar::newVessel (TestDatabase& db, const std::string& oznaka, int klet, double volumen)
{
    Vessel vessel (db, oznaka);
    // The level is left at its default of 0 by at (0, 0), and active() without an argument means
    // 1.
    vessel.klet (klet).volumen (volumen).at (0, 0).tipizacija (1).cena (0).tip (2).active();
    // Returned by value: the chain above yields a reference to this local, which would dangle
    // after the return.
    return vessel;
}

int TestCellar::stock (TestDatabase& db, int vessel, int wine, const std::string& volumen)
{
    // The volume goes through sql() and not set(), as text meant for the statement itself, so the
    // caller must pass something SQL can read there, such as 200.
    return TestRow (db, "zaloga").set ("posoda", vessel).set ("vino", wine).sql ("volumen", volumen).insert();
}

//==============================================================================
TestCellar::Vessel::Vessel (TestDatabase& db, const std::string& oznaka) : Of (db, "posoda")
{
    set ("oznaka", oznaka);
}

TestCellar::Vessel& TestCellar::Vessel::id (int id)
{
    return set ("id", id);
}

TestCellar::Vessel& TestCellar::Vessel::klet (int cellar)
{
    return set ("klet", cellar);
}

TestCellar::Vessel& TestCellar::Vessel::volumen (double litres)
{
    return set ("volumen", litres);
}

TestCellar::Vessel& TestCellar::Vessel::at (double pozx, double pozy, int pozz)
{
    // One call gives all three place columns, so a level left out is still given as 0 and not left
    // to the column's own default.
    return set ("pozx", pozx).set ("pozy", pozy).set ("pozz", pozz);
}

TestCellar::Vessel& TestCellar::Vessel::tipizacija (int typing)
{
    return set ("tipizacija", typing);
}

TestCellar::Vessel& TestCellar::Vessel::cena (double price)
{
    return set ("cena", price);
}

TestCellar::Vessel& TestCellar::Vessel::ddv (int rate)
{
    return set ("ddv", rate);
}

TestCellar::Vessel& TestCellar::Vessel::tip (int kind)
{
    return set ("tip", kind);
}

TestCellar::Vessel& TestCellar::Vessel::active (int active)
{
    return set ("active", active);
}

//==============================================================================
TestCellar::Wine::Wine (TestDatabase& db) : Of (db, "vino") {}

TestCellar::Wine& TestCellar::Wine::id (int id)
{
    return set ("id", id);
}

TestCellar::Wine& TestCellar::Wine::parcela (int plot)
{
    return set ("parcela", plot);
}

TestCellar::Wine& TestCellar::Wine::sorta (int variety)
{
    return set ("sorta", variety);
}

TestCellar::Wine& TestCellar::Wine::letnik (int year)
{
    return set ("letnik", year);
}

//==============================================================================
TestCellar::Variety::Variety (TestDatabase& db, const std::string& sorta) : Of (db, "sorta")
{
    set ("sorta", sorta);
}

TestCellar::Variety& TestCellar::Variety::id (int id)
{
    return set ("id", id);
}

TestCellar::Variety& TestCellar::Variety::okrajsano (const std::string& text)
{
    return set ("okrajsano", text);
}

TestCellar::Variety& TestCellar::Variety::barva (int argb)
{
    return set ("barva", argb);
}

TestCellar::Variety& TestCellar::Variety::tip (int colour)
{
    return set ("tip", colour);
}

TestCellar::Variety& TestCellar::Variety::active (int active)
{
    return set ("active", active);
}
