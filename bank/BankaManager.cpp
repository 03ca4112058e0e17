/*
 * Runs the bank screen: a date and type panel with two buttons in the left column, the hosted
 * statement report in the right one. The constructor restores the type and dates from the
 * settings, and prepareToClose writes them back. A button click first commits the rows being
 * edited, then reload hands the period to the report and has it read its data. The hosted report
 * may be absent, after an unknown type, so code that uses it checks for null first.
 */
#include "BankaManager.h"

#include "bank/BankSettingKeys.h"
#include "ui/windows/WindowCommand.h"
#include "BIzpisek.h"

#include "data/values/DateTime.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/TypedRows.h"

namespace
{
    const SettingKey& keyTip = BankSettingKeys::bankaManagerTip;
    const SettingKey& keyUseCalendar = BankSettingKeys::bankaManagerUsecalendar;
    const SettingKey& keyStartDate = BankSettingKeys::bankaManagerStartdate;
    const SettingKey& keyEndDate = BankSettingKeys::bankaManagerEnddate;

    // Both ids differ from 0, because buttonClicked gets 0 for a button it can't find and must not
    // take that for a real one.
    constexpr int buttonPrepare = 1;
    constexpr int buttonImport = 2;

    // The default counts only when the key is absent. A stored text is true for "true" in any case
    // or a number other than 0, so "1" and "TRUE" are true, while "0", "yes" and an empty text are
    // false.
    bool boolSetting (const SettingKey& key, bool standard)
    {
        auto& settings = SettingsStore::current();
        if (!settings.containsKey (key))
            return standard;
        const auto text = settings.getValue (key).trim();
        return text.equalsIgnoreCase ("true") || text.getIntValue() != 0;
    }
} // namespace

// Captions and values are appended in step, so a caption and its value share an index. A value
// added here also needs its branch in createReport, and the constructor must stop turning it back
// to 0.
void BankaManager::getReportTypes (juce::StringArray& captions, juce::Array<juce::var>& values)
{
    captions.add (TRANS ("bizpisek_porocilo"));
    values.add (0);
}

BankaManager::BankaManager()
{
    constexpr const char* tag = "BankaManager::BankaManager";
    MostrelLog::write (tag, "entering");
    {
        // The label exists only to ask the look and feel for its label font. The height is needed
        // before setSize below, since resized takes the title band, twice this height, from the
        // report's area.
        juce::Label scratch ("bla");
        lineHeight = (int) getLookAndFeel().getLabelFont (scratch).getHeight();
    }

    auto& settings = SettingsStore::current();
    tip = settings.getIntValue (keyTip, 0);
    // Type 0 is the only one createReport can build; any other stored number would leave the
    // screen without a report.
    if (tip != 0)
        tip = 0;
    // The pickers don't exist yet, so the showFilters call inside does nothing to them; the one at
    // the end of the constructor makes up for it.
    createReport (tip);
    setName ("BankaManager");

    tipValue = tip;
    juce::StringArray captions;
    juce::Array<juce::var> values;
    getReportTypes (captions, values);
    auto typeRow =
        std::make_unique<MostrelChoicePropertyComponent> (tipValue, TRANS ("tippregledabanka"), captions, values);
    // The raw pointer is kept for getTypeChoice before release() gives up ownership to the panel.
    // The two pickers below are handled the same way.
    typeChoice = typeRow.get();
    panel.addProperties ({typeRow.release()});

    useCalendarValue = boolSetting (keyUseCalendar, true);

    auto start = std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Start date"), this, 1);
    const auto startText = settings.getValue (keyStartDate, {});
    setCalendarDate (*start, startText);
    MostrelLog::writeFormatted (tag, "nalagam startdate:%s edit is %s", startText.toRawUTF8(), "disabled");
    MostrelLog::writeFormatted (tag, "nalozeno startdate:%s", start->getDateTime().toSqlString().toRawUTF8());

    auto end = std::make_unique<CalendarButtonPropertyComponent> (TRANS ("End date"), this, 2);
    setCalendarDate (*end, settings.getValue (keyEndDate, {}));

    startPicker = start.get();
    endPicker = end.get();
    // isDateSectionOpen asks for section 0, which is this one. A section added ahead of it would
    // shift that index.
    panel.addSection (TRANS ("usecalendar"), {start.release(), end.release()}, (bool) useCalendarValue.getValue());
    addAndMakeVisible (panel);

    // The button and its id are added in the same pass, as buttonClicked uses the index of one to
    // look up the other.
    for (auto [key, id] : {std::pair{"PripraviBankaManager", buttonPrepare}, std::pair{"ImportBank", buttonImport}})
    {
        auto* button = buttons.add (std::make_unique<juce::TextButton> (juce::translate (key)));
        buttonIds.add (id);
        // A refused row gets the focus back from commitAll, not from the click.
        button->setMouseClickGrabsKeyboardFocus (false);
        button->addListener (this);
        addAndMakeVisible (button);
    }

    tipValue.addListener (this);
    // A change of size calls resized at once, so the panel, report and buttons must be in place by
    // now.
    setSize (800, 800);
    MostrelLog::write (tag, "exiting");
    showFilters();
}

