// The delivery note printed with an issued invoice: the invoice's head and
// lines without any price, and the two signatures. It keeps a fixed spacing
// of its own, whatever the print options say.

#include "NacinDostave.h"
#include "PagedPrint.h"
#include "PregledBazePostavka.h"
#include "Racun.h"

namespace
{
    constexpr int spacing = 2;

    /** The price, line discount, VAT rate and value columns of the line grid. */
    constexpr int priceColumns[] = {12, 13, 14, 15};

    /** Hides the price columns of the grid while it lives, and shows again
        those that were shown. */
    class PricesHidden
    {
    public:
        explicit PricesHidden (PregledBazePostavka* lineGrid) : grid (lineGrid)
        {
            if (grid == nullptr)
                return;
            auto& header = grid->getTable().getHeader();
            for (int id : priceColumns)
                if (header.isColumnVisible (id))
                {
                    shown.add (id);
                    header.setColumnVisible (id, false);
                }
        }

        ~PricesHidden()
        {
            if (grid != nullptr)
                for (int id : shown)
                    grid->getTable().getHeader().setColumnVisible (id, true);
        }

    private:
        PregledBazePostavka* grid;
        juce::Array<int> shown;
        JUCE_DECLARE_NON_COPYABLE (PricesHidden)
    };

    /** Gives the print options "border" and "space" the fixed spacing while it
        lives, for the page layout functions that read them. */
    class FixedSpacing
    {
    public:
        explicit FixedSpacing (MostrelPrintSettings& printSettings) : settings (printSettings)
        {
            for (auto* name : {"border", "space"})
            {
                const juce::Identifier id (name);
                kept.add (settings.getValue (id).getValue());
                settings.setValue (id, spacing);
            }
        }

        ~FixedSpacing()
        {
            settings.setValue (juce::Identifier ("border"), kept[0]);
            settings.setValue (juce::Identifier ("space"), kept[1]);
        }

    private:
        MostrelPrintSettings& settings;
        juce::Array<juce::var> kept;
        JUCE_DECLARE_NON_COPYABLE (FixedSpacing)
    };
} // namespace

int Racun::printDobavnica (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                           int pageTotal)
{
    enum DeliveryNoteCheckpoint
    {
        companyHeader = 1,
        buyer,
        title,
        details,
        signatures
    };

    constexpr const char* tag = "Racun::printDobavnica";
    if (print == nullptr)
        return 0;

    // The delivery note keeps its own spacing: the table and the page layout
    // functions see it in place of the options.
    MostrelPrintSettings fixed (settings);
    fixed.setValue (juce::Identifier ("border"), spacing);
    fixed.setValue (juce::Identifier ("space"), spacing);
    FixedSpacing deviceSpacing (print->printSettings);

    PagedPrint layout (tag, area, print, target, pageTotal);
    layout.lineGap = spacing;

    return layout.run (
        [&]
        {
            layout.footer (getFooterText (layout.getPage() + 1, pageTotal, false), 2 * spacing, spacing);

            if (!layout.header (companyHeader))
                return false;

            if (!printBuyerBlock (layout, buyer, spacing))
                return false;

            if (layout.getPage() == 0)
            {
                const auto heading = getDobavnicaNaslov (head);
                if (!layout.deviceBlock (title,
                                         [&] (myPrint* to, juce::Rectangle<int>& free)
                                         { return myPrint::printTitle (to, layout.font, free, print, heading); },
                                         {heading}))
                    return false;

                if (!printDobavnicaDetails (layout, details))
                    return false;
            }

            {
                PricesHidden hidden (tableitems.get());
                if (!layout.table (tableitems.get(), fixed, 12.0f))
                    return false;
            }

            return layout.signatures (signatures, TRANS ("Print_Dobavnica_issued_by"),
                                      TRANS ("Print_Dobavnica_received_by"), true);
        });
}

/** The date of service, the order number and delivery method, and place and date, in three columns. */
bool Racun::printDobavnicaDetails (PagedPrint& layout, int checkpoint)
{
    const auto topLeft = juce::Justification::topLeft;
    return printDetailColumns (
        layout, checkpoint, spacing,
        [&] (int x, int width)
        { layout.addLine (TRANS ("Receive date") + ": " + formatPrintDate (head.datumopravila), x, width, topLeft); },
        [&] (int x, int width) { addOrderAndDelivery (layout, x, width); },
        [&] (int x, int width)
        {
            layout.addLine (TRANS ("Print_Racun_Kraj") + getPrintPlace() + ", " + formatPrintDate (head.datum), x,
                            width, topLeft, 2, 2);
        });
}
