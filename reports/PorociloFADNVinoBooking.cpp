/*
 * Books the grouped movements of journal entries into two running stocks, one of wine by vessel
 * and one of bottles by lot, and writes the quantities onto report lines. Two methods each book a
 * single group on a single line; the others choose the target columns for an operation, walk its
 * groups and hand each one down. The stocks carry over from entry to entry, so opening and closing
 * figures are right only if entries are booked in report order. An entry that needs more lines
 * inserts them behind its own and moves the caller's index past them. Unwanted lines are only
 * marked as deleted here.
 */
#include "PorociloFADNVino.h"

#include "ZalogaArtiklov.h"
#include "ZalogaVina.h"

#include "data/system/MostrelLog.h"
#include "warehouse/StockDirection.h"

namespace
{
    // A loss this small is a rounding leftover: the transfer lost nothing.
    constexpr double noLoss = 1e-6;

    void log (const char* routine, const juce::String& text)
    {
        MostrelLog::write ((juce::String ("PorociloFADNVino::") + routine).toRawUTF8(), text);
    }

    // A missing attribute counts as 0, so a column that was never written can be read and summed
    // without a check.
    double valueOf (const juce::XmlElement& row, const juce::String& column)
    {
        return row.getDoubleAttribute (column, 0.0);
    }

    // Adds to what the row holds and creates the column on first use, so several groups booked on
    // one line accumulate.
    void addTo (juce::XmlElement& row, const juce::String& column, double amount)
    {
        row.setAttribute (column, valueOf (row, column) + amount);
    }

    // Null stands for a result that is absent or has no DATA element. A DATA element without
    // children is a valid, empty list, and the callers then simply book nothing.
    const juce::XmlElement* rowsOf (const juce::XmlElement* groups)
    {
        return groups != nullptr ? groups->getChildByName ("DATA") : nullptr;
    }

    // Callers pass -1 when the group has no rtip, which lands on the not issued side.
    bool isIssuedInvoice (int rtip)
    {
        return rtip == 0 || rtip == 2;
    }

    /** Where the entry's next group goes: its own line first, then, once a
        group was booked there, a fresh copy of the line as loaded inserted
        after the walk position, which moves past it. */
    class EntryLines
    {
    public:
        // Build this before the first booking: the constructor copies the line, and a copy taken
        // later would carry the first group's quantities into the added lines.
        EntryLines (juce::XmlElement& line, SQLtoXml& lines, int& index)
            : loaded (line), current (&line), lines (lines), index (index), first (index)
        {
        }

        // Gives the same line again until booked() is called, so a group that failed leaves no
        // empty line behind. With index at 4 and three booked groups, the groups land on rows 4, 5
        // and 6, and index ends at 6.
        juce::XmlElement& next()
        {
            if (used)
            {
                current = lines.insertRow (index + 1, std::make_unique<juce::XmlElement> (loaded));
                ++index;
                used = false;
            }
            return *current;
        }

        // Call this only after a group was really written to the line from next(); it makes the
        // following next() open a new line.
        void booked()
        {
            used = true;
            ++count;
        }

        /** The entry's lines, in order. */
        juce::Array<juce::XmlElement*> all() const
        {
            // New rows go in directly after the walk position, so the entry's rows are the
            // unbroken range from first to index. Without a booking that is just the original
            // line.
            juce::Array<juce::XmlElement*> rows;
            for (int i = first; i <= index; ++i)
                rows.add (lines.getRow (i));
            return rows;
        }

        // Groups booked, not lines: it can be 0 while the entry still has its original line.
        int count = 0;

    private:
        // A copy rather than a reference, because the original line is filled in by the first
        // booking.
        const juce::XmlElement loaded;
        juce::XmlElement* current;
        SQLtoXml& lines;
        // The caller's own loop counter, by reference: moving it here keeps the caller from
        // treating an inserted line as another entry.
        int& index;
        const int first;
        bool used = false;
    };
} // namespace

