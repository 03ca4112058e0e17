/*
 * Logs in to a local imitation of the site with awkward user names and passwords and checks what
 * arrives there, byte for byte and decoded. For each case the account and the settings are set
 * first, then a session logs in and fetches a page, and afterwards the recorded requests, the log
 * and the settings file are examined. The site lives through all cases and keeps its list of
 * requests, so each case reads from the count it took at its start.
 */
#include "BankTestKit.h"

#include "data/settings/SettingsStore.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    const char* const expectedHeaders[] = {
        "Accept: text/xml",
        "Content-Type: application/x-www-form-urlencoded; charset=utf-8",
        "Accept-Charset: utf-8",
    };

    // The session's own header lines, once each and in this order.
    void expectOwnHeaders (const juce::var& request)
    {
        const auto lines = HttpsPeer::headerLines (request);
        // Starting at -1 makes a missing line fail too, because its index is also -1 and not
        // greater.
        int previous = -1;
        for (auto* expected : expectedHeaders)
        {
            const juce::String line (expected);
            // The colon stays in the name, so "Accept:" does not also count "Accept-Charset:".
            const auto name = line.upToFirstOccurrenceOf (":", true, false);
            int sameName = 0;
            for (auto& received : lines)
                sameName += received.startsWithIgnoreCase (name) ? 1 : 0;
            EXPECT_EQ (1, sameName) << line << " in " << lines.joinIntoString (" | ");
            const int at = lines.indexOf (line);
            EXPECT_GT (at, previous) << line << " in " << lines.joinIntoString (" | ");
            previous = at;
        }
    }

    struct LoginCase
    {
        // Names and passwords are UTF-8 text and are encoded byte by byte, so "Č" becomes %C4%8C.
        // A space becomes %20 and not a plus, "~" becomes %7E, and "*!'()" stay as they are.
        const char* user;
        const char* password;
        const char* body;
    };

    // Bodies as the site must receive them, byte for byte.
    const LoginCase loginCases[] = {
        {"a&b=c", "x+y%z", "uporabnik=a%26b%3Dc&geslo=x%2By%25z"},
        {"Kmetija Čeh", "geslo s presledki", "uporabnik=Kmetija%20%C4%8Ceh&geslo=geslo%20s%20presledki"},
        {"vino_1-2.3", "*!'()~č", "uporabnik=vino_1-2.3&geslo=*!'()%7E%C4%8D"},
        {"ana@klet.si", "100%+&=/?#", "uporabnik=ana%40klet.si&geslo=100%25%2B%26%3D%2F%3F%23"},
        {"Žiga", "€ & ščž", "uporabnik=%C5%BDiga&geslo=%E2%82%AC%20%26%20%C5%A1%C4%8D%C5%BE"},
    };
} // namespace

TEST (WebAjpesEncoding, theLogInFormReachesTheSiteIntactAndNothingSecretIsLogged)
{
    AjpesSite site (bankPki());
    ASSERT_TRUE (site.isRunning()) << site.getProblem();
    site.setPage ("/zasebno", "<html><body><p id=\"podatki\">ok</p></body></html>", true);

    for (auto& c : loginCases)
    {
        SCOPED_TRACE (c.body);
        const auto user = juce::String::fromUTF8 (c.user);
        const auto password = juce::String::fromUTF8 (c.password);
        site.setAccount (user, password);
        AjpesSettings settings (site.getBaseUrl(), user, password);

        LogCapture log;
        const auto before = site.getRequests().size();
        {
            // The inner block ends the session before the requests and the log are read.
            TestSession session;
            session.login();
            session.get (site.getBaseUrl() + "/zasebno");
            EXPECT_EQ (std::vector<juce::String>{"ok"}, session.find ("//p[@id='podatki']"));
        }

        const auto requests = site.getRequests();
        // Two requests are expected: the posted form and the page after it.
        ASSERT_EQ (before + 2, requests.size());
        const auto& form = requests[before];
        EXPECT_EQ ("POST", form["method"].toString());
        EXPECT_EQ ("/MDScripts/ajax.asp", form["path"].toString());
        EXPECT_EQ ("method=checkuser", form["query"].toString());
        EXPECT_EQ (juce::String::fromUTF8 (c.body), form["body"].toString());
        const auto fields = AjpesSite::formOf (form);
        EXPECT_EQ (user, fields["uporabnik"]);
        EXPECT_EQ (password, fields["geslo"]);
        // The second request must carry the session that the log-in opened.
        EXPECT_EQ ("valid", requests[before + 1]["session"].toString());
        for (auto i = before; i < requests.size(); ++i)
            expectOwnHeaders (requests[i]);

        const auto text = log.getText();
        // This line proves that the log was being captured; without it the checks for absent
        // secrets would pass on an empty log.
        EXPECT_TRUE (log.contains ("WebAjpes::login"));
        EXPECT_FALSE (text.contains (password));
        // The encoded form is looked for as well, since a logged request body would hide the plain
        // password behind percent signs.
        EXPECT_FALSE (text.contains (WebAjpes::encodeParameter (password)));
        EXPECT_FALSE (text.contains (juce::String::fromUTF8 (c.body)));

        // Kept protected in the settings file, read in clear by the session.
        ASSERT_TRUE (SettingsStore::current().saveIfNeeded());
        EXPECT_FALSE (SettingsStore::current().getFile().loadFileAsString().contains (password));
    }
}