BankaManager::~BankaManager()
{
    // The browser first: its transactions window and table belong to this screen.
    if (hostedReport != nullptr)
        removeChildComponent (hostedReport.get());
    hostedReport.reset();
    tipValue.removeListener (this);
    for (int i = buttons.size(); --i >= 0;)
        buttons.remove (i);
    panel.clear();
}

bool BankaManager::isDateSectionOpen() const
{
    return panel.isSectionOpen (0);
}

//==============================================================================
void BankaManager::createReport (int type)
{
    constexpr const char* tag = "BankaManager::createReport";
    MostrelLog::write (tag, "Entering tip:" + juce::String (type));

    juce::Rectangle<int> bounds;
    const bool replaced = hostedReport != nullptr;
    if (replaced)
    {
        // The new report takes over the place of the old one, as no resized call follows a change
        // of type.
        bounds = hostedReport->getBounds();
        removeChildComponent (hostedReport.get());
        hostedReport.reset();
    }

    if (type == 0)
        hostedReport = std::make_unique<BIzpisek> (this);
    else
        MostrelLog::write (tag, "ERROR: tip porocila je nepoznan:" + juce::String (type));

    if (hostedReport != nullptr)
    {
        addAndMakeVisible (hostedReport.get());
        showFilters();
        // Only a replacement is listed at once. The first report is created in the constructor,
        // before the pickers that reload reads, or by reload itself, which carries on with the
        // listing.
        if (replaced)
        {
            reload();
            // reload can leave the report one pixel narrower, so the full width is put back here.
            hostedReport->setBounds (bounds);
        }
    }
    MostrelLog::write (tag, "done");
}

// Called both before and after the pickers are made, hence the null checks.
void BankaManager::showFilters()
{
    if (hostedReport == nullptr)
        return;
    if (startPicker != nullptr)
        startPicker->setEnabled (hostedReport->usesStartDate());
    if (endPicker != nullptr)
        endPicker->setEnabled (hostedReport->usesEndDate());
}

