/*
 * Checks WebGet, whose constructor takes a register id, requests the detail page and then the
 * account page for the registration number found on it. The outcome is read through
 * getPrsDataDetails(). The detail page is read by position, so the tests vary its cells, its
 * address text and its VAT identifier and compare the resulting fields. Both pages must be set on
 * the shared site before a WebGet is built; SetUp provides an empty account page, and each test
 * sets its own detail page.
 */
#include "BankTestKit.h"
#include "RegisterPages.h"

#include "bank/WebGet.h"

#include <gtest/gtest.h>
#include "tests/support/TestText.h"

using namespace RegisterPages;

namespace
{

    // Each value carries its name, so a failed comparison shows which field differs; the account
    // numbers are joined with commas into one entry.
    juce::StringArray fieldsOf (const PrsDataDetails& d)
    {
        return {"dolgoime=" + d.dolgoime, "ime=" + d.ime,           "naselje=" + d.naselje,
                "ulica=" + d.ulica,       "hisnast=" + d.hisnast,   "hisnastdod=" + d.hisnastdod,
                "postnast=" + d.postnast, "postaime=" + d.postaime, "ddvpredpona=" + d.ddvpredpona,
                "davcna=" + d.davcna,     "maticna=" + d.maticna,   "ibani=" + d.ibani.joinIntoString (",")};
    }

    class RegisterDetails : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { site = std::make_unique<AjpesSite> (bankPki()); }
        static void TearDownTestSuite() { site.reset(); }

        void SetUp() override
        {
            ASSERT_TRUE (site->isRunning()) << site->getProblem();
            settings = std::make_unique<AjpesSettings> (site->getBaseUrl(), "klet", "geslo");
            // Also replaces accounts set by an earlier test, so the detail cases can expect an
            // empty ibani.
            site->setPage (accountPath, accountPage ({}));
        }

