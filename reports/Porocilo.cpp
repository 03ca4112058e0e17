/*
 * Hosts one report at a time beside a column of filter rows and a prepare button. A new type swaps
 * the report and shows it empty; the button commits the typed rows, and reload() then hands the
 * period and filters to the report before its query runs. Filters reach the report through
 * interfaces found by dynamic_cast, so a report without an interface is not given that filter. A
 * new batch, partner or article empties a report that listens for it, as the old rows no longer
 * match. With the date section closed, neither reload() nor clearReport() runs a query.
 */
#include "Porocilo.h"

#include "reports/ReportSettingKeys.h"
#include "ui/windows/WindowCommand.h"

#include "PorociloTypes.h"

#include "cellar/plan/KletChoicePropertyComponent.h"
#include "cellar/treatments/SerijaButtonPropertyComponent.h"
#include "data/values/DateTime.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "partners/StrankaButtonPropertyComponent.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/TypedRows.h"
#include "ui/browser/PorociloPogoj.h"
#include "ui/browser/PregledBaze.h"
#include "warehouse/ArtikelTablePropertyComponent.h"
#include "warehouse/SkladisceChoicePropertyComponent.h"

namespace
{
    const SettingKey& keyTip = ReportSettingKeys::porociloTip;
    const SettingKey& keyUseCalendar = ReportSettingKeys::porociloUsecalendar;
    const SettingKey& keyStartDate = ReportSettingKeys::porociloStartdate;
    const SettingKey& keyEndDate = ReportSettingKeys::porociloEnddate;

    constexpr int commandPrepare = 1;

    // A key never stored gives the standard. Stored text counts as true when it reads "true" in
    // any case or starts with a number other than 0, so "1" is true while "0", "false" and an
    // empty text are false.
    bool boolSetting (const SettingKey& key, bool standard)
    {
        auto& settings = SettingsStore::current();
        if (!settings.containsKey (key))
            return standard;
        const auto text = settings.getValue (key).trim();
        return text.equalsIgnoreCase ("true") || text.getIntValue() != 0;
    }

    // A date without a time is stored as the day alone, so no time of day is made up for it.
    juce::String dateText (const DateTime& date)
    {
        return date.dateOnly ? date.time.formatted ("%Y-%m-%d") : date.toSqlString();
    }
} // namespace

Porocilo::Porocilo() : StrankaListener (1)
{
    constexpr const char* tag = "Porocilo::Porocilo";
    MostrelLog::write (tag, "entering");

    {
        // The look and feel gives a label's font only for an actual Label, so a throwaway one is
        // asked; paintOverChildren() draws the title at this height.
        juce::Label scratch ("bla");
        labelFontHeight = (int) getLookAndFeel().getLabelFont (scratch).getHeight();
    }

    auto& settings = SettingsStore::current();
    tip = settings.getIntValue (keyTip, 0);
    // The stored number may not be a known type; 0 then takes its place before the report is made.
    if (!PorociloTypes::isType (tip))
        tip = 0;
    // The report is made before the filter rows exist, so the showFilters() inside this call finds
    // null pickers and skips them.
    createReport (tip);
    setName ("Porocilo");

    tipValue = tip;
    juce::StringArray captions;
    juce::Array<juce::var> values;
    PorociloTypes::getOffered (captions, values);
    auto typeRow = std::make_unique<MostrelChoicePropertyComponent> (tipValue, TRANS ("tippregleda"), captions, values);
    // The panel takes ownership on release(); the raw pointers to this and the later rows are only
    // borrowed and stay valid until panel.clear().
    typeChoice = typeRow.get();
    panel.addProperties ({typeRow.release()});

    useCalendarValue = boolSetting (keyUseCalendar, true);
    auto start = std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Start date"), this, 1);
    auto end = std::make_unique<CalendarButtonPropertyComponent> (TRANS ("End date"), this, 2);
    setCalendarDate (*start, settings.getValue (keyStartDate, {}));
    setCalendarDate (*end, settings.getValue (keyEndDate, {}));
    startPicker = start.get();
    endPicker = end.get();
    // The only section with a caption, which isDateSectionOpen() relies on.
    panel.addSection (TRANS ("usecalendar"), {start.release(), end.release()}, (bool) useCalendarValue.getValue());

    auto batch =
        std::make_unique<SerijaButtonPropertyComponent> (TRANS ("Izberi serijo"), TRANS ("Serija"), this, false, false);
    batch->setSerijaLetnik (0);
    auto partner = std::make_unique<StrankaButtonPropertyComponent> (31, TRANS ("racunpregled_nidoloceno"),
                                                                     TRANS ("Stranka"), this);
    auto article = std::make_unique<ArtikelTablePropertyComponent> (TRANS ("racunpregled_nidoloceno"),
                                                                    TRANS ("racunpregled_steklenica"), this);
    auto warehouse = SkladisceChoicePropertyComponent::loadAndCreate (skladisceValue, TRANS ("Skladisce"));
    auto cellar = KletChoicePropertyComponent::loadAndCreate (kletValue, TRANS ("Klet"));
    serijaPicker = batch.get();
    partnerPicker = partner.get();
    artikelPicker = article.get();
    skladisceChoice = warehouse.get();
    kletChoice = cellar.get();
    panel.addProperties (
        {batch.release(), partner.release(), article.release(), warehouse.release(), cellar.release()});
    addAndMakeVisible (panel);

    // buttons, commands and buttonWindows run in parallel: buttonClicked() uses a button's index
    // for all three, so each new button needs an entry in each.
    auto* prepare = buttons.add (std::make_unique<juce::TextButton> (TRANS ("PripraviPorocilo")));
    commands.add (commandPrepare);
    buttonWindows.add (nullptr);
    // A click leaves the keyboard focus where it is, for instance in a row still being typed in;
    // buttonClicked() commits such rows itself.
    prepare->setMouseClickGrabsKeyboardFocus (false);
    prepare->addListener (this);
    addAndMakeVisible (prepare);

    tipValue.addListener (this);
    skladisceValue.addListener (this);
    kletValue.addListener (this);

    // Runs resized(), so the panel and the button have to be in place by now.
    setSize (800, 800);
    MostrelLog::write (tag, "exiting");
    // Repeated here because the pickers did not exist when createReport() called it.
    showFilters();
}

