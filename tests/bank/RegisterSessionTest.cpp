/*
 * Checks which requests a register search and a detail fetch send, in what order, and which
 * exception a failure ends in. Each test sets up pages on one local site shared by the suite,
 * starts a RequestLog, runs the operation and compares the log with the expected list. A
 * successful search leaves the session open, and the detail fetch uses it and logs out. The site
 * keeps its pages and account between tests, so each test sets what it depends on.
 */
#include "BankTestKit.h"
#include "RegisterPages.h"

#include "bank/WebFind.h"
#include "bank/WebGet.h"
#include "data/system/MyExceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace RegisterPages;

namespace
{
    constexpr const char* sendFailed = "Error: Sending the message to Ajpes server failed!";

    // The two exception types are told apart because the same text can come with either: a failed
    // log-in request is expected as curl, a failed page as ajpes.
    enum class Thrown
    {
        curl,
        ajpes
    };

    struct Failure
    {
        Thrown type;
        juce::String text;

        // Lets EXPECT_EQ compare whole optionals, so type, text and the absence of a failure are
        // checked at once.
        bool operator== (const Failure&) const = default;
    };

    // GoogleTest finds this by its name and argument type and prints readable text in place of raw
    // bytes when a comparison fails.
    [[maybe_unused]] void PrintTo (const Failure& f, std::ostream* out)
    {
        *out << (f.type == Thrown::curl ? "curl: " : "ajpes: ") << f.text.toStdString();
    }

    // Turns the outcome into a value: no value means the operation returned normally. Other
    // exception types pass through and fail the test.
    std::optional<Failure> failureOf (const std::function<void()>& operation)
    {
        try
        {
            operation();
        }
        catch (const myexceptions::AjpesException& e)
        {
            return Failure{Thrown::ajpes, e.what()};
        }
        catch (const myexceptions::curlException& e)
        {
            return Failure{Thrown::curl, e.what()};
        }
        return std::nullopt;
    }

    void search()
    {
        // The constructor does the whole search, so creating the object is enough and its result
        // isn't needed here.
        WebFind find (PrsSearchQuery{.naziv = "Vino"});
    }

    void fetch()
    {
        WebGet get ("id=1");
    }

    class RegisterSession : public ::testing::Test
    {
    protected:
        // One site serves the whole suite.
        static void SetUpTestSuite() { site = std::make_unique<AjpesSite> (bankPki()); }
        static void TearDownTestSuite() { site.reset(); }

        void SetUp() override
        {
            ASSERT_TRUE (site->isRunning()) << site->getProblem();
            // Set again for each test, since a case may have changed the site's password.
            site->setAccount (user, password);
            // Neither search() nor fetch() takes an address; they reach the site through the
            // settings that exist while they run, so this object has to live as long as the test.
            settings = std::make_unique<AjpesSettings> (site->getBaseUrl(), user, password);
        }

        static void serveCompany (bool needsLogin)
        {
            site->setPage (searchPath, hitPage ({hit ("id=1", "Vino d.o.o.", "Vino")}), needsLogin);
            site->setPage (detailPath,
                           detailPage (company ("5123456000", "SI 12345678", "Vino d.o.o.", "Vino",
                                                "Vinska cesta 5, 1000 Ljubljana")),
                           needsLogin);
            // The account text has spaces, as printed on paper; the detail fetch is expected to
            // return it without them.
            site->setPage (accountPath, accountPage ({"SI56 0201 0000 0000 001"}), needsLogin);
        }

        static void failWith (const char* path, int status)
        {
            // Replaces the whole page, so nothing of the one served before remains, its log-in
            // demand included.
            AjpesSite::Page page;
            page.status = status;
            page.body = "<html><body>napaka</body></html>";
            site->setPage (path, page);
        }

        static std::unique_ptr<AjpesSite> site;
        std::unique_ptr<AjpesSettings> settings;
    };

    std::unique_ptr<AjpesSite> RegisterSession::site;

