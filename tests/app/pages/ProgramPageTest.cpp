/*
 * Checks the tabs of the main window and the update button of the program page. The button is
 * tried against a local feed server, a closed port and an empty address, and each time the one
 * dialog that appears must match the outcome. The server's request list then shows whether the
 * feed was read and that nothing else was fetched.
 */
#include "PagesFixture.h"

#include "app/AppSettingKeys.h"
#include "app/MainContentComponent.h"
#include "app/MostrelTabbedComponent.h"
#include "app/UpdateCheck.h"
#include "app/pages/PropertiesMostrel2.h"
#include "app/pages/PropertiesMostrel3.h"
#include "data/settings/SettingsStore.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/FeedServer.h"

TEST_F (PagesTest, theMainWindowEnablesTheCompanyAndProgramTabs)
{
    showTab (2);
    auto& tabs = *mainContent().getTabbedArea();
    ASSERT_EQ (tabs.getNumTabs(), 4);
    for (int i : {2, 3})
        EXPECT_TRUE (tabs.getTabbedButtonBar().getTabButton (i)->isEnabled()) << i;
    EXPECT_EQ (tabs.getTabNames()[2], juce::translate ("Uporabnik"));
    EXPECT_EQ (tabs.getTabNames()[3], juce::translate ("O programu"));
    EXPECT_NE (dynamic_cast<PropertiesMostrel2*> (tabs.getTabContentComponent (2)), nullptr);
    EXPECT_NE (dynamic_cast<PropertiesMostrel3*> (tabs.getTabContentComponent (3)), nullptr);
}

TEST_F (PagesTest, theProgramPageShowsTheVersionAndTellsWhatTheFeedHolds)
{
    showTab (3);
    auto* row = rowsOnPanel<PropertiesMostrel3::UpdateButton> (programPage().getPanel()).getFirst();
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getName(), juce::translate ("update_button"));
    // The feed versions in the cases below are chosen around this number and have to move with it.
    EXPECT_EQ (row->getText(), "2.2.0");
    EXPECT_FALSE (row->getLabel().isEditableOnSingleClick() || row->getLabel().isEditableOnDoubleClick());
    EXPECT_EQ (row->getButton().getButtonText(), juce::translate ("update_button_action"));

    enum class Feed
    {
        served,
        unreachable,
        none
    };
    struct Case
    {
        std::initializer_list<const char*> versions;
        Feed feed;
        juce::String title, text;
    };
    // Measured against 2.2.0, the first feed offers 2.3.0 and the notice names it, while 2.2.0 and
    // 1.0 hold nothing newer. The last two cases have 2.3.0 on the server but never point the
    // setting there, so the check must report a failure.
    const Case cases[] = {
        {{"2.1.0", "2.3.0"}, Feed::served, juce::translate ("UPDATE_Title"), UpdateCheck::noticeText ("2.3.0")},
        {{"2.2.0", "1.0"}, Feed::served, juce::translate ("update_button"), juce::translate ("UPDATE_UpToDate")},
        {{"2.3.0"}, Feed::unreachable, juce::translate ("update_button"), juce::translate ("UPDATE_Failed")},
        {{"2.3.0"}, Feed::none, juce::translate ("update_button"), juce::translate ("UPDATE_Failed")},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The server runs in every case, also where the setting does not name it, so that its
        // empty request list proves it was left alone.
        FeedServer server (FeedServer::feedWith (c.versions));
        const ClosedPort closed;
        const auto closedUrl = closed.url ("/appcast.xml", "https");
        SettingsStore::current().setValue (AppSettingKeys::updateFeedUrl, c.feed == Feed::served ? server.url()
                                                                          : c.feed == Feed::unreachable
                                                                              ? closedUrl
                                                                              : juce::String());

        // Boxes pile up over the cases, so each one waits for the count to grow by one.
        const auto boxesBefore = dialogs.getShown().size();
        row->getButton().triggerClick();
        // The answer arrives while the message loop runs; the wait ends at the first new box, or
        // after ten seconds so that a missing box fails the test instead of hanging it.
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (dialogs.getShown().size() == boxesBefore && juce::Time::getMillisecondCounter() < end)
            pump (20);

        // Exactly one box may appear, and the assertion makes sure that back() below reads the one
        // from this case.
        ASSERT_EQ (dialogs.getShown().size(), boxesBefore + 1);
        EXPECT_EQ (dialogs.getShown().back().title, c.title);
        EXPECT_EQ (dialogs.getShown().back().text, c.text);
        // The feed is all it reads: no package is fetched.
        EXPECT_EQ (server.getRequests(),
                   c.feed == Feed::served ? juce::StringArray ({"GET /appcast.xml HTTP/1.1"}) : juce::StringArray());
    }
}
