#pragma once

#include "PeriodReport.h"

class FormSections;
class PageLoop;

/**
    The recapitulative statement of a period: every issued invoice (types 0
    and 2, status 30 or more) to a customer registered for VAT in another EU
    member state, one row per document with the net of its goods and service
    lines. The screen shows the country, the tax number and the four amount
    columns of the form; the statistics bar totals them. Printing draws the
    statement form itself.

    Made by the report window for its type 16. Message thread only.
*/
class Rekapit : public PeriodReport
{
public:
    /** Empty (the columns without rows) until the first reload. */
    Rekapit();

    /** The SELECT without WHERE: datumddv, datumknjizenja, dokument, kupec,
        a1 (country code and name), davcna, a3 (the net of the lines of kinds
        2 to 6, each line rounded to cents) and a4 to a6 (always 0.0). */
    static const juce::String& sqlTemplate();

    /** Headers "rekapit_" + column; the tax number carries the statistics
        caption, a3 to a6 are totalled. */
    static const ColumnSpec& columnSpec();

    void reloadData() override;

    /** The conditions so far with the partner, status and type conditions
        added, then " GROUP BY r.id ORDER BY datumddv ASC" and the limit. */
    juce::String getPogoj() override;

    bool hasOwnPrint() override { return true; }

    /** The first and the last day of the period in the translated date
        format; the end text is the exclusive day after the period. */
    juce::String getFirstDayText() const;
    juce::String getLastDayText() const;

    /** The statement form: the first-page block, the table, and the closing
        block whose signature strip stands in the right-hand 70 mm. No page
        header, footer or page number. An element (or table page) that cannot
        fit even an empty page is drawn cut, so the document always ends. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

private:
    /** The form number, the heading, the period and the company, once on the
        first page (what does not fit there is left out). */
    void printFormHead (PageLoop& pages, FormSections& forms);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Rekapit)
};
