// The printed closing report: the company header, the title of the closing's
// kind, every tab that has rows as a bold heading over its table, the tables
// one after another over as many pages as they need, and the signature block.

#include "CashFinalize.h"
#include "CashTabbedComponent.h"

#include "cellar/CellarSettingKeys.h"
#include "records/CompanyRecord.h"
#include "data/settings/SettingsStore.h"
#include "invoices/PagedPrint.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"

#include <vector>

namespace
{
    namespace closingMarks
    {
        // Marks handed to the layout with each block. Headings take 700 + i, so 776 is the last
        // one free before the signature mark; printReport limits the tab count to keep the two
        // apart.
        enum : int
        {
            companyHeader = 660,
            title = 683,
            firstHeading = 700, ///< the heading of tab i is firstHeading + i
            signatures = 777
        };
    } // namespace closingMarks

    // How far one tab has been printed. The states are created once per report, outside the page
    // callback, so a later call goes on where the earlier one stopped.
    struct TabState
    {
        // Starts as true so that a tab without a table is skipped; printReport clears it just for
        // tables with at least one row.
        bool done = true;
        int startPage = -1;
    };

    /** Every tab that has rows: its title as a bold heading, then its table
        from the page it began on. */
    bool placeClosingTabs (PagedPrint& layout, const CashTabbedComponent& tabs, std::vector<TabState>& states,
                           MostrelPrintSettings& settings)
    {
        // Each call walks the tabs from the first again and skips the finished ones, which keeps
        // them in tab order. A false return leaves the remaining tabs for another call.
        for (int i = 0; i < (int) states.size(); ++i)
        {
            auto& state = states[(size_t) i];
            if (state.done)
                continue;
            auto& content = *tabs.getContent (i);
            layout.font.setHeight (content.tableFont.getHeight());

            // A negative start page means the heading has not been placed yet, so a table that
            // continues gets no second heading.
            if (state.startPage < 0)
            {
                // The title comes from PorociloPogoj; a table of another type gets an empty
                // heading line.
                auto* report = dynamic_cast<PorociloPogoj*> (&content);
                layout.beginBlock();
                layout.font.setBold (true);
                layout.cursor = layout.free.getY() + 4;
                layout.addLine (report != nullptr ? report->getTitle() : juce::String(), layout.free.getX(),
                                layout.free.getWidth(), juce::Justification::topLeft);
                if (!layout.placeBlock (closingMarks::firstHeading + i, 4))
                    return false;
                layout.font.setBold (false);
                // Set after the heading was placed: if placeBlock fails, the value stays -1 and
                // the heading is tried again.
                state.startPage = layout.getPage();
            }

            layout.font.setBold (false);
            if (!layout.tablePage (content, settings, state.startPage, state.done))
                return false;
        }
        return true;
    }

    /** The signature block: place and date on the left, who prepared it on the right. */
    bool placeClosingSignatures (PagedPrint& layout)
    {
        layout.beginBlock();
        // Both columns measure from this one top edge. The side inset is 20 each, so a free width
        // of 500 leaves 460.
        const int y0 = layout.free.getY() + 20;
        const int x = layout.free.getX() + 20, width = layout.free.getWidth() - 40;
        const auto& place = CompanyRecord::getPodjetje().facts.naselje;
        const auto today = juce::Time::getCurrentTime().formatted ("%Y-%m-%d");
        auto column = [&] (const juce::String& label, const juce::String& text, juce::Justification justification)
        {
            layout.font.setBold (false);
            layout.font.setHeight (10.0f);
            // Resetting the cursor to y0, instead of going on below the previous line, puts the
            // right column level with the left one.
            layout.cursor = y0;
            layout.addLine (label, x, width, justification, 2, 2);
            layout.font.setHeight (12.0f);
            layout.cursor = y0 + 12;
            layout.addLine (text, x, width, justification, 2, 2);
        };
        column (TRANS ("Print_Racun_Kraj"),
                (place.isNotEmpty() ? place : TRANS ("Print_Racun_Kraj_manjka")) + ", " + today,
                juce::Justification::topLeft);
        column (TRANS ("Porocilo pripravil"), SettingsStore::current().getValue (CellarSettingKeys::uporabnik),
                juce::Justification::topRight);
        return layout.placeBlock (closingMarks::signatures, 20);
    }
} // namespace

int CashFinalize::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings,
                               myPrint* target, int pageTotal)
{
    constexpr const char* tag = "CashFinalize::printReport";
    if (print == nullptr)
        return 0;

    using namespace closingMarks;
    // At most 777 - 700 = 77 tabs are printed, so no heading mark reaches the signature mark.
    // Without tabs the count is 0.
    const int tabCount = tabs != nullptr ? juce::jmin (tabs->getNumContents(), signatures - firstHeading) : 0;
    std::vector<TabState> states ((size_t) tabCount);
    for (int i = 0; i < tabCount; ++i)
        if (auto* content = tabs->getContent (i))
            states[(size_t) i].done = content->getNumRows() < 1;

    PagedPrint layout (tag, area, print, target, pageTotal);
    layout.lineGap = 2;
    const auto heading = tip == 1   ? TRANS ("PregledCashReport_Blagajna")
                         : tip == 2 ? TRANS ("PregledCashReport_Fakture")
                                    : juce::String();

    return layout.run (
        [&]
        {
            // Pages count from 0 in the layout, so the first page is printed as 1.
            layout.footer (myPrint::getFooterText (layout.getPage() + 1, pageTotal, true), 4, 2);

            if (!layout.header (companyHeader))
                return false;
            if (layout.getPage() == 0 && !layout.title (title, heading, 20, 16.0f))
                return false;
            // The count is tested first, so a null tabs pointer is never dereferenced. The
            // signature block is reached only once placeClosingTabs has returned true, which puts
            // it after the last table.
            return (tabCount == 0 || placeClosingTabs (layout, *tabs, states, settings))
                   && placeClosingSignatures (layout);
        });
}
