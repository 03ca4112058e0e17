#include "VatBookFixture.h"

#include "tests/support/TestCompany.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestPartner.h"

namespace
{
    // The seeded VAT rates used here: 22 % kind 1, 9.5 % kind 2, 8 % kind 3,
    // EU supply kind 4, export kind 5, supplier not registered kind 6, exempt kind 7.
    constexpr int general22 = 7, reduced95 = 3, flat8 = 4, euSupply = 6, exportRate = 5, unregistered = 11, exempt = 12;
} // namespace

int VatBookTest::addBookPartner (const std::string& name, const std::string& place, const std::string& countryCode,
                                 const std::string& taxNumber, int taxKind)
{
    return TestPartner (db, name)
        .dolgoime (name)
        .naselje (place)
        .drzava (countryCode)
        .davcna (taxNumber)
        .tipdavka (taxKind)
        .tipstranke (31)
        .insert();
}

int VatBookTest::addBookDocument (int tip, int metoda, int status, int partner, const std::string& label,
                                  const std::string& vatDate, const std::string& documentDate,
                                  const std::string& journalDate, double popust)
{
    int journal = 0;
    if (!journalDate.empty())
    {
        const auto at = journalDate + " 08:00:00";
        journal =
            TestRow (db, "glavna").set ("opravilo", 1).set ("datum", at).set ("dt", at).set ("opomba", "").insert();
    }
    const bool issuedSide = tip == 0 || tip == 2;
    return TestDocument (db)
        .tip (tip)
        .metoda (metoda)
        .status (status)
        .kupec (partner)
        .fubprem (premises)
        .blagajna (registerA)
        .leto (2024)
        .oznaka (label)
        .datum (documentDate + " 10:00:00")
        .set (issuedSide ? "datumopravila" : "datumprejeto", vatDate + " 10:00:00")
        .glavna (journal)
        .popust (popust)
        .insert();
}

void VatBookTest::addBookLine (int document, int kind, const std::string& kolicina, const std::string& cena,
                               int vatRate, double popust)
{
    TestDocument::freeLine (db, document, kind).kolicina (kolicina).cena (cena).popust (popust).ddv (vatRate).insert();
}