        static std::unique_ptr<AjpesSite> site;
        std::unique_ptr<AjpesSettings> settings;
    };

    std::unique_ptr<AjpesSite> RegisterDetails::site;

    using Pairs = std::vector<std::pair<juce::String, juce::String>>;

    // Inserts the pair as the third entry and moves the rest down by one. The list is a copy, so
    // the caller's stays as it is, and it must have at least two entries for begin() + 2 to be
    // valid.
    Pairs withLabelAt2 (Pairs pairs, const juce::String& label)
    {
        pairs.insert (pairs.begin() + 2, {label, "12.03.2004"});
        return pairs;
    }

    // Counted from 0, the registration number is read at position 0, the VAT identifier at 1, the
    // names at 2 and 3 and the address at 5. A label at 2 that contains vlo moves the names and
    // the address to 3, 4 and 6. Vloga does not match, so the inserted date becomes dolgoime,
    // Polno becomes ime, and the legal form now at 5 is taken for the address.
    TEST_F (RegisterDetails, theDetailPageFillsNamesNumbersAndTheAddressParts)
    {
        struct Case
        {
            const char* what;
            Pairs page;
            // A field not named in a case is expected to be empty.
            PrsDataDetails expected;
        };
        // Adds the post part that many cases share. A naselje given by the case is kept, such as
        // Vas in the one with three commas; otherwise the post name is expected there.
        const auto ljubljana = [] (PrsDataDetails d)
        {
            d.postnast = "1000";
            d.postaime = "Ljubljana";
            if (d.naselje.isEmpty())
                d.naselje = "Ljubljana";
            return d;
        };
        // The post part follows the last comma and is divided after its last digit: 5271 Vipava
        // gives 5271 and Vipava, and Planina 3 Vipava gives Planina 3 and Vipava. With two or more
        // commas the text before the first is naselje; with fewer, naselje takes the post name.
        // Vinska cesta 5a falls into Vinska cesta, 5 and a. The VAT prefix is what stands before
        // the first digit, so SI 12345678 gives SI and 12345678.
        const Case cases[] = {
            {"VAT identifier with a blank; street, number and addition",
             company ("5123456000", "SI 12345678", "Vinska klet d.o.o.", "Klet", "Vinska cesta 5a, 1000 Ljubljana"),
             ljubljana ({.dolgoime = "Vinska klet d.o.o.",
                         .ime = "Klet",
                         .ulica = "Vinska cesta",
                         .hisnast = "5",
                         .hisnastdod = "a",
                         .ddvpredpona = "SI",
                         .davcna = "12345678",
                         .maticna = "5123456000"})},
            {"a third label with \"vlo\" shifts the names and the address; no blank in the VAT identifier",
             withLabelAt2 (company ("5123456000", "SI12345678", "Vrh d.o.o.", "Vrh", "Vrh, Vrh 12, 5271 Vipava"),
                           "Datum vloge"),
             {.dolgoime = "Vrh d.o.o.",
              .ime = "Vrh",
              .naselje = "Vrh",
              .ulica = "Vrh",
              .hisnast = "12",
              .postnast = "5271",
              .postaime = "Vipava",
              .ddvpredpona = "SI",
              .davcna = "12345678",
              .maticna = "5123456000"}},
            {"\"Vlo\" with a capital does not shift",
             withLabelAt2 (company ("1", "2", "Polno", "Kratko", "1000 Ljubljana"), "Vloga"),
             {.dolgoime = "12.03.2004",
              .ime = "Polno",
              .naselje = u8 ("Družba z omejeno odgovornostjo"),
              .postaime = u8 ("Družba z omejeno odgovornostjo"),
              .davcna = "2",
              .maticna = "1"}},
            {"digits only: no prefix; the post part alone", company ("1", "12345678", "P", "K", "1000 Ljubljana"),
             ljubljana ({.dolgoime = "P", .ime = "K", .davcna = "12345678", .maticna = "1"})},
            {"no digit in the VAT identifier: all of it is the tax number; no comma",
             company ("1", "ni zavezanec", "P", "K", "Planina 3 Vipava"),
             {.dolgoime = "P",
              .ime = "K",
              .naselje = "Vipava",
              .postnast = "Planina 3",
              .postaime = "Vipava",
              .davcna = "ni zavezanec",
              .maticna = "1"}},
            {"three commas: the street part lies between the first and the last",
             company ("1", "2", "P", "K", "Vas, Ulica 1, blok 2, 1000 Ljubljana"),
             ljubljana ({.dolgoime = "P",
                         .ime = "K",
                         .naselje = "Vas",
                         .ulica = "Ulica 1, blok",
                         .hisnast = "2",
                         .davcna = "2",
                         .maticna = "1"})},
            {"a post part without digits is all post name",
             company ("1", "2", "P", "K", "Vinska cesta 5, Ljubljana"),
             {.dolgoime = "P",
              .ime = "K",
              .naselje = "Ljubljana",
              .ulica = "Vinska cesta",
              .hisnast = "5",
              .postaime = "Ljubljana",
              .davcna = "2",
              .maticna = "1"}},
            {"a blank between number and addition", company ("1", "2", "P", "K", "Cesta 5 a, 1000 Ljubljana"),
             ljubljana (
                 {.dolgoime = "P", .ime = "K", .ulica = "Cesta 5", .hisnastdod = "a", .davcna = "2", .maticna = "1"})},
            {"a number without a street", company ("1", "2", "P", "K", "5a, 1000 Ljubljana"),
             ljubljana (
                 {.dolgoime = "P", .ime = "K", .hisnast = "5", .hisnastdod = "a", .davcna = "2", .maticna = "1"})},
            {"a street without a number is all street",
             company ("1", "2", "P", "K", u8 ("Lokve, Na Lokvah, 5252 Trnovo pri Gorici")),
             {.dolgoime = "P",
              .ime = "K",
              .naselje = "Lokve",
              .ulica = "Na Lokvah",
              .postnast = "5252",
              .postaime = "Trnovo pri Gorici",
              .davcna = "2",
              .maticna = "1"}},
            {"texts padded with line breaks: the parts trimmed, the rest as it stands",
             company ("\r\n 5123456000\r\n", "\n\tSI 12345678 \r\n", u8 ("Klet Čotar\r\nd.o.o."), u8 (" Čotar\n"),
                      "\r\n  Vinska cesta 5a,\r\n 1000 Ljubljana \r\n"),
             ljubljana ({.dolgoime = u8 ("Klet Čotar\r\nd.o.o."),
                         .ime = u8 (" Čotar\n"),
                         .ulica = "Vinska cesta",
                         .hisnast = "5",
                         .hisnastdod = "a",
                         .ddvpredpona = "SI",
                         .davcna = "12345678",
                         .maticna = "\r\n 5123456000\r\n"})},
            {"fewer cells than the positions: the rest is empty",
             {{u8 ("Matična številka"), "5123456000"}},
             {.maticna = "5123456000"}},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // The site is shared, so this replaces the detail page of the case before, and the
            // same id serves for every case.
            site->setPage (detailPath, detailPage (c.page));
            const WebGet fetch ("id=1");
            EXPECT_EQ (fieldsOf (fetch.getPrsDataDetails()), fieldsOf (c.expected));
        }
    }

    TEST_F (RegisterDetails, theAccountsOfTheRegistrationNumberAreCleanTheLaterLinkFirst)
    {
        site->setPage (detailPath, detailPage (company ("5123456000", "SI 12345678", "Klet d.o.o.", "Klet",
                                                        "Vinska cesta 5, 1000 Ljubljana")));
        // Blanks, the dash and the line break are dropped and letters raised to capitals, so si56
        // 0400 0000 0000 002 becomes SI56040000000000002. The second link on the page comes first
        // in ibani.
        site->setPage (accountPath, accountPage ({"SI56 0201-0000 0000 001", " si56 0400 0000 0000 002\n"}));

        const RequestLog log (*site);
        const WebGet fetch ("id=1&s=2");
        EXPECT_EQ (fetch.getPrsDataDetails().ibani, juce::StringArray ({"SI56040000000000002", "SI56020100000000001"}));

        const auto records = log.records();
        ASSERT_EQ (records.size(), 3u);
        EXPECT_EQ (records[0]["query"].toString(), "id=1&s=2") << "the register id is sent as it is";
        EXPECT_EQ (records[1]["path"].toString(), accountPath);
        // The number comes from the detail page, not from the id passed in.
        EXPECT_EQ (records[1]["query"].toString(), "RtrFilter_Maticna=5123456000");

        // With the detail page unchanged, an account page without links gives an empty list.
        site->setPage (accountPath, accountPage ({}));
        EXPECT_TRUE (WebGet ("id=1").getPrsDataDetails().ibani.isEmpty());
    }

    TEST_F (RegisterDetails, aRegistrationNumberFromThePageStaysOneParameterOfTheAccountAddress)
    {
        // These characters would change the address if sent raw: & would start a second parameter
        // and # would cut off the rest as a fragment. Encoded, the value is sent as
        // 51%2023%26x%3D1%23a.
        site->setPage (detailPath, detailPage (company ("51 23&x=1#a", "SI 1", "P", "K", "1000 Ljubljana")));
        site->setPage (accountPath, accountPage ({"SI56 0201 0000 0000 001"}));

        const RequestLog log (*site);
        const WebGet fetch ("id=1");
        // The stored field keeps the text as the page has it; the encoding applies to the address
        // alone.
        EXPECT_EQ (fetch.getPrsDataDetails().maticna, "51 23&x=1#a");
        EXPECT_EQ (fetch.getPrsDataDetails().ibani, juce::StringArray ({"SI56020100000000001"}));
        ASSERT_EQ (log.records().size(), 3u);
        EXPECT_EQ (log.records()[1]["query"].toString(), "RtrFilter_Maticna=51%2023%26x%3D1%23a");
    }
} // namespace
