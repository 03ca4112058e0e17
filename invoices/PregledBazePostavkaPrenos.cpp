#include "PregledBazePostavkaPrenos.h"

#include "DocumentLineKind.h"

#include "cellar/ItemTransfer.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"

#include <cmath>

namespace
{
    /** What a return must undo at one lot: the whole counts the lines moved there. */
    struct LotCount
    {
        int key = 0;
        int artikel = 0;
        int kosovnica = 0;
        double count = 0.0;
    };

    void addTo (std::vector<LotCount>& lots, int key, int artikel, int kosovnica, double count)
    {
        for (auto& lot : lots)
            if (lot.key == key && lot.artikel == artikel && lot.kosovnica == kosovnica)
            {
                lot.count += count;
                return;
            }
        lots.push_back ({key, artikel, kosovnica, count});
    }
} // namespace

PregledBazePostavkaPrenos::PregledBazePostavkaPrenos (Racun* document, int documentId)
    : PregledBazePostavka (document, documentId)
{
    auto& header = getTable().getHeader();
    for (int id : {12, 13, 14, 15})
        header.setColumnVisible (id, false);
    MostrelLog::write ("PregledBazePostavkaPrenos::PregledBazePostavkaPrenos", "tukaj -------------------------------");
}

juce::Result PregledBazePostavkaPrenos::checkLines (const juce::Array<juce::XmlElement*>& lines, const char* tag) const
{
    if (skladisceprejemnika < 1)
    {
        MostrelLog::writeFormatted (tag, "ERROR: skladisce prejemnika ni doloceno:%d", skladisceprejemnika);
        return stockFailure();
    }

    for (auto* line : lines)
        if (line->getIntAttribute ("atip") == DocumentLineKind::wine)
        {
            // A transfer note moves lots between warehouses; wine in a vessel has
            // no lot to go to, and leaving the line out would issue a note whose
            // stock does not match its lines.
            MostrelLog::write (tag, "ERROR: vrstica z vinom iz posode " + line->getStringAttribute ("link")
                                        + " na prenosnici");
            return juce::Result::fail (TRANS ("Prenosnica vina ne prenasa"));
        }
    return juce::Result::ok();
}

namespace
{
    /** What the note's movements and their reload lock when no editor's
        section holds them already: a caller's section they join. Lines
        handled before a failed one are then not stored without it. */
    TableLocks noteLocks()
    {
        TableLocks tables;
        ItemTransfer::addLockTables (tables);
        PregledBazePostavka::addLockTables (tables, PregledBazePostavka::LockedOperation::reload);
        return tables;
    }
} // namespace

juce::Result PregledBazePostavkaPrenos::failLine (const char* tag) const
{
    MostrelLog::write (tag, "ERROR:Prenos artiklov ni uspel");
    return stockFailure();
}

juce::Result PregledBazePostavkaPrenos::razknjiziZaloge (int glavna)
{
    static constexpr const char* tag = "PregledBazePostavkaPrenos::razknjiziZaloge";
    const auto lines = getLivePostavke();
    if (const auto checked = checkLines (lines, tag); checked.failed())
        return checked;

    LockedSection section (*this, noteLocks());
    ItemTransfer items (glavna, this);
    for (int i = lines.size(); --i >= 0;)
    {
        const auto& line = *lines.getUnchecked (i);
        if (!DocumentLineKind::isArticle (line))
            continue;

        const double count = line.getDoubleAttribute ("Kolicina");
        if (!items.transfer (2, line.getIntAttribute ("link"), count, 0, 0)
            || !items.transfer (1, skladisceprejemnika, count, line.getIntAttribute ("artikel"),
                                line.getIntAttribute ("kosovnica")))
            return failLine (tag);
    }
    return commitPosting (section);
}

juce::Result PregledBazePostavkaPrenos::vrniZaloge (int glavna)
{
    static constexpr const char* tag = "PregledBazePostavkaPrenos::vrniZaloge";
    const auto lines = getLivePostavke();
    if (lines.isEmpty())
    {
        MostrelLog::write (tag, "INFO: in artiklov za vrnit");
        return juce::Result::ok();
    }
    if (const auto checked = checkLines (lines, tag); checked.failed())
        return checked;

    // Lines on one lot were moved under one posting id; each lot is returned
    // once, with the sum of the whole counts its movement rows hold.
    std::vector<LotCount> issuing, receiving;
    for (int i = lines.size(); --i >= 0;)
    {
        const auto& line = *lines.getUnchecked (i);
        if (!DocumentLineKind::isArticle (line))
            continue;
        const double count = std::floor (line.getDoubleAttribute ("Kolicina"));
        const int artikel = line.getIntAttribute ("artikel"), kosovnica = line.getIntAttribute ("kosovnica");
        addTo (issuing, line.getIntAttribute ("link"), 0, 0, count);
        addTo (receiving, 0, artikel, kosovnica, count);
    }

    LockedSection section (*this, noteLocks());
    ItemTransfer items (glavna, this);
    for (auto& lot : issuing)
        if (!items.reverseOutTransfer (lot.key, lot.count))
            return failLine (tag);

    for (auto& lot : receiving)
    {
        const int received = items.findHramba (skladisceprejemnika, lot.artikel, lot.kosovnica);
        MostrelLog::write (tag, "dobil sem prejhramba=" + juce::String (received));
        if (received < 1 || !items.reverseInTransfer (received, lot.count))
            return failLine (tag);
    }

    reloadPostavke();
    return getRoot() != nullptr ? commitPosting (section) : stockFailure();
}
