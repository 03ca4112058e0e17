#include "tests/flow/WineryYear.h"

#include "app/MainContentComponent.h"
#include "app/MostrelApplication.h"
#include "app/MostrelTabbedComponent.h"
#include "app/StartUp.h"
#include "data/settings/SettingsStore.h"
#include "records/CompanyRecord.h"
#include "tests/support/SettingsSandbox.h"
#include "ui/windows/MWManager.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/browser/PregledBaze.h"
#include "ui/forms/ValButtonPropertyComponent.h"

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace
{
    /** The numbered steps of a section of the README, each as the texts it
        quotes in order (a quote broken over lines read as one line); the
        words before the first step are step 0. Quoted single letters and
        pairs are what a user types, not what a screen shows. */
    std::vector<juce::StringArray> quotedSteps (const juce::String& section)
    {
        const auto readme = juce::File (MOSTREL_SOURCE_DIR).getChildFile ("README.md").loadFileAsString();
        auto text = readme.fromFirstOccurrenceOf ("## " + section + "\n", false, false)
                        .upToFirstOccurrenceOf ("\n## ", false, false);
        std::vector<juce::StringArray> steps (1);
        for (const auto& line : juce::StringArray::fromLines (text))
        {
            if (std::regex_search (line.toStdString(), std::regex ("^[0-9]+\\. ")))
                steps.emplace_back();
            steps.back().add (line.trim());
        }
        std::vector<juce::StringArray> quoted;
        for (auto& lines : steps)
        {
            const auto joined = lines.joinIntoString (" ").toStdString();
            juce::StringArray words;
            const std::regex quote ("\"([^\"]+)\"");
            for (auto it = std::sregex_iterator (joined.begin(), joined.end(), quote); it != std::sregex_iterator();
                 ++it)
                if (const auto word = juce::String::fromUTF8 ((*it)[1].str().c_str()); word.length() > 2)
                    words.add (word);
            quoted.push_back (words);
        }
        return quoted;
    }

    /** The back-quoted texts of a step, as `…` marks them. */
    juce::StringArray backQuoted (const juce::String& section, int step)
    {
        const auto readme = juce::File (MOSTREL_SOURCE_DIR).getChildFile ("README.md").loadFileAsString();
        const auto text = readme.fromFirstOccurrenceOf ("## " + section + "\n", false, false)
                              .upToFirstOccurrenceOf ("\n## ", false, false)
                              .fromFirstOccurrenceOf ("\n" + juce::String (step) + ". ", false, false)
                              .upToFirstOccurrenceOf ("\n" + juce::String (step + 1) + ". ", false, false);
        juce::StringArray quoted;
        const auto plain = text.toStdString();
        const std::regex quote ("`([^`]+)`");
        for (auto it = std::sregex_iterator (plain.begin(), plain.end(), quote); it != std::sregex_iterator(); ++it)
            quoted.add (juce::String::fromUTF8 ((*it)[1].str().c_str()));
        return quoted;
    }

    /** What a user can click that is named by a text, and what the click does. */
    struct Clickable
    {
        juce::Component::SafePointer<juce::Component> target;
        std::function<void()> click;
    };

    bool isSectionOrTab (const Clickable& way)
    {
        return dynamic_cast<MostrelPropertyPanel*> (way.target.getComponent()) != nullptr
               || dynamic_cast<juce::TabbedComponent*> (way.target.getComponent()) != nullptr;
    }

    /** Every text a user reads in the windows shown: captions of buttons,
        rows, sections, tabs and columns, labels and the texts of boxes; and
        what of it a user clicks to go on (a bar's committing buttons are no
        way on: they store). */
    struct OnScreen
    {
        std::map<juce::String, std::vector<Clickable>> texts;

        void read()
        {
            texts.clear();
            for (int w = 0; w < juce::TopLevelWindow::getNumTopLevelWindows(); ++w)
                if (auto* window = juce::TopLevelWindow::getTopLevelWindow (w);
                    window != nullptr && window->isShowing())
                {
                    texts[window->getName()];
                    if (auto* own = dynamic_cast<MostrelWindow*> (window))
                        texts[own->getTitle()];
                    readIn (*window);
                }
        }

        bool shows (const juce::String& text) const { return texts.count (text) > 0; }

    private:
        void add (const juce::String& text, juce::Component* target = nullptr, std::function<void()> click = {})
        {
            auto& ways = texts[text.trim()];
            if (click)
                ways.push_back ({target, std::move (click)});
        }

        void readIn (juce::Component& c)
        {
            if (!c.isShowing())
                return;
            if (auto* tabs = dynamic_cast<juce::TabbedComponent*> (&c))
                for (int t = 0; t < tabs->getNumTabs(); ++t)
                    add (tabs->getTabNames()[t], tabs, [tabs, t] { tabs->setCurrentTabIndex (t); });
            if (auto* panel = dynamic_cast<MostrelPropertyPanel*> (&c))
                for (int s = 0; s < panel->getSectionNames().size(); ++s)
                    add (panel->getSectionNames()[s], panel, [panel, s] { panel->setSectionOpen (s, true); });
            if (auto* row = dynamic_cast<juce::ButtonPropertyComponent*> (&c))
            {
                add (row->getName(), row, [row] { row->buttonClicked(); });
                add (row->getButtonText());
            }
            else if (auto* picker = dynamic_cast<ValButtonPropertyComponent*> (&c))
            {
                add (picker->getName(), picker, [picker] { picker->buttonClicked(); });
                add (picker->getText());
            }
            else if (auto* property = dynamic_cast<juce::PropertyComponent*> (&c))
                add (property->getName());
            if (auto* button = dynamic_cast<juce::Button*> (&c))
            {
                const int command = button->getCommandID();
                const bool stores = dynamic_cast<Gumbi*> (c.getParentComponent()) != nullptr
                                    && (command == WindowCommand::ok || command == WindowCommand::save
                                        || command == WindowCommand::select || command == WindowCommand::close
                                        || command == WindowCommand::remove);
                auto* window = button->findParentComponentOfClass<MostrelWindow>();
                // A list's Edit acts on a row: the user picks one first.
                const auto firstRowOf = [window]() -> juce::TableListBox*
                {
                    if (window != nullptr)
                        for (auto* list : rowsOf<juce::TableListBox> (*window))
                            if (list->getNumRows() > 0 && list->getNumSelectedRows() == 0)
                                return list;
                    return nullptr;
                };
                if (stores || (!button->isEnabled() && firstRowOf() == nullptr)
                    || dynamic_cast<juce::TabBarButton*> (button) != nullptr)
                    add (button->getButtonText());
                else if (auto* row = dynamic_cast<juce::ButtonPropertyComponent*> (c.getParentComponent()))
                    add (button->getButtonText(), button, [row] { row->buttonClicked(); });
                else
                    add (button->getButtonText(), button,
                         [button, firstRowOf]
                         {
                             if (auto* list = firstRowOf())
                                 list->selectRow (0);
                             // The user brings its window to the front, and
                             // the button into view, before clicking it.
                             if (auto* top = button->getTopLevelComponent())
                                 top->toFront (true);
                             if (auto* view = button->findParentComponentOfClass<juce::Viewport>())
                                 if (auto* content = view->getViewedComponent())
                                     view->setViewPosition (0, content->getLocalPoint (button, juce::Point<int>()).y);
                             juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                             clickWithPointer (*button);
                         });
            }
            if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
                for (int i = 0; i < box->getNumItems(); ++i)
                    add (box->getItemText (i));
            if (auto* list = dynamic_cast<PregledBaze*> (&c))
                for (int r = 0; r < list->getNumRows(); ++r)
                    if (auto* row = list->getRow (r))
                        for (int a = 0; a < row->getNumAttributes(); ++a)
                            add (row->getAttributeValue (a));
            if (auto* label = dynamic_cast<juce::Label*> (&c))
                add (label->getText());
            if (auto* editor = dynamic_cast<juce::TextEditor*> (&c))
                add (editor->getText());
            if (auto* table = dynamic_cast<juce::TableListBox*> (&c))
                for (int col = 0; col < table->getHeader().getNumColumns (true); ++col)
                    add (table->getHeader().getColumnName (table->getHeader().getColumnIdOfIndex (col, true)));
            for (auto* child : c.getChildren())
                readIn (*child);
        }
    };
} // namespace