//==============================================================================
bool PorociloFADNVino::dodajPretok (const juce::String& inColumn, const juce::String& outColumn, juce::XmlElement* line,
                                    const juce::XmlElement* group, ZalogaVina* wine)
{
    // Books one vessel group on one line. The stock changes by the full volume in any case; the
    // two column names decide where the line shows it, and an empty name means that side has no
    // column.
    constexpr const char* routine = "dodajPretok";
    if (line == nullptr || group == nullptr || wine == nullptr)
    {
        log (routine, "ERROR: ni podane vrstice pretoka ali glavne ali zalogevina");
        return false;
    }

    const double c = valueOf (*group, "volumen");
    const double d = valueOf (*group, "kalo");
    const int v = group->getIntAttribute ("posoda");
    const int s = group->getIntAttribute ("smer");
    const int entry = line->getIntAttribute ("gid");
    const int operation = line->getIntAttribute ("oid");
    log (routine, "gid:" + juce::String (entry) + " oid:" + juce::String (operation) + " posoda:" + juce::String (v)
                      + " smer:" + juce::String (s) + " kolicina:" + juce::String (c) + " kalo:" + juce::String (d));

    // Both texts are looked up by entry and operation; lot 0 tells getOznaka that no bottle lot is
    // involved.
    line->setAttribute ("oznaka", getOznaka (entry, operation, 0));
    line->setAttribute ("vrstavina", getVrstavina (entry, operation));

    // A vessel not yet in the stock gets a row at zero, so its first movement has an opening of 0.
    auto* stock = wine->getRowByPosoda (v);
    if (stock == nullptr)
        stock = wine->addRow (v, 0.0);
    if (stock == nullptr)
    {
        log (routine, "ERROR: ni podane vrstice pretoka ali glavne ali zalogevina");
        return false;
    }
    // Must be read before the stock changes below, as koncno is read after it.
    line->setAttribute ("zacetno", valueOf (*stock, "volumen"));

    if (s == StockDirection::into)
    {
        // With 500 in the vessel and 200 coming in, the line shows zacetno 500 and koncno 700,
        // with 200 in inColumn. If only outColumn is named, it gets -200, so an inflow reduces
        // what went out.
        addTo (*stock, "volumen", c);
        if (inColumn.isNotEmpty())
            addTo (*line, inColumn, c);
        else if (outColumn.isNotEmpty())
            addTo (*line, outColumn, -c);
    }
    else if (s == StockDirection::outOf)
    {
        // The volume includes the loss. For a volume of 100 with a loss of 3, the stock falls by
        // 100, outColumn gets 97 and kalo gets 3. If only inColumn is named, it gets -97.
        addTo (*stock, "volumen", -c);
        if (outColumn.isNotEmpty())
            addTo (*line, outColumn, c - d);
        else if (inColumn.isNotEmpty())
            addTo (*line, inColumn, d - c);
        // If outColumn is itself kalo, both additions meet there: 97 + 3 gives the full 100.
        addTo (*line, "kalo", d);
    }
    else
    {
        log (routine, "ERROR: ne poznam smeri:" + juce::String (s));
    }

    line->setAttribute ("koncno", valueOf (*stock, "volumen"));

    // A vessel already on the line is kept. Testing for the attribute first tells a line without a
    // vessel from one with vessel 0.
    if (line->hasAttribute ("posoda") && line->getIntAttribute ("posoda") != v)
        log (routine, "ERROR: belezimo pretok iz dveh razlicnih posod v isto vrstico");
    else
        line->setAttribute ("posoda", v);
    return true;
}

