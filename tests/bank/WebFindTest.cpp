/*
 * Checks WebFind, whose constructor does the whole work: it logs in, requests the search page and
 * turns the hit links found there into an XML tree in result. A test therefore serves its page
 * first and builds the search second. The tests cover the address built from a PrsSearchQuery, the
 * rows made from a page, and the replacement of the tree when another page is read through get()
 * and setData(). rowsOf() flattens the tree into name=value lists, and row() writes out the
 * expected side.
 */
#include "BankTestKit.h"
#include "RegisterPages.h"

#include "bank/WebFind.h"
#include "data/system/MyExceptions.h"

#include <gtest/gtest.h>
#include "tests/support/TestText.h"

using namespace RegisterPages;

namespace
{
    // The question mark is part of the match, so a link to a bare podjetje.asp is not selected.
    // Any element with such an href counts, not only an anchor.
    constexpr const char* hitLinks = "//tbody//*[contains(@href,'podjetje.asp?')]";

    /** Each hit as its attributes in their order, "name=value". */
    std::vector<juce::StringArray> rowsOf (const juce::XmlElement* tree)
    {
        std::vector<juce::StringArray> rows;
        // A missing tree, a tree without DATA and a search without hits all come out as an empty
        // list; a test that must tell them apart has to check result itself.
        auto* data = tree != nullptr ? tree->getChildByName ("DATA") : nullptr;
        if (data == nullptr)
            return rows;
        for (auto* item : data->getChildWithTagNameIterator ("ITEM"))
        {
            juce::StringArray row;
            for (int i = 0; i < item->getNumAttributes(); ++i)
                row.add (item->getAttributeName (i) + "=" + item->getAttributeValue (i));
            rows.push_back (row);
        }
        return rows;
    }

    // The order is that of the attributes on an ITEM, with ajpesid second, and differs from the
    // column order, where it is last. The defaults for the address and the numbers equal what a
    // three-argument hit() puts on the page.
    juce::StringArray row (const juce::String& ime, const juce::String& ajpesId, const juce::String& kratkoIme,
                           const juce::String& naslov = "Vinska cesta 5, 1000 Ljubljana",
                           const juce::String& maticna = "5123456000", const juce::String& davcna = "SI12345678")
    {
        return {"ime=" + ime,       "ajpesid=" + ajpesId, "kratko_ime=" + kratkoIme,
                "naslov=" + naslov, "maticna=" + maticna, "davcna=" + davcna};
    }

    /** The cells of one table row of a page. */
    template <typename... Texts> juce::StringArray cells (const Texts&... texts)
    {
        // The fold adds the texts from left to right; an empty text still takes up a cell, which
        // keeps later cells in their position.
        juce::StringArray all;
        (all.add (juce::String (texts)), ...);
        return all;
    }

    class RegisterSearch : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { site = std::make_unique<AjpesSite> (bankPki()); }
        static void TearDownTestSuite() { site.reset(); }

        void SetUp() override
        {
            ASSERT_TRUE (site->isRunning()) << site->getProblem();
            // The site's account and the settings must agree, as pages set by serveHits() are
            // answered only after a log-in.
            site->setAccount (user, password);
            settings = std::make_unique<AjpesSettings> (site->getBaseUrl(), user, password);
        }

        /** The search page, answered only inside a logged-in site session. */
        static void serveHits (const juce::String& html) { site->setPage (searchPath, html, true); }

