#include "VatReturnFixture.h"

#include "reports/DDVPregled.h"
#include "tests/support/TestDocument.h"
#include "tests/support/TestPartner.h"

namespace
{
    constexpr int general = 7, general20 = 1, reduced = 3, flatRate = 4, euSupply = 6, exportRate = 5, exempt = 12;

    std::string sqlDate (const std::string& text)
    {
        return text.empty() ? "NULL" : "'" + text + "'";
    }
} // namespace

int VatReturnTest::doc (const std::string& label, int tip, int metoda, int partner, const std::string& datum,
                        const std::string& datumopravila, const std::string& datumprejeto, int status)
{
    return TestDocument (db)
        .tip (tip)
        .metoda (metoda)
        .status (status)
        .sql ("kupecracun", partner > 0 ? std::to_string (partner) : "NULL")
        .fubprem (premises)
        .blagajna (registerA)
        .leto (2026)
        .oznaka (label)
        .sql ("datum", sqlDate (datum))
        .sql ("datumopravila", sqlDate (datumopravila))
        .sql ("datumprejeto", sqlDate (datumprejeto))
        .insert();
}

void VatReturnTest::line (int document, int kind, const std::string& kolicina, const std::string& cena, int ddv)
{
    TestDocument::freeLine (db, document, kind).kolicina (kolicina).cena (cena).ddv (ddv).insert();
}

std::unique_ptr<DDVPregled> VatReturnTest::load (const juce::String& start, const juce::String& end)
{
    auto report = std::make_unique<DDVPregled>();
    report->conditions.clear();
    report->limit = -1;
    report->setStartDate (start);
    report->setEndDate (end);
    report->reloadData();
    return report;
}

juce::XmlElement* VatReturnTest::rowOf (DDVPregled& report, const juce::String& label)
{
    for (auto* row : report.getRows())
        if (row->getStringAttribute ("dokument") == label)
            return row;
    return nullptr;
}

