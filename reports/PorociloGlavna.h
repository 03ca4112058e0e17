#pragma once

#include "PeriodReport.h"

/**
    The general-ledger extract: one row per journal entry that booked an
    invoice, a received invoice, an other (received) invoice or a claim or
    liability, chosen by the VAT date of its document, with the partner's
    receivables or payables account, the dates, the document's label, the
    operation, debit and credit. Report type 14 of the report window; its
    export writes "IZPIS GLAVNE KNJIGE.txt" with an envelope.

    A document's total is the one of the document list and the printed
    invoice (DocumentAmounts). The account numbers are the translations of
    the "furs_glavnaknjiga_konto" keys, so a company keeps its own chart in
    its translation file. A cancelled document stays in the ledger: its
    booking happened. Message thread only.
*/
class PorociloGlavna : public PeriodReport
{
public:
    /** An empty extract; the report window passes the period and reloads it. */
    PorociloGlavna();

    /** The SELECT of the extract with the account placeholders, without its WHERE. */
    static const juce::String& sqlTemplate();

    /** The template with every account placeholder replaced by its
        translation, as the text of the SQL string literal it stands in. */
    static juce::String withAccounts (const juce::String& sql);

    /** The screen layout and the layout of the export file. */
    static const ColumnSpec& columnSpec();
    static const ColumnSpec& exportColumnSpec();

    void reloadData() override;
    bool exportAction() override;
    bool hasGroupExport() override { return true; }

    /** Writes the ledger and both VAT books of the period into one chosen
        folder with one envelope for the three. Always true. */
    bool groupExport() override;

    juce::String getPogoj() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloGlavna)
};