// The bottle counterpart of the vessel booking: the stock is kept in pieces and volume, while the
// line shows volume only.
bool PorociloFADNVino::dodajPrenos (const juce::String& inColumn, const juce::String& outColumn, juce::XmlElement* line,
                                    const juce::XmlElement* group, ZalogaArtiklov* articles)
{
    constexpr const char* routine = "dodajPrenos";
    if (line == nullptr || group == nullptr || articles == nullptr)
    {
        log (routine, "ERROR: ni podane vrstice pretoka ali glavne ali zalogeartiklov");
        return false;
    }

    const int h = group->getIntAttribute ("hramba");
    const int s = group->getIntAttribute ("smer");
    const double n = valueOf (*group, "kolicina");
    const double b = valueOf (*group, "vol1");
    // Pieces times the volume of one: 120 pieces at 0.75 make 90. A missing vol1 counts as 0, so
    // the pieces would still move but the line would show no volume.
    const double q = n * b;
    const int entry = line->getIntAttribute ("gid");
    const int operation = line->getIntAttribute ("oid");
    log (routine, "gid:" + juce::String (entry) + " oid:" + juce::String (operation) + " hramba:" + juce::String (h)
                      + " smer:" + juce::String (s) + " kolicina:" + juce::String (n) + " volumen:" + juce::String (q));

    // Here the lot goes along, so the label names the article in this lot and not the entry's
    // wine.
    line->setAttribute ("oznaka", getOznaka (entry, operation, h));

    auto* stock = articles->findRow (h);
    if (stock == nullptr)
        stock = articles->addRow (h, 0.0);
    if (stock == nullptr)
    {
        log (routine, "ERROR: ni podane vrstice pretoka ali glavne ali zalogeartiklov");
        return false;
    }
    // Opening and closing both come from the piece count times this group's vol1. With 200 pieces
    // at 0.75 and 120 going out, zacetno is 150 and koncno is 80 * 0.75 = 60.
    line->setAttribute ("zacetno", valueOf (*stock, "stevilo") * b);

    if (s == StockDirection::into)
    {
        // Pieces and volume of the lot move together; changing one alone would let the two figures
        // of the stock row drift apart.
        addTo (*stock, "stevilo", n);
        addTo (*stock, "volumen", q);
        if (inColumn.isNotEmpty())
            addTo (*line, inColumn, q);
        else if (outColumn.isNotEmpty())
            addTo (*line, outColumn, -q);
    }
    else if (s == StockDirection::outOf)
    {
        // Bottles are not lost on the way.
        addTo (*stock, "stevilo", -n);
        addTo (*stock, "volumen", -q);
        if (outColumn.isNotEmpty())
            addTo (*line, outColumn, q);
        else if (inColumn.isNotEmpty())
            addTo (*line, inColumn, -q);
    }
    else
    {
        log (routine, "ERROR: ne poznam smeri prenosa:" + juce::String (s));
    }

    line->setAttribute ("koncno", b * valueOf (*stock, "stevilo"));

    // As with vessels, the line keeps the first lot it was given.
    if (line->hasAttribute ("hramba") && line->getIntAttribute ("hramba") != h)
        log (routine, "ERROR: belezimo prenos iz dveh razlicnih hramb v isto vrstico");
    else
        line->setAttribute ("hramba", h);
    return true;
}

//==============================================================================
bool PorociloFADNVino::dodajTrgatev (juce::XmlElement* line, ZalogaVina* wine, const juce::XmlElement* transfers)
{
    // All groups go to the one line given, since this kind of entry is expected to fill exactly
    // one vessel. Inflow lands in pridelano; outflow and its loss both land in kalo.
    constexpr const char* routine = "dodajTrgatev";
    if (line == nullptr || wine == nullptr)
    {
        log (routine, "ERROR: manjka ena tabela");
        return false;
    }
    // An absent result leaves the line unmarked, while an empty one goes on to the count check
    // below and gets the line marked as deleted.
    const auto* groups = rowsOf (transfers);
    if (groups == nullptr)
    {
        log (routine, "ERROR: ni pretokov");
        return false;
    }

    int booked = 0;
    for (auto* group : groups->getChildIterator())
        if (dodajPretok ("pridelano", "kalo", line, group, wine))
            ++booked;

    if (booked == 1)
        return true;
    // The stock keeps what was booked; only the line goes.
    log (routine, "ERROR: trgatev stevilo pretokov:" + juce::String (booked) + " != 1.");
    // Marking keeps the row in place, so the caller's row numbers stay valid during its walk.
    SQLtoXml::setDeleted (line, true);
    return false;
}

