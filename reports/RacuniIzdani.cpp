/*
 * Gives the InvoiceVatBook base what is particular to the issued invoices: one SELECT, a screen
 * layout and an export layout. Each is built on its first call and shared from then on, and the
 * constructor passes them on in one description. The column aliases tie the parts together: the
 * SELECT produces them and both layouts list them, so a renamed column has to change in all three.
 */
#include "RacuniIzdani.h"

#include "DavcniIzvoz.h"
#include "KnjigaDDV.h"

#include "invoices/Racun.h"

namespace
{
    constexpr const char* goodsAndServiceTypes = "2,3,4,5,6";
    // Kind 102 is left out because p17 and p19 take it alone; adding it here would count it again
    // in p16 and p18. Column p22 spells out its own list and does not follow a change made here.
    constexpr const char* purchaseTypes = "101,103,104,107,115";
    constexpr const char* issuedBookTypes = "0,2";
    constexpr const char* receivedBookTypes = "10,12";

    // The format and size lists of both layouts run parallel to this order. As a global it may not
    // be constructed yet while another source file's statics are initialised, so no layout may be
    // requested from there.
    const std::vector<const char*> issuedBookShown{"p1",  "p2",  "p3",  "p4",  "p5",  "p6",  "p7",  "p8",
                                                   "p9",  "p10", "p11", "p12", "p13", "p14", "p15", "p16",
                                                   "p17", "p18", "p19", "p20", "p21", "p22", "p23", "p24"};
    const std::vector<const char*> issuedBookHidden{"datumddv"};

    // Made once and copied by every window. The texts and layouts are fetched
    // before the description is put together: where a call that may throw
    // follows the array of hidden columns inside one aggregate, GCC's flow
    // analysis takes that array for uninitialised.
    const InvoiceVatBook::Book& issuedVatBook()
    {
        const auto& sql = RacuniIzdani::sqlTemplate();
        const auto& layout = RacuniIzdani::columnSpec();
        const auto& exportLayout = RacuniIzdani::exportColumnSpec();
        static const InvoiceVatBook::Book book{{"RacuniIzdani", 8, 5, 1, 2, false, {2, 24, 25}},
                                               sql,
                                               layout,
                                               exportLayout,
                                               0,
                                               2,
                                               NEEDS_TRANS ("obrazec_porociloobracun_ddv"),
                                               DavcniIzvoz::Report::racuniIzdani};
        return book;
    }
} // namespace

RacuniIzdani::RacuniIzdani() : InvoiceVatBook (issuedVatBook()) {}

const juce::String& RacuniIzdani::sqlTemplate()
{
    static const juce::String text = []
    {
        using K = KnjigaDDV;
        // A juce::String, since two plain literals cannot be joined with +. The NULL columns keep
        // their places among the 24.
        const juce::String none ("NULL");
        // For 5 March 2024 the format of p1 gives 0303, the month twice, and that of p2 and p4
        // gives 05032024. COALESCE keeps the partner's name in p5 when naselje is NULL, as joining
        // NULL would make the whole text NULL.
        juce::StringArray columns{
            K::vatDate() + " AS datumddv",
            K::dateText (K::vatDate(), "%m%m") + " AS p1",
            K::dateText ("g.dt", "%d%m%Y") + " AS p2",
            "substr(r.oznaka,1,30) AS p3",
            K::dateText ("r.datum", "%d%m%Y") + " AS p4",
            "substr(s.ime || ' ' || COALESCE(s.naselje,''),1,50) AS p5",
            "s.davcna AS p6",
            K::when (K::homeOrUnregisteredOrOutsideEu, issuedBookTypes, K::net (goodsAndServiceTypes)) + " AS p7",
            K::when (K::homeOrUnregisteredInEu, issuedBookTypes, K::net ("7")) + " AS p8",
            none + " AS p9",
            K::when (K::registeredInOtherEuState, issuedBookTypes, K::net (goodsAndServiceTypes)) + " AS p10",
            none + " AS p11",
            none + " AS p12",
            none + " AS p13",
            K::when (K::homeOrUnregisteredOrOutsideEu, issuedBookTypes, K::vat (goodsAndServiceTypes, "1")) + " AS p14",
            K::when (K::homeOrUnregisteredOrOutsideEu, issuedBookTypes, K::vat (goodsAndServiceTypes, "2")) + " AS p15",
            K::when (K::registeredInOtherEuState, receivedBookTypes, K::vat (purchaseTypes, "1")) + " AS p16",
            K::when (K::registeredInOtherEuState, receivedBookTypes, K::vat ("102", "1")) + " AS p17",
            K::when (K::registeredInOtherEuState, receivedBookTypes, K::vat (purchaseTypes, "2")) + " AS p18",
            K::when (K::registeredInOtherEuState, receivedBookTypes, K::vat ("102", "2")) + " AS p19",
            K::when (K::homeOrUnregisteredInEu, receivedBookTypes, K::vat ("118", "1")) + " AS p20",
            K::when (K::homeOrUnregisteredInEu, receivedBookTypes, K::vat ("118", "2")) + " AS p21",
            K::when (K::outsideEu, receivedBookTypes, K::vat ("101,102,103,104,107,115", "1,2")) + " AS p22",
            none + " AS p23",
            none + " AS p24",
        };
        return "SELECT " + columns.joinIntoString (",") + K::from();
    }();
    return text;
}

const ColumnSpec& RacuniIzdani::columnSpec()
{
    // There are 24 formats and 24 sizes, one per shown column. The last two lists pair 18 columns
    // with their statistics role: 2 puts the caption at p1, 3 totals p7 to p23.
    static const ColumnSpec spec (
        "obracun_ddv_", issuedBookHidden, issuedBookShown,
        {2, 23, 2, 23, 6, 2, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 6},
        {4, 15, 15, 15, 25, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 160},
        {"p1", "p7", "p8", "p9", "p10", "p11", "p12", "p13", "p14", "p15", "p16", "p17", "p18", "p19", "p20", "p21",
         "p22", "p23"},
        {2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    return spec;
}

const ColumnSpec& RacuniIzdani::exportColumnSpec()
{
    // The sizes fit the texts of the SELECT: 4 for p1, 8 for the dates, and 30 and 50 for the
    // substr limits of p3 and p5. A longer cut there needs a larger size here.
    static const ColumnSpec spec (
        "obracun_ddv_export_", issuedBookHidden, issuedBookShown,
        {6, 6, 6, 6, 6, 6, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 6},
        {4, 8, 30, 8, 50, 20, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 160});
    return spec;
}
