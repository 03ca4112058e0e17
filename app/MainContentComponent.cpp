/*
 * Lays out the main window and runs the life of the screens opened from it, all driven by one
 * static table. The constructor makes a button for each table entry, and the arrays of buttons,
 * screen ids and open windows share the table's index. A click launches the entry's screen and
 * keeps a weak reference in its slot; the window's change message later empties that slot and, for
 * most screens, reloads the journal. The intro panel lies over all this until closeIntroScreen()
 * deletes it.
 */
#include "MainContentComponent.h"

#include "IntroScreen.h"
#include "app/AppSettingKeys.h"
#include "ui/windows/MainScreens.h"
#include "MostrelTabbedComponent.h"

#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/FrontKeeper.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/WindowCommand.h"

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. Captions, titles and labels are translation keys, translated only where they are
// used. Screen ids have gaps (7 and 12) and are not indexes: id 8 sits at index 6 and id 13 at
// index 10. The order of the entries is the order of the buttons on the screen.
const std::vector<MainContentComponent::ScreenButton>& MainContentComponent::getScreenButtons()
{
    static const std::vector<ScreenButton> table{
        {NEEDS_TRANS ("Trgatev"),
         1,
         NEEDS_TRANS ("Trgatev"),
         {{NEEDS_TRANS ("Cancel"), WindowCommand::close}, {NEEDS_TRANS ("OK"), WindowCommand::ok}}},
        {NEEDS_TRANS ("Pretok"),
         2,
         NEEDS_TRANS ("Pretok vina"),
         {{"Cancel", WindowCommand::close}, {"OK", WindowCommand::ok}}},
        {NEEDS_TRANS ("Opravilo"),
         3,
         NEEDS_TRANS ("Opravilo"),
         {{"Cancel", WindowCommand::close}, {"OK", WindowCommand::ok}}},
        {NEEDS_TRANS ("Steklenice"),
         4,
         NEEDS_TRANS ("Steklenice"),
         {{"Cancel", WindowCommand::close}, {"OK", WindowCommand::ok}}},
        {NEEDS_TRANS ("Kleti"),
         5,
         NEEDS_TRANS ("Kleti"),
         {{NEEDS_TRANS ("Close"), WindowCommand::close},
          {NEEDS_TRANS ("Refresh"), WindowCommand::refresh},
          {NEEDS_TRANS ("Edit"), WindowCommand::edit},
          {NEEDS_TRANS ("Delete"), WindowCommand::remove},
          {NEEDS_TRANS ("Insert"), WindowCommand::insert}}},
        {NEEDS_TRANS ("Zaloga"),
         6,
         NEEDS_TRANS ("Zaloge"),
         {{"Close", WindowCommand::close},
          {"Refresh", WindowCommand::refresh},
          {NEEDS_TRANS ("PrenosButton"), WindowCommand::transferNote},
          {NEEDS_TRANS ("PrenosButton2"), WindowCommand::transferToWarehouse},
          {"Edit", WindowCommand::edit},
          {"Delete", WindowCommand::remove},
          {"Insert", WindowCommand::insert}}},
        {NEEDS_TRANS ("PregledIzdRacunov"),
         8,
         NEEDS_TRANS ("PregledIzdRacunov"),
         {{"Close", WindowCommand::close},
          {NEEDS_TRANS ("Print"), WindowCommand::print},
          {"Edit", WindowCommand::edit},
          {"Delete", WindowCommand::remove},
          {"Insert", WindowCommand::insert}}},
        {NEEDS_TRANS ("PregledRacunov"),
         9,
         NEEDS_TRANS ("PregledRacunov"),
         {{"Close", WindowCommand::close},
          {"Print", WindowCommand::print},
          {"Edit", WindowCommand::edit},
          {"Delete", WindowCommand::remove},
          {"Insert", WindowCommand::insert}}},
        {NEEDS_TRANS ("Porocila"),
         10,
         NEEDS_TRANS ("Porocila"),
         {{"Close", WindowCommand::close},
          {NEEDS_TRANS ("Export"), WindowCommand::exportFile},
          {"Print", WindowCommand::print}}},
        {NEEDS_TRANS ("Stranke"),
         11,
         NEEDS_TRANS ("PregledStrank"),
         {{"Close", WindowCommand::close},
          {"Export", WindowCommand::exportFile},
          {"Edit", WindowCommand::edit},
          {"Delete", WindowCommand::remove},
          {"Insert", WindowCommand::insert}}},
        {NEEDS_TRANS ("Blagajna"),
         13,
         NEEDS_TRANS ("Blagajna"),
         {{"Close", WindowCommand::cancelAsking},
          {"Print", WindowCommand::print},
          {NEEDS_TRANS ("SavePostavko"), WindowCommand::save},
          {NEEDS_TRANS ("ZakljuciRacun"), WindowCommand::ok}}},
    };
    return table;
}