// Spreads an entry's vessel groups over lines of their own, then joins lines that carry the same
// label. On return, index stands on the entry's last line.
bool PorociloFADNVino::dodajPretok (juce::XmlElement* line, ZalogaVina* wine, const juce::XmlElement* transfers,
                                    SQLtoXml* lines, int& index)
{
    constexpr const char* routine = "dodajPretok";
    if (line == nullptr || wine == nullptr || lines == nullptr)
    {
        log (routine, "ERROR: manjka ena tabela");
        return false;
    }

    // For operation 6 both column names stay empty: the groups change the stock, and the line
    // shows only opening, closing and the loss in kalo.
    const int operation = line->getIntAttribute ("oid");
    juce::String inColumn, outColumn;
    if (operation == 26 || operation == 31)
    {
        inColumn = "pridelano";
        outColumn = "kalo";
    }
    else if (operation != 6)
    {
        log (routine, "ERROR: ne poznam opravila:" + juce::String (operation));
        SQLtoXml::setDeleted (line, true);
        return false;
    }

    const auto* groups = rowsOf (transfers);
    if (groups == nullptr)
    {
        log (routine, "ERROR: ni pretokov");
        return false;
    }

    // Takes its copy of the line now, before the loop writes to it.
    EntryLines entryLines (*line, *lines, index);
    for (auto* group : groups->getChildIterator())
    {
        // After a failed booking the same line comes back for the next group.
        auto& target = entryLines.next();
        if (!dodajPretok (inColumn, outColumn, &target, group, wine))
            continue;
        entryLines.booked();
        // A transfer that lost nothing changes no quantity the survey asks for.
        if (operation == 6 && valueOf (*group, "kalo") < noLoss)
            target.setAttribute ("markedtodelete", 1);
    }
    log (routine, "INFO: pretok stevilo pretokov:" + juce::String (entryLines.count));

    // The pointers can be collected once, because the merging below only marks rows and removes
    // none.
    const auto all = entryLines.all();
    if (entryLines.count >= 2)
    {
        for (int k = 0; k < all.size(); ++k)
        {
            auto* kept = all[k];
            if (SQLtoXml::isDeleted (kept))
                continue;
            for (int l = k + 1; l < all.size(); ++l)
            {
                auto* merged = all[l];
                if (SQLtoXml::isDeleted (merged)
                    || merged->getStringAttribute ("oznaka") != kept->getStringAttribute ("oznaka"))
                    continue;
                for (auto* column : {"zacetno", "pridelano", "kalo", "koncno"})
                    addTo (*kept, column, valueOf (*merged, column));
                // The line now also holds a group that lost wine: it stays.
                if (!merged->hasAttribute ("markedtodelete"))
                    kept->removeAttribute ("markedtodelete");
                // Its quantities now sit in the kept line; left in the report they would count
                // twice.
                SQLtoXml::setDeleted (merged, true);
                break;
            }
        }
    }
    // Lossless lines go only after merging. Earlier, the receiving vessel's line would be gone
    // before its opening and closing were added to the line that shows the loss.
    for (auto* row : all)
        if (!SQLtoXml::isDeleted (row) && row->hasAttribute ("markedtodelete"))
            SQLtoXml::setDeleted (row, true);

    // Success means the stock was booked, even if no line of the entry remains in the report.
    if (entryLines.count > 0)
        return true;
    SQLtoXml::setDeleted (line, true);
    return false;
}

// Needs both kinds of groups: the vessel group is booked first on the original line, then the lots
// on a second line.
bool PorociloFADNVino::dodajSteklenicenje (juce::XmlElement* line, ZalogaVina* wine, ZalogaArtiklov* articles,
                                           const juce::XmlElement* movements, const juce::XmlElement* transfers,
                                           SQLtoXml* lines, int& index)
{
    constexpr const char* routine = "dodajSteklenicenje";
    if (line == nullptr || wine == nullptr || articles == nullptr || lines == nullptr)
    {
        log (routine, "ERROR: manjka ena tabela");
        return false;
    }
    const auto* transferRows = rowsOf (transfers);
    if (transferRows == nullptr)
    {
        log (routine, "ERROR: ni pretokov");
        return false;
    }
    const auto* movementRows = rowsOf (movements);
    if (movementRows == nullptr)
    {
        log (routine, "ERROR: ni prenosov");
        return false;
    }

    // The wine leaves the vessel on the entry's line and arrives in bottles on the next.
    auto* bottled = lines->insertRow (index + 1, std::make_unique<juce::XmlElement> (*line));
    // Steps the caller over the bottles' line, which would otherwise be processed as an entry
    // again.
    ++index;

    int booked = 0;
    // What leaves the vessel goes to predelava without its loss, which goes to kalo.
    for (auto* group : transferRows->getChildIterator())
        if (dodajPretok ("pridelano", "predelava", line, group, wine))
            ++booked;
    if (booked != 1)
    {
        log (routine, "ERROR: steklenicenje stevilo pretokov:" + juce::String (booked) + " != 1.");
        // The bottles' line never got anything.
        SQLtoXml::setDeleted (bottled, true);
        return false;
    }

    booked = 0;
    // The lots share the single bottles' line, so their volumes add up in pridelano.
    for (auto* group : movementRows->getChildIterator())
        if (dodajPrenos ("pridelano", "predelava", bottled, group, articles))
            ++booked;
    if (booked < 1)
    {
        log (routine, "ERROR: steklenicenje stevilo prenosov:" + juce::String (booked) + " != 1.");
        // Neither half is shown without the other, but the wine stock keeps the outflow booked
        // above.
        SQLtoXml::setDeleted (line, true);
        SQLtoXml::setDeleted (bottled, true);
        return false;
    }
    return true;
}