void VatReturnTest::SetUp()
{
    ReportTest::SetUp();
    homeUnregistered = [this]
    {
        return TestPartner (db, "Kmetija Doma")
            .dolgoime ("Kmetija Doma")
            .naselje ("Kraj")
            .drzava (185)
            .davcna ("11112222")
            .tipdavka (0)
            .tipstranke (31)
            .insert();
    }();

    const std::string july = "2026-07-15 10:00:00";
    int d = 0;

    // Issued (counted by the date of supply, here at the period's first instant).
    d = doc ("home", 0, 0, home, july, julyStart, "");
    line (d, 5, "2", "10.00", general); // 20.00, VAT 4.40
    line (d, 2, "3", "0.35", reduced);  // 1.05, VAT 0.09975 -> 0.10
    line (d, 7, "1", "50.00", exempt);  // self-taxed supply
    expected.push_back (
        {"home", {{"p11", "21.05"}, {"p11a", "50.00"}, {"p15", "0.00"}, {"p21", "4.40"}, {"p22", "0.10"}}});

    d = doc ("home unregistered", 2, 1, homeUnregistered, july, july, "");
    line (d, 6, "4", "2.50", reduced); // 10.00, VAT 0.95
    expected.push_back (
        {"home unregistered", {{"p11", "10.00"}, {"p11a", "0.00"}, {"p15", "0.00"}, {"p21", "0.00"}, {"p22", "0.95"}}});

    d = doc ("eu registered", 0, 0, euRegistered, july, july, "");
    line (d, 2, "1", "100.00", euSupply);
    line (d, 7, "1", "5.00", exempt);
    line (d, 5, "1", "8.00", exempt); // an exempt service, not a supply to another member state
    expected.push_back ({"eu registered", {{"p12", "100.00"}, {"p15", "8.00"}}});

    d = doc ("eu unregistered", 0, 0, euUnregistered, july, july, "");
    line (d, 5, "1", "10.00", general); // VAT 2.20
    line (d, 7, "1", "3.00", exempt);
    expected.push_back (
        {"eu unregistered", {{"p11", "10.00"}, {"p11a", "3.00"}, {"p15", "0.00"}, {"p21", "2.20"}, {"p22", "0.00"}}});

    d = doc ("outside eu", 0, 0, outsideEu, july, july, "");
    line (d, 2, "4", "2.50", exportRate);
    expected.push_back ({"outside eu", {{"p11", "10.00"}, {"p15", "0.00"}, {"p21", "0.00"}, {"p22", "0.00"}}});

    // Taxed and exempt sales at home: the exempt ones (an article and a
    // service at the exempt rate) are supplies without the right to deduct
    // and leave the taxed supplies' field.
    d = doc ("home exempt", 0, 1, home, july, july, "");
    line (d, 2, "2", "10.00", general); // 20.00, VAT 4.40
    line (d, 5, "1", "10.00", reduced); // 10.00, VAT 0.95
    line (d, 2, "1", "6.77", exempt);   // 6.77
    line (d, 5, "3", "12.50", exempt);  // 37.50
    expected.push_back (
        {"home exempt", {{"p11", "30.00"}, {"p11a", "0.00"}, {"p15", "44.27"}, {"p21", "4.40"}, {"p22", "0.95"}}});

    // A half cent: 389.70 x 53.25 = 20751.525 -> 20751.53, VAT 4565.3355 -> 4565.34;
    // its credit note cancels it to the cent.
    d = doc ("half cent", 0, 0, home, july, july, "");
    line (d, 5, "53.25", "389.70", general);
    expected.push_back (
        {"half cent", {{"p11", "20751.53"}, {"p11a", "0.00"}, {"p15", "0.00"}, {"p21", "4565.34"}, {"p22", "0.00"}}});
    d = doc ("credit note", 2, 0, home, july, july, "");
    line (d, 5, "-53.25", "389.70", general);
    expected.push_back (
        {"credit note",
         {{"p11", "-20751.53"}, {"p11a", "0.00"}, {"p15", "0.00"}, {"p21", "-4565.34"}, {"p22", "0.00"}}});

    // One set of lines under the three methods. At 22 %: three nets of 0.02
    // (VAT 0.0044 each); at 20 %: 0.02 (0.004); at 9.5 %: two of 0.05
    // (0.00475 each). Method 0 rounds each line: 0.00 and 0.00. Method 1
    // rounds each kind's sum once: R(0.0172) = 0.02 and R(0.0095) = 0.01.
    // Method 2 rounds each rate: R(0.0132) + R(0.004) = 0.01 and R(0.0095) = 0.01.
    const char* methodVat[][2] = {{"0.00", "0.00"}, {"0.02", "0.01"}, {"0.01", "0.01"}};
    for (int metoda = 0; metoda < 3; ++metoda)
    {
        const auto label = "method " + std::to_string (metoda);
        d = doc (label, 0, metoda, home, july, july, "");
        for (int i = 0; i < 3; ++i)
            line (d, 5, "1", "0.02", general);
        line (d, 5, "1", "0.02", general20);
        line (d, 5, "1", "0.05", reduced);
        line (d, 5, "1", "0.05", reduced);
        expected.push_back ({juce::String (label),
                             {{"p11", "0.18"},
                              {"p11a", "0.00"},
                              {"p15", "0.00"},
                              {"p21", methodVat[metoda][0]},
                              {"p22", methodVat[metoda][1]}}});
    }

    // Received (counted by the date of receipt), from a registered partner at
    // home, method 1; its self-taxed purchases count in 25, 25a, 31a, 41, 42.
    d = doc ("received home", 10, 1, home, "2026-06-20 10:00:00", "", july);
    line (d, 101, "10", "1.10", general);  // 11.00, VAT 2.42
    line (d, 102, "1", "20.00", reduced);  // 20.00, VAT 1.90
    line (d, 104, "1", "30.00", general);  // 30.00, VAT 6.60
    line (d, 115, "1", "100.00", reduced); // 100.00, VAT 9.50
    line (d, 106, "1", "7.00", exempt);
    line (d, 118, "1", "40.00", general);  // 40.00, VAT 8.80
    line (d, 118, "1", "10.00", reduced);  // 10.00, VAT 0.95
    line (d, 101, "1", "12.50", flatRate); // 12.50, VAT 1.00
    expected.push_back ({"received home",
                         {{"p25", "8.80"},
                          {"p25a", "0.95"},
                          {"p31", "173.50"},
                          {"p31a", "50.00"},
                          {"p33", "7.00"},
                          {"p34", "100.00"},
                          {"p35", "30.00"},
                          {"p41", "17.82"},
                          {"p42", "12.35"},
                          {"p43", "1.00"}}});

    // From a registered partner in another member state, method 2: the
    // self-taxed purchase is no deduction of its own (41 would be 14.30).
    d = doc ("received eu", 12, 2, euRegistered, july, "", july);
    line (d, 101, "1", "50.00", general); // VAT 11.00
    line (d, 102, "1", "10.00", general); // VAT 2.20
    line (d, 103, "1", "20.00", reduced); // VAT 1.90
    line (d, 102, "1", "30.00", reduced); // VAT 2.85
    line (d, 118, "1", "5.00", general);
    expected.push_back ({"received eu",
                         {{"p23", "11.00"},
                          {"p23a", "2.20"},
                          {"p24", "1.90"},
                          {"p24a", "2.85"},
                          {"p32", "70.00"},
                          {"p32a", "40.00"},
                          {"p33", "0.00"},
                          {"p34", "0.00"},
                          {"p35", "0.00"},
                          {"p41", "13.20"},
                          {"p42", "4.75"},
                          {"p43", "0.00"}}});

    // From outside the EU, method 0: the import VAT of both rates in 26.
    d = doc ("received outside eu", 10, 0, outsideEu, july, "", july);
    line (d, 101, "1", "100.00", general); // VAT 22.00
    line (d, 102, "1", "10.00", reduced);  // VAT 0.95
    line (d, 107, "1", "200.00", general); // VAT 44.00
    line (d, 113, "1", "15.00", exempt);
    expected.push_back ({"received outside eu",
                         {{"p26", "66.95"},
                          {"p33", "15.00"},
                          {"p34", "0.00"},
                          {"p35", "200.00"},
                          {"p41", "66.00"},
                          {"p42", "0.95"},
                          {"p43", "0.00"}}});

    // Without a partner, method 2: only the fields without a partner
    // condition, and the self-taxed purchase deducts nothing.
    d = doc ("received no partner", 10, 2, 0, july, "", july);
    line (d, 101, "1", "10.00", general); // VAT 2.20
    line (d, 116, "1", "60.00", exempt);
    line (d, 115, "1", "80.00", reduced); // VAT 7.60
    line (d, 104, "1", "5.00", flatRate); // VAT 0.40
    line (d, 118, "1", "20.00", general);
    expected.push_back (
        {"received no partner",
         {{"p33", "60.00"}, {"p34", "80.00"}, {"p35", "5.00"}, {"p41", "2.20"}, {"p42", "7.60"}, {"p43", "0.40"}}});

    // Left out: not issued, cancelled, a quotation, a delivery note, supplied
    // before the period though dated in it, received at the period's end.
    line (doc ("draft", 0, 0, home, july, july, "", 10), 5, "1", "1.00", general);
    line (doc ("cancelled", 0, 0, home, july, july, "", 26), 5, "1", "1.00", general);
    line (doc ("quotation", 1, 0, home, july, july, ""), 5, "1", "1.00", general);
    line (doc ("delivery note", 6, 0, home, july, july, ""), 5, "1", "1.00", general);
    line (doc ("supplied in june", 0, 0, home, july, "2026-06-30 23:59:59", ""), 5, "1", "1.00", general);
    line (doc ("received at the end", 10, 0, home, july, "", julyEnd), 101, "1", "1.00", general);
}
