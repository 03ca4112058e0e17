/*
 * Builds rows of racun and, through Line, rows of postavka for tests to insert. A setter hands its
 * column to the TestRow held by the base class and returns the builder, so calls chain and nothing
 * reaches the database before insert(). A line takes the racun id in its constructor, so the
 * document is inserted first and the id it returns is passed on.
 */
#include "TestDocument.h"

TestDocument::TestDocument (TestDatabase& db) : Of (db, "racun") {}

TestDocument& TestDocument::id (int id)
{
    return set ("id", id);
}

TestDocument& TestDocument::tip (int type)
{
    return set ("tip", type);
}

TestDocument& TestDocument::zaporedna (int number)
{
    return set ("zaporedna", number);
}

TestDocument& TestDocument::status (int status)
{
    return set ("status", status);
}

TestDocument& TestDocument::leto (int year)
{
    return set ("leto", year);
}

TestDocument& TestDocument::oznaka (const std::string& label)
{
    return set ("oznaka", label);
}

TestDocument& TestDocument::fubprem (int premises)
{
    return set ("fubprem", premises);
}

TestDocument& TestDocument::blagajna (int cashRegister)
{
    return set ("blagajna", cashRegister);
}

// Fills two columns at once, so order matters beside kupecracun(): kupec (20).kupecracun (21)
// leaves kupecracun 21 and kupecdostava 20, while the reverse order leaves 20 in both.
TestDocument& TestDocument::kupec (int partner)
{
    return set ("kupecracun", partner).set ("kupecdostava", partner);
}

TestDocument& TestDocument::kupecracun (int partner)
{
    return set ("kupecracun", partner);
}

TestDocument& TestDocument::metoda (int method)
{
    return set ("metoda", method);
}

TestDocument& TestDocument::popust (double percent)
{
    return set ("popust", percent);
}

TestDocument& TestDocument::nacinplacila (int paymentMethod)
{
    return set ("nacinplacila", paymentMethod);
}

TestDocument& TestDocument::glavna (int journalRow)
{
    return set ("glavna", journalRow);
}

// The text is quoted, so an expression such as NOW() would arrive here as a plain string; sql() is
// the way to give one.
TestDocument& TestDocument::datum (const std::string& when)
{
    return set ("datum", when);
}

TestDocument& TestDocument::datumopravila (const std::string& when)
{
    return set ("datumopravila", when);
}

TestDocument& TestDocument::datumprejeto (const std::string& when)
{
    return set ("datumprejeto", when);
}

TestDocument& TestDocument::datumvalute (const std::string& when)
{
    return set ("datumvalute", when);
}

// Returns the line without inserting it: the caller adds quantity, price and the rest, and may
// replace a preset by setting its column again.
TestDocument::Line TestDocument::freeLine (TestDatabase& db, int racun, int tip)
{
    Line line (db, racun);
    line.tip (tip).artikel (1).ident ("x").opis ("x").popust (0);
    return line;
}

//==============================================================================
TestDocument::Line::Line (TestDatabase& db, int racun) : Of (db, "postavka")
{
    set ("racun", racun);
}

TestDocument::Line& TestDocument::Line::id (int id)
{
    return set ("id", id);
}

TestDocument::Line& TestDocument::Line::tip (int kind)
{
    return set ("tip", kind);
}

TestDocument::Line& TestDocument::Line::artikel (int article)
{
    return set ("artikel", article);
}

TestDocument::Line& TestDocument::Line::link (int lotOrVessel)
{
    return set ("link", lotOrVessel);
}

TestDocument::Line& TestDocument::Line::ident (const std::string& text)
{
    return set ("ident", text);
}

TestDocument::Line& TestDocument::Line::opis (const std::string& text)
{
    return set ("opis", text);
}

// Goes through sql() unquoted, so "2" is written as the number 2 and a subquery works too. An
// empty text would leave a gap in the VALUES list and the server would refuse the row.
TestDocument::Line& TestDocument::Line::kolicina (const std::string& quantity)
{
    return sql ("kolicina", quantity);
}

TestDocument::Line& TestDocument::Line::cena (const std::string& price)
{
    return sql ("cena", price);
}

TestDocument::Line& TestDocument::Line::popust (double percent)
{
    return set ("popust", percent);
}

TestDocument::Line& TestDocument::Line::ddv (int rate)
{
    return set ("ddv", rate);
}
