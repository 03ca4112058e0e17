// The printed received invoice: the company header, the buyer (the company)
// and the supplier, the title and details on the first page, the line table
// over as many pages as it needs, then the totals beside the VAT breakdown,
// the notes and the issuing user.

#include "PRacun.h"

#include "cellar/CellarSettingKeys.h"
#include "records/CompanyRecord.h"
#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberParse.h"
#include "data/settings/SettingsStore.h"
#include "invoices/DocumentPrintValues.h"
#include "invoices/NacinPlacila.h"
#include "invoices/PagedPrint.h"
#include "invoices/PregledBazePostavka.h"
#include "invoices/RacunStatus.h"
#include "records/stranka.h"

#include <optional>

namespace
{
    /** Every line of the layout is its font height and this gap apart. */
    constexpr int receivedLineGap = 2;

    /** The first received type; below it the issued types' captions apply. */
    constexpr int receivedTypesFrom = 10;
} // namespace

juce::String PRacun::getBuyerText()
{
    const auto& company = CompanyRecord::getPodjetje();
    stranka buyer;
    buyer.id = company.id;
    buyer.ime = company.facts.ime;
    buyer.naslov = company.facts.naslov;
    buyer.posta = company.facts.posta;
    buyer.DrzavaDolgo = company.facts.drzavaDolgo;
    return buyer.getText (2);
}

bool PRacun::printPartnerBlocks (PagedPrint& layout, int checkpoint)
{
    // The supplier is the document's partner; the company, laid out first, takes the other box.
    return layout.addressees (checkpoint, 4, {TRANS ("Dobavitelj"), kupecValue.toString()},
                              {TRANS ("Kupec"), getBuyerText()}, false, PagedPrint::AddresseeOrder::otherFirst);
}

namespace
{
    namespace receivedMarks
    {
        enum : int
        {
            companyHeader = 265,
            partnerStrip = 277,
            title = 345,
            details = 403,
            totals = 486,
            vatBreakdown = 501,
            notes = 523,
            issuedBy = 550
        };
    } // namespace receivedMarks
} // namespace

int PRacun::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                         int pageTotal)
{
    constexpr const char* tag = "PRacun::printReport";
    if (print == nullptr)
        return 0;

    PagedPrint layout (tag, area, print, target, pageTotal);
    layout.lineGap = receivedLineGap;
    std::optional<DocumentPrintValues> ownValues;
    auto& values = printValues != nullptr ? *printValues : ownValues.emplace (head.id);

    return layout.run (
        [&]
        {
            layout.footer (getFooterText (layout.getPage() + 1, pageTotal, true), 4, receivedLineGap);

            if (!layout.header (receivedMarks::companyHeader))
                return false;

            if (layout.getPage() == 0
                && (!printPartnerBlocks (layout, receivedMarks::partnerStrip)
                    || !layout.title (receivedMarks::title, getOznaka (head, false) + head.oznaka, 30)
                    || !printDetails (layout)))
                return false;

            if (!layout.table (tableitems.get(), settings, 12.0f))
                return false;

            // The totals on the right; the VAT breakdown takes the part on
            // their left, from the same top.
            constexpr float breakdownFont = 12.0f;
            auto leftPart = layout.free;
            const auto totalsBox =
                leftPart.removeFromRight (leftPart.getWidth() - (int) (0.6 * area.getWidth())).reduced (4);
            leftPart.removeFromTop (10);
            leftPart.removeFromRight (4);
            auto& breakdown = values.getVatBreakdown();
            if (!layout.totals (receivedMarks::totals, totalsBox, getTotalLabels(), getTotalValues(),
                                TRANS ("Print_Racun_topay"), finalText.toString(),
                                leftPart.getY() + PagedPrint::vatBreakdownHeight (breakdown, breakdownFont))
                || !layout.vatBreakdown (receivedMarks::vatBreakdown, leftPart, breakdown, settings, breakdownFont))
                return false;

            const auto notesText = besedilo.toString();
            if (notesText.isNotEmpty() && !layout.note (receivedMarks::notes, notesText, 12.0f, 40, 2))
                return false;

            const auto types = head.tip < receivedTypesFrom ? tipRacunaChoices() : tipPRacunaChoices();
            return layout.issuer (receivedMarks::issuedBy,
                                  types.getCaptionFor (head.tip) + TRANS ("Print_Racun_issued_by"),
                                  SettingsStore::current().getValue (CellarSettingKeys::uporabnik));
        });
}

bool PRacun::printDetails (PagedPrint& layout)
{
    layout.beginBlock();
    layout.addDateColumn (0, {TRANS ("Receive date") + ": " + formatPrintDate (head.datumopravila),
                              TRANS ("Due date") + ": " + formatPrintDate (head.datumvalute),
                              TRANS ("Print_Racun_Kraj") + getPrintPlace() + "," + formatPrintDate (head.datum)});

    juce::StringArray delivery{TRANS ("Delivery nr.") + ": " + dobavnicaValue.toString()};
    if (narocilnicaValue.toString().isNotEmpty())
        delivery.add (TRANS ("Order nr.") + ": " + narocilnicaValue.toString());
    layout.addDateColumn (1, delivery);

    const auto method = nacinplacilaField != nullptr ? nacinplacilaField->getText (head.nacinplacila) : juce::String();
    const auto status = statusChoice != nullptr ? statusChoice->getText (head.status) : juce::String();
    layout.addDateColumn (
        2, {TRANS ("Nacin placila") + ": " + juce::translate (method), TRANS ("Stanje racuna") + ": " + status});

    return layout.placeDateLines (receivedMarks::details);
}
