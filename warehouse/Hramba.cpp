/*
 * Loads stored lots from the database into plain values, compares them field by field and passes
 * them on through numbered slots. The query text, the row constructor that reads its column
 * aliases by name, and the list of lock aliases depend on each other, so a new column or join has
 * to be followed through all three. The check before saving builds on them: it copies the held
 * lot, reloads the copy by id, compares the two and hands a changed lot to the requester.
 */
#include "Hramba.h"

#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>

namespace
{
    // The article type whose name, variety and colour come from its batch.
    const char* const batchArticleType = "2";

    // Reads the number at the start of the text: "12" gives 12, an empty or missing text gives 0.
    int intOf (const juce::XmlElement& row, const char* name)
    {
        return row.getStringAttribute (name).getIntValue();
    }

    double doubleOf (const juce::XmlElement& row, const char* name)
    {
        return row.getStringAttribute (name).getDoubleValue();
    }

    /** Walks the compared fields in order and keeps the first that differs. */
    class FieldComparison
    {
    public:
        // The texts are built only when the values differ, since || stops at a match.
        bool same (const char* name, int a, int b)
        {
            return a == b || differs (name, juce::String (a), juce::String (b));
        }

        bool same (const char* name, bool a, bool b)
        {
            return a == b || differs (name, juce::String ((int) a), juce::String ((int) b));
        }

        bool same (const char* name, const juce::String& a, const juce::String& b)
        {
            return a == b || differs (name, a, b);
        }

        // The tolerance is absolute, whatever the size of the values: 2.5 and 2.5000005 agree, 2.5
        // and 2.50001 do not.
        bool near (const char* name, double a, double b)
        {
            return std::abs (a - b) <= 0.000001 || differs (name, juce::String (a), juce::String (b));
        }

        // Stay empty until a comparison fails; then they hold the field's name and both values as
        // text.
        juce::String name, a, b;

    private:
        // The constant false lets the callers return it directly as the result of a failed
        // comparison.
        bool differs (const char* field, const juce::String& valueA, const juce::String& valueB)
        {
            name = field;
            a = valueA;
            b = valueB;
            return false;
        }
    };
} // namespace

// An article on its own starts with id -1. Without the reset, an empty lot would differ in
// compare() from a lot built from a row without an article.
Hramba::Hramba()
{
    // Every number of the empty lot is 0, also those of the records it holds.
    artikel.id = 0;
    artikel.ddv.id = 0;
    serija.id = 0;
    serija.sorta.id = 0;
    serija.model.id = 0;
    skladisce.id = 0;
    skladisce.konsig.id = 0;
}

// Starts from the empty lot, so whatever the row does not carry keeps its default. The article's
// active flag is one such field: it stays false here even when the article is active in the table.
Hramba::Hramba (const juce::XmlElement& row) : Hramba()
{
    id = intOf (row, "hrambaid");
    // A NULL column comes as an empty text; a lot whose kit is NULL is told apart.
    kosovnica = row.getStringAttribute ("kosovnica").isEmpty() ? 99 : intOf (row, "kosovnica");
    active = row.getBoolAttribute ("hrambaactive", false);

    artikel.id = intOf (row, "artikelid");
    artikel.ime = row.getStringAttribute ("artikelime");
    // The column serijaid is an alias of a.link, not of the joined batch's id, so it has a value
    // even when the join finds no batch.
    artikel.link = intOf (row, "serijaid");
    // The query has no column for link2, so every lot read from a row has 0 here.
    artikel.link2 = 0;
    artikel.cena = doubleOf (row, "artikelcena");
    artikel.ddv.id = intOf (row, "artikelddv");
    artikel.ddv.stopnja = doubleOf (row, "artikelddvstopnja");
    artikel.enota.id = intOf (row, "enota");
    artikel.enota.oznaka = row.getStringAttribute ("enotaoznaka");
    artikel.tip.id = intOf (row, "tipid");
    artikel.parent = intOf (row, "parent");

    serija.id = artikel.link;
    serija.oznaka = row.getStringAttribute ("serijaoznaka");
    serija.letnik = intOf (row, "serijaletnik");
    serija.stevilo = doubleOf (row, "serijastevilo");
    serija.model.id = intOf (row, "serijamodel");
    serija.model.oznaka = row.getStringAttribute ("modeloznaka");
    serija.model.volumen = doubleOf (row, "modelvolumen");
    serija.model.enota.oznaka = row.getStringAttribute ("modelenota");
    serija.model.enota.SI = doubleOf (row, "modelenotaSI");
    serija.sorta.id = intOf (row, "serijasortaid");
    serija.sorta.sorta = row.getStringAttribute ("sorta");
    serija.sorta.barva = intOf (row, "sortabarva");
    serija.kvaliteta = intOf (row, "serijakvalitetaid");

    skladisce.id = intOf (row, "skladisceid");
    skladisce.ime = row.getStringAttribute ("skladisceime");
    skladisce.konsig.id = intOf (row, "konsigid");
    skladisce.konsig.ime = row.getStringAttribute ("strankaime");

    stevilo = intOf (row, "stevilo");
    pozx = intOf (row, "pozx");
    pozy = intOf (row, "pozy");
    pozz = intOf (row, "pozz");
}