// The README's first start, followed step by step on a new database with
// the README's own words: each quoted word is shown by the windows the step
// opened so far, and where it is not yet, the user clicks what the step
// named before it (a row, a list's button, a section, a tab) until it is. A
// word no window shows fails the step: the README or the screen is wrong.
TEST_F (WineryYear, theReadmesFirstStartNamesWhatTheScreensShowStepByStep)
{
    const auto steps = quotedSteps ("The first start of a new winery");
    ASSERT_EQ (steps.size(), 6u) << "the words before the steps and five steps";
    ASSERT_FALSE (steps[0].isEmpty());

    // A machine the program never ran on: settings of its own, none left by
    // the tests before.
    SettingsSandbox machine;
    // The empty database's question, and the start's message of what is missing.
    db = std::make_unique<TestDatabase> (TestDatabase::Contents::empty);
    StartUp::prepareSettings (SettingsStore::current());
    dialogs.thenAnswer (1);
    CompanyRecord company;
    ASSERT_TRUE (StartUp::checkDatabase (company));
    ASSERT_FALSE (dialogs.getShown().empty());
    EXPECT_TRUE (dialogs.getShown().front().text.startsWith (steps[0][0])) << dialogs.getShown().front().text;
    const auto shownBefore = dialogs.getShown().size();
    ASSERT_TRUE (StartUp::checkDatabase (company));
    ASSERT_EQ (dialogs.getShown().size(), shownBefore + 1) << "one message names what is missing";
    for (int step = 1; step < (int) steps.size(); ++step)
        EXPECT_TRUE (dialogs.getShown().back().text.contains (juce::String (step) + ". "))
            << step << ": " << dialogs.getShown().back().text;

    juce::Component::SafePointer<MostrelApplication::MainWindow> mainWindow (
        MostrelApplication::MainWindowCallback::launch ("Mostrel"));
    pump (100);
    ASSERT_NE (mainWindow, nullptr);
    auto* main = mainWindow->getMainContent();
    main->closeIntroScreen();
    pump (50);
    auto* tabs = main->getTabbedArea();
    ASSERT_NE (tabs, nullptr);

    // Every window but the main one closed, newest first.
    const auto closeAllBut = [] (juce::Component* main)
    {
        for (int turns = 0; turns < 20; ++turns)
        {
            MostrelWindow* last = nullptr;
            for (int w = 0; w < juce::TopLevelWindow::getNumTopLevelWindows(); ++w)
                if (auto* window = dynamic_cast<MostrelWindow*> (juce::TopLevelWindow::getTopLevelWindow (w));
                    window != nullptr && window != main && window->isShowing())
                    last = window;
            if (last == nullptr)
                return;
            last->closeMW();
            pump (50);
        }
    };
    OnScreen screen;
    // Walks the steps of a section, each from the main window (on the tab
    // the words before them name, if they name one); the words before the
    // steps are read there as a step of their own.
    const auto walk = [&] (const juce::String& section, std::vector<juce::StringArray> words)
    {
        juce::String startTab;
        for (const auto& word : words[0])
            if (startTab.isEmpty() && tabs->getTabNames().contains (word))
                startTab = word;
        for (int step = 0; step < (int) words.size(); ++step)
        {
            SCOPED_TRACE (section + ", step " + juce::String (step));
            closeAllBut (mainWindow.getComponent());
            if (startTab.isNotEmpty())
                tabs->setCurrentTabIndex (tabs->getTabNames().indexOf (startTab));
            pump (50);
            std::vector<juce::String> ways; // the words read so far that a click goes on from
            juce::StringArray clicked;
            std::set<juce::Component*> clickedTargets;
            for (int w = 0; w < words[step].size(); ++w)
            {
                const auto& word = words[step][w];
                screen.read();
                // A later word that names a section or a tab: the user opens
                // it or turns to it ("… under …"), and turns back where that
                // shows nothing the step named.
                const auto openSections = [&]
                {
                    for (const auto& named : words[step])
                        for (auto& way : std::vector<Clickable> (screen.texts[named]))
                            if (dynamic_cast<MostrelPropertyPanel*> (way.target.getComponent()) != nullptr)
                                way.click();
                    pump (30);
                    screen.read();
                };
                const auto lookAhead = [&]
                {
                    openSections();
                    for (int later = w + 1; !screen.shows (word) && later < words[step].size(); ++later)
                        for (auto& way : std::vector<Clickable> (screen.texts[words[step][later]]))
                            if (dynamic_cast<juce::TabbedComponent*> (way.target.getComponent()) != nullptr)
                            {
                                const int shownTab = tabs->getCurrentTabIndex();
                                way.click();
                                pump (50);
                                screen.read();
                                openSections();
                                if (!screen.shows (word))
                                    tabs->setCurrentTabIndex (shownTab);
                            }
                    screen.read();
                };
                lookAhead();
                // Else what the step named before it, the latest first, each
                // thing so named clicked once: a list's Insert opens its form
                // only once the list is open.
                for (bool tried = true; !screen.shows (word) && tried && clicked.size() < 40;)
                {
                    tried = false;
                    for (auto k = ways.size(); k-- > 0 && !tried;)
                        for (auto& way : std::vector<Clickable> (screen.texts[ways[k]]))
                            if (way.target != nullptr && !isSectionOrTab (way)
                                && clickedTargets.insert (way.target.getComponent()).second)
                            {
                                clicked.add (ways[k]);
                                // A screen of the main window is where the
                                // user goes once done in the windows before.
                                if (way.target->getTopLevelComponent() == mainWindow.getComponent())
                                    closeAllBut (mainWindow.getComponent());
                                way.click();
                                pump (100);
                                screen.read();
                                lookAhead();
                                tried = true;
                                break;
                            }
                }
                EXPECT_TRUE (screen.shows (word))
                    << "the README names \"" << word
                    << "\", which no window shows; clicked: " << clicked.joinIntoString (", ");
                if (screen.shows (word) && !screen.texts[word].empty()
                    && std::find (ways.begin(), ways.end(), word) == ways.end())
                    ways.push_back (word);
                // A section named is opened, a tab named turned to.
                for (auto& way : std::vector<Clickable> (screen.texts[word]))
                    if (isSectionOrTab (way))
                        way.click();
                pump (30);
            }
            // An address the step gives is the one its row shows.
            for (const auto& address : backQuoted (section, step))
                if (address.startsWith ("https://"))
                {
                    screen.read();
                    EXPECT_TRUE (screen.shows (address)) << "the README gives " << address << " as the row's address";
                }
        }
    };
    auto firstStart = steps;
    firstStart[0].remove (0);
    walk ("The first start of a new winery", firstStart);
    // The windows go while the machine's settings are there to keep their places.
    closeAllBut (mainWindow.getComponent());
    main->closeAllChildWindows();
    MWManager::getInstance()->finishWindow (mainWindow.getComponent(), 0);
    pump (50);
    EXPECT_EQ (dialogs.getUnexpected(), 0);
}