void VatBookTest::SetUp()
{
    ReportTest::SetUp();

    TestCompany()
        .id (company)
        .ime ("Vinarstvo Mostrel")
        .dolgoime ("Vinarstvo Mostrel d.o.o.")
        .davcna ("SI 12345678")
        .install();

    db.exec ("INSERT INTO ddv (opis, stopnja, tip, active) VALUES ('Splošna 9,5 %', 9.5, 1, 1)");
    rate95General = lastId();

    homeUnregistered = addBookPartner ("Kmetija Zupan", "Vas", "SI", "", 0);
    accented = addBookPartner ("Vinoteka Kočiš", "Žužemberk", "SI", "SI 11223344", 1);

    // Texts of the home registered customer and the columns an issued
    // document of the home country fills.
    const std::map<std::string, std::string> homeText{{"p5", "Gostilna Doma Kraj"}, {"p6", "SI 87654321"}};
    auto with = [] (std::map<std::string, std::string> base, std::map<std::string, std::string> more)
    {
        for (auto& [k, v] : more)
            base[k] = v;
        return base;
    };

    //==============================================================================
    // Issued invoices.

    // Three lines of 1 x 0.05 at 9.5 % of kind 1: net 0.15; VAT per line
    // 0.00475 -> 0.00 (method 0, sum 0.00), the document's 0.01425 -> 0.01
    // (methods 1 and 2).
    const char* vatOfMethod[] = {"0.00", "0.01", "0.01"};
    for (int method = 0; method < 3; ++method)
    {
        const auto label = "24-000" + std::to_string (method + 1);
        const int d = addBookDocument (0, method, 30, home, label, "2024-03-05", "2024-03-05", "2024-03-06");
        for (int i = 0; i < 3; ++i)
            addBookLine (d, 2, "1", "0.05", rate95General);
        issued.push_back ({label, with (homeText, {{"p1", "0303"},
                                                   {"p2", "06032024"},
                                                   {"p3", label},
                                                   {"p4", "05032024"},
                                                   {"p7", "0.15"},
                                                   {"p8", "0.00"},
                                                   {"p14", vatOfMethod[method]},
                                                   {"p15", "0.00"}})});
    }

    // Other invoice, paid (50), to a registered customer in Austria, method 1:
    // goods and services 100.00 + 20.00 in p10; the self-taxed 30.00 counts
    // nowhere (not under B); no VAT column.
    int d = addBookDocument (2, 1, 50, euRegistered, "24-0004", "2024-03-08", "2024-03-08", "2024-03-08");
    addBookLine (d, 2, "1", "100.00", euSupply);
    addBookLine (d, 5, "2", "10.00", euSupply);
    addBookLine (d, 7, "1", "30.00", euSupply);
    issued.push_back ({"24-0004",
                       {{"p1", "0303"},
                        {"p2", "08032024"},
                        {"p3", "24-0004"},
                        {"p4", "08032024"},
                        {"p5", "Weinhaus Wien Kraj"},
                        {"p6", "ATU12345678"},
                        {"p10", "120.00"}}});

    // Paid (60) to an unregistered customer in Croatia, method 2: like a home
    // customer. Net 20.00 + 5.00; VAT per rate 20.00 x 22 % = 4.40 and
    // 5.00 x 9.5 % = 0.475 -> 0.48.
    d = addBookDocument (0, 2, 60, euUnregistered, "24-0005", "2024-03-12", "2024-03-12", "2024-03-12");
    addBookLine (d, 2, "2", "10.00", general22);
    addBookLine (d, 3, "1", "5.00", reduced95);
    issued.push_back ({"24-0005",
                       {{"p1", "0303"},
                        {"p2", "12032024"},
                        {"p3", "24-0005"},
                        {"p4", "12032024"},
                        {"p5", "Obrt Zagreb Kraj"},
                        {"p7", "25.00"},
                        {"p8", "0.00"},
                        {"p14", "4.40"},
                        {"p15", "0.48"}}});

    // Outside the EU, method 0: goods and services 10 + 10 + 50 + 10 = 80.00
    // in p7; VAT of kind 1 (2.20) and kind 2 (0.95) only, the export and
    // flat-rate lines none; the self-taxed 20.00 nowhere (not under B).
    d = addBookDocument (0, 0, 30, outsideEu, "24-0006", "2024-03-15", "2024-03-15", "2024-03-15");
    addBookLine (d, 2, "1", "10.00", general22);
    addBookLine (d, 5, "1", "10.00", reduced95);
    addBookLine (d, 2, "1", "50.00", exportRate);
    addBookLine (d, 2, "1", "10.00", flat8);
    addBookLine (d, 7, "1", "20.00", exportRate);
    issued.push_back ({"24-0006",
                       {{"p1", "0303"},
                        {"p2", "15032024"},
                        {"p3", "24-0006"},
                        {"p4", "15032024"},
                        {"p5", "Wine Shop NY Kraj"},
                        {"p7", "80.00"},
                        {"p14", "2.20"},
                        {"p15", "0.95"}}});

    // At home, method 0: the self-taxed 40.00 in p8 only; the service 10.00
    // in p7 with 2.20 VAT; the lines of kind 1 and of a purchase kind nowhere.
    d = addBookDocument (0, 0, 30, accented, "24-0007", "2024-03-20", "2024-03-20", "2024-03-21");
    addBookLine (d, 7, "1", "40.00", general22);
    addBookLine (d, 5, "1", "10.00", general22);
    addBookLine (d, 1, "1", "99.00", general22);
    addBookLine (d, 101, "1", "77.00", general22);
    issued.push_back ({"24-0007",
                       {{"p1", "0303"},
                        {"p2", "21032024"},
                        {"p3", "24-0007"},
                        {"p4", "20032024"},
                        {"p5", "Vinoteka Kočiš Žužemberk"},
                        {"p6", "SI 11223344"},
                        {"p7", "10.00"},
                        {"p8", "40.00"},
                        {"p14", "2.20"},
                        {"p15", "0.00"}}});

    // Service in March, invoice dated and booked in April: the March book.
    // 10 % off the document, 5 % off the line: 2 x 12.34 x 0.9 x 0.95 =
    // 21.1014 -> 21.10; VAT 21.1014 x 22 % = 4.642308 -> 4.64.
    d = addBookDocument (0, 0, 30, home, "24-0008", "2024-03-28", "2024-04-02", "2024-04-02", 10.0);
    addBookLine (d, 5, "2", "12.34", general22, 5.0);
    issued.push_back ({"24-0008", with (homeText, {{"p1", "0303"},
                                                   {"p2", "02042024"},
                                                   {"p3", "24-0008"},
                                                   {"p4", "02042024"},
                                                   {"p7", "21.10"},
                                                   {"p8", "0.00"},
                                                   {"p14", "4.64"},
                                                   {"p15", "0.00"}})});

    // Issued documents no book lists.
    struct Unlisted
    {
        int tip, status;
        const char *label, *vatDate, *documentDate;
        bool withLine;
    };
    const Unlisted unlisted[] = {
        {0, 26, "X-cancelled", "2024-03-10", "2024-03-10", true},
        {0, 20, "X-not-issued", "2024-03-11", "2024-03-11", true},
        {1, 30, "X-quotation", "2024-03-12", "2024-03-12", true},
        {6, 30, "X-delivery", "2024-03-13", "2024-03-13", true},
        {0, 30, "X-no-lines", "2024-03-14", "2024-03-14", false},
        {0, 30, "X-april-service", "2024-04-01", "2024-03-30", true},
        {0, 30, "X-february", "2024-02-29", "2024-03-01", true},
        {10, 26, "X-received-cancelled", "2024-03-12", "2024-03-12", true},
        {10, 20, "X-received-draft", "2024-03-13", "2024-03-13", true},
        {10, 30, "X-received-april", "2024-04-02", "2024-03-15", true},
        {12, 30, "X-received-no-lines", "2024-03-16", "2024-03-16", false},
    };
    for (auto& u : unlisted)
    {
        d = addBookDocument (u.tip, 0, u.status, home, u.label, u.vatDate, u.documentDate, u.vatDate);
        if (u.tip == 1 || u.tip == 6)
            db.exec ("UPDATE racun SET datum=" + TestRow::quote (std::string (u.vatDate) + " 10:00:00")
                     + " WHERE id=" + std::to_string (d));
        if (u.withLine)
            addBookLine (d, u.tip >= 10 ? 101 : 5, "1", "10.00", general22);
        neverListed.push_back (u.label);
    }

    //==============================================================================
    // Received invoices, in the book's order of writing (not of receipt).

    const std::map<std::string, std::string> zero{{"p12", "0.00"}, {"p13", "0.00"}, {"p14", "0.00"},
                                                  {"p15", "0.00"}, {"p16", "0.00"}, {"p17", "0.00"},
                                                  {"p18", "0.00"}, {"p19", "0.00"}, {"p20", "0.00"}};

    // From the home registered supplier, received in March, dated February,
    // method 0: 100.00 + 50.00 + 10.00 in p8; VAT 22.00, 4.75 and 0.80 by kind.
    d = addBookDocument (10, 0, 30, home, "P-101", "2024-03-10", "2024-02-25", "2024-03-11");
    addBookLine (d, 101, "1", "100.00", general22);
    addBookLine (d, 102, "1", "50.00", reduced95);
    addBookLine (d, 103, "1", "10.00", flat8);
    received.push_back ({"P-101", with (zero, {{"p1", "0303"},
                                               {"p2", "11032024"},
                                               {"p3", "10032024"},
                                               {"p4", "P-101"},
                                               {"p5", "25022024"},
                                               {"p6", "Gostilna Doma Kraj"},
                                               {"p7", "SI 87654321"},
                                               {"p8", "160.00"},
                                               {"p9", "0.00"},
                                               {"p18", "22.00"},
                                               {"p19", "4.75"},
                                               {"p20", "0.80"}})});

    // Three lines of 1 x 0.10 at 22 %: per line 0.022 -> 0.02, 0.06 in all
    // (method 0); the document's 0.066 -> 0.07 (methods 1 and 2). Received
    // before the invoice above, so the screen's date order differs from the
    // order of writing.
    const char* vat22OfMethod[] = {"0.06", "0.07", "0.07"};
    for (int method = 0; method < 3; ++method)
    {
        const auto label = "P-10" + std::to_string (method + 2);
        const auto day = "0" + std::to_string (method + 5);
        d = addBookDocument (10, method, method == 1 ? 50 : 30, home, label, "2024-03-" + day, "2024-03-04",
                             "2024-03-" + day);
        for (int i = 0; i < 3; ++i)
            addBookLine (d, 101, "1", "0.10", general22);
        received.push_back ({label, with (zero, {{"p1", "0303"},
                                                 {"p2", day + "032024"},
                                                 {"p3", day + "032024"},
                                                 {"p4", label},
                                                 {"p5", "04032024"},
                                                 {"p6", "Gostilna Doma Kraj"},
                                                 {"p7", "SI 87654321"},
                                                 {"p8", "0.30"},
                                                 {"p9", "0.00"},
                                                 {"p18", vat22OfMethod[method]}})});
    }

    // Other received invoice from a registered supplier in Austria, method 1:
    // 200.00 of kind 101 in p10, 100.00 of kind 102 in p11; VAT (300.00 x 22 %) 66.00.
    d = addBookDocument (12, 1, 30, euRegistered, "P-105", "2024-03-15", "2024-03-14", "2024-03-15");
    addBookLine (d, 101, "1", "200.00", general22);
    addBookLine (d, 102, "1", "100.00", general22);
    received.push_back ({"P-105", with (zero, {{"p1", "0303"},
                                               {"p2", "15032024"},
                                               {"p3", "15032024"},
                                               {"p4", "P-105"},
                                               {"p5", "14032024"},
                                               {"p6", "Weinhaus Wien Kraj"},
                                               {"p7", "ATU12345678"},
                                               {"p10", "200.00"},
                                               {"p11", "100.00"},
                                               {"p18", "66.00"}})});

    // From outside the EU, method 0: real estate 300.00 (p12), equipment 20.00
    // (p13), exempt 40.00 + 60.00 (p14), of them real estate 60.00 (p15) and
    // goods 40.00 (p16); non-deductible VAT 2.20 + 0.475 -> 0.48 = 2.68 (p17);
    // VAT of kind 1 66.00 + 4.40 = 70.40 (p18), the line at the kind of an
    // unregistered supplier none.
    d = addBookDocument (10, 0, 30, outsideEu, "P-106", "2024-03-20", "2024-03-19", "2024-03-21");
    addBookLine (d, 115, "1", "300.00", general22);
    addBookLine (d, 104, "1", "20.00", general22);
    addBookLine (d, 113, "1", "40.00", exempt);
    addBookLine (d, 116, "1", "60.00", exempt);
    addBookLine (d, 105, "1", "10.00", general22);
    addBookLine (d, 117, "1", "5.00", reduced95);
    addBookLine (d, 101, "1", "7.00", unregistered);
    received.push_back ({"P-106", with (zero, {{"p1", "0303"},
                                               {"p2", "21032024"},
                                               {"p3", "20032024"},
                                               {"p4", "P-106"},
                                               {"p5", "19032024"},
                                               {"p6", "Wine Shop NY Kraj"},
                                               {"p12", "300.00"},
                                               {"p13", "20.00"},
                                               {"p14", "100.00"},
                                               {"p15", "60.00"},
                                               {"p16", "40.00"},
                                               {"p17", "2.68"},
                                               {"p18", "70.40"}})});

    // From the home unregistered supplier, without a journal row: the line at
    // the unregistered kind (25.00, of cost kind 108) in p20a, the purchase
    // for self-assessment (15.00) in p9, its VAT nowhere; the cost line 8.00
    // gives 1.76.
    d = addBookDocument (10, 0, 30, homeUnregistered, "P-107", "2024-03-25", "2024-03-24", "");
    addBookLine (d, 108, "1", "25.00", unregistered);
    addBookLine (d, 118, "1", "15.00", general22);
    addBookLine (d, 101, "1", "8.00", general22);
    received.push_back ({"P-107", with (zero, {{"p1", "0303"},
                                               {"p3", "25032024"},
                                               {"p4", "P-107"},
                                               {"p5", "24032024"},
                                               {"p6", "Kmetija Zupan Vas"},
                                               {"p9", "15.00"},
                                               {"p18", "1.76"},
                                               {"p20a", "25.00"}})});
}

void VatBookTest::TearDown()
{
    TestCompany::forget();
    ReportTest::TearDown();
}
