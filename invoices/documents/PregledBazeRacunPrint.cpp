// The printed document list: the company header, the title naming the listed
// type on the first page, the table over as many pages as it needs, then the
// block of the open, in-time and paid totals with their sums and the line of
// the one who prepared it.

#include "PregledBazeRacun.h"

#include "data/values/Decimal.h"
#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "invoices/PagedPrint.h"
#include "ui/printdialog/PrintDialog.h"

namespace
{
    /** The totals as the panels show them, and the sums the block adds from them. */
    struct Totals
    {
        Totals (const juce::Value& open, const juce::Value& openVat, const juce::Value& intime,
                const juce::Value& intimeVat, const juce::Value& paid, const juce::Value& paidVat)
            : texts{open.toString(),      openVat.toString(), intime.toString(),
                    intimeVat.toString(), paid.toString(),    paidVat.toString()}
        {
        }

        Decimal amount (int i) const { return Decimal::fromText (texts[i]); }

        // Each row's pair: the total without VAT, then its VAT.
        juce::String rowSum (int row) const { return (amount (2 * row) + amount (2 * row + 1)).toDisplayString2(); }
        juce::String totalSum() const { return (amount (0) + amount (2) + amount (4)).toDisplayString2(); }
        juce::String vatSum() const { return (amount (1) + amount (3) + amount (5)).toDisplayString2(); }
        juce::String grandSum() const
        {
            return (amount (0) + amount (2) + amount (4) + amount (1) + amount (3) + amount (5)).toDisplayString2();
        }

        juce::StringArray texts;
    };
} // namespace

bool PregledBazeRacun::printAction()
{
    constexpr const char* tag = "PregledBazeRacun::printAction";
    constexpr int languageAndPaper = 15;
    if (launchPrintDialog (this, languageAndPaper, printSettings.getPrefix()) == nullptr)
        return true;

    MostrelLog::write (tag, "tukaj");
    if (auto* dialog = getPrintDialog())
    {
        auto& options = dialog->getSettings();
        options.setOptions ({.title = "pregled", .printName = "pregled", .headerStyle = 2});
        options.update (printSettings);
        options.loadUserSettings();
    }
    MostrelLog::write (tag, "potem tukaj");
    return true;
}

namespace
{
    namespace listMarks
    {
        enum : int
        {
            companyHeader = 1540,
            title = 1547,
            gapAfterTable = 1621,
            totalsHeading = 1634,
            gapAfterHeading = 1644,
            openRow = 1655,
            intimeRow = 1666,
            paidRow = 1676,
            gapBeforeSum = 1687,
            sumRow = 1698,
            gapBeforeAuthor = 1711,
            preparedBy = 1717
        };
    } // namespace listMarks

    /** The totals block: four columns cut from the right of what is left of
        the page, labels, VAT and amounts, the sum across the full width; then
        the line of the one who prepared the list. */
    bool placeListTotals (PagedPrint& layout, const Totals& totals)
    {
        auto* print = layout.getDevice();
        const int left = juce::Justification::left, right = juce::Justification::right;
        layout.font.setBold (false);
        layout.font.setHeight ((float) print->mmToPTS (2.5) * 1.5f);
        const int columnWidth = (int) (0.12 * layout.free.getWidth());
        const int labelX = layout.free.getRight() - 4 * columnWidth;

        auto gap = [&] (int checkpoint, float mm)
        {
            return layout.deviceBlock (
                checkpoint, [&] (myPrint*, juce::Rectangle<int>& a) { return myPrint::printVSpace (a, print, mm); },
                {});
        };

        // Only the sum decides whether a row fits; the other three follow it
        // on the same line, at the top of their own columns.
        auto row = [&] (int checkpoint, const juce::String& sum, const juce::String& label, const juce::String& vat,
                        const juce::String& amount)
        {
            return layout.deviceBlock (checkpoint,
                                       [&] (myPrint* to, juce::Rectangle<int>& a)
                                       {
                                           auto column = [&] (int index) {
                                               return juce::Rectangle<int> (labelX + index * columnWidth, a.getY(),
                                                                            columnWidth, a.getHeight());
                                           };
                                           auto labelBox = column (0), vatBox = column (1), amountBox = column (2);
                                           if (!myPrint::printText (to, layout.font, a, print, sum, right, true))
                                               return false;
                                           myPrint::printText (to, layout.font, labelBox, print, label, left, true);
                                           myPrint::printText (to, layout.font, vatBox, print, vat, right, true);
                                           myPrint::printText (to, layout.font, amountBox, print, amount, right, true);
                                           return true;
                                       },
                                       {sum, label, vat, amount});
        };

        using namespace listMarks;
        return gap (gapAfterTable, 9.0f)
               && row (totalsHeading, TRANS ("Vsota"), TRANS ("Stanje racuna"), TRANS ("Vat"), TRANS ("Total"))
               && gap (gapAfterHeading, 2.0f)
               && row (openRow, totals.rowSum (0), TRANS ("OpenTotal"), totals.texts[1], totals.texts[0])
               && row (intimeRow, totals.rowSum (1), TRANS ("IntimeTotal"), totals.texts[3], totals.texts[2])
               && row (paidRow, totals.rowSum (2), TRANS ("PaidTotal"), totals.texts[5], totals.texts[4])
               && gap (gapBeforeSum, 2.0f)
               && row (sumRow, totals.grandSum(), TRANS ("Vsota"), totals.vatSum(), totals.totalSum())
               && gap (gapBeforeAuthor, 4.0f)
               && layout.deviceBlock (
                   preparedBy,
                   [&] (myPrint* to, juce::Rectangle<int>& a)
                   { return myPrint::printKrajUporabnik (to, layout.font, a, print, TRANS ("Porocilo pripravil")); },
                   {TRANS ("Porocilo pripravil")});
    }
} // namespace

int PregledBazeRacun::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printOptions,
                                   myPrint* target, int pageTotal)
{
    constexpr const char* tag = "PregledBazeRacun::printReport";
    if (print == nullptr)
        return 0;

    MostrelPrintSettings settings (printOptions);
    const float tableFontHeight = (float) settings.getOptions().fontSizeTable.value_or (10.0);

    const auto caption = tipRacunaFilterChoices().getCaptionFor (filter.tip);
    const auto titleText = TRANS ("PregledRacunov_printtitle") + " " + caption + "\n\n";
    const Totals totals (openTotal, openVat, intimeTotal, intimeVat, paidTotal, paidVat);

    PagedPrint layout (tag, area, print, target, pageTotal);
    layout.lineGap = 2;

    return layout.run (
        [&]
        {
            layout.footer (myPrint::getFooterText (layout.getPage() + 1, pageTotal, true), 4, 2);

            if (!layout.header (listMarks::companyHeader))
                return false;

            // Only the first page has a title: one that does not fit there is dropped.
            if (layout.getPage() == 0
                && !layout.deviceBlock (listMarks::title,
                                        [&] (myPrint* to, juce::Rectangle<int>& a)
                                        { return myPrint::printTitle (to, layout.font, a, print, titleText); },
                                        {titleText}))
                return false;

            return layout.table (this, settings, tableFontHeight) && placeListTotals (layout, totals);
        });
}