// Tries to create a missing report first, and gives up if there still is none or the date section
// is closed; the rows listed before then stay as they are.
void BankaManager::reload()
{
    constexpr const char* tag = "BankaManager::reload";
    if (hostedReport == nullptr)
        createReport (tip);
    if (hostedReport == nullptr || !isDateSectionOpen())
        return;

    // Emptied before the dates are set, so that no condition of an earlier listing carries over
    // into this one.
    hostedReport->conditions.clear();
    MostrelLog::write (tag, "using calendars");
    useCalendarValue = true;
    if (hostedReport->usesStartDate())
    {
        const auto text = startPicker->getDateTime().dayStartSql();
        // An empty text, from a picker without a date, is not passed on to the report.
        if (text.isNotEmpty())
            hostedReport->setStartDate (text);
    }
    if (hostedReport->usesEndDate())
    {
        // The day after the last one, at midnight: the browser keeps the dates
        // below it, so the whole last day is listed.
        const auto text = endPicker->getDateTime().nextDayStartSql();
        if (text.isNotEmpty())
            hostedReport->setEndDate (text);
    }

    hostedReport->reloadData();
    hostedReport->setBounds (reportArea);
    if (findParentComponentOfClass<juce::DocumentWindow>() != nullptr)
    {
        MostrelLog::write (tag, "repaintint ga asoidm--------------------------------------------");
        // A narrower table lays its columns out anew; the next layout gives the width back.
        hostedReport->setBounds (reportArea.withTrimmedRight (1));
    }
    repaint();
}

void BankaManager::updateTableContent()
{
    MostrelLog::write ("BankaManager::updateTableContent", "updating table content");
    if (hostedReport != nullptr)
        hostedReport->updateTableContent();
    repaint();
}

//==============================================================================
void BankaManager::valueChanged (juce::Value& value)
{
    // JUCE hands listeners a copy of the Value, so the source is compared; comparing addresses
    // would never match.
    if (!value.refersToSameSourceAs (tipValue))
        return;
    const int type = (int) tipValue.getValue();
    // Choosing the current type again keeps the report and its rows.
    if (type != tip)
    {
        tip = type;
        createReport (tip);
    }
}

void BankaManager::buttonClicked (juce::Button* button)
{
    constexpr const char* tag = "BankaManager::buttonClicked";
    // A button that isn't in the list gives -1. It skips the commit, and juce::Array answers an
    // index out of range with 0, so the switch ends in its default branch.
    const int index = buttons.indexOf (dynamic_cast<juce::TextButton*> (button));
    // Both list the period (the import once its files are in): the dates are
    // what their rows show, one still being typed included, and a row that
    // refuses its text stops the button before it lists or asks for a file.
    if (index >= 0 && !TypedRows::commitAll (*this))
        return;
    switch (buttonIds[index])
    {
        case buttonPrepare:
            reload();
            updateTableContent();
            break;
        case buttonImport:
            MostrelLog::write (tag, "Button AT_Import");
            importStatements();
            break;
        default:
            MostrelLog::write (tag, "FATAL ERROR: buttons index -1");
            break;
    }
}

void BankaManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "BankaManager::changeListenerCallback";
    auto* window = dynamic_cast<MWindow*> (source);
    // Only the window held in childWindow counts. It is let go last, after the list has been read
    // again.
    if (window != nullptr && window == childWindow.get())
    {
        reload();
        updateTableContent();
        childWindow = nullptr;
        return;
    }
    MostrelLog::write (tag, "sem tukaj");
    MostrelLog::write (tag, "FATAL ERROR: mwindows index -1");
}

bool BankaManager::buttonAction (int command)
{
    constexpr const char* tag = "BankaManager::buttonAction";
    MostrelLog::write (tag, "inside PregledBaze");
    switch (command)
    {
        case WindowCommand::close:
            return cancelAction();
        case WindowCommand::ok:
            return okAction();
        case WindowCommand::print:
        {
            if (hostedReport == nullptr)
                return true;
            const bool result = printAction();
            closeWindow = false;
            return result;
        }
        case WindowCommand::exportFile:
        {
            if (hostedReport == nullptr)
                return true;
            bool result = true;
            if (hostedReport->hasGroupExport())
            {
                // The screen can be deleted while the question is open. The safe pointer is null
                // then, and the method returns without touching a member.
                juce::Component::SafePointer<BankaManager> alive (this);
                const int answer =
                    askYesNoCancel (1, TRANS ("Export"), TRANS ("porocilo_exportaction_askforgroupexport"), this);
                if (alive == nullptr)
                    return false;
                // Answer 1 exports the group, 2 the single report. With any other answer nothing
                // is exported and the result stays true.
                if (answer == 1)
                {
                    MostrelLog::write (tag, "Uporabnik je izbral groupExportAction");
                    result = hostedReport->groupExport();
                }
                else if (answer == 2)
                {
                    result = hostedReport->exportAction();
                }
            }
            else
            {
                result = hostedReport->exportAction();
            }
            // Printing and exporting clear closeWindow, whereas okAction and cancelAction set it.
            closeWindow = false;
            return result;
        }
        default:
            break;
    }
    MostrelLog::write (tag, "PAZI ta gumb nima nobene povezave. Preveri ce imas tipkasko napako ali naredi nov "
                            "buttonAction");
    return false;
}

