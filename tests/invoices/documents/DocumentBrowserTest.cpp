/*
 * Checks how a PregledBazeRacun browser builds its list from remembered settings and from edits in
 * its filter panel. The constructor picks type, year and open sections, changes of the juce::Value
 * members reach the filter once pending messages have run, and prepareToClose writes the state
 * back for the next browser. Whether an edit caused a reload is seen from the sql member, which
 * the tests overwrite with a marker text beforehand. Further tests cover the partner filter, a
 * database without countries, the layout arithmetic and a search clicked while the year is still
 * being typed.
 */
#include "BrowserFixture.h"

#include "invoices/documents/RStatusColors.h"
#include "partners/PregledBazeStranka.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    /** A document browser as the other browsers derive it. */
    class SubclassBrowser : public PregledBazeRacun
    {
    public:
        // Takes the base constructor without a mode, which the case table below marks as -1.
        SubclassBrowser() = default;
    };

    bool anySectionOpen (PregledBazeRacun& browser)
    {
        // Walks the section numbers from sectionDates to sectionDue, so the optional sections have
        // to stay consecutive. The search section must remain outside that range, since a fresh
        // browser shows it open while this returns false.
        for (int s = PregledBazeRacun::sectionDates; s <= PregledBazeRacun::sectionDue; ++s)
            if (browser.getFilterPanel().isSectionOpen (s))
                return true;
        return false;
    }
} // namespace

TEST_F (BrowserTest, theRememberedTypeFitsTheMode)
{
    auto& settings = SettingsStore::current();
    struct Case
    {
        const char* name;
        int stored;
        int mode; // 1 issued, 0 received, -1 the constructor of the other browsers
        int expected;
    };
    // Issued mode remembers its type under tip and received mode under tip2. A stored type that
    // does not belong to the mode falls back to the combined one: 12 becomes 3 for issued, and 3
    // becomes 13 for received. The fitting values 2 and 12 stay, and without a mode 12 is taken as
    // stored.
    const Case cases[] = {
        {"tip", 12, 1, 3}, {"tip", 2, 1, 2}, {"tip2", 3, 0, 13}, {"tip2", 12, 0, 12}, {"tip", 12, -1, 12},
    };
    for (const auto& c : cases)
    {
        const auto key = SettingKey::composed ("PregledBazeRacun", c.name);
        settings.setValue (key, c.stored);
        std::unique_ptr<PregledBazeRacun> browser;
        if (c.mode < 0)
            browser = std::make_unique<SubclassBrowser>();
        else
            browser = std::make_unique<PregledBazeRacun> (c.mode == 1);
        EXPECT_EQ (browser->filter.tip, c.expected) << key << " " << c.stored;
        EXPECT_EQ ((int) browser->tipValue.getValue(), c.expected) << key << " " << c.stored;
        // Removes the key so that the next case, which may use the other key or another mode,
        // starts without it.
        settings.removeValue (key);
    }
}

TEST_F (BrowserTest, aFreshSettingsFileStartsAtThisYearWithTheOptionalSectionsClosed)
{
    const auto thisYear = juce::String (juce::Time::getCurrentTime().getYear());
    const int lastYears = addDocument (0, 30);
    addDocument (0, 30);
    const int newest = addDocument (2, 30);
    addDocument (1, 30);
    // The order matters: first every document is moved to the current year, then one is moved back
    // by a year. The test so holds in whatever year it runs.
    db.exec ("UPDATE racun SET leto=" + thisYear.toStdString());
    db.exec ("UPDATE racun SET leto=leto-1 WHERE id=" + std::to_string (lastYears));
    PregledBazeRacun browser (true);
    EXPECT_EQ (browser.letoValue.toString(), thisYear);
    EXPECT_EQ (browser.filter.leto, thisYear.getIntValue());
    EXPECT_EQ (browser.filter.tip, 3);
    EXPECT_FALSE (anySectionOpen (browser));
    EXPECT_TRUE (browser.getFilterPanel().isSectionOpen (PregledBazeRacun::sectionSearch));
    // Partner 1 of a new database is the inactive "unknown" one: no partner.
    EXPECT_TRUE (log.contains ("no stranka 1"));
    EXPECT_EQ (browser.partner.id, -1);
    // Of four documents two remain: one is from last year, and the quotation of type 1 does not
    // belong to the combined filter 3. The invoice and the type 2 document of this year are left.
    EXPECT_EQ (browser.getNumRows(), 2);
    EXPECT_EQ (browser.buttons.size(), 7);

    // Without a year only the newest document of the type shows.
    browser.letoValue = "";
    pump();
    EXPECT_EQ (browser.filter.leto, -1);
    ASSERT_EQ (browser.getNumRows(), 1);
    EXPECT_EQ (browser.getRow (0)->getIntAttribute ("id"), newest);
    EXPECT_FALSE (browser.sql.contains ("r.leto="));

    PregledBazeRacun received (false);
    EXPECT_EQ (received.filter.tip, 13);
    EXPECT_EQ (received.buttons.size(), 3);
}

