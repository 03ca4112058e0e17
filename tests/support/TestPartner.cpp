/*
 * Collects the columns of one stranka row for a test, the name being set at construction, and
 * writes them when insert() is called. Setters only record a value, and setting a column again
 * replaces it.
 */
#include "TestPartner.h"

TestPartner::TestPartner (TestDatabase& db, const std::string& ime) : Of (db, "stranka")
{
    set ("ime", ime);
}

TestPartner& TestPartner::id (int id)
{
    return set ("id", id);
}

TestPartner& TestPartner::dolgoime (const std::string& text)
{
    return set ("dolgoime", text);
}

TestPartner& TestPartner::ulica (const std::string& text)
{
    return set ("ulica", text);
}

TestPartner& TestPartner::hisnast (const std::string& text)
{
    return set ("hisnast", text);
}

TestPartner& TestPartner::naselje (const std::string& text)
{
    return set ("naselje", text);
}

TestPartner& TestPartner::postnast (const std::string& text)
{
    return set ("postnast", text);
}

TestPartner& TestPartner::postaime (const std::string& text)
{
    return set ("postaime", text);
}

TestPartner& TestPartner::drzava (int id)
{
    return set ("drzava", id);
}

// Stores a subquery instead of an id: drzava ("SI") records (SELECT id FROM drzava WHERE
// kratica='SI'), which the server resolves during the INSERT. A code with no match yields NULL. It
// fills the same column as the int overload, so the later call of the two wins.
TestPartner& TestPartner::drzava (const std::string& kratica)
{
    return sql ("drzava", "(SELECT id FROM drzava WHERE kratica=" + TestRow::quote (kratica) + ")");
}

TestPartner& TestPartner::davcna (const std::string& text)
{
    return set ("davcna", text);
}

TestPartner& TestPartner::maticna (const std::string& text)
{
    return set ("maticna", text);
}

TestPartner& TestPartner::tipdavka (int kind)
{
    return set ("tipdavka", kind);
}

TestPartner& TestPartner::tipstranke (int mask)
{
    return set ("tipstranke", mask);
}

TestPartner& TestPartner::rokplacila (int days)
{
    return set ("rokplacila", days);
}

TestPartner& TestPartner::popust (double percent)
{
    return set ("popust", percent);
}

TestPartner& TestPartner::active (int active)
{
    return set ("active", active);
}
