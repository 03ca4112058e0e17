/*
 * Runs a TestSession against one AjpesSite shared by the suite and checks what outlives a single
 * request: the log-in cookie, the file that holds it and the last reply. A session is built
 * without arguments and takes its cookie file from the folder in the current settings, so the
 * settings must exist first. The checks look from two sides: lastRequest() tells what the site
 * received, and find() tells what an XPath expression reads from the reply.
 */
#include "BankTestKit.h"

#include "data/system/MyExceptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
    const char* const privatePage = "<html><body><p id=\"podatki\">Vinska klet d.o.o.</p></body></html>";

    class WebAjpesSession : public ::testing::Test
    {
    protected:
        // The site is started once for the suite, so what a test sets on it is not undone
        // afterwards; SetUp sets the account and the private page again.
        static void SetUpTestSuite() { site = std::make_unique<AjpesSite> (bankPki()); }
        static void TearDownTestSuite() { site.reset(); }

        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so no test goes on
            // against a site that did not start.
            ASSERT_TRUE (site->isRunning()) << site->getProblem();
            site->setAccount ("klet", "Pravo-geslo 1");
            site->setPage ("/zasebno", privatePage, true);
            settings = std::make_unique<AjpesSettings> (site->getBaseUrl(), "klet", "Pravo-geslo 1");
        }

        juce::String url (const juce::String& path) const { return site->getBaseUrl() + path; }

        // Copies the site's records into the member so that the returned reference outlives the
        // call; the next call replaces them and invalidates it. At least one request must have
        // been made, because back() needs a non-empty vector.
        const juce::var& lastRequest()
        {
            requests = site->getRequests();
            return requests.back();
        }

        static std::unique_ptr<AjpesSite> site;
        std::unique_ptr<AjpesSettings> settings;
        std::vector<juce::var> requests;
    };

    std::unique_ptr<AjpesSite> WebAjpesSession::site;

    TEST_F (WebAjpesSession, theLogInCookieCarriesOverToTheNextRequestAndToALaterSession)
    {
        const auto cookieFile = settings->replyDir.getChildFile ("ajpes_cookie");
        // With no folder at the start, a cookie found later can only come from this test's own
        // sessions.
        ASSERT_FALSE (settings->replyDir.exists());

        juce::String token;
        {
            TestSession first;
            EXPECT_EQ (cookieFile.getFullPathName(), first.getCookieFile());
            first.login();
            EXPECT_EQ (0, lastRequest()["cookies"].getDynamicObject()->getProperties().size());

            first.get (url ("/zasebno"));
            token = lastRequest()["cookies"][AjpesSite::cookieName].toString();
            EXPECT_TRUE (token.isNotEmpty());
            EXPECT_EQ ("valid", lastRequest()["session"].toString());
            EXPECT_EQ (std::vector<juce::String>{"Vinska klet d.o.o."}, first.find ("//p[@id='podatki']"));
        }

        EXPECT_TRUE (cookieFile.loadFileAsString().contains (token));

        // This session never calls login(), so the same token and a valid session show that the
        // cookie was read from the file.
        TestSession later;
        later.get (url ("/zasebno"));
        EXPECT_EQ (token, lastRequest()["cookies"][AjpesSite::cookieName].toString());
        EXPECT_EQ ("valid", lastRequest()["session"].toString());
        EXPECT_EQ (std::vector<juce::String>{"Vinska klet d.o.o."}, later.find ("//p[@id='podatki']"));

        // Logged out, the same cookie no longer opens the page.
        later.logout();
        EXPECT_EQ ("/login/logout.asp", lastRequest()["path"].toString());
        EXPECT_EQ ("GET", lastRequest()["method"].toString());
        later.get (url ("/zasebno"));
        EXPECT_EQ (1u, later.find ("//form[@id='prijava']").size());
    }

    TEST_F (WebAjpesSession, theCookieFileIsPrivateWhateverWasThereBefore)
    {
        const auto cookieFile = settings->replyDir.getChildFile ("ajpes_cookie");
        // before runs ahead of the session's construction, during runs after its log-in while it
        // is still alive.
        struct Case
        {
            const char* name;
            std::function<void()> before, during;
            int folderMode; // expected of the folder; 0: the user's folder, left as it is
        };
        const auto nothing = [] {};
        const Case cases[] = {
            {"nothing there", nothing, nothing, 0700},
            {"a file readable by others",
             [&]
             {
                 ASSERT_TRUE (settings->replyDir.createDirectory());
                 ASSERT_TRUE (cookieFile.replaceWithText ("# Netscape HTTP Cookie File\n"));
                 // Set explicitly, because the mode of a newly written file depends on the umask.
                 ASSERT_EQ (0, ::chmod (cookieFile.getFullPathName().toRawUTF8(), 0644));
             },
             nothing, 0},
            {"the file removed while the session runs", nothing, [&] { ASSERT_TRUE (cookieFile.deleteFile()); }, 0700},
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            settings->replyDir.deleteRecursively();
            // An ASSERT inside one of these lambdas returns only from the lambda, so the failure
            // is recorded but the case goes on.
            c.before();
            {
                TestSession session;
                // Checked ahead of login(), so the file is already private before this session's
                // cookie can be in it.
                EXPECT_EQ (0600, modeOf (cookieFile)) << "at creation";
                session.login();
                c.during();
            }
            EXPECT_EQ (0600, modeOf (cookieFile)) << "after the jar was written";
            EXPECT_TRUE (cookieFile.loadFileAsString().contains (AjpesSite::cookieName));
            if (c.folderMode != 0)
            {
                EXPECT_EQ (c.folderMode, modeOf (settings->replyDir));
            }
        }
    }

    TEST_F (WebAjpesSession, onlyTheLastReplyRemainsAndItIsReadAsUtf8)
    {
        site->setPage ("/prva", "<html><body><p id=\"prva\">prva stran</p></body></html>");
        // Declares another encoding; the register's pages are UTF-8 whatever they say.
        site->setPage ("/druga",
                       juce::String::fromUTF8 ("<html><head><meta charset=\"windows-1250\"></head>"
                                               "<body><p id=\"druga\">Čotar, Šempas, Žiče</p></body></html>"));
        TestSession session;
        EXPECT_THROW (session.find ("//p"), myexceptions::AjpesException) << "no reply yet";

        session.get (url ("/prva"));
        EXPECT_EQ (std::vector<juce::String>{"prva stran"}, session.find ("//p[@id='prva']"));
        session.get (url ("/druga"));
        // The second reply has replaced the first. No match is still a node set, only an empty
        // one, so sawAbsentSet stays false; count() further down yields a number and sets it.
        EXPECT_TRUE (session.find ("//p[@id='prva']").empty());
        EXPECT_FALSE (session.sawAbsentSet);
        EXPECT_EQ (std::vector<juce::String>{juce::String::fromUTF8 ("Čotar, Šempas, Žiče")},
                   session.find ("//p[@id='druga']"));

        // A result that is no node set reaches the reader as none.
        EXPECT_TRUE (session.find ("count(//p)").empty());
        EXPECT_TRUE (session.sawAbsentSet);

        // The reader's own failure passes through, and the session goes on.
        session.afterReading = [] { throw myexceptions::AjpesException ("Ni zadetkov!"); };
        EXPECT_THROW (session.find ("//p"), myexceptions::AjpesException);
        // The hook would otherwise throw in the next find() too.
        session.afterReading = nullptr;
        EXPECT_EQ (1u, session.find ("//p").size());
    }

    TEST_F (WebAjpesSession, anEmptyReplyLeavesNothingToReadFrom)
    {
        site->setPage ("/prazno", "");
        site->setPage ("/prva", "<html><body><p>prva</p></body></html>");
        TestSession session;
        session.get (url ("/prva"));
        // The empty reply must displace the page before it; otherwise find() would return the
        // paragraph of /prva.
        session.get (url ("/prazno"));
        try
        {
            session.find ("//p");
            FAIL() << "no exception";
        }
        catch (const myexceptions::AjpesException& e)
        {
            EXPECT_STREQ ("Error: unable to create new XPath context", e.what());
        }
    }

    TEST_F (WebAjpesSession, aWrongPasswordRaisesNothingAndOnlyTheNextPagesShowIt)
    {
        // Replaces the settings from SetUp before the session is built, while the site keeps the
        // right password.
        settings = std::make_unique<AjpesSettings> (site->getBaseUrl(), "klet", "napacno geslo");
        TestSession session;
        EXPECT_NO_THROW (session.login());
        // The reply to the refused log-in is an ordinary page that can be read like the others.
        EXPECT_EQ (1u, session.find ("//p[@id='login']").size());

        session.get (url ("/zasebno"));
        EXPECT_EQ ("invalid", lastRequest()["session"].toString());
        EXPECT_TRUE (session.find ("//p[@id='podatki']").empty());
        EXPECT_EQ (1u, session.find ("//form[@id='prijava']").size());
    }
} // namespace