// The flag is set before the listener is told, so the listener already sees it. cancelAction does
// the same; neither stores settings, which is left to prepareToClose.
bool BankaManager::okAction()
{
    MostrelLog::write ("BankaManager::okAction", "sem tukaj");
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool BankaManager::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

void BankaManager::prepareToClose()
{
    auto& settings = SettingsStore::current();
    // The section as the user left it: a closed section reopens closed.
    useCalendarValue = isDateSectionOpen();
    settings.setValue (keyTip, tip);
    settings.setValue (keyUseCalendar, (bool) useCalendarValue.getValue());
    settings.setValue (keyStartDate, startPicker->getDateTime().toSqlString());
    settings.setValue (keyEndDate, endPicker->getDateTime().toSqlString());
}

//==============================================================================
void BankaManager::paintOverChildren (juce::Graphics& g)
{
    if (hostedReport == nullptr)
        return;
    // The band lies directly above the report, in the strip resized cut from the top of
    // reportArea. With a line height of 15 it is 30 pixels high.
    const auto bounds = hostedReport->getBounds();
    const juce::Rectangle<float> band ((float) bounds.getX(), (float) (bounds.getY() - titleBandHeight()),
                                       (float) bounds.getWidth(), (float) titleBandHeight());
    juce::AttributedString text;
    // The qualified name calls PorociloPogoj's own getTitle, without virtual dispatch to an
    // override.
    text.append (hostedReport->PorociloPogoj::getTitle(), g.getCurrentFont().withHeight ((float) lineHeight),
                 juce::Colours::black);
    text.setJustification (juce::Justification::centred);
    text.draw (g, band);
}

void BankaManager::resized()
{
    MostrelLog::write ("BankaManager::resized", "inside");
    // At 800 by 800 the inner area is 784 by 784. The report gets 627 of the width (0.8 of it, cut
    // to whole pixels) and the left column the remaining 157; the panel takes the height of its
    // content, at most 548.
    innerArea = getLocalBounds().reduced (8);
    innerArea.setSize (juce::jmax (0, innerArea.getWidth()), juce::jmax (0, innerArea.getHeight()));

    leftArea = innerArea;
    reportArea = leftArea.removeFromRight ((int) (0.8 * innerArea.getWidth()));
    panelArea =
        leftArea.removeFromTop (juce::jmin (panel.getTotalContentHeight(), (int) (0.7 * innerArea.getHeight())));
    reportArea.removeFromTop (juce::jmin (reportArea.getHeight(), titleBandHeight()));

    panel.setBounds (panelArea);
    if (hostedReport != nullptr)
        hostedReport->setBounds (reportArea);

    // The buttons stack in what the panel left of the column. With a row height of 24 each is 22
    // high and starts 26 below the one before, which leaves a gap of 4.
    const int rowHeight = getLabelRowHeight();
    int y = leftArea.getY() + 2;
    for (auto* button : buttons)
    {
        button->setBounds (leftArea.getX() + 2, y, juce::jmax (0, leftArea.getWidth() - 4),
                           juce::jmax (0, rowHeight - 2));
        y += rowHeight + 2;
    }
}
