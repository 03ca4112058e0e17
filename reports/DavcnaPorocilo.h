#pragma once

#include "PeriodReport.h"

#include <memory>

/**
    The tax-audit extract of invoice heads: one record (a1 to a45) per fiscal
    record of every issued invoice (types 0 and 2, status 30 or later) whose
    document date lies in the period and whose payment method is subject to
    fiscal verification, with its totals, its bases and VAT by VAT kind, its
    issuer and the protective mark and unique identifier of its fiscal
    record. An invoice sent more than once gives one record per message; one
    never sent gives one record with empty fiscal fields. Report type 12 of
    the report window; its export writes "IZPIS RACUNI GLAVE.txt" from the
    shown table with an envelope, and its group export adds the lines file.

    Amounts are those of the printed invoice (DocumentAmounts): the stored
    values cast to decimals, cents rounded half away from zero. Message
    thread only.
*/
class DavcnaPorocilo : public PeriodReport
{
public:
    /** A new empty extract with the company's tax number put into its query;
        owned by the caller. */
    static std::unique_ptr<DavcnaPorocilo> create();

    /** An empty extract over the SELECT (the template with the tax number in
        it); the report window passes the period and reloads it. */
    explicit DavcnaPorocilo (const juce::String& select);

    /** The SELECT with the placeholder "{davcnafirme}", without its WHERE. */
    static const juce::String& sqlTemplate();

    /** The SELECT with every "{davcnafirme}" replaced by the company's tax
        number from its first digit on, escaped for the literal it stands in. */
    static juce::String withCompanyTaxNumber (const juce::String& select);

    static const ColumnSpec& columnSpec();

    /** "r.datum" compared with the date text as a literal: the period bound
        of both extracts (the document's own date, not its VAT date). */
    static juce::String dateCondition (const char* comparison, const juce::String& date);

    /** The conditions both extracts add: issued (status 30 or later),
        invoices of types 0 and 2, paid by a method subject to fiscal
        verification. */
    static void addFixedConditions (juce::StringArray& conditions);

    void reloadData() override;
    bool exportAction() override;
    bool hasGroupExport() override { return true; }

    /** Writes the heads and the lines of the period into one chosen folder
        with one envelope for both. Always true. */
    bool groupExport() override;

    juce::String getPogoj() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DavcnaPorocilo)
};
