/*
 * Makes the site session fail in many ways and checks the exception, the log line, the traffic and
 * the state afterwards. Three local servers are shared by the suite: a normal one, one with a
 * certificate from a foreign authority and one speaking plain http. The first test puts a session
 * into a known logged-in state, lets one call fail and then goes on using the same session. The
 * second looks at failures that must stop a session from being created at all. Requests pile up
 * across cases, so they are judged by counts taken just before the failing call.
 */
#include "BankTestKit.h"

#include "bank/BankSettingKeys.h"
#include "data/system/MyExceptions.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // The user sees this one text for the transport failures; the cause that tells them apart goes
    // to the log.
    constexpr const char* sendFailed = "Error: Sending the message to Ajpes server failed!";
    const juce::String user ("klet"), password ("Pravo-geslo 1");

    juce::String curlText (CURLcode code)
    {
        // The wording comes from the library itself, so the expected line follows the installed
        // curl.
        return "curl_easy_perform() failed: " + juce::String (curl_easy_strerror (code));
    }

    class WebAjpesFailure : public ::testing::Test
    {
    protected:
        // The servers are started once for the suite, while accounts and pages are set again
        // before each test.
        static void SetUpTestSuite()
        {
            site = std::make_unique<AjpesSite> (bankPki());
            foreign = std::make_unique<AjpesSite> (bankPki(), AjpesSite::Kind::foreignCa);
            plain = std::make_unique<AjpesSite> (bankPki(), AjpesSite::Kind::plainHttp);
        }

        static void TearDownTestSuite()
        {
            site.reset();
            foreign.reset();
            plain.reset();
        }

        void SetUp() override
        {
            // All three are checked before use, since a server that did not start would otherwise
            // look like the failure under test.
            for (auto* s : {site.get(), foreign.get(), plain.get()})
                ASSERT_TRUE (s->isRunning()) << s->getProblem();
            site->setAccount (user, password);
            site->setPage ("/prej", "<html><body><p id=\"prej\">prej</p></body></html>");
            site->setPage ("/zasebno", "<html><body><p id=\"podatki\">Vinska klet d.o.o.</p></body></html>", true);
            // The foreign server has a page at the same path with other content, so a reply taken
            // from it would be recognisable.
            foreign->setPage ("/zasebno", "<html><body><p id=\"podatki\">tuje</p></body></html>");
        }

        static std::unique_ptr<AjpesSite> site, foreign, plain;
    };

    std::unique_ptr<AjpesSite> WebAjpesFailure::site, WebAjpesFailure::foreign, WebAjpesFailure::plain;

    // Names the exception class a case expects: a failed transfer or a failed evaluation of a
    // page.
    enum class Thrown
    {
        curl,
        ajpes
    };

    /** The counts of requests each site has seen, to tell what one case sent. */
    struct Seen
    {
        size_t site, foreign, plain;
    };

    // Each case logs in, loads a known page, notes the cookie and the counts, and runs the failing
    // call. It then proves that the page and the cookie are still those from before the failure.
    TEST_F (WebAjpesFailure, eachFailureThrowsItsTextLogsItsCauseAndLeavesTheSessionAsItWas)
    {
        const auto base = site->getBaseUrl();
        struct Case
        {
            const char* name;
            /** The value of `ajpes_url` for the case. */
            juce::String url;
            // Sets up the pages that the case needs; it runs before the session exists.
            std::function<void()> prepare;
            std::function<void (TestSession&)> act;
            Thrown thrown;
            juce::String text;
            juce::String logLine;
            /** What the sites saw of the failed call, given the counts before it. */
            std::function<void (const Seen&)> check;
        };

        const Case cases[] = {
            {"no base address", "", [] {}, [] (TestSession& s) { s.login(); }, Thrown::curl, sendFailed,
             "refusing an address that is not https: /MDScripts/ajax.asp?method=checkuser",
             [] (const Seen& before) { EXPECT_EQ (before.site, site->getRequests().size()); }},

            {"a redirect that ends in 404", base,
             [&]
             {
                 AjpesSite::Page moved;
                 moved.status = 302;
                 moved.location = base + "/ni-je";
                 site->setPage ("/preseljeno", moved);
             },
             [&] (TestSession& s) { s.get (base + "/preseljeno?x=1"); }, Thrown::curl, sendFailed,
             "curl_easy_perform() failed: http error code = 404",
             [&] (const Seen& before)
             {
                 const auto requests = site->getRequests();
                 // Two requests show that the redirect was followed, and the second must name the
                 // first address, query included, as its referrer.
                 ASSERT_EQ (before.site + 2, requests.size());
                 EXPECT_EQ ("/ni-je", requests[before.site + 1]["path"].toString());
                 EXPECT_TRUE (HttpsPeer::headerLines (requests[before.site + 1])
                                  .contains ("Referer: " + base + "/preseljeno?x=1"));
             }},

            {"a site whose certificate is of a foreign CA", foreign->getBaseUrl(), [] {},
             [] (TestSession& s) { s.get (foreign->getBaseUrl() + "/zasebno"); }, Thrown::curl, sendFailed,
             curlText (CURLE_PEER_FAILED_VERIFICATION),
             [] (const Seen& before)
             {
                 // The handshake is refused before a request can be sent, so the count stays the
                 // same; the server's own note of the refusal shows that a connection was tried.
                 EXPECT_EQ (before.foreign, foreign->getRequests().size());
                 EXPECT_TRUE (foreign->sawRefusedHandshake());
             }},

            // A 307 would post the form with the password again, to wherever it points.
            {"a log-in form redirected to plain http", base + "/r",
             [&]
             {
                 AjpesSite::Page away;
                 away.status = 307;
                 away.location = plain->getBaseUrl() + "/MDScripts/ajax.asp?method=checkuser";
                 site->setPage ("/r/MDScripts/ajax.asp", away);
             },
             [] (TestSession& s) { s.login(); }, Thrown::curl, sendFailed, curlText (CURLE_UNSUPPORTED_PROTOCOL),
             [] (const Seen& before)
             {
                 // The site gets the form once and the plain server gets nothing, so the password
                 // does not travel on unencrypted.
                 EXPECT_EQ (before.site + 1, site->getRequests().size());
                 EXPECT_EQ (before.plain, plain->getRequests().size());
             }},

            {"a plain http base address", plain->getBaseUrl(), [] {}, [] (TestSession& s) { s.login(); }, Thrown::curl,
             sendFailed, "refusing an address that is not https: " + plain->getBaseUrl(),
             [] (const Seen& before) { EXPECT_EQ (before.plain, plain->getRequests().size()); }},

            {"a reply slower than 30 s", base,
             []
             {
                 AjpesSite::Page slow;
                 // The late page uses the same element id as the page loaded before. If it
                 // replaced that page, the search after the failure would find "prepozno" and not
                 // "prej".
                 slow.body = "<html><body><p id=\"prej\">prepozno</p></body></html>";
                 // The delay of 40 s lies beyond the 30 s limit, so a client that waited for the
                 // reply would also exceed the 35 s allowed below.
                 slow.delaySeconds = 40;
                 site->setPage ("/pocasi", slow);
             },
             [&] (TestSession& s) { s.get (base + "/pocasi"); }, Thrown::curl, sendFailed,
             curlText (CURLE_OPERATION_TIMEDOUT), [] (const Seen&) {}},

            {"an XPath that cannot be evaluated", base, [] {}, [] (TestSession& s) { s.find ("//p[@id="); },
             Thrown::ajpes, "Error: unable to evaluate xpath expression //p[@id=",
             "<WebAjpes::setData> Error: unable to evaluate xpath expression //p[@id=", [] (const Seen&) {}},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Declared before the session, the settings outlive it.
            AjpesSettings settings (c.url, user, password);
            c.prepare();
            TestSession session;

            // A logged-in site session and a last page, as the failure finds them.
            session.post (loginBody (user, password), base + "/MDScripts/ajax.asp?method=checkuser");
            session.get (base + "/prej");
            // The token is read from the cookie that the last request carried, which shows that
            // the session kept it after logging in.
            const auto token = site->getRequests().back()["cookies"][AjpesSite::cookieName].toString();
            ASSERT_TRUE (token.isNotEmpty());

            // The log and the counts begin after the log-in, so the lines and requests of the
            // preparation are not credited to the failing call.
            LogCapture log;
            const Seen before{site->getRequests().size(), foreign->getRequests().size(), plain->getRequests().size()};
            const auto started = juce::Time::getMillisecondCounterHiRes();
            try
            {
                c.act (session);
                // This records a failure without leaving the test, so the checks below still run
                // and show more of what happened.
                ADD_FAILURE() << "no exception";
            }
            catch (const myexceptions::myException& e)
            {
                // Both classes are tested in each case, so an exception of the expected kind must
                // also not be of the other kind.
                EXPECT_EQ (c.thrown == Thrown::curl, dynamic_cast<const myexceptions::curlException*> (&e) != nullptr);
                EXPECT_EQ (c.thrown == Thrown::ajpes,
                           dynamic_cast<const myexceptions::AjpesException*> (&e) != nullptr);
                EXPECT_EQ (c.text, juce::String::fromUTF8 (e.what()));
            }
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 35000.0);
            EXPECT_TRUE (log.contains (c.logLine)) << log.getText();
            c.check (before);

            // The session goes on with its last page and its cookies.
            EXPECT_EQ (std::vector<juce::String>{"prej"}, session.find ("//p[@id='prej']"));
            session.get (base + "/zasebno");
            EXPECT_EQ (std::vector<juce::String>{"Vinska klet d.o.o."}, session.find ("//p[@id='podatki']"));
            // An unchanged token means that the session went on with its old log-in and did not
            // get a new one.
            EXPECT_EQ (token, site->getRequests().back()["cookies"][AjpesSite::cookieName].toString());
        }
    }

    TEST_F (WebAjpesFailure, noSessionIsMadeWithoutAPrivateCookieFile)
    {
        AjpesSettings settings (site->getBaseUrl(), user, password);
        // This file lies outside the reply folder, and its content is checked at the end of the
        // test.
        const auto elsewhere = settings.folder.getChildFile ("drugo.txt");
        const auto refused =
            "Error: the Ajpes cookie file cannot be prepared in the folder*" + settings.replyDir.getFullPathName();
        struct Case
        {
            const char* name;
            std::function<void()> prepare;
            juce::String text, logLine;
        };
        // Each preparation spoils one condition: the setting is empty, the folder's path is taken
        // by a file, or the cookie file is a link.
        const Case cases[] = {
            {"no folder set", [] { SettingsStore::current().setValue (BankSettingKeys::xmlAjpesReplyDir, ""); },
             "Error: the folder of the Ajpes cookie file is not set!",
             "<WebAjpes::WebAjpes> ERROR: xml_ajpes_reply_dir is not set"},
            {"the folder is a file", [&] { ASSERT_TRUE (settings.replyDir.replaceWithText ("x")); }, refused,
             "<WebAjpes::WebAjpes> ERROR: cannot prepare the cookie file "},
            {"the cookie file links elsewhere",
             [&]
             {
                 // The loop has just deleted the folder, so it has to be made again before a link
                 // can be put into it.
                 ASSERT_TRUE (settings.replyDir.createDirectory());
                 ASSERT_TRUE (elsewhere.replaceWithText ("drugo"));
                 // The link is created inside the reply folder under the cookie file's name and
                 // points to the file outside.
                 ASSERT_TRUE (elsewhere.createSymbolicLink (settings.replyDir.getChildFile ("ajpes_cookie"), false));
             },
             refused, "<WebAjpes::WebAjpes> ERROR: cannot prepare the cookie file "},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // An earlier case may have left either a file or a folder at this path, so both kinds
            // are removed.
            settings.replyDir.deleteRecursively();
            settings.replyDir.deleteFile();
            // The setting is restored before the preparation runs, because the first case empties
            // it.
            SettingsStore::current().setValue (BankSettingKeys::xmlAjpesReplyDir, settings.replyDir.getFullPathName());
            c.prepare();

            LogCapture log;
            try
            {
                TestSession session;
                // Reaching this line means that the constructor accepted a bad cookie file.
                ADD_FAILURE() << "created";
            }
            catch (const myexceptions::curlException& e)
            {
                EXPECT_EQ (c.text, juce::String::fromUTF8 (e.what()));
            }
            EXPECT_TRUE (log.contains (c.logLine)) << log.getText();
            // The refusal has to come before curl is started.
            EXPECT_FALSE (log.contains ("Initializing CURL"));
        }
        // An empty folder simply joined with the file name would give this path in the root
        // directory.
        EXPECT_FALSE (juce::File ("/ajpes_cookie").exists());
        // The linked file must keep its text, which shows that nothing was written through the
        // link.
        EXPECT_EQ ("drugo", elsewhere.loadFileAsString());
    }
} // namespace
