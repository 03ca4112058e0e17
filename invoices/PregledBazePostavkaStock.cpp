#include "PregledBazePostavka.h"

#include "DocumentLineKind.h"
#include "Racun.h"

#include "cellar/ItemTransfer.h"
#include "cellar/Quantity.h"
#include "cellar/Razdelitev.h"
#include "cellar/WineTransfer.h"
#include "data/session/LockedSection.h"
#include "data/session/TableLocks.h"
#include "data/system/MostrelLog.h"
#include "warehouse/ArtikelLookup.h"

#include <cmath>
#include <vector>

namespace
{
    constexpr int out = 2, in = 1;

    /** The mark of a line its stock does not cover, made once for every line it is checked on. */
    const juce::Identifier shortOfStockFlag ("nizaloge");

    const char* const articleFailure = "ERROR:Prenos artiklov ni uspel";
    const char* const wineOutFailure =
        "ERROR:Pretok ni uspel. Nismo uspeli izprazniti vina iz posode. (vnos v tabelo pretok)";
    const char* const wineInFailure =
        "ERROR:Pretok ni uspel. Nismo uspeli napolniti vina v posodo. (vnos v tabelo pretok)";

    bool isWineLine (const juce::XmlElement& line)
    {
        return line.getIntAttribute ("atip") == DocumentLineKind::wine;
    }

    Decimal decimalOf (const juce::XmlElement& row, const char* name)
    {
        return Decimal::fromText (row.getStringAttribute (name));
    }

    double toDouble (Decimal value)
    {
        return (double) value.getUnits() / (double) Decimal::unitsPerOne;
    }

    /** The amount a posting moves for a line: its quantity, turned positive on
        the document type whose quantities carry a minus sign for that direction. */
    Decimal postedQuantity (const juce::XmlElement& line, int negatedType)
    {
        const auto q = decimalOf (line, "Kolicina");
        return line.getIntAttribute ("rtip") == negatedType ? -q : q;
    }

    /** What a reversal must undo at one stored lot: the whole counts its lines
        moved there (the movement rows hold each count rounded down). */
    struct LotAmount
    {
        int hramba = 0;
        double count = 0.0;
    };

    std::vector<LotAmount> lotAmounts (const juce::Array<juce::XmlElement*>& lines, int negatedType)
    {
        std::vector<LotAmount> lots;
        for (int i = lines.size(); --i >= 0;)
        {
            const auto& line = *lines.getUnchecked (i);
            if (!DocumentLineKind::isArticle (line))
                continue;
            const int hramba = line.getIntAttribute ("link");
            const double count = std::floor (toDouble (postedQuantity (line, negatedType)));
            auto found = std::find_if (lots.begin(), lots.end(), [hramba] (auto& l) { return l.hramba == hramba; });
            if (found != lots.end())
                found->count += count;
            else
                lots.push_back ({hramba, count});
        }
        return lots;
    }
} // namespace

//==============================================================================
void PregledBazePostavka::addLockTables (TableLocks& tables, LockedOperation operation)
{
    auto add = [&tables] (std::initializer_list<const char*> names)
    {
        for (auto* name : names)
            tables.addWriteLock (name);
    };

    switch (operation)
    {
        case LockedOperation::razknjizi:
            add ({"zaloga", "hramba", "prenos", "pretok"});
            ItemTransfer::addLockTables (tables);
            WineTransfer::addLockTables (tables);
            break;
        case LockedOperation::vknjizi:
            add ({"hramba", "prenos", "artikel", "zaloga", "zaloga AS z1", "vino AS v1", "vino AS v2", "pretok"});
            ItemTransfer::addLockTables (tables);
            WineTransfer::addLockTables (tables);
            break;
        case LockedOperation::vrni:
            add ({"artikel", "hramba", "prenos", "zaloga", "pretok"});
            ItemTransfer::addLockTables (tables);
            WineTransfer::addLockTables (tables);
            addLockTables (tables, LockedOperation::reload);
            break;
        case LockedOperation::vzemi:
            add ({"hramba", "prenos", "zaloga", "pretok"});
            ItemTransfer::addLockTables (tables);
            WineTransfer::addLockTables (tables);
            addLockTables (tables, LockedOperation::reload);
            break;
        case LockedOperation::prepareForSaving:
            add ({"hramba"});
            break;
        case LockedOperation::preveri:
            // The claim check of a document whose memo is not known yet asks its journal row.
            add ({"artikel", "racun AS r", "glavna AS g"});
            break;
        case LockedOperation::reload:
            add ({"postavka AS p", "artikel AS a", "ddv AS d", "racun AS r", "hramba AS h1", "hramba AS h2",
                  "hramba AS h3", "hramba AS h4", "zaloga AS z"});
            // The reload ends with the stock check.
            addLockTables (tables, LockedOperation::preveri);
            break;
    }
}