Porocilo::~Porocilo()
{
    // The report first: its table and listener slots must not outlive the
    // values and pickers it was handed.
    if (hostedReport != nullptr)
        removeChildComponent (hostedReport.get());
    hostedReport.reset();
    tipValue.removeListener (this);
    skladisceValue.removeListener (this);
    kletValue.removeListener (this);
    // Counting down keeps the remaining indices right while buttons are removed.
    for (int i = buttons.size(); --i >= 0;)
        buttons.remove (i);
    // Deletes the rows, after which the picker and choice pointers dangle; nothing may use them
    // from here on.
    panel.clear();
}

PorociloPogoj* Porocilo::getReportCondition() const
{
    // Null both when no report is hosted and when the hosted one does not take conditions; the
    // cast accepts a null pointer.
    return dynamic_cast<PorociloPogoj*> (hostedReport.get());
}

bool Porocilo::isDateSectionOpen() const
{
    // The panel counts only sections with a caption, so the date section is number 0 although the
    // type row stands above it.
    return panel.isSectionOpen (0);
}

//==============================================================================
void Porocilo::createReport (int type)
{
    constexpr const char* tag = "Porocilo::createReport";
    MostrelLog::write (tag, "Entering tip:" + juce::String (type));

    juce::Rectangle<int> bounds;
    const bool replaced = hostedReport != nullptr;
    if (replaced)
    {
        // The old report's place is kept for the new one, which starts without a size. The old
        // report is destroyed before the new one is made, so an unknown type leaves none hosted.
        bounds = hostedReport->getBounds();
        removeChildComponent (hostedReport.get());
        hostedReport.reset();
    }

    auto maker = PorociloTypes::getMaker (type);
    if (maker == nullptr)
        MostrelLog::write (tag, "ERROR: tip porocila je nepoznan:" + juce::String (type));
    else
        hostedReport = maker();

    if (hostedReport != nullptr)
    {
        addAndMakeVisible (hostedReport.get());
        hostedReport->toFront (false);
        showFilters();
        // The first report is not cleared: during construction there is no panel section yet and
        // no area laid out. When clearReport() or reload() makes a missing report, replaced is
        // false too, so the calls do not nest.
        if (replaced)
        {
            clearReport();
            // clearReport() returns before setting any bounds when the date section is closed, so
            // the old ones are put back here.
            hostedReport->setBounds (bounds);
        }
    }
    MostrelLog::write (tag, "done");
}

