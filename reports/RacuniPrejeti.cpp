#include "RacuniPrejeti.h"

#include "DavcniIzvoz.h"
#include "KnjigaDDV.h"

#include "invoices/Racun.h"

namespace
{
    constexpr const char* deductibleTypes = "101,102,103,104,107,115";

    const std::vector<const char*> receivedBookShown{"p1",  "p2",  "p3",  "p4",  "p5",   "p6",  "p7",  "p8",
                                                     "p9",  "p10", "p11", "p12", "p13",  "p14", "p15", "p16",
                                                     "p17", "p18", "p19", "p20", "p20a", "p21"};

    // Made once and copied by every window. The texts and layouts are fetched
    // before the description is put together: where a call that may throw
    // follows the array of hidden columns inside one aggregate, GCC's flow
    // analysis takes that array for uninitialised.
    const InvoiceVatBook::Book& receivedVatBook()
    {
        const auto& sql = RacuniPrejeti::sqlTemplate();
        const auto& layout = RacuniPrejeti::columnSpec();
        const auto& exportLayout = RacuniPrejeti::exportColumnSpec();
        static const InvoiceVatBook::Book book{{"RacuniPrejeti", 8, 5, 1, 1, false, {2, 23}},
                                               sql,
                                               layout,
                                               exportLayout,
                                               10,
                                               12,
                                               NEEDS_TRANS ("obrazec_porociloodbitek_ddv"),
                                               DavcniIzvoz::Report::racuniPrejeti};
        return book;
    }
} // namespace

RacuniPrejeti::RacuniPrejeti() : InvoiceVatBook (receivedVatBook()) {}

const juce::String& RacuniPrejeti::sqlTemplate()
{
    static const juce::String text = []
    {
        using K = KnjigaDDV;
        juce::StringArray columns{
            K::vatDate() + " AS datumddv",
            K::dateText ("r.datumprejeto", "%m%m") + " AS p1",
            K::dateText ("g.dt", "%d%m%Y") + " AS p2",
            K::dateText ("r.datumprejeto", "%d%m%Y") + " AS p3",
            "substr(r.oznaka,1,30) AS p4",
            K::dateText ("r.datum", "%d%m%Y") + " AS p5",
            "substr(s.ime || ' ' || COALESCE(s.naselje,''),1,50) AS p6",
            "s.davcna AS p7",
            K::when (K::registeredAtHome, {}, K::net (deductibleTypes)) + " AS p8",
            K::when (K::homeOrUnregisteredInEu, {}, K::net ("118")) + " AS p9",
            K::when (K::registeredInEuAbroad, {}, K::net ("101,103,104,107")) + " AS p10",
            K::when (K::registeredInEuAbroad, {}, K::net ("102")) + " AS p11",
            K::net ("115") + " AS p12",
            K::net ("104,107") + " AS p13",
            K::net ("106,113,114,116") + " AS p14",
            K::net ("116") + " AS p15",
            K::net ("113") + " AS p16",
            K::vat ("105,117", "1,2,3,4,5") + " AS p17",
            K::vat (deductibleTypes, "1") + " AS p18",
            K::vat (deductibleTypes, "2") + " AS p19",
            K::vat (deductibleTypes, "3") + " AS p20",
            K::when (K::unregisteredAtHome, {}, K::netOfVatKinds ("6")) + " AS p20a",
            "NULL AS p21",
        };
        return "SELECT " + columns.joinIntoString (",") + K::from();
    }();
    return text;
}

const ColumnSpec& RacuniPrejeti::columnSpec()
{
    static const ColumnSpec spec (
        "odbitek_ddv_", {"datumddv"}, receivedBookShown,
        {2, 23, 23, 2, 23, 6, 2, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 6},
        {4, 15, 15, 15, 15, 25, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 160},
        {"p1", "p8", "p9", "p10", "p11", "p12", "p13", "p14", "p15", "p16", "p17", "p18", "p19", "p20", "p20a"},
        {2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    return spec;
}

const ColumnSpec& RacuniPrejeti::exportColumnSpec()
{
    // p20a is listed as hidden, yet the export shows every column, so it is
    // written too; as an amount like the others (the translated decimal
    // separator, empty for zero), so no field of a record reads differently.
    static const ColumnSpec spec (
        "odbitek_ddv_export_", {"datumddv", "p20a"}, receivedBookShown,
        {6, 6, 6, 6, 6, 6, 6, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 6},
        {4, 8, 8, 30, 8, 50, 20, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 160});
    return spec;
}