        static std::unique_ptr<AjpesSite> site;
        std::unique_ptr<AjpesSettings> settings;
    };

    std::unique_ptr<AjpesSite> RegisterSearch::site;

    TEST_F (RegisterSearch, theAddressHoldsTheFieldsThatAreSetInTheirOrderEncoded)
    {
        serveHits (hitPage ({hit ("id=1", "Vino d.o.o.", "Vino")}));

        struct Case
        {
            const char* what;
            PrsSearchQuery query;
            juce::String expected;
        };
        // Unset fields leave no trace in the address, while status and MAXREC close each one.
        // Values are percent-encoded as UTF-8: in Kočevar the letter č becomes the bytes C4 8D, so
        // Ko%C4%8Devar, a blank becomes %20, and & or = inside a value becomes %26 or %3D, so that
        // it cannot split the parameters.
        const Case cases[] = {
            {"nothing set", {}, "status=1&MAXREC=10000"},
            {"only the registration number", {.maticna = "5123456000"}, "maticna=5123456000&status=1&MAXREC=10000"},
            {"a name with blanks and dots", {.naziv = "Vino d.o.o."}, "naziv=Vino%20d.o.o.&status=1&MAXREC=10000"},
            {"a name with a Slovenian letter and a comma",
             {.naziv = u8 ("Kmetija Kočevar, Vipava")},
             "naziv=Kmetija%20Ko%C4%8Devar%2C%20Vipava&status=1&MAXREC=10000"},
            {"every field, & and = inside values",
             {.naziv = "A&B",
              .maticna = "1",
              .davcna = "2",
              .ulica = u8 ("Šolska"),
              .h_st = "12b",
              .naselje = "Vrh",
              .obcina = "O=b",
              .posta = "5271",
              .dejavnost = "01.210",
              .oblika = "d.o.o."},
             "naziv=A%26B&maticna=1&davcna=2&ulica=%C5%A0olska&h_st=12b&naselje=Vrh&obcina=O%3Db&posta=5271"
             "&dejavnost=01.210&oblika=d.o.o.&status=1&MAXREC=10000"},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // Created before the search, so that it holds just this search's requests although the
            // site has served others.
            const RequestLog log (*site);
            const WebFind search (c.query);
            EXPECT_EQ (log.lines(), juce::StringArray ({"POST /MDScripts/ajax.asp", "GET /prs/rezultati.asp"}));
            ASSERT_EQ (log.records().size(), 2u);
            EXPECT_EQ (log.records()[1]["query"].toString(), c.expected);
            EXPECT_EQ (rowsOf (search.result.get()).size(), 1u) << "the search ran inside the logged-in session";
        }
    }

    TEST_F (RegisterSearch, theHitsOfAPageBecomeRowsInReversePageOrder)
    {
        struct Case
        {
            const char* what;
            juce::String page;
            std::vector<juce::StringArray> rows;
            // The hits read again with a wider expression, where the search's own cannot reach.
            const char* expression = nullptr;
        };
        // Rows come in reverse: links 1, 2, 3 give rows 3, 2, 1. The id is what follows the first
        // question mark, so podjetje.asp?id=7?x=1&y=2 gives id=7?x=1&y=2. The cells after the
        // link's own supply the remaining texts in turn; a link with no cell after it gives no
        // row, and cells that run out give empty texts. Tags inside the link are dropped but its
        // white space stays.
        const Case cases[] = {
            {"three links",
             hitPage ({hit ("id=1", u8 ("Vinska klet Čotar d.o.o."), u8 ("Čotar")),
                       hit ("id=2", "Agro d.o.o.", "Agro", "Vrh 12, 5271 Vipava", "6123456000", "74563210"),
                       hit ("id=3", "Bela d.d.", "Bela")}),
             {row ("Bela d.d.", "id=3", "Bela"),
              row ("Agro d.o.o.", "id=2", "Agro", "Vrh 12, 5271 Vipava", "6123456000", "74563210"),
              row (u8 ("Vinska klet Čotar d.o.o."), "id=1", u8 ("Čotar"))}},
            {"an href with several question marks keeps all after the first",
             hitPage ({hit ("id=7?x=1&amp;y=2", "Vino", "Vino")}),
             {row ("Vino", "id=7?x=1&y=2", "Vino")}},
            {"texts stand as the page has them",
             hitPage ({cells (companyLink ("podjetje.asp?id=4", " <b>Klet</b>\n Dol "), " Dol ", "\n", "1", "")}),
             {row (" Klet\n Dol ", "id=4", " Dol ", "\n", "1", "")}},
            {"a link in the last cell of its row gives no row",
             hitPage ({cells ("Agro", "Vrh 12", companyLink ("podjetje.asp?id=9", "Agro d.o.o.")),
                       hit ("id=2", "Bela d.d.", "Bela")}),
             {row ("Bela d.d.", "id=2", "Bela")}},
            {"a row with fewer cells leaves the missing texts empty",
             hitPage ({cells (companyLink ("podjetje.asp?id=5", "Vino"), "Vino", "Vrh 1"),
                       cells (companyLink ("podjetje.asp?id=6", "Sam"), "S")}),
             {row ("Sam", "id=6", "S", "", "", ""), row ("Vino", "id=5", "Vino", "Vrh 1", "", "")}},
            {"every link in a last cell gives an empty list",
             hitPage ({cells ("Agro", companyLink ("podjetje.asp?id=9", "Agro"))}),
             {}},
            {"an href without a question mark is the register id whole",
             hitPage ({cells (companyLink ("podjetje.asp", "Brez"), "Brez"), hit ("id=1", "Vino", "Vino")}),
             {row ("Vino", "id=1", "Vino"), row ("Brez", "podjetje.asp", "Brez", "", "", "")},
             "//tbody//a"},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            serveHits (c.page);
            // The query has no bearing on the hits here, since the site answers with the page just
            // set.
            WebFind search (PrsSearchQuery{.naziv = "Vino"});
            if (c.expression != nullptr)
                search.setData (c.expression);
            EXPECT_EQ (rowsOf (search.result.get()), c.rows);
        }
    }

    TEST_F (RegisterSearch, theHitTreeHasTheSixColumnsOfAResultAndASecondSearchReplacesIt)
    {
        serveHits (hitPage ({hit ("id=1", "Agro", "Agro"), hit ("id=2", "Bela", "Bela")}));
        WebFind search (PrsSearchQuery{.naziv = "Vino"});
        ASSERT_NE (search.result, nullptr);
        EXPECT_EQ (search.result->getTagName(), "MYSQL_DATA");

        juce::StringArray columns;
        for (auto* column : search.result->getChildByName ("COLUMNS")->getChildIterator())
        {
            juce::StringArray attributes;
            for (int i = 0; i < column->getNumAttributes(); ++i)
                attributes.add (column->getAttributeName (i) + "=" + column->getAttributeValue (i));
            columns.add (attributes.joinIntoString (" "));
        }
        juce::StringArray expected;
        int id = 0;
        // Only the first entry names std::pair: it sets the element type and the others convert to
        // it. As the id is counted up before use, the first line reads columnId=1 name=ime
        // org_name=ime table=Find org_table=Find type=0 width=30.
        for (auto [name, width] : {std::pair ("ime", 30),
                                   {"kratko_ime", 100},
                                   {"naslov", 60},
                                   {"maticna", 70},
                                   {"davcna", 60},
                                   {"ajpesid", 70}})
            expected.add ("columnId=" + juce::String (++id) + " name=" + name + " org_name=" + name
                          + " table=Find org_table=Find type=0 width=" + juce::String (width));
        EXPECT_EQ (columns, expected);

        site->setPage ("/druga", hitPage ({hit ("id=8", "Cona", "Cona")}), true);
        // The page is served only inside a logged-in session, so the new row also shows that the
        // search's session still holds. get() brings the page and setData() builds the tree from
        // it.
        search.get (site->getBaseUrl() + "/druga");
        search.setData (hitLinks);
        EXPECT_EQ (rowsOf (search.result.get()), std::vector<juce::StringArray> ({row ("Cona", "id=8", "Cona")}));
        // Six and not twelve: the columns are rebuilt with the tree, not added to the earlier
        // ones.
        EXPECT_EQ (search.result->getChildByName ("COLUMNS")->getNumChildElements(), 6);
    }
} // namespace