int MainContentComponent::buttonIndexOf (int screenId)
{
    const auto& table = getScreenButtons();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].screenId == screenId)
            return (int) i;
    return -1;
}

MainContentComponent::MainContentComponent()
{
    for (auto& b : getScreenButtons())
    {
        auto* button = buttons.add (std::make_unique<juce::TextButton> (juce::translate (b.caption)));
        button->addListener (this);
        // buttonClicked() looks the maker up again, so this only shows the user what is available.
        button->setEnabled (MainScreens::getScreen (b.screenId) != nullptr);
        addAndMakeVisible (button);
        screenIds.add (b.screenId);
        // An empty slot for each button keeps this array in step with the others; both the click
        // and the change message rely on equal indexes.
        openWindows.add (nullptr);
    }

    tabbedArea = std::make_unique<MostrelTabbedComponent> (*this);
    addAndMakeVisible (tabbedArea.get());

    auto& settings = SettingsStore::current();
    // This runs resized() at once, when the tabbed area is there but the intro panel is not, hence
    // the null tests in that method.
    setSize (settings.getIntValue (AppSettingKeys::windowWidth, 800),
             settings.getIntValue (AppSettingKeys::windowHeight, 600));

    // Added last so that it lies over the buttons and the tabbed area.
    intro = std::make_unique<IntroScreen> (*this);
    intro->setSize (getWidth(), getHeight());
    addAndMakeVisible (intro.get());
    resized();
}

MainContentComponent::~MainContentComponent()
{
    // Both were given a reference to this object, so they go while its members still stand.
    tabbedArea.reset();
    intro.reset();
}

void MainContentComponent::resized()
{
    if (intro != nullptr)
        intro->setBounds (getLocalBounds());

    const int r = getLabelRowHeight();
    const int n = buttons.size();
    // Rounded up, so the left column takes the odd button: 11 buttons give 6 on the left and 5 on
    // the right. With a row height of 24 the button area is 6 * 26 = 156 high.
    const int k = (n + 1) / 2;
    const int h = k * (r + 2);

    auto area = getLocalBounds();
    if (tabbedArea != nullptr)
        tabbedArea->setBounds (area.removeFromTop (getHeight() - h).reduced (2));
    else
        area.removeFromTop (getHeight() - h);

    auto& settings = SettingsStore::current();
    // The size goes into the settings at each layout, and the constructor starts from it next
    // time.
    settings.setValue (AppSettingKeys::windowWidth, getWidth());
    settings.setValue (AppSettingKeys::windowHeight, getHeight());

    const int c = area.getWidth() / 2;
    // A very narrow window would make these negative, so they stop at 0.
    const int w = juce::jmax (0, c - 32), bh = juce::jmax (0, r - 2);
    for (int i = 0; i < n; ++i)
    {
        const int column = i < k ? 0 : 1;
        const int row = i < k ? i : i - k;
        // At 800 x 600 with a row height of 24, c is 400 and w is 368. Button 6 is then column 1,
        // row 0 and lands at x = 416, y = 444 + 2 = 446.
        buttons[i]->setBounds (area.getX() + column * c + 16, area.getY() + 2 + row * (r + 2), w, bh);
    }
}