//==============================================================================
bool PregledBazePostavka::isClaimDocument() const
{
    return owner != nullptr && owner->jeTerjatevObveznost (owner->getRacun());
}

bool PregledBazePostavka::preveriZaloge (juce::XmlElement* row)
{
    static constexpr const char* tag = "PregledBazePostavka::preveriZaloge";
    if (row == nullptr)
        return true;

    // The rest of the line is read only for a line that moves stock: every
    // refresh checks every line.
    const int atip = row->getIntAttribute ("atip", 0);
    const bool movesStock = atip == DocumentLineKind::wine || DocumentLineKind::isArticle (*row);
    if (!movesStock)
    {
        row->removeAttribute (shortOfStockFlag);
        return true;
    }

    const int artikel = row->getIntAttribute ("artikel", 0);
    const int link = row->getIntAttribute ("link", 0);
    const int rtip = row->getIntAttribute ("rtip", 0);
    const bool claim = isClaimDocument();

    // An article of kind 4 stands for the wine a vessel held when it was made and
    // goes out of use when that wine changes: its line can no longer be covered.
    if (atip == DocumentLineKind::wine && !claim && isArtikelInactive (artikel, this))
    {
        row->setAttribute (shortOfStockFlag, 1);
        return false;
    }

    if (rtip != 2 && rtip != 10 && !claim && link > 0)
    {
        Decimal needed;
        for (auto* line : getLivePostavke())
            if (line->getIntAttribute ("artikel", 0) == artikel && line->getIntAttribute ("link", 0) == link)
                needed += rtip == 12 ? -decimalOf (*line, "Kolicina") : decimalOf (*line, "Kolicina");

        const auto stock = decimalOf (*row, "zaloga");
        MostrelLog::writeFormatted (tag, "opis:%s na zalogi:%f  rabimo:%f",
                                    row->getStringAttribute ("Naziv").toRawUTF8(), toDouble (stock), toDouble (needed));
        if (needed > stock)
        {
            row->setAttribute (shortOfStockFlag, 1);
            return false;
        }
    }

    row->removeAttribute (shortOfStockFlag);
    return true;
}

int PregledBazePostavka::preveriZaloge()
{
    MostrelLog::write ("PregledBazePostavka::preveriZaloge", "preverjam zaloge");
    const auto lines = getLivePostavke();
    int shortOfStock = 0;
    for (int i = lines.size(); --i >= 0;)
        if (!preveriZaloge (lines.getUnchecked (i)))
            ++shortOfStock;
    return shortOfStock;
}

void PregledBazePostavka::prepareForSaving()
{
    static constexpr const char* tag = "PregledBazePostavka::prepareForSaving";
    ItemTransfer items (0, this);
    const auto lines = getLivePostavke();
    for (int i = lines.size(); --i >= 0;)
    {
        auto* line = lines.getUnchecked (i);
        if (!DocumentLineKind::isArticle (*line) || line->getIntAttribute ("link", 0) > 0)
            continue;

        const int hramba =
            items.findOrCreateHramba (line->getIntAttribute ("skladisce"), line->getIntAttribute ("artikel"),
                                      line->getIntAttribute ("kosovnica"));
        if (hramba < 1)
        {
            MostrelLog::write (tag, articleFailure);
            continue;
        }
        line->setAttribute ("link", hramba);
        setModified (line);
    }
}

//==============================================================================
juce::Result PregledBazePostavka::failPosting (const char* tag, const char* text)
{
    MostrelLog::write (tag, text);
    return stockFailure();
}

juce::Result PregledBazePostavka::stockFailure() const
{
    return juce::Result::fail (getLastError().isNotEmpty() ? getLastError() : TRANS ("Napaka pri knizenju racuna"));
}

juce::Result PregledBazePostavka::commitPosting (LockedSection& section) const
{
    return section.commit() ? juce::Result::ok() : stockFailure();
}