TEST_F (BrowserTest, aStoredYearIsKept)
{
    SettingsStore::current().setValue (SettingKey::composed ("PregledBazeRacun", "leto"), "2016");
    PregledBazeRacun browser (true);
    EXPECT_EQ (browser.letoValue.toString(), "2016");
    EXPECT_EQ (browser.filter.leto, 2016);
    SettingsStore::current().removeValue (SettingKey::composed ("PregledBazeRacun", "leto"));
}

TEST_F (BrowserTest, filterEditsReloadOnlyWhenTheyChangeTheFilter)
{
    PregledBazeRacun browser (true);
    const juce::String untouched ("not reloaded");

    struct Case
    {
        juce::Value PregledBazeRacun::*value;
        juce::var typed;
        bool reloads;
        bool warns;
    };
    // The year is typed into its row, which refuses a text that is not a year.
    const Case cases[] = {
        {&PregledBazeRacun::letoValue, "0", false, true},    {&PregledBazeRacun::letoValue, "2500", false, true},
        {&PregledBazeRacun::letoValue, "leto", false, true}, {&PregledBazeRacun::letoValue, "3a0", false, true},
        {&PregledBazeRacun::letoValue, "2o23", false, true}, {&PregledBazeRacun::letoValue, "2499", true, false},
        {&PregledBazeRacun::letoValue, "1", true, false},    {&PregledBazeRacun::letoValue, "1", false, false},
        {&PregledBazeRacun::letoValue, "", true, false},     {&PregledBazeRacun::tipValue, 3, false, false},
        {&PregledBazeRacun::tipValue, 0, true, false},       {&PregledBazeRacun::oznakaValue, " 15 ", true, false},
        {&PregledBazeRacun::trgValue, 2, true, false},       {&PregledBazeRacun::useDatesValue, true, false, false},
    };
    for (const auto& c : cases)
    {
        const auto before = dialogs.getShown().size();
        const int leto = browser.filter.leto;
        browser.sql = untouched;
        // The check of the year sits in the property row and not in the value behind it, so the
        // text has to be typed; assigning letoValue directly would pass it by.
        if (c.value == &PregledBazeRacun::letoValue)
            typeInto (rowCaptioned<juce::PropertyComponent> (browser, "Letnik"), c.typed.toString());
        else
            browser.*c.value = c.typed;
        pump();
        const auto where = c.typed.toString().toStdString();
        EXPECT_EQ (browser.sql != untouched, c.reloads) << where;
        EXPECT_EQ (dialogs.getShown().size() > before, c.warns) << where;
        if (c.warns)
        {
            // A refused text leaves the previous year in force, and the box names the row it came
            // from.
            EXPECT_EQ (browser.filter.leto, leto) << where;
            EXPECT_TRUE (dialogs.getShown().back().text.startsWith (juce::translate ("Letnik") + ": "))
                << dialogs.getShown().back().text;
        }
    }
    // The filter holds the trimmed text, which the query then uses, while the value behind the row
    // keeps the blanks and is stored with them.
    EXPECT_EQ (browser.filter.oznaka, "15");
    browser.reload();
    EXPECT_TRUE (browser.sql.contains ("LIKE '%15%'"));
    EXPECT_EQ (browser.filter.leto, -1);
    EXPECT_EQ (browser.filter.tip, 0);

    // An open section is itself a stored setting: usecalendar becomes 1 here, and the three
    // sections that stay closed are written as 0.
    browser.getFilterPanel().setSectionOpen (PregledBazeRacun::sectionDates, true);
    browser.prepareToClose();
    auto& settings = SettingsStore::current();
    EXPECT_EQ (settings.getValue (SettingKey::composed ("PregledBazeRacun", "oznaka")), " 15 ");
    EXPECT_EQ (settings.getIntValue (SettingKey::composed ("PregledBazeRacun", "tip")), 0);
    EXPECT_EQ (settings.getIntValue (SettingKey::composed ("PregledBazeRacun", "trg")), 2);
    EXPECT_EQ (settings.getIntValue (SettingKey::composed ("PregledBazeRacun", "usecalendar")), 1);
    for (auto* name : {"usedrzava", "usestranka", "userok"})
    {
        const auto key = SettingKey::composed ("PregledBazeRacun", name);
        ASSERT_TRUE (settings.containsKey (key)) << key;
        // The fallback 1 differs from the expected 0, so a value that was never written could not
        // pass for a closed section.
        EXPECT_EQ (settings.getIntValue (key, 1), 0) << key;
    }

    // The next browser starts where this one stopped.
    PregledBazeRacun next (true);
    EXPECT_TRUE (next.getFilterPanel().isSectionOpen (PregledBazeRacun::sectionDates));
    EXPECT_FALSE (next.getFilterPanel().isSectionOpen (PregledBazeRacun::sectionCountry));
    EXPECT_EQ (next.filter.oznaka, " 15 ");
    EXPECT_EQ ((int) next.trgValue.getValue(), 2);
}