void Porocilo::reload()
{
    // Tries again when an earlier attempt left no report; if this one fails too, the next test
    // ends the reload.
    if (hostedReport == nullptr)
        createReport (tip);
    if (hostedReport == nullptr || !isDateSectionOpen())
        return;

    if (auto* condition = getReportCondition())
    {
        // setStartDate() and setEndDate() of a PeriodReport add conditions without replacing any,
        // so those of the last load must go first or the new period would be narrowed by the old
        // one.
        condition->conditions.clear();
        // clearReport() leaves the limit at 0; without this reset the next load would still run
        // with it.
        condition->limit = -1;
        MostrelLog::write ("Porocilo::reload", "using calendars");
        useCalendarValue = true;

        // The bounds are written by the program in the two fixed forms; the
        // reports still escape them where they enter SQL.
        if (condition->usesStartDate())
        {
            const auto text = startPicker->getDateTime().dayStartSql();
            if (text.isNotEmpty())
                condition->setStartDate (text);
        }
        if (condition->usesEndDate())
        {
            // The end bound is exclusive in a PeriodReport, so the start of the following day
            // keeps documents with a time on the last day inside the period.
            const auto text = endPicker->getDateTime().nextDayStartSql();
            if (text.isNotEmpty())
                condition->setEndDate (text);
        }
        // Both tests are needed: the condition says whether the report wants the filter, the cast
        // whether it can receive it. The three filters below work the same way.
        if (condition->usesSerija())
            if (auto* listener = dynamic_cast<SerijaListener*> (hostedReport.get()))
                listener->setSerijaIDN (getSerija(), 1);
        if (condition->usesStranka())
            if (auto* listener = dynamic_cast<StrankaListener*> (hostedReport.get()))
                listener->setStrankaIDN (getStranka (1), 1);
        if (condition->usesSkladisce())
            if (auto* listener = dynamic_cast<SkladisceListener*> (hostedReport.get()))
                listener->setSkladisceIDN (getSkladisce(), 1);
        if (condition->usesKlet())
            if (auto* listener = dynamic_cast<KletListener*> (hostedReport.get()))
                listener->setKletIDN (getKlet(), 1);
    }

    // Switched on for this load only; the empty reload in clearReport() runs without it.
    hostedReport->progressMode = true;
    hostedReport->reloadData();
    hostedReport->progressMode = false;

    // A cancelled load keeps the rows of the load before it, which belong to
    // other filters: show none rather than rows that answer another question.
    if (!hostedReport->isOk())
    {
        MostrelLog::write ("Porocilo::reload", "ERROR: nalaganje ni uspelo, porocilo je prazno");
        clearReport();
    }

    hostedReport->setBounds (reportArea);
    repaint();
}

void Porocilo::clearReport()
{
    if (hostedReport == nullptr)
        createReport (tip);
    if (hostedReport == nullptr || !isDateSectionOpen())
        return;

    // Goes through the report's own reloadData() with limit 0 and none of the period's conditions.
    // This empties the table after a filter change, when the rows would belong to the earlier
    // choice.
    if (auto* condition = getReportCondition())
    {
        condition->conditions.clear();
        condition->limit = 0;
    }
    hostedReport->progressMode = false;
    hostedReport->reloadData();
    hostedReport->setBounds (reportArea);
    repaint();
}

void Porocilo::showFilters()
{
    // Without conditions there is nothing to ask, so the rows keep the state the previous report
    // gave them.
    auto* condition = getReportCondition();
    if (condition == nullptr)
        return;

    // The null tests matter during construction, when createReport() calls this before the pickers
    // are made.
    if (startPicker != nullptr)
        startPicker->setEnabled (condition->usesStartDate());
    if (endPicker != nullptr)
        endPicker->setEnabled (condition->usesEndDate());
    if (serijaPicker != nullptr)
        serijaPicker->setEnabled (condition->usesSerija());
    if (artikelPicker != nullptr)
        artikelPicker->setEnabled (condition->usesArtikel());
    if (skladisceChoice != nullptr)
        skladisceChoice->setEnabled (condition->usesSkladisce());
    if (kletChoice != nullptr)
        kletChoice->setEnabled (condition->usesKlet());
    if (partnerPicker != nullptr)
    {
        // Kind and caption come from the report, as the partner's role differs between reports.
        // They change only when the partner is used; a disabled picker keeps its last caption.
        if (condition->usesStranka())
        {
            partnerPicker->setKindMask (condition->getStrankaKind());
            partnerPicker->setName (condition->getStrankaLabel());
            partnerPicker->setEnabled (true);
            partnerPicker->repaint();
        }
        else
        {
            partnerPicker->setEnabled (false);
        }
    }
}