void MainContentComponent::buttonClicked (juce::Button* clicked)
{
    constexpr const char* tag = "MainContentComponent::buttonClicked";

    // Whichever button was clicked, an open screen wins: it comes to the front and the click ends
    // here. A slot whose window has been deleted reads as null through its weak reference and does
    // not block.
    for (int i = 0; i < openWindows.size(); ++i)
    {
        if (auto* open = openWindows[i].get())
        {
            MostrelLog::writeFormatted (tag, "okno %s je se odprto", buttons[i]->getButtonText().toRawUTF8());
            if (auto* window = dynamic_cast<juce::Component*> (open))
                FrontKeeper::bringToFront (*window);
            return;
        }
    }

    auto* button = dynamic_cast<juce::TextButton*> (clicked);
    if (button == nullptr)
        return;

    const int index = buttons.indexOf (button);
    if (index < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: buttons index -1");
        return;
    }

    // The index fits the table because the constructor added one button per entry in the same
    // order.
    const auto& entry = getScreenButtons()[(size_t) index];
    auto maker = MainScreens::getScreen (entry.screenId);
    if (maker == nullptr)
        return;

    // The button bar is declared on this object before the launch, which is handed this object.
    // Clearing first keeps the previous screen's buttons out.
    clearButtons();
    for (auto& [label, command] : entry.declarations)
        addButton (juce::translate (label), command, true, false);

    auto screen = maker();
    if (screen == nullptr)
        return;
    // The slot holds only a weak reference, so the window is not owned here. A maker that returned
    // null has left the slot empty, and the next click may try again.
    openWindows.set (index,
                     MostrelWindow::launchNormal (juce::translate (entry.title), std::move (screen), this, this));
}

// Treats a message from one of the launched windows as its end: finds the window's slot, acts on
// its exit value by screen id and frees the slot.
void MainContentComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "MainContentComponent::changeListenerCallback";

    auto* window = dynamic_cast<MWindow*> (source);
    if (window == nullptr)
        return;

    int index = -1;
    for (int i = 0; i < openWindows.size(); ++i)
        if (openWindows[i].get() == window)
            index = i;

    if (index < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: mwindows index -1");
        return;
    }

    const int exitValue = window->getExitValue();
    MostrelLog::write (tag, "exit state:" + juce::String (exitValue));

    // Screens 1 to 4 reload the journal unless they were left with close; 5, 6, 8, 9 and 13 reload
    // it whatever the exit value; 10 and 11 fall to the default and leave it alone.
    switch (screenIds[index])
    {
        case 1:
        case 2:
        case 3:
        case 4:
            if (exitValue != WindowCommand::close)
                reloadLogs();
            break;
        case 5:
        case 6:
        case 8:
        case 9:
            reloadLogs();
            break;
        case 13:
            // For this screen an ok is completed here by closing the window; the window pointer is
            // not used after that.
            if (exitValue == WindowCommand::ok)
                window->closeMW();
            reloadLogs();
            break;
        default:
            break;
    }
    // Until the slot is empty, each click would only bring the old window to the front.
    openWindows.set (index, nullptr);
}

void MainContentComponent::reloadLogs()
{
    // A missing journal box, or one that is not Reloadable, makes the cast null and the call does
    // nothing.
    if (tabbedArea != nullptr)
        if (auto* journal = dynamic_cast<MainScreens::Reloadable*> (tabbedArea->getJournalBox()))
            journal->reload();
}

void MainContentComponent::closeIntroScreen()
{
    // The logo's click and the application's timer both lead here, so the later of the two finds
    // no panel and must do nothing.
    if (intro == nullptr)
        return;
    removeChildComponent (intro.get());
    // This also deletes the logo, whose mouseUp() may be the caller; the lines after it may use
    // only this object.
    intro.reset();
    reloadLogs();
}