TEST_F (BrowserTest, aChosenPartnerFiltersWhileItsSectionIsOpen)
{
    const int wien = addDocument (0, 30, ", kupecracun", ", " + std::to_string (austrian));
    addDocument (0, 30, ", kupecracun", ", " + std::to_string (slovenian));
    PregledBazeRacun browser (true);
    browser.getFilterPanel().setSectionOpen (PregledBazeRacun::sectionPartner, true);
    // Written straight to the filter, which does not reload. The list is brought up to date by
    // setStrankaIDN, so the year has to be set before it.
    browser.filter.leto = 2024;

    SQLtoXml data;
    browser.setStrankaIDN (PregledBazeStranka::getStrankaDetails (&data, austrian), 1);
    EXPECT_EQ (browser.partner.id, austrian);
    EXPECT_EQ (listedIds (browser), std::vector<int>{wien});

    browser.prepareToClose();
    EXPECT_EQ (SettingsStore::current().getIntValue (SettingKey::composed ("PregledBazeRacun", "strankaid")), austrian);
}

TEST_F (BrowserTest, withoutCountriesTheSalesAreaStays)
{
    {
        PregledBazeRacun browser (true);
        EXPECT_NE (rowCaptioned<MostrelChoicePropertyComponent> (browser, "stranka_Drzava"), nullptr);
    }
    // The countries may still be referred to by other rows, and MySQL would then refuse the
    // delete. Switching the foreign key checks off for this connection allows it.
    db.exec ("SET FOREIGN_KEY_CHECKS=0");
    db.exec ("DELETE FROM drzava");
    PregledBazeRacun browser (true);
    EXPECT_EQ (rowCaptioned<MostrelChoicePropertyComponent> (browser, "stranka_Drzava"), nullptr);
    EXPECT_NE (rowCaptioned<MostrelChoicePropertyComponent> (browser, "racunpregled_trg"), nullptr);
}