juce::String Hramba::getSelect (int skladisceId, int hrambaId)
{
    juce::String sql;
    // The left joins keep a lot whose batch, variety or model is missing, but a lot without an
    // article drops out, because a.tip is then NULL and fails the test below 4. Variety and colour
    // are blanked for other article types, whose link would otherwise pull in the values of an
    // unrelated batch.
    sql << "SELECT h.id AS hrambaid,h.active AS hrambaactive,h.artikel as artikelid,h.skladisce as skladisceid,"
           "h.stevilo,h.pozx,h.pozy,h.pozz,a.ime AS artikelime,a.parent AS parent,tip.id AS tipid,"
           "a.link as serijaid,serija.oznaka AS serijaoznaka,serija.letnik AS serijaletnik,"
           "serija.stevilo AS serijastevilo,serija.model AS serijamodel,serija.kvaliteta AS serijakvalitetaid,"
           "CASE WHEN tip.id="
        << batchArticleType
        << " THEN sorta.sorta ELSE '' END AS sorta, sorta.id AS serijasortaid,CASE WHEN tip.id=" << batchArticleType
        << " THEN sorta.barva ELSE 0 END AS sortabarva,m.volumen AS modelvolumen,me.oznaka AS modelenota,"
           "m.oznaka AS modeloznaka,me.SI AS modelenotaSI,a.cena AS artikelcena,a.ddv AS artikelddv,"
           "ddv.stopnja AS artikelddvstopnja,a.enota,e.oznaka AS enotaoznaka,s.ime as skladisceime,"
           "s.konsig as konsigid, st.ime AS strankaime,h.kosovnica AS kosovnica FROM hramba AS h "
           "LEFT JOIN artikel AS a ON h.artikel=a.id LEFT JOIN skladisce AS s ON h.skladisce=s.id "
           "LEFT JOIN enota AS e ON e.id = a.enota LEFT JOIN stranka AS st ON s.konsig = st.id "
           "LEFT JOIN tip ON tip.id = a.tip LEFT JOIN serija ON serija.id = a.link "
           "LEFT JOIN sorta ON sorta.id=serija.sorta LEFT JOIN model AS m ON serija.model = m.id "
           "LEFT JOIN enota AS me ON m.enota = me.id LEFT JOIN ddv ON a.ddv=ddv.id WHERE a.tip< 4";

    // The arguments (3, -1) add "AND h.skladisce = 3 AND h.active>0"; (-1, 12) adds only "AND h.id
    // = 12", which also finds an inactive lot.
    if (skladisceId >= 0)
        sql << " AND h.skladisce = " << skladisceId;
    if (hrambaId < 0)
        sql << " AND h.active>0";
    else
        sql << " AND h.id = " << hrambaId;
    return sql;
}

void Hramba::addLockTables (TableLocks& tables)
{
    // Each entry repeats a table with the alias used in getSelect(). The table enota stands here
    // twice because the query joins it once for the article's unit and once for the model's.
    for (auto* table : {"hramba AS h", "artikel AS a", "skladisce AS s", "enota AS e", "stranka AS st", "tip", "serija",
                        "sorta", "model AS m", "enota AS me", "ddv"})
        tables.addWriteLock (table);
}

bool Hramba::reload (SQLtoXml* data)
{
    constexpr const char* tag = "Hramba::reload";

    // Declared outside the if, so that a connection made here lives until the method returns; data
    // points into it.
    std::unique_ptr<SQLtoXml> own;
    if (data == nullptr)
    {
        own = std::make_unique<SQLtoXml>();
        data = own.get();
    }

    // Fetched beside the data object's own result, which a form may be showing.
    auto tree = data->sqlFetch (getSelect (-1, id));
    if (tree == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni odgovora iz baze");
        return false;
    }

    // Takes over the fetched tree and has to live until the new lot has been built from its row.
    const SQLtoXml rows (std::move (tree));
    const int count = rows.getNumRows();
    if (count < 1)
        return false;
    // Several rows for one id are only logged; the first is used.
    if (count > 1)
        MostrelLog::write (tag, "ERROR: got " + juce::String (count) + " rows");

    *this = Hramba (*rows.getRow (0));
    return true;
}