// Books wine and bottles of one invoice, a line for each booked group.
bool PorociloFADNVino::dodajRacun (juce::XmlElement* line, ZalogaVina* wine, ZalogaArtiklov* articles,
                                   const juce::XmlElement* movements, const juce::XmlElement* transfers,
                                   SQLtoXml* lines, int& index)
{
    constexpr const char* routine = "dodajRacun";
    if (line == nullptr || wine == nullptr || articles == nullptr || lines == nullptr)
    {
        log (routine, "ERROR: manjka ena tabela");
        return false;
    }
    const auto* transferRows = rowsOf (transfers);
    if (transferRows == nullptr)
    {
        log (routine, "ERROR: ni pretokov");
        return false;
    }
    const auto* movementRows = rowsOf (movements);
    if (movementRows == nullptr)
    {
        log (routine, "ERROR: ni prenosov");
        return false;
    }

    // Shared by both loops, so the first bottle group opens a new line instead of writing over the
    // last wine line.
    EntryLines entryLines (*line, *lines, index);
    for (auto* group : transferRows->getChildIterator())
    {
        // An issued invoice names only prodano and any other only pridelano. Goods moving against
        // the usual direction therefore show as a negative amount in the same column: 10 coming
        // back in on an issued invoice gives prodano -10.
        const bool sold = isIssuedInvoice (group->getIntAttribute ("rtip", -1));
        if (dodajPretok (sold ? "" : "pridelano", sold ? "prodano" : "", &entryLines.next(), group, wine))
            entryLines.booked();
    }
    for (auto* group : movementRows->getChildIterator())
    {
        const bool sold = isIssuedInvoice (group->getIntAttribute ("rtip", -1));
        if (dodajPrenos (sold ? "" : "pridelano", sold ? "prodano" : "", &entryLines.next(), group, articles))
            entryLines.booked();
    }
    log (routine, "INFO: racun stevilo prenosov:" + juce::String (entryLines.count));

    if (entryLines.count > 0)
        return true;
    SQLtoXml::setDeleted (line, true);
    return false;
}

// Spreads an entry's bottle groups over lines, without merging them.
bool PorociloFADNVino::dodajPrenos (juce::XmlElement* line, ZalogaArtiklov* articles, const juce::XmlElement* movements,
                                    SQLtoXml* lines, int& index)
{
    constexpr const char* routine = "dodajPrenos";
    if (line == nullptr || articles == nullptr || lines == nullptr)
    {
        log (routine, "ERROR: manjka ena tabela");
        return false;
    }

    const int operation = line->getIntAttribute ("oid");
    juce::String inColumn, outColumn;
    // For these two operations both column names stay empty, so only the lot stock is affected.
    const bool stockOnly = operation == 17 || operation == 29;
    if (operation == 20)
    {
        inColumn = "pridelano";
        outColumn = "predelava";
    }
    else if (operation == 23 || operation == 27)
    {
        inColumn = "pridelano";
        outColumn = "kalo";
    }
    else if (!stockOnly)
    {
        log (routine, "ERROR: ne poznam opravila:" + juce::String (operation));
        SQLtoXml::setDeleted (line, true);
        return false;
    }

    const auto* groups = rowsOf (movements);
    if (groups == nullptr)
    {
        log (routine, "ERROR: ni pretokov");
        return false;
    }

    EntryLines entryLines (*line, *lines, index);
    for (auto* group : groups->getChildIterator())
    {
        auto& target = entryLines.next();
        if (!dodajPrenos (inColumn, outColumn, &target, group, articles))
            continue;
        // Must come before the mark below has any follower: the next group then gets a fresh copy
        // of the line as loaded, not the marked one.
        entryLines.booked();
        // Moving bottles between lots changes the stock, not what was made or sold.
        if (stockOnly)
            SQLtoXml::setDeleted (&target, true);
    }
    log (routine, "INFO: prenos stevilo prenosov:" + juce::String (entryLines.count));

    // Also true for stock-only operations whose lines were all marked as deleted; the bookings
    // themselves succeeded.
    if (entryLines.count > 0)
        return true;
    SQLtoXml::setDeleted (line, true);
    return false;
}