bool PregledBazePostavka::moveWineByShares (WineTransfer& wines, int smer, const juce::XmlElement& line, Decimal q,
                                            const char* tag)
{
    const int posoda = line.getIntAttribute ("link");
    const auto s = decimalOf (line, "zaloga");
    if (s <= Decimal())
    {
        // Without the vessel's volume there is no proportion to share the line by.
        MostrelLog::write (tag, "ERROR: posoda " + juce::String (posoda) + " nima zaloge za razmerje vin");
        return false;
    }

    const auto tree =
        sqlFetch ("SELECT * FROM zaloga WHERE posoda=" + juce::String (posoda) + " ORDER BY volumen DESC");
    const auto* data = tree != nullptr ? tree->getChildByName ("DATA") : nullptr;
    if (data == nullptr)
        return false;

    juce::Array<const juce::XmlElement*> rows;
    for (auto* row : data->getChildWithTagNameIterator ("ITEM"))
        rows.add (row);
    if (rows.isEmpty())
    {
        MostrelLog::write (tag, "ERROR: v posodi " + juce::String (posoda) + " ni vina");
        return false;
    }

    // The line's litres are shared in exact hundredths as a transfer shares
    // them: by the wines the vessel holds, none below 0 and, out of the
    // vessel, none above what the wine holds; the largest takes the rest.
    std::vector<Quantity> volumes;
    for (auto* row : rows)
        volumes.push_back (Quantity::fromLitres (toDouble (decimalOf (*row, "volumen"))));
    const auto total = Quantity::fromLitres (toDouble (q));
    std::vector<Quantity> shares;
    if (smer == out)
    {
        for (const auto& part : Razdelitev::pretok (volumes, total, {}))
            shares.push_back (part.ven);
    }
    else
    {
        shares = Razdelitev::razdeli (volumes, total);
    }
    if (shares.size() != volumes.size())
    {
        MostrelLog::write (tag, "ERROR: v posodi " + juce::String (posoda) + " ni " + total.toSql() + " vina");
        return false;
    }

    for (int i = rows.size(); --i >= 1;)
        if (!wines.transfer (smer, posoda, shares[(size_t) i], rows[i]->getIntAttribute ("vino")))
            return false;

    Quantity held;
    for (auto v : volumes)
        held += v;
    const auto difference = shares[0] - Quantity::share (volumes[0], total, held);
    if (!difference.isZero())
        MostrelLog::writeFormatted (tag, smer == out ? "Zaokrozil odtok vino za %e" : "Zaokrozil dotok vino za %e",
                                    difference.toLitres());
    return wines.transfer (smer, posoda, shares[0], rows[0]->getIntAttribute ("vino"));
}

bool PregledBazePostavka::moveWineOfArticle (WineTransfer& wines, const juce::XmlElement& line, Decimal q,
                                             const char* tag)
{
    const auto vessel = juce::String (line.getIntAttribute ("link"));
    const auto tree = sqlFetch (
        "SELECT link,cena,(SELECT COUNT(DISTINCT v1.sorta) FROM zaloga AS z1 LEFT JOIN vino AS v1 ON z1.vino=v1.id "
        "WHERE z1.volumen>0 AND z1.posoda = "
        + vessel
        + " AND v1.sorta!=v2.sorta) AS nsort FROM artikel LEFT JOIN vino AS v2 ON v2.id=artikel.link WHERE tip=" + "4"
        + " AND parent=" + juce::String (line.getIntAttribute ("artikel")));
    const auto* data = tree != nullptr ? tree->getChildByName ("DATA") : nullptr;
    if (data == nullptr)
        return false;

    if (data->getChildByName ("ITEM") == nullptr)
        return moveWineByShares (wines, in, line, q, tag);

    // The article says what it is made of: those amounts go in, whatever the line's quantity.
    for (auto* child : data->getChildWithTagNameIterator ("ITEM"))
    {
        if (!wines.transfer (in, vessel.getIntValue(), toDouble (decimalOf (*child, "cena")),
                             child->getIntAttribute ("link"), 0))
            return false;
        if (child->getIntAttribute ("nsort") > 0 && !wines.deactivateLinkedArticles (vessel.getIntValue()))
            return false;
    }
    return true;
}