bool Hramba::compare (Hramba a, Hramba b)
{
    FieldComparison c;
    // The && chain stops at the first difference, so the order of the fields decides which one is
    // logged. The article's creation time and active flag are left out on purpose of the data:
    // rows do not supply them, and the time is set anew with each lot built, so comparing it would
    // make a reloaded lot look changed. A field added to the row constructor is noticed by the
    // check before saving only once it is listed here too.
    const bool same = c.same ("id", a.id, b.id) && c.same ("kosovnica", a.kosovnica, b.kosovnica)
                      && c.same ("active", a.active, b.active) && c.same ("artikel.id", a.artikel.id, b.artikel.id)
                      && c.same ("artikel.ime", a.artikel.ime, b.artikel.ime)
                      && c.same ("serija.id", a.serija.id, b.serija.id)
                      && c.same ("artikel.link", a.artikel.link, b.artikel.link)
                      && c.same ("artikel.link2", a.artikel.link2, b.artikel.link2)
                      && c.near ("artikel.cena", a.artikel.cena, b.artikel.cena)
                      && c.same ("artikel.ddv.id", a.artikel.ddv.id, b.artikel.ddv.id)
                      && c.near ("artikel.ddv.stopnja", a.artikel.ddv.stopnja, b.artikel.ddv.stopnja)
                      && c.same ("serija.sorta.id", a.serija.sorta.id, b.serija.sorta.id)
                      && c.same ("serija.oznaka", a.serija.oznaka, b.serija.oznaka)
                      && c.same ("serija.letnik", a.serija.letnik, b.serija.letnik)
                      && c.near ("serija.stevilo", a.serija.stevilo, b.serija.stevilo)
                      && c.same ("serija.model.id", a.serija.model.id, b.serija.model.id)
                      && c.same ("serija.kvalitetaid", a.serija.kvaliteta, b.serija.kvaliteta)
                      && c.same ("serija.model.oznaka", a.serija.model.oznaka, b.serija.model.oznaka)
                      && c.same ("serija.model.enota.oznaka", a.serija.model.enota.oznaka, b.serija.model.enota.oznaka)
                      && c.near ("serija.model.volumen", a.serija.model.volumen, b.serija.model.volumen)
                      && c.near ("serija.model.enota.SI", a.serija.model.enota.SI, b.serija.model.enota.SI)
                      && c.same ("serija.sorta.sorta", a.serija.sorta.sorta, b.serija.sorta.sorta)
                      && c.same ("serija.sorta.barva", a.serija.sorta.barva, b.serija.sorta.barva)
                      && c.same ("artikel.enota.id", a.artikel.enota.id, b.artikel.enota.id)
                      && c.same ("artikel.enota.oznaka", a.artikel.enota.oznaka, b.artikel.enota.oznaka)
                      && c.same ("artikel.tip.id", a.artikel.tip.id, b.artikel.tip.id)
                      && c.same ("artikel.parent", a.artikel.parent, b.artikel.parent)
                      && c.same ("skladisce.id", a.skladisce.id, b.skladisce.id)
                      && c.same ("skladisce.ime", a.skladisce.ime, b.skladisce.ime)
                      && c.same ("skladisce.konsig.id", a.skladisce.konsig.id, b.skladisce.konsig.id)
                      && c.same ("skladisce.konsig.ime", a.skladisce.konsig.ime, b.skladisce.konsig.ime)
                      && c.same ("stevilo", a.stevilo, b.stevilo) && c.same ("pozx", a.pozx, b.pozx)
                      && c.same ("pozy", a.pozy, b.pozy) && c.same ("pozz", a.pozz, b.pozz);

    if (!same)
        MostrelLog::write ("Hramba::compare", "id posode:" + juce::String (a.id) + " " + c.name
                                                  + " does not match a:" + c.a + " b:" + c.b);
    return same;
}

bool Hramba::reloadCompareSet (Hramba held, SQLtoXml* data, juce::Component* requester)
{
    constexpr const char* tag = "Hramba::reloadCompareSet";
    MostrelLog::write (tag, "tukaj");

    if (held.id < 1)
        return false;

    // Starts as a copy because reload() needs the id, while held keeps the old values for the
    // comparison.
    Hramba fresh (held);
    // The order matters: compare() runs only after a successful reload. With 12 pieces held and 10
    // stored, the reload gives 10, compare() is false, and the method goes on to hand over the lot
    // with 10 and return true.
    if (!fresh.reload (data) || compare (held, fresh))
        return false;

    // A null requester, or one that is no listener, gets nothing, but the result is still true.
    // The pointer form used here stores the lot without running a screen's override of the
    // reference form.
    if (auto* listener = dynamic_cast<Hramba::Listener*> (requester))
        listener->setIDN (&fresh, 1);
    MostrelLog::write (tag, "gremo ven");
    return true;
}

//==============================================================================
Hramba::Listener::Listener() : slots (1) {}

Hramba::Listener::~Listener() = default;

void Hramba::Listener::setIDN (const Hramba& lot, int which)
{
    // The size is cast to int so that a negative number compares as negative; with the single slot
    // made at construction only 1 passes.
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("Hramba::Listener::setIDN", "ERROR hramba is wrong");
        return;
    }
    slots[(size_t) which - 1] = lot;
}

void Hramba::Listener::setIDN (const Hramba* lot, int which)
{
    if (lot == nullptr)
        return;
    const Hramba copy (*lot);
    // The qualified name turns off virtual dispatch, so a screen's override of the reference form
    // does not run. ArtikelListener differs here: its pointer form does reach the override.
    Listener::setIDN (copy, which);
}

Hramba Hramba::Listener::getHramba() const
{
    // Calling front() on an empty vector is undefined, so this check has to come first.
    if (slots.empty())
        return {};
    return slots.front();
}
