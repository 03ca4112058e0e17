/*
 * Loads a document's lines into a grid and keeps their quantity signs, totals and stock check in
 * step. The bulk edits change the rows in memory and flag them inserted or modified for a later
 * save. Reloading, copying and discount changes end in updateTableContent, which turns signs,
 * recomputes totals and checks stock in that order. The owning document, when there is one,
 * supplies the id and head; otherwise the grid falls back on its own id and method.
 */
#include "PregledBazePostavka.h"

#include "Racun.h"

#include "data/system/MostrelLog.h"

// The text ends in an open WHERE so that callers can append the id. Popust is the gross less the
// net after both discounts: quantity 2 at price 10, with 10 % off the line and 5 % off the
// document, gives Vrednost 20, VrednostPopust 17.1 and Popust 2.9.
const char* const PregledBazePostavka::lineQuery =
    "SELECT p.id as id,p.racun as racun,p.artikel as artikel,p.link as link,p.ddv as ddvid,CASE a.tip WHEN 2 THEN "
    "(SELECT h1.stevilo FROM hramba AS h1 WHERE h1.id=p.link) WHEN 3 THEN (SELECT h2.stevilo FROM hramba AS h2 WHERE "
    "h2.id=p.link) WHEN 4 THEN (SELECT SUM(z.volumen) FROM zaloga AS z WHERE z.posoda=p.link) ELSE 0 END AS "
    "zaloga,p.tip AS atip,p.ident as Ident,p.opis as Naziv,p.kolicina as Kolicina,p.enota as EM,p.cena as "
    "Cena,p.popust as R,d.stopnja as DDV, (p.kolicina * p.cena) AS Vrednost,  (p.kolicina * p.cena)- (p.kolicina * "
    "p.cena * (1.0-p.popust*1e-2) * (1.0-r.popust*1e-2) ) AS Popust,  (p.kolicina * p.cena * (1.0-p.popust*1e-2) * "
    "(1.0-r.popust*1e-2) ) AS VrednostPopust, r.tip AS rtip, CASE WHEN a.tip IN (2,3) THEN       (SELECT h3.skladisce "
    "FROM hramba AS h3 WHERE h3.id=p.link) ELSE 0 END AS skladisce, CASE WHEN a.tip IN (2,3) THEN       (SELECT "
    "h4.kosovnica FROM hramba AS h4 WHERE h4.id=p.link) ELSE 0 END AS kosovnica  FROM postavka AS p LEFT JOIN artikel "
    "AS a ON a.id=p.artikel LEFT JOIN ddv AS d ON p.ddv=d.id LEFT JOIN racun AS r ON r.id=p.racun WHERE p.racun=";

namespace
{
    const ColumnSpec& lineLayout()
    {
        static const ColumnSpec layout (
            "postavka_",
            {"id", "racun", "artikel", "link", "zaloga", "atip", "rtip", "ddvid", "skladisce", "kosovnica"},
            {"Ident", "Naziv", "Kolicina", "EM", "Cena", "R", "DDV", "Vrednost", "Popust", "VrednostPopust"},
            {2, 6, 14, 2, 11, 16, 16, 11, 11, 11}, {8, 25, 8, 4, 8, 5, 8, 10, 10, 10});
        return layout;
    }

    /** Header ids of the discount columns, which the grid keeps hidden. */
    constexpr int popustColumn = 16, vrednostPopustColumn = 17;
} // namespace

// The base class gets its query before the members are set, so the id is taken from the
// parameters, the owner's first.
PregledBazePostavka::PregledBazePostavka (Racun* document, int documentId)
    : PregledBaze (lineQuery + juce::String (document != nullptr ? document->getId() : documentId), 0, lineLayout()),
      PosodaListener (1), owner (document), racunId (documentId), metoda (DocumentAmounts::getMetodaObracuna())
{
    auto& header = getTable().getHeader();
    header.setSortColumnId (1, true);
    header.setStretchToFitActive (true);
    for (int id : {popustColumn, vrednostPopustColumn})
        if (header.isColumnVisible (id))
            header.setColumnVisible (id, false);

    // Called from the constructor, the virtual steps inside run this class's versions, not those
    // of a derived class.
    updateTableContent();
}

PregledBazePostavka::~PregledBazePostavka() = default;

int PregledBazePostavka::getRacunId() const noexcept
{
    return owner != nullptr ? owner->getId() : racunId;
}

racun PregledBazePostavka::getRacun() const
{
    if (owner != nullptr)
        return owner->getRacun();

    racun blank;
    blank.id = 0;
    blank.metoda = metoda;
    return blank;
}