juce::Result PregledBazePostavka::razknjiziZaloge (int glavna)
{
    static constexpr const char* tag = "PregledBazePostavka::razknjiziZaloge";
    ItemTransfer items (glavna, this);
    WineTransfer wines (glavna, this);
    items.setAllowZero (true);
    wines.setAllowZero (true);
    // A step of the caller's posting: it joins the caller's section, and a
    // failed line leaves it without the commit, which rolls the posting back.
    TableLocks tables;
    addLockTables (tables, LockedOperation::razknjizi);
    LockedSection section (*this, tables);

    const auto lines = getLivePostavke();
    for (int i = lines.size(); --i >= 0;)
    {
        const auto& line = *lines.getUnchecked (i);
        const auto q = postedQuantity (line, 12);
        if (DocumentLineKind::isArticle (line))
        {
            if (!items.transfer (out, line.getIntAttribute ("link"), toDouble (q), 0, 0))
                return failPosting (tag, articleFailure);
        }
        else if (isWineLine (line) && !moveWineByShares (wines, out, line, q, tag))
        {
            return failPosting (tag, wineOutFailure);
        }
    }
    return commitPosting (section);
}

juce::Result PregledBazePostavka::vknjiziZaloge (int glavna)
{
    static constexpr const char* tag = "PregledBazePostavka::vknjiziZaloge";
    ItemTransfer items (glavna, this);
    WineTransfer wines (glavna, this);
    items.setAllowZero (true);
    wines.setAllowZero (true);
    // A step of the caller's posting: it joins the caller's section, and a
    // failed line leaves it without the commit, which rolls the posting back.
    TableLocks tables;
    addLockTables (tables, LockedOperation::vknjizi);
    LockedSection section (*this, tables);

    const auto lines = getLivePostavke();
    for (int i = lines.size(); --i >= 0;)
    {
        const auto& line = *lines.getUnchecked (i);
        const auto q = postedQuantity (line, 2);
        if (DocumentLineKind::isArticle (line))
        {
            const int link = line.getIntAttribute ("link");
            const bool moved =
                link < 1 ? items.transfer (in, line.getIntAttribute ("skladisce"), toDouble (q),
                                           line.getIntAttribute ("artikel"), line.getIntAttribute ("kosovnica"))
                         : items.transfer (in, link, toDouble (q), 0, 0);
            if (!moved)
                return failPosting (tag, articleFailure);
        }
        else if (isWineLine (line) && !moveWineOfArticle (wines, line, q, tag))
        {
            return failPosting (tag, wineInFailure);
        }
    }
    return commitPosting (section);
}

//==============================================================================
juce::Result PregledBazePostavka::reverseLines (int glavna, bool outPosting, const char* tag)
{
    ItemTransfer items (glavna, this);
    WineTransfer wines (glavna, this);
    const auto lines = getLivePostavke();
    // A step of the caller's posting: it joins the caller's section, and a
    // failed line leaves it without the commit, which rolls the posting back.
    TableLocks tables;
    addLockTables (tables, outPosting ? LockedOperation::vrni : LockedOperation::vzemi);
    LockedSection section (*this, tables);

    // Several lines on one lot were moved under the one journal row, and the
    // engine undoes all of that row's movements of a lot at once: each lot is
    // reversed once, by the sum of its lines.
    for (const auto& lot : lotAmounts (lines, outPosting ? 12 : 2))
    {
        const bool undone = outPosting ? items.reverseOutTransfer (lot.hramba, lot.count)
                                       : items.reverseInTransfer (lot.hramba, lot.count);
        if (!undone)
            return failPosting (tag, articleFailure);
    }

    juce::Array<int> vessels;
    for (int i = lines.size(); --i >= 0;)
        if (isWineLine (*lines.getUnchecked (i)))
            vessels.addIfNotAlreadyThere (lines.getUnchecked (i)->getIntAttribute ("link"));
    for (int posoda : vessels)
    {
        const bool undone = outPosting ? wines.reverseOutTransfer (posoda) : wines.reverseInTransfer (posoda);
        if (!undone)
            return failPosting (tag, wineOutFailure);
    }

    reloadPostavke();
    return getRoot() != nullptr ? commitPosting (section) : stockFailure();
}

juce::Result PregledBazePostavka::vrniZaloge (int glavna)
{
    const auto lines = getLivePostavke();
    for (int i = lines.size(); --i >= 0;)
    {
        const auto& line = *lines.getUnchecked (i);
        if (isWineLine (line) && isArtikelInactive (line.getIntAttribute ("artikel"), this))
            return stockFailure();
    }
    return reverseLines (glavna, true, "PregledBazePostavka::vrniZaloge");
}

juce::Result PregledBazePostavka::vzemiZaloge (int glavna)
{
    return reverseLines (glavna, false, "PregledBazePostavka::vzemiZaloge");
}