void Porocilo::updateTableContent()
{
    MostrelLog::write ("Porocilo::updateTableContent", "updating table content");
    repaint();
}

//==============================================================================
void Porocilo::valueChanged (juce::Value& value)
{
    // JUCE may pass a copy of the Value that was registered, so the sources are compared and not
    // the objects.
    if (value.refersToSameSourceAs (tipValue))
    {
        const int type = (int) tipValue.getValue();
        // A callback with the type already shown, or with an unknown one, leaves the report and
        // its rows alone.
        if (type != tip && PorociloTypes::isType (type))
        {
            // Set before the report is made, because reload() and clearReport() use tip to make a
            // missing report and prepareToClose() stores it.
            tip = type;
            createReport (tip);
        }
    }
    else if (value.refersToSameSourceAs (skladisceValue))
    {
        // The qualified call only stores the choice in this window; the report receives it at the
        // next reload(), and its present rows stay until then.
        if (skladisceChoice != nullptr)
            SkladisceListener::setSkladisceIDN (skladisceChoice->getSkladisce(), 1);
    }
    else if (value.refersToSameSourceAs (kletValue))
    {
        if (kletChoice != nullptr)
            KletListener::setKletIDN (kletChoice->getKlet(), 1);
    }
}

void Porocilo::setSerijaIDN (const serija& batch, int which)
{
    // The window's own copy comes first, because getSerija() below reads it back for the report.
    // The report gets it as number 1, whatever number the picker used.
    SerijaListener::setSerijaIDN (batch, which);
    if (auto* listener = dynamic_cast<SerijaListener*> (hostedReport.get()))
    {
        listener->setSerijaIDN (getSerija(), 1);
        clearReport();
    }
}

void Porocilo::setStrankaIDN (const stranka& partner, int which)
{
    // Only partner 1 is passed on; a call with another number stores that partner here and hands
    // the report the unchanged partner 1.
    StrankaListener::setStrankaIDN (partner, which);
    if (auto* listener = dynamic_cast<StrankaListener*> (hostedReport.get()))
    {
        listener->setStrankaIDN (getStranka (1), 1);
        clearReport();
    }
}

void Porocilo::setIDN (const artikel& article, int which)
{
    ArtikelListener::setIDN (article, which);
    if (auto* listener = dynamic_cast<ArtikelListener*> (hostedReport.get()))
    {
        listener->setIDN (getArtikel(), 1);
        clearReport();
    }
}

//==============================================================================
void Porocilo::buttonClicked (juce::Button* button)
{
    // While a child window is open a click only brings it forward, and no command runs.
    if (auto* open = dynamic_cast<juce::Component*> (childWindow.get()))
    {
        open->toFront (true);
        return;
    }

    // A button that is not a TextButton casts to null, is not found and ends at the -1 branch.
    const int index = buttons.indexOf (dynamic_cast<juce::TextButton*> (button));
    if (index < 0)
    {
        MostrelLog::write ("Porocilo::buttonClicked", "FATAL ERROR: buttons index -1");
        return;
    }
    if (buttonWindows[index] != nullptr)
    {
        MostrelLog::write ("Porocilo::buttonClicked", "okno " + button->getButtonText() + " je se odprto");
        return;
    }
    if (commands[index] == commandPrepare)
    {
        // The period and the filters are what their rows show, a date still
        // being typed included; a row that refuses its text stops the report.
        if (!TypedRows::commitAll (*this))
            return;
        reload();
        updateTableContent();
    }
}

void Porocilo::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "Porocilo::changeListenerCallback";
    // Broadcasters other than windows are ignored.
    auto* window = dynamic_cast<MWindow*> (source);
    if (window == nullptr)
        return;

    if (window == childWindow.get())
    {
        // Any exit but a plain close empties the report, whose rows may be out of date by then.
        // The exit value is read before the window is let go below.
        if (window->getExitValue() != WindowCommand::close)
        {
            clearReport();
            updateTableContent();
        }
        childWindow = nullptr;
        return;
    }

    MostrelLog::write (tag, "sem tukaj");
    for (int i = 0; i < buttonWindows.size(); ++i)
    {
        if (buttonWindows[i].get() == window)
        {
            MostrelLog::writeFormatted (tag, "index at:%d", commands[i]);
            return;
        }
    }
    MostrelLog::write (tag, "FATAL ERROR: mwindows index -1");
}

