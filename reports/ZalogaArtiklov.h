#pragma once

#include "records/SkladisceListener.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/Pregled.h"

#include <unordered_map>

/**
    The stock of bottled wine and goods on a past day: today's active lots of
    article types 2 and 3 (`hramba`), with every movement (`prenos`) booked
    after the start date undone, newest first. A lot that no longer is among
    today's lots gets a row from its movements. Rows whose count comes back
    to zero, and rows of other warehouses when one is picked, are left out.

    The queries run through the data object given (not owned); the computed
    stock is owned here until an owner takes it over (PorociloZalogArtiklov).
    Every message is a log line. Runs on its caller's thread with its own
    data object.
*/
class ZalogaArtiklov : public Pregled, public PorociloPogoj, public SkladisceListener
{
public:
    /** source: the data object the queries run through; may be none (set it before a rebuild). */
    explicit ZalogaArtiklov (SQLtoXml* source);
    ~ZalogaArtiklov() override;

    /** The SELECT of a lot row with the placeholder "{from table as h}". */
    static const juce::String& sqlTemplate();

    /** Rebuilds the computed stock. False, after a log line, without a data
        object or when either query fails; the previous stock then stays. */
    bool rebuild();

    /** The same, for the register's interface. */
    bool reloadPregled() override { return rebuild(); }

    /** Adds "h.active > 0" and a.tip IN (2,3) and joins the pieces. */
    juce::String getPogoj() override;

    /** The litres of the computed stock; 0 (after an ERROR line) before any. */
    double getTotalVolume();

    /** The row of a stored lot; null when there is none or no stock is computed. */
    juce::XmlElement* findRow (int hid);

    /** Appends a row with only `hid` and `stevilo`; null when no stock is computed. */
    juce::XmlElement* addRow (int hid, double count);

    void setSource (SQLtoXml* dataObject) noexcept { source = dataObject; }

    bool usesStartDate() override { return true; }
    bool usesSkladisce() override { return true; }

protected:
    /** Hands the computed stock over (the index forgets it). */
    std::unique_ptr<SQLtoXml> takeStock();

private:
    /** The rows of the computed stock by lot id, so a movement finds its row
        without a scan; kept with every row added. */
    std::unordered_map<int, juce::XmlElement*> rowsByLot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZalogaArtiklov)
};