TEST_F (BrowserTest, theLayoutSplitsTheWidthAsDesigned)
{
    PregledBazeRacun browser (true);
    browser.setSize (800, 800);
    // The left column is a fifth of the width, or as wide as its widest
    // caption needs ("Zaključek ostalih računov").
    int widest = 0;
    for (auto* button : browser.buttons)
        widest = juce::jmax (widest, button->getBestWidthForHeight (button->getHeight()));
    // The width of 800 less a margin of 8 on both sides leaves 784, and a fifth of that is 156.8,
    // rounded to 157. A caption that needs more room widens the column, with 12 pixels added to
    // the button's own best width.
    const int left = juce::jmax (157, widest + 12);
    const int tableWidth = 784 - left - 8;
    EXPECT_EQ (browser.getTable().getWidth(), tableWidth);
    EXPECT_EQ (browser.getTable().getX(), 8 + left + 8);
    EXPECT_EQ (browser.getFilterPanel().getWidth(), left);
    for (auto* button : browser.buttons)
    {
        EXPECT_EQ (button->getWidth(), left - 4);
        EXPECT_GE (button->getWidth(), button->getBestWidthForHeight (button->getHeight())) << button->getButtonText();
    }
    // Both products are cut to whole pixels and the open panel takes the rest, so the three panels
    // fill the table width exactly. With a left column of 157 the table is 619 wide: right is 408
    // and intime 204, which gives panels of 211, 204 and 204.
    const int right = (int) (0.66 * tableWidth), intime = (int) (0.33 * tableWidth);
    EXPECT_EQ (browser.getOpenPanel().getWidth(), tableWidth - right);
    EXPECT_EQ (browser.getIntimePanel().getWidth(), intime);
    EXPECT_EQ (browser.getPaidPanel().getWidth(), right - intime);
    EXPECT_LT (browser.getOpenPanel().getX(), browser.getIntimePanel().getX());
    EXPECT_LT (browser.getIntimePanel().getX(), browser.getPaidPanel().getX());

    const int r = getLabelRowHeight();
    EXPECT_EQ (browser.buttons[1]->getY() - browser.buttons[0]->getY(), r + 2);
    EXPECT_EQ (browser.buttons[0]->getY(), browser.getFilterPanel().getBottom() + 2);
    ASSERT_NE (browser.getStatusColors(), nullptr);
    // Seven button rows of r + 2 pixels lie between the filter panel and the status colours,
    // matching the seven buttons of issued mode.
    EXPECT_EQ (browser.getStatusColors()->getY(), browser.getFilterPanel().getBottom() + 7 * (r + 2) + 8);
}

// A year typed into "Letnik" and the search clicked with the pointer, the
// text never ended with Return: the list is of that year, of every year for
// an empty row, or the search stops with one box naming the row.
TEST_F (BrowserTest, theSearchListsTheYearTypedOrStopsNamingTheRow)
{
    const struct
    {
        const char* typed;
        int leto; ///< the filter's year after the search; 0: refused
    } cases[] = {{"2016", 2016}, {"", -1}, {"3a0", 0}, {"2o23", 0}, {"0", 0}, {"2500", 0}, {"20,16", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto owned = std::make_unique<PregledBazeRacun> (true);
        // The plain pointer is taken before the browser is moved into the window, which owns it
        // from then on. It stays usable until that window is closed.
        auto* browser = owned.get();
        juce::TextButton* search = nullptr;
        for (auto* b : browser->buttons)
            if (b != nullptr && b->getButtonText() == juce::translate ("IsciRacun"))
                search = b;
        ASSERT_NE (search, nullptr);
        // A SafePointer turns null when its window is deleted, so the clean-up at the end of the
        // loop can tell whether there is still something to close.
        juce::Component::SafePointer<MostrelWindow> window (
            MostrelWindow::launchNormal ("browser", std::move (owned), nullptr, nullptr));
        ASSERT_NE (window, nullptr);
        pump();
        const int before = browser->filter.leto;
        const juce::String untouched ("not searched");
        browser->sql = untouched;

        auto* row = rowCaptioned<juce::PropertyComponent> (*browser, "Letnik");
        ASSERT_NE (row, nullptr);
        ASSERT_TRUE (typeKeysInto (*row, c.typed));
        // Counted after the typing and before the click, so a refused year has to produce its one
        // box from the click itself and not while the keys go in.
        const auto boxes = dialogs.getShown().size();
        clickWithPointer (*search);
        pump();

        if (c.leto != 0)
        {
            EXPECT_EQ (browser->filter.leto, c.leto);
            EXPECT_NE (browser->sql, untouched);
            EXPECT_EQ (dialogs.getShown().size(), boxes);
        }
        else
        {
            // A refusal stops the whole search: the earlier year stays in the filter and the
            // marker in sql is untouched, so the old list is not loaded again under a year the
            // user did not mean.
            EXPECT_EQ (browser->filter.leto, before);
            EXPECT_EQ (browser->sql, untouched) << "no search";
            ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
            const auto& text = dialogs.getShown().back().text;
            EXPECT_TRUE (text.startsWith (juce::translate ("Letnik") + ": ")) << text;
            EXPECT_TRUE (text.contains ("\"" + juce::String (c.typed) + "\"")) << text;
        }
        if (window != nullptr)
            window->closeMW();
        pump();
    }
}