    // A search that succeeds is the one case without a log-out, because the detail fetch continues
    // in its session. Every fetch here ends with one, whether it succeeds or fails.
    TEST_F (RegisterSession, aFailureIsReportedAfterALogOutAndASuccessfulSearchStaysLoggedIn)
    {
        const juce::String login ("POST /MDScripts/ajax.asp"), find ("GET /prs/rezultati.asp"),
            detail ("GET /prs/podjetjeSRG.asp"), accounts ("GET /ertr/JavniDel/Rezultati.aspx"),
            logout ("GET /login/logout.asp");
        // Both failures are of the ajpes type and differ by text: this one for a page that arrived
        // without usable content, the next for a page answered with an error status.
        const Failure noHits{Thrown::ajpes, juce::translate ("Ni zadetkov!")};
        const Failure unsent{Thrown::ajpes, sendFailed};

        struct Case
        {
            const char* what;
            std::function<void()> prepare;
            std::function<void()> operation;
            juce::StringArray requests;
            std::optional<Failure> failure;
        };
        const Case cases[] = {
            {"a search", [] {}, search, {login, find}, std::nullopt},
            {"a search page of status 500", [] { failWith (searchPath, 500); }, search, {login, find, logout}, unsent},
            {"a search page without company link",
             [] {
                 // A row with two plain cells: the table is there, but without a company link it
                 // must count as no hit.
                 site->setPage (searchPath, hitPage ({juce::StringArray ({"Vino", "Vrh"})}));
             },
             search,
             {login, find, logout},
             noHits},
            {"a refused log-in shows as a page without hits",
             [] { site->setAccount (user, "drugo geslo"); },
             search,
             {login, find, logout},
             noHits},
            {"a detail fetch", [] {}, fetch, {detail, accounts, logout}, std::nullopt},
            {"a missing detail page", [] { failWith (detailPath, 404); }, fetch, {detail, logout}, unsent},
            {"a detail page without the company block",
             [] { site->setPage (detailPath, "<html><body><div class=\"row\">nic</div></body></html>"); },
             fetch,
             {detail, logout},
             noHits},
            {"an account page of status 500",
             [] { failWith (accountPath, 500); },
             fetch,
             {detail, accounts, logout},
             unsent},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // Everything a case can change is put back before prepare runs, so the cases don't
            // depend on their order.
            site->setAccount (user, password);
            serveCompany (true);
            // Served again without the log-in demand: fetch() sends no log-in of its own, and the
            // case before it has logged out.
            site->setPage (detailPath, detailPage (company ("1", "2", "P", "K", "1000 Ljubljana")));
            site->setPage (accountPath, accountPage ({}));
            c.prepare();

            // Created after prepare and before the operation, so the list holds just what the
            // operation sent.
            const RequestLog log (*site);
            EXPECT_EQ (failureOf (c.operation), c.failure);
            EXPECT_EQ (log.lines(), c.requests);
        }
    }

    TEST_F (RegisterSession, aFailedLogInRequestIsReportedWithoutALogOut)
    {
        // The site answers every path under /nic with 404, the log-in form's too.
        AjpesSettings elsewhere (site->getBaseUrl() + "/nic", user, password);
        // The usual paths are open, so a search that ignored the other base address would send
        // different requests and be noticed below.
        serveCompany (false);

        const RequestLog log (*site);
        // The log-in request itself failed, so there is no session to close and no log-out is
        // expected.
        EXPECT_EQ (failureOf (search), (Failure{Thrown::curl, sendFailed}));
        EXPECT_EQ (log.lines(), juce::StringArray ({"POST /nic/MDScripts/ajax.asp"}));
    }

    // The pages demand a log-in and the fetch never sends one, so it can succeed only with the
    // session the search left behind.
    TEST_F (RegisterSession, theDetailFetchWorksInsideTheSearchsSiteSessionAndEndsIt)
    {
        serveCompany (true);
        const RequestLog log (*site);

        search();
        WebGet get ("id=1");
        EXPECT_EQ (get.getPrsDataDetails().dolgoime, "Vino d.o.o.");
        EXPECT_EQ (get.getPrsDataDetails().ibani, juce::StringArray ({"SI56020100000000001"}));

        const auto records = log.records();
        // Log-in, search page, detail page, account page and log-out.
        ASSERT_EQ (records.size(), 5u);
        // Taken from the second request, the first one after the log-in. It must not be empty, or
        // the comparison below would also hold for requests without a cookie.
        const auto token = records[1]["cookies"][AjpesSite::cookieName].toString();
        EXPECT_TRUE (token.isNotEmpty());
        for (size_t i = 1; i < records.size(); ++i)
        {
            EXPECT_EQ (records[i]["cookies"][AjpesSite::cookieName].toString(), token) << i;
            EXPECT_EQ (records[i]["session"].toString(), "valid") << i;
        }
        // The log-out comes last and still carries the valid session, as the loop has checked.
        EXPECT_EQ (records.back()["path"].toString(), logoutPath);

        // Logged out: the next fetch gets the site's log-in page.
        EXPECT_EQ (failureOf (fetch), (Failure{Thrown::ajpes, juce::translate ("Ni zadetkov!")}));
    }
} // namespace
