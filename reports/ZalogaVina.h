#pragma once

#include "cellar/plan/KletListener.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/Pregled.h"

/**
    The wine stock per vessel as it stood at the end of a moment: the current
    stock with every movement booked after the moment undone, newest first,
    one row per vessel, with the typing that was valid at that moment.

    The moment is the start-date text of the condition part, the cellar (when
    one is chosen) the cellar of slot 1. Each result row is an "ITEM" with
    posodaoznaka, kletime, tipizacija, tip, letnik, count (the number of
    distinct varieties), volumen, zid, posodaid, vinoid, kletid, tipsortaid,
    sorta, vinoletnik and sortatip.

    The roll-back, the grouping and the typing look-up go through indexes of
    the rows by vessel and wine, so the work grows with the number of
    movements and rows, not with their product. Used on the message thread
    by the report of the stock on a date, or alone on a report's worker
    thread with that report's data object.
*/
class ZalogaVina : public Pregled, public PorociloPogoj, public KletListener
{
public:
    /** source: the data object the queries run through (not owned); may be
        null, and then reloadPregled only logs and fails. */
    explicit ZalogaVina (SQLtoXml* source);
    ~ZalogaVina() override;

    /** The stock query with the placeholders "{from table as z}", "{belovino}"
        and "{rdecevino}", without WHERE. */
    static const juce::String& sqlTemplate();

    /** The typings valid at a moment: per vessel the typing rows of its latest
        typing up to and including "{datum}", when that typing names a variety. */
    static const juce::String& sqlTypingTemplate();

    /** Computes the stock (see the class comment) into the result. True when
        it ran and no vessel holds a negative volume; the rows are kept either
        way. Without a data object the result is left as it was. */
    bool reloadPregled() override;

    /** The sum of volumen over the result; 0 and a log line without one. */
    double getTotalVolume() const;

    /** The first row of the vessel; null when there is none or no result. */
    juce::XmlElement* getRowByPosoda (int posoda) const;

    /** Appends a row with only posodaid and volumen; null without a result. */
    juce::XmlElement* addRow (int posoda, double volumen);

    /** Appends "p.active > 0" (on every call) and joins the conditions. */
    juce::String getPogoj() override;

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return false; }
    bool usesSerija() override { return false; }
    bool usesStranka() override { return false; }
    bool usesArtikel() override { return false; }
    bool usesSkladisce() override { return false; }
    bool usesKlet() override { return true; }
    bool hasOwnPrint() override { return false; }

private:
    JUCE_DECLARE_NON_COPYABLE (ZalogaVina)
};
