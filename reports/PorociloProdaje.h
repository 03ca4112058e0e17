#pragma once

#include "cellar/treatments/SerijaListener.h"
#include "partners/StrankaListener.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"
#include "warehouse/ArtikelListener.h"

/**
    What the four sales and delivery reports share: money and quantities of
    the issued (types 0 and 2) or received (types 10 and 12) invoices of a
    period, issued at least (status 30 or later), chosen by their VAT date and
    filtered by the partner picked; the two article reports list the lines of
    bottled wine of a batch and also filter by the batch or, without one, the
    article picked. A partner, batch or article with an id of 1 or less counts
    as not picked.

    A line's net is rounded to cents over the stored values cast to decimals,
    its VAT is the rounded net times the rate rounded, and a document's totals
    sum these, as the document list and the printed invoice do. The subclass
    says which report it is through its Description. Message thread only.
*/
class PorociloProdaje : public PregledBaze,
                        public PorociloPogoj,
                        public StrankaListener,
                        public SerijaListener,
                        public ArtikelListener
{
public:
    /** How one report of the family differs from the others. */
    struct Description
    {
        const char* name;         ///< component and print group
        const char* titleKey;     ///< heading before the period
        bool purchases;           ///< types 10 and 12 (else 0 and 2)
        bool lines;               ///< one row per line of bottled wine (else per document)
        const int* hiddenAtFirst; ///< column ids, ended by 0
        int sortColumn;
    };

    PorociloProdaje (const juce::String& select, const ColumnSpec& layout, const Description& description);

    /** The line template of the two article reports, without its WHERE. */
    static const juce::String& lineTemplate();

    /** The document template of the two document reports with their date column, without its WHERE. */
    static juce::String documentTemplate (const char* dateColumn);

    /** The layouts: the article reports', and the document reports' under their prefix. */
    static const ColumnSpec& lineLayout();
    static const ColumnSpec& documentLayout (bool purchases);

    void reloadData() override;
    juce::String getPogoj() override;

    juce::String getTitle() override { return title; }

    bool usesStartDate() override { return true; }
    bool usesEndDate() override { return true; }
    bool usesStranka() override { return true; }
    bool usesSerija() override { return description.lines; }
    bool usesArtikel() override { return description.lines; }
    int getStrankaKind() override { return description.purchases ? 4 : 8; }
    juce::String getStrankaLabel() override;

private:
    juce::String select;
    Description description;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PorociloProdaje)
};