bool Porocilo::buttonAction (int command)
{
    constexpr const char* tag = "Porocilo::buttonAction";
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
            // Set after the action, so that the window stays open whatever the result; the export
            // below does the same.
            closeWindow = false;
            return result;
        }
        case WindowCommand::exportFile:
        {
            if (hostedReport == nullptr)
                return true;
            bool result = false;
            if (hostedReport->hasGroupExport())
            {
                // 0 cancels without exporting, 1 exports by groups, and any other answer runs the
                // plain export.
                const int answer =
                    askYesNoCancel (1, TRANS ("Export"), TRANS ("porocilo_exportaction_askforgroupexport"), this);
                if (answer == 0)
                    return true;
                if (answer == 1)
                {
                    MostrelLog::write (tag, "Uporabnik je izbral groupExportAction");
                    result = hostedReport->groupExport();
                }
                else
                {
                    result = hostedReport->exportAction();
                }
            }
            else
            {
                result = hostedReport->exportAction();
            }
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

bool Porocilo::okAction()
{
    MostrelLog::write ("Porocilo::okAction", "sem tukaj");
    // The flag goes first, so that the listener finds it set when it is notified.
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool Porocilo::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

void Porocilo::prepareToClose()
{
    auto& settings = SettingsStore::current();
    // The section as the user left it: a closed section reopens closed.
    useCalendarValue = isDateSectionOpen();
    settings.setValue (keyUseCalendar, (bool) useCalendarValue.getValue());
    // Reads the pickers without a null test, so this must run before the panel is cleared.
    settings.setValue (keyStartDate, dateText (startPicker->getDateTime()));
    settings.setValue (keyEndDate, dateText (endPicker->getDateTime()));
    // Stores tip and not tipValue, since an unknown choice can stand in tipValue but never reaches
    // tip.
    settings.setValue (keyTip, tip);
}

//==============================================================================
void Porocilo::paintOverChildren (juce::Graphics& g)
{
    auto* condition = getReportCondition();
    if (condition == nullptr)
        return;

    // A condition was found, so hostedReport cannot be null here.
    const auto bounds = hostedReport->getBounds();
    // The band lies directly above the report, in the strip that resized() cuts from the top of
    // reportArea; both must use printTitleHeight() or the title would cover the table.
    const juce::Rectangle<float> band ((float) bounds.getX(), (float) (bounds.getY() - printTitleHeight()),
                                       (float) bounds.getWidth(), (float) printTitleHeight());
    juce::AttributedString text;
    text.append (condition->getTitle(), g.getCurrentFont().withHeight ((float) labelFontHeight), juce::Colours::black);
    text.setJustification (juce::Justification::centred);
    text.draw (g, band);
}

void Porocilo::resized()
{
    MostrelLog::write ("Porocilo::resized", "inside");
    innerArea = getLocalBounds().reduced (8);
    innerArea.setSize (juce::jmax (0, innerArea.getWidth()), juce::jmax (0, innerArea.getHeight()));

    auto left = innerArea;
    // The left column is as wide as its widest caption.
    int captions = 0;
    // The 4 added here are the 4 taken off the button's width below, so the widest caption still
    // fits.
    for (auto* button : buttons)
        captions = juce::jmax (captions, button->getBestWidthForHeight (getLabelRowHeight() - 2) + 4);
    // The report gets at most 80 percent of the width, less when the captions need more. At 800
    // wide the inner width is 784: captions of 100 leave it 627, captions of 200 leave it 584.
    reportArea = left.removeFromRight (
        juce::jmax (0, juce::jmin ((int) (0.8 * innerArea.getWidth()), innerArea.getWidth() - captions)));
    // The panel takes the height of its rows but at most 70 percent, which keeps space for the
    // buttons; left is then what remains below it.
    panelArea = left.removeFromTop (juce::jmin (panel.getTotalContentHeight(), (int) (0.7 * innerArea.getHeight())));
    reportArea.removeFromTop (printTitleHeight());

    panel.setBounds (panelArea);
    if (hostedReport != nullptr)
        hostedReport->setBounds (reportArea);

    const int rowHeight = getLabelRowHeight();
    // Buttons are stacked from the top of that remainder, each one row high with a small gap.
    int y = left.getY() + 2;
    for (auto* button : buttons)
    {
        button->setBounds (left.getX() + 2, y, juce::jmax (0, left.getWidth() - 4), juce::jmax (0, rowHeight - 2));
        y += rowHeight + 2;
    }
}