void PregledBazePostavka::updateTableContent()
{
    MostrelLog::write ("PregledBazePostavka::updateTableContent", "updating table content");
    // Signs go first because the totals are computed from the quantities. popraviPredznake would
    // not do here, since it calls back into this refresh.
    applySignRule();
    recalculateVsota();
    preveriZaloge();
    getTable().updateContent();
    repaint();
}

juce::Array<juce::XmlElement*> PregledBazePostavka::getLivePostavke() const
{
    juce::Array<juce::XmlElement*> live;
    for (auto* row : getRows())
        if (!SQLtoXml::isDeleted (row))
            live.add (row);
    return live;
}

int PregledBazePostavka::getNumPostavk() const
{
    return getLivePostavke().size();
}

void PregledBazePostavka::reloadPostavke()
{
    const int id = getRacunId();
    sqlQuery (lineQuery + juce::String (id));
    if (id > 0 && isEditing())
    {
        applySignRule();
        preveriZaloge();
    }
    updateTableContent();
}

void PregledBazePostavka::prenesiPostavke (int sourceId)
{
    sqlQuery (lineQuery + juce::String (sourceId));
    const auto document = getRacun();
    // Without an owner, or with a negative owner id, the new lines carry document id 0.
    const int documentId = owner != nullptr ? juce::jmax (document.id, 0) : 0;
    for (auto* row : getLivePostavke())
    {
        row->setAttribute ("id", "0");
        row->setAttribute ("racun", documentId);
        // The sign rule below must see the new type, not the source's: on an editable grid a
        // quantity of 3 copied into a type 2 document becomes -3.
        row->setAttribute ("rtip", document.tip);
        setInserted (row);
    }

    if (sourceId > 0 && isEditing())
    {
        applySignRule();
        preveriZaloge();
    }
    updateTableContent();
}

void PregledBazePostavka::nastaviTipRacuna (int tip)
{
    for (auto* row : getLivePostavke())
        if (row->getIntAttribute ("rtip") != tip)
        {
            row->setAttribute ("rtip", tip);
            setModified (row);
        }
    // This refreshes the grid only when a quantity was turned; a changed type alone triggers no
    // refresh.
    popraviPredznake();
}

void PregledBazePostavka::nastaviPopust (double popust)
{
    const auto discount = Decimal::fromDouble (popust);
    // Compared as numbers, so a line that already has this discount stays unflagged.
    for (auto* row : getLivePostavke())
        if (Decimal::fromText (row->getStringAttribute ("R")) != discount)
        {
            row->setAttribute ("R", discount.toSqlText());
            setModified (row);
        }
    updateTableContent();
}

void PregledBazePostavka::nastaviRacun (int id)
{
    for (auto* row : getRows())
    {
        row->setAttribute ("racun", id);
        if (!SQLtoXml::isDeleted (row))
            setModified (row);
    }
}

void PregledBazePostavka::kopirajPostavke (int id)
{
    for (auto* row : getRows())
    {
        row->setAttribute ("id", "0");
        row->setAttribute ("racun", id);
        if (!SQLtoXml::isDeleted (row))
        {
            // A copy is a new row, whatever was changed in the line it copies.
            row->removeAttribute ("modified");
            setInserted (row);
        }
    }
    updateTableContent();
}

// Only a wrong sign is turned, and zero is left alone: on type 12 a 5 becomes -5, on type 0 a -5
// becomes 5. A missing type counts as 0.
bool PregledBazePostavka::popraviPredznak (juce::XmlElement& row)
{
    const int tip = row.getIntAttribute ("rtip", 0);
    const auto kolicina = Decimal::fromText (row.getStringAttribute ("Kolicina"));
    const bool negativeType = tip == 2 || tip == 12;
    if (negativeType ? kolicina > Decimal() : kolicina < Decimal())
    {
        row.setAttribute ("Kolicina", (-kolicina).toSqlText());
        setModified (&row);
        return true;
    }
    return false;
}

// Leaves the refresh to the caller. Running it twice is harmless, as a turned quantity already
// fits its type.
int PregledBazePostavka::applySignRule()
{
    if (!isEditing())
        return 0;

    int changed = 0;
    for (auto* row : getLivePostavke())
        if (popraviPredznak (*row))
            ++changed;
    return changed;
}

int PregledBazePostavka::popraviPredznake()
{
    const int changed = applySignRule();
    if (changed > 0)
    {
        // The refresh would find nothing more to turn.
        updateTableContent();
        repaint();
    }
    return changed;
}
