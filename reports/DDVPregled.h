#pragma once

#include "data/values/Decimal.h"
#include "PeriodReport.h"

class FormSections;
class PageLoop;

/**
    The VAT return of a period: every issued (types 0, 2) and received (10,
    12) document of status 30 or more whose VAT date lies in the period, one
    row per document, its amounts split into the fields 11 to 43 of the
    national form. An issued document counts by its date of supply, a
    received one by its date of receipt. The statistics bar totals every
    field; printing draws the form itself with the VAT due (field 51) or the
    excess (field 52).

    Every amount follows the document's own VAT method and is computed in
    exact decimals rounded to cents as the document shows it, so a field is
    the sum of the figures the documents carry.

    Made by the report window for its type 15. Message thread only.
*/
class DDVPregled : public PeriodReport
{
public:
    /** Empty (the columns without rows) until the first reload. */
    DDVPregled();

    /** The SELECT of the documents a condition selects, to its WHERE clause
        (the caller adds " GROUP BY r.id" and any order): datumddv,
        datumknjizenja, dokument, kupec, davcna and the 25 fields p11 ... p43,
        NULL where a field's condition does not apply to the document. The
        condition names the document as r, its journal row as g, its partner
        as s and d; the server reads the lines of those documents only. */
    static juce::String sqlFor (const juce::String& condition);

    /** Headers "ddvizdaniracuni_" + column; every field column is totalled
        by a statistics measure of its own name. */
    static const ColumnSpec& columnSpec();

    /** The field columns in form order ("p11" ... "p43"). */
    static const juce::StringArray& fieldColumns();

    void reloadData() override;

    /** The conditions so far with the status and type conditions added, then
        " GROUP BY r.id ORDER BY datumddv ASC" and the limit. */
    juce::String getPogoj() override;

    bool hasOwnPrint() override { return true; }

    bool hasPrintTable() override { return false; }
    bool hasPrintStats() override { return true; }

    /** Output VAT (fields 21 to 26) less deductible VAT (41 to 43) from the
        statistics totals: above zero the VAT due, below zero the excess. Zero
        after an "ERROR: no stats" log line when the report has no
        statistics bar. */
    Decimal getDDVDifference();

    /** The texts of fields 51 and 52 for a difference: the caption and the
        difference when it is above zero (else 0,00), and the caption and the
        negative difference itself when below zero (else 0,00), with the
        translated decimal separator. */
    static std::pair<juce::String, juce::String> getBalanceTexts (Decimal difference);

    /** The VAT return form: the first-page block, the field totals, fields 51
        and 52, the declaration and the signature strip, a footer on every
        page. An element that cannot fit even an empty page is drawn cut, so
        the document always ends. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

private:
    /** The conditions so far with the status and type conditions added. */
    juce::String getCondition();

    /** " GROUP BY r.id ORDER BY datumddv ASC" and the limit. */
    juce::String getOrder();

    /** The company and the heading of the field table, once on the first page
        (what does not fit there is left out). */
    void printCompanyBlock (PageLoop& pages, FormSections& forms);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DDVPregled)
};
