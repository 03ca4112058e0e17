/*
 * Shows stored documents in a table that the user narrows by type, year, label, dates, country,
 * market, partner and days overdue, with three totals panels, action buttons and a colour legend
 * beside it. The constructor fills the filters from the settings, loads the list and then starts
 * listening, so filling them does not reload by itself. After that valueChanged() and
 * setStrankaIDN() take over changes and call reload(). On closing, prepareToClose() writes the
 * filters back for the next time. A derived class uses the same set-up without the buttons and the
 * first load.
 */
#include "PregledBazeRacun.h"

#include "RStatusColors.h"

#include "ui/windows/Dialogs.h"
#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "partners/PregledBazeStranka.h"
#include "partners/StrankaButtonPropertyComponent.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/forms/RTextPropertyComponent.h"

namespace
{
    constexpr int maxFilterChars = 200;
    constexpr int initialSortColumn = 18;

    // Issued types are below 10, received ones from 10 on; a remembered type of
    // the other mode falls back to the mode's combined code.
    constexpr int issuedCombined = 3;
    constexpr int receivedCombined = 13;
    constexpr int firstReceivedType = 10;

    // The masks are bits: 8 and 4 select one partner kind each, and 12 is 8 | 4, which accepts
    // both.
    constexpr int partnerMaskIssued = 8;
    constexpr int partnerMaskReceived = 4;
    constexpr int partnerMaskAll = 12;

    struct ButtonSpec
    {
        const char* caption;
        int command;
    };

    // The command belongs to the action, not to the position: "Opomin" is fifth but has command 7.
    // The received list reuses 1, 3 and 4 for the same captions.
    constexpr ButtonSpec issuedButtons[] = {{"IsciRacun", 1}, {"SignRacun", 2},  {"PayRacun", 3}, {"BankTransfer", 4},
                                            {"Opomin", 7},    {"CashReport", 5}, {"AllReport", 6}};
    constexpr ButtonSpec receivedButtons[] = {{"IsciRacun", 1}, {"PayRacun", 3}, {"BankTransfer", 4}};

    const char* const startsHidden[] = {"id",           "oznakapp", "Blagajna",     "Zaporedna", "Dobavnica",
                                        "narocilnica",  "DatumOpr", "datumprejeto", "Avtor",     "Naslov",
                                        "Dostava",      "Placilo",  "Popust",       "DDV",       "Znesek",
                                        "DatumPlacila", "sklic",    "kopija"};

    // The rows refer to the two values passed in, so assigning a new sum to them updates the
    // display without rebuilding the panel. The rows are disabled because the sums are for
    // reading.
    juce::Array<juce::PropertyComponent*> readOnlyTotals (juce::Value& total, juce::Value& vat)
    {
        juce::Array<juce::PropertyComponent*> rows;
        MostrelPropertyPanel::addRow (rows, std::make_unique<RTextPropertyComponent> (total, TRANS ("Total")))
            ->setEnabled (false);
        MostrelPropertyPanel::addRow (rows, std::make_unique<RTextPropertyComponent> (vat, TRANS ("Vat")))
            ->setEnabled (false);
        return rows;
    }

    // A missing setting counts as off, and any number other than 0 as on.
    bool readFlag (const SettingKey& key)
    {
        return SettingsStore::current().getIntValue (key, 0) != 0;
    }
} // namespace

//==============================================================================
PregledBazeRacun::PregledBazeRacun (bool issued) : PregledBazeRacun (issued, false) {}

// For derived classes: it starts in issued mode but skips the buttons and the first load, which
// are left to the derived class.
PregledBazeRacun::PregledBazeRacun() : PregledBazeRacun (true, true) {}

// "WHERE 0" matches no row, so the base class starts with an empty list and the real query waits
// for reload(). The layout is chosen from the parameter because the member izdani is not yet set
// when the base class is constructed.
PregledBazeRacun::PregledBazeRacun (bool issued, bool forSubclass)
    : PregledBaze (getListQuery (" WHERE 0"), 0, getLayout (issued)), StrankaListener (1), izdani (issued)
{
    constexpr const char* tag = "PregledBazeRacun::PregledBazeRacun";
    MostrelLog::write (tag, "entering");

    // prepareToClose() builds its keys from getName() and settingKey() from settingsName; the
    // filters are found again as long as both stay the same.
    setName (settingsName);
    printSettings.setPrefix (settingsName);
    if (forSubclass)
    {
        printSettings.setOptions ({.paperSize = 0, .headerLines = 1, .fontSizeTable = 10});
    }

    auto& header = table.getHeader();
    // The false sorts in descending order. It is set before the first load below.
    header.setSortColumnId (initialSortColumn, false);
    // The columns stay part of the table and are just not visible at the start. They are looked up
    // by attribute name, so their order in the layout does not matter here.
    for (auto* name : startsHidden)
        header.setColumnVisible (getColumnIdForAttributeName (name), false);
    searchColumn = "oznaka";

    // Must come before reload() and listenToFilters(): it fills the filter state and creates the
    // two calendars that the latter dereferences.
    buildFilterPanel (forSubclass);
    buildTotalsPanels();

    addAndMakeVisible (openPanel);
    addAndMakeVisible (paidPanel);
    addAndMakeVisible (intimePanel);
    addAndMakeVisible (filterPanel);

    if (!forSubclass)
        createButtons();

    createRStatusColors();
    if (!forSubclass)
        reload();

    listenToFilters();
    // A change of size makes JUCE call resized(), so the panels, buttons and legend have to exist
    // by now to get their places.
    setSize (800, 800);
    MostrelLog::write (tag, "exiting");
}

PregledBazeRacun::~PregledBazeRacun()
{
    // The listeners go first, so that taking the calendars and rows apart below cannot call back
    // into an object being destroyed.
    for (auto* v : {&tipValue, &letoValue, &oznakaValue, &drzavaValue, &trgValue, &dniZamudeValue, &startDateValue,
                    &endDateValue})
        v->removeListener (this);

    statusColors.reset();
    buttons.clear();
    filterPanel.clear();
    openPanel.clear();
    paidPanel.clear();
    intimePanel.clear();
}

SettingKey PregledBazeRacun::settingKey (const char* name) const
{
    return SettingKey::composed (settingsName, name);
}

//==============================================================================
void PregledBazeRacun::buildFilterPanel (bool forSubclass)
{
    constexpr const char* tag = "PregledBazeRacun::PregledBazeRacun";
    auto& settings = SettingsStore::current();

    // Section 0: type, year, number.
    int tip = 0;
    ChoiceList types;
    if (forSubclass)
    {
        // A derived class takes the remembered type unchanged, while the two modes below check it
        // against their own range.
        tip = settings.getIntValue (settingKey ("tip"), issuedCombined);
        types = tipRacunaFilterChoices();
    }
    else if (izdani)
    {
        tip = settings.getIntValue (settingKey ("tip"), issuedCombined);
        // A remembered 12 is a received type and becomes 3 here; in the other branch a remembered
        // 3 becomes 13.
        if (tip >= firstReceivedType)
            tip = issuedCombined;
        types = tipRacunaIzdaniFilterChoices();
    }
    else
    {
        tip = settings.getIntValue (settingKey ("tip2"), receivedCombined);
        if (tip < firstReceivedType)
            tip = receivedCombined;
        types = tipRacunaPrejetiFilterChoices();
    }
    // The filter and the form value start out equal, so valueChanged() sees no difference and does
    // not reload for the initial type.
    filter.tip = tip;
    tipValue = tip;
    juce::Array<juce::PropertyComponent*> search;
    tipChoice =
        MostrelPropertyPanel::addRow (search, std::make_unique<MostrelChoicePropertyComponent> (
                                                  tipValue, TRANS ("invoicetype"), types.captions, types.values));

    // A new user's first documents are this year's; a stored year stays as the user left it.
    const auto leto = settings.getValue (settingKey ("leto"), juce::String (juce::Time::getCurrentTime().getYear()));
    letoValue = leto;
    // -1 stands for all years: "2024" gives 2024 and an empty text gives -1. The current year is
    // the default just when no year was ever stored.
    filter.leto = leto.isNotEmpty() ? leto.getIntValue() : -1;
    // A year of the documents' range, or empty for every year.
    MostrelPropertyPanel::addRow (search, std::make_unique<MostrelNumberPropertyComponent> (
                                              letoValue, TRANS ("Letnik"), maxFilterChars,
                                              MostrelNumberPropertyComponent::Kind::whole,
                                              MostrelNumberPropertyComponent::Limits{0, 1.0, 2499.0, false}));

    const auto oznaka = settings.getValue (settingKey ("oznaka"));
    oznakaValue = oznaka;
    filter.oznaka = oznaka;
    MostrelPropertyPanel::addRow (search, std::make_unique<MostrelTextPropertyComponent> (
                                              oznakaValue, TRANS ("izdaniracuni_oznaka"), maxFilterChars, false));
    filterPanel.addSection (TRANS ("racunpregled_iskalnik"), search, true);

    // Section 1: dates.
    useDatesValue = readFlag (settingKey ("usecalendar"));
    juce::Array<juce::PropertyComponent*> dates;
    auto* start = MostrelPropertyPanel::addRow (
        dates, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Start date"), this, 1));
    const auto startText = settings.getValue (settingKey ("startdate"));
    MostrelLog::writeFormatted (tag, "nalagam startdate:%s edit is %s", startText.toRawUTF8(), "disabled");
    setCalendarDate (*start, startText);
    MostrelLog::writeFormatted (tag, "nalozeno startdate:%s", start->getDateTime().toSqlString().toRawUTF8());
    auto* end = MostrelPropertyPanel::addRow (
        dates, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("End date"), this, 2));
    setCalendarDate (*end, settings.getValue (settingKey ("enddate")));
    startCalendar = start;
    endCalendar = end;
    // An open section means that its filter applies, so the stored flag decides whether it starts
    // open. setUseFlagsFromSections() reads the state back.
    filterPanel.addSection (TRANS ("usecalendar"), dates, (bool) useDatesValue.getValue());

    // Section 2: the buyer's country and sales area.
    juce::Array<juce::PropertyComponent*> area;
    {
        SQLtoXml data;
        data.sqlQuery ("SELECT id, ime FROM drzava ORDER BY ime");
        // Without countries in the database this row is left out and the section has just the
        // market choice.
        if (data.getNumRows() > 0)
        {
            // Names and ids are parallel lists that begin with "not specified" as 0. Countries
            // with ids 5 and 9 give the ids 0, 5, 9.
            juce::StringArray names{TRANS ("racunpregled_nidoloceno")};
            juce::Array<juce::var> ids{0};
            for (auto* row : data.getRows())
            {
                names.add (juce::translate (row->getStringAttribute ("ime")));
                ids.add (row->getIntAttribute ("id"));
            }
            drzavaValue = settings.getIntValue (settingKey ("drzava"), 0);
            MostrelPropertyPanel::addRow (area, std::make_unique<MostrelChoicePropertyComponent> (
                                                    drzavaValue, TRANS ("stranka_Drzava"), names, ids));
        }
    }
    trgValue = settings.getIntValue (settingKey ("trg"), 0);
    // The stored codes are not the list positions: the fourth entry stores 4, not 3.
    MostrelPropertyPanel::addRow (area,
                                  std::make_unique<MostrelChoicePropertyComponent> (
                                      trgValue, TRANS ("racunpregled_trg"),
                                      juce::StringArray{TRANS ("racunpregled_nidoloceno"), TRANS ("racunpregled_domac"),
                                                        TRANS ("racunpregled_eu"), TRANS ("racunpregled_izvoz")},
                                      juce::Array<juce::var>{0, 1, 2, 4}));
    useCountryValue = readFlag (settingKey ("usedrzava"));
    filterPanel.addSection (TRANS ("racunpregled_drzava"), area, (bool) useCountryValue.getValue());

    // Section 3: the partner.
    const int mask = forSubclass ? partnerMaskAll : (izdani ? partnerMaskIssued : partnerMaskReceived);
    const auto caption = forSubclass || izdani ? TRANS ("racunpregled_kupec") : TRANS ("racunpregled_dobavitelj");
    juce::Array<juce::PropertyComponent*> partnerRows;
    auto* picker = MostrelPropertyPanel::addRow (
        partnerRows,
        std::make_unique<StrankaButtonPropertyComponent> (mask, TRANS ("racunpregled_nidoloceno"), caption, this));
    partnerPicker = picker;
    {
        SQLtoXml data;
        partner = PregledBazeStranka::getStrankaDetails (&data, settings.getIntValue (settingKey ("strankaid"), 1));
    }
    // A partner without a positive id is not shown, and the picker keeps its "not specified" text.
    if (partner.id > 0)
        picker->setStranka (partner);
    usePartnerValue = readFlag (settingKey ("usestranka"));
    filterPanel.addSection (TRANS ("racunpregled_stranka"), partnerRows, (bool) usePartnerValue.getValue());

    // Section 4: days overdue.
    dniZamudeValue = settings.getValue (settingKey ("rokplacila"));
    juce::Array<juce::PropertyComponent*> overdue;
    MostrelPropertyPanel::addRow (
        overdue, std::make_unique<MostrelTextPropertyComponent> (dniZamudeValue, TRANS ("racunpregled_rokplacila"),
                                                                 maxFilterChars, false));
    useDueValue = readFlag (settingKey ("userok"));
    filterPanel.addSection (TRANS ("racunpregled_rokplacila"), overdue, (bool) useDueValue.getValue());
}

void PregledBazeRacun::buildTotalsPanels()
{
    openPanel.addSection (TRANS ("OpenTotal"), readOnlyTotals (openTotal, openVat), true);
    paidPanel.addSection (TRANS ("PaidTotal"), readOnlyTotals (paidTotal, paidVat), true);
    intimePanel.addSection (TRANS ("IntimeTotal"), readOnlyTotals (intimeTotal, intimeVat), true);
}

void PregledBazeRacun::createButtons()
{
    // Adds to three arrays in step, so that the position of a button also finds its command and
    // its window slot, which starts empty.
    auto add = [this] (const ButtonSpec& spec)
    {
        auto* button = buttons.add (new juce::TextButton (TRANS (spec.caption)));
        buttonCommands.add (spec.command);
        buttonWindows.add (nullptr);
        button->addListener (this);
        addAndMakeVisible (button);
    };

    if (izdani)
        for (const auto& spec : issuedButtons)
            add (spec);
    else
        for (const auto& spec : receivedButtons)
            add (spec);
}

void PregledBazeRacun::listenToFilters()
{
    // The use flags are not listened to; they are taken from the open sections instead.
    for (auto* v : {&tipValue, &letoValue, &oznakaValue, &drzavaValue, &trgValue, &dniZamudeValue})
        v->addListener (this);

    // The values are pointed at the calendars before the listeners are added. In the other order
    // referTo() would call valueChanged() at once and reload the list for each calendar.
    startDateValue.referTo (startCalendar->getDateValue());
    endDateValue.referTo (endCalendar->getDateValue());
    startDateValue.addListener (this);
    endDateValue.addListener (this);
}

//==============================================================================
void PregledBazeRacun::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (tipValue))
    {
        const int code = tipValue.getValue();
        // Choosing the same type again does not run the query.
        if (code == filter.tip)
            return;
        filter.tip = code;
        reload();
    }
    else if (value.refersToSameSourceAs (letoValue))
    {
        const auto text = letoValue.toString();
        if (text.isEmpty())
        {
            // Clearing the year reloads once; a further message with an empty text finds -1
            // already set and stops.
            if (filter.leto != -1)
            {
                filter.leto = -1;
                reload();
            }
            return;
        }

        // The row holds only a year its check read whole.
        const int year = text.getIntValue();
        if (year != filter.leto)
        {
            filter.leto = year;
            reload();
        }
    }
    else if (value.refersToSameSourceAs (oznakaValue))
    {
        // Blanks around the label are dropped for the search, so " 12 " looks for "12", while the
        // field keeps what was typed.
        filter.oznaka = oznakaValue.toString().trim();
        reload();
    }
    else if (value.refersToSameSourceAs (drzavaValue) || value.refersToSameSourceAs (trgValue)
             || value.refersToSameSourceAs (dniZamudeValue) || value.refersToSameSourceAs (startDateValue)
             || value.refersToSameSourceAs (endDateValue))
    {
        // No earlier value is compared for these five, so a message from one of them reloads even
        // if the value is the same.
        reload();
    }
}

void PregledBazeRacun::setStrankaIDN (const stranka& record, int which)
{
    // The base class goes first, because getStranka() then returns the record it has just taken
    // in.
    StrankaListener::setStrankaIDN (record, which);
    partner = getStranka (which);
    reload();
}

//==============================================================================
void PregledBazeRacun::setUseFlagsFromSections()
{
    // The section constants have to follow the order of the addSection() calls in
    // buildFilterPanel(): search first, then dates, country, partner and days overdue. A section
    // inserted between them would shift the flags.
    useDatesValue = filterPanel.isSectionOpen (sectionDates);
    useCountryValue = filterPanel.isSectionOpen (sectionCountry);
    usePartnerValue = filterPanel.isSectionOpen (sectionPartner);
    useDueValue = filterPanel.isSectionOpen (sectionDue);
}

void PregledBazeRacun::prepareToClose()
{
    // Read the sections first; otherwise the flags saved below could miss a section opened or
    // closed since they were last set.
    setUseFlagsFromSections();

    auto& settings = SettingsStore::current();
    const auto name = getName();
    settings.setValue (SettingKey::composed (name, "trg"), trgValue.getValue());
    settings.setValue (SettingKey::composed (name, "drzava"), drzavaValue.getValue());
    settings.setValue (SettingKey::composed (name, "rokplacila"), dniZamudeValue.toString());
    // Just the id is stored; the next start fetches the partner's details from the database by it.
    settings.setValue (SettingKey::composed (name, "strankaid"), partner.id);
    settings.setValue (SettingKey::composed (name, "usestranka"), usePartnerValue.getValue());
    settings.setValue (SettingKey::composed (name, "userok"), useDueValue.getValue());
    settings.setValue (SettingKey::composed (name, "usedrzava"), useCountryValue.getValue());
    settings.setValue (SettingKey::composed (name, "usecalendar"), useDatesValue.getValue());

    const auto start = startCalendar->getDateTime().toSqlString();
    MostrelLog::writeFormatted ("PregledBazeRacun::prepareToClose", "snemam startdate:%s", start.toRawUTF8());
    // Dates are stored as SQL text, the form buildFilterPanel() hands to setCalendarDate().
    settings.setValue (SettingKey::composed (name, "startdate"), start);
    settings.setValue (SettingKey::composed (name, "enddate"), endCalendar->getDateTime().toSqlString());
    settings.setValue (SettingKey::composed (name, "oznaka"), oznakaValue.toString());
    // Issued and received lists remember their type under separate keys, so neither overwrites the
    // other's. The remaining filters share one key for both modes.
    settings.setValue (SettingKey::composed (name, izdani ? "tip" : "tip2"), filter.tip);
    // The text is saved, not filter.leto, so that an empty year comes back empty and not as -1.
    settings.setValue (SettingKey::composed (name, "leto"), letoValue.toString());
}

//==============================================================================
void PregledBazeRacun::resized()
{
    // Divides the window into a left column with filters, buttons and legend, and a right part
    // with the table above the totals. A window of 800 by 800 leaves 784 by 784 after the margin.
    freeArea = getLocalBounds().reduced (8);
    auto free = freeArea;
    // The left column is as wide as its widest caption ("Zaključek ostalih
    // računov" was cut at a fifth of the width).
    int captions = 0;
    for (auto* button : buttons)
        captions = juce::jmax (captions, button->getBestWidthForHeight (getLabelRowHeight() - 2) + 4);
    // The table gets at most 80 percent of the width, less if the captions need more. With 784 and
    // captions of 200 it is min (627, 576) = 576, leaving 208 on the left. Without buttons it is
    // 627.
    tableArea = free.removeFromRight (
        juce::jmax (0, juce::jmin ((int) (0.8 * freeArea.getWidth()), freeArea.getWidth() - captions - 8)));
    tableArea.removeFromLeft (8);
    leftColumn = free;

    // The filters take the height they need, up to 70 percent, so the buttons below keep some
    // room.
    filterPanel.setBounds (leftColumn.removeFromTop (
        juce::jmin (filterPanel.getTotalContentHeight(), (int) (0.7 * freeArea.getHeight()))));

    // Cut from the bottom of the table's area before the table is placed, so the two do not
    // overlap. The height is limited to half of the free area.
    totalsArea =
        tableArea.removeFromBottom (juce::jmin (openPanel.getTotalContentHeight(), (int) (0.5 * freeArea.getHeight())));
    auto row = totalsArea;
    // From left to right the order is open, intime, paid. For a width of 568 the right part is
    // 374, of which intime gets 187 and paid the other 187; open keeps the remaining 194, rounding
    // included.
    auto right = row.removeFromRight ((int) (0.66 * tableArea.getWidth()));
    intimeArea = right.removeFromLeft ((int) (0.33 * tableArea.getWidth()));
    paidArea = right;
    openArea = row;
    openPanel.setBounds (openArea);
    intimePanel.setBounds (intimeArea);
    paidPanel.setBounds (paidArea);

    table.setBounds (tableArea);

    const int r = getLabelRowHeight();
    // The buttons are r + 2 apart and r - 2 high: for a row height of 24 they start 2, 28 and 54
    // below the filters and are 22 high. jmax keeps the sizes from going negative in a very small
    // window.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (leftColumn.getX() + 2, leftColumn.getY() + 2 + i * (r + 2),
                               juce::jmax (0, leftColumn.getWidth() - 4), juce::jmax (0, r - 2));

    if (statusColors != nullptr)
    {
        auto legend = leftColumn;
        // Skips the whole stack of buttons: seven buttons with a row height of 24 take 7 * 26 =
        // 182, and the legend gets what is left below.
        legend.removeFromTop (buttons.size() * (r + 2));
        statusColors->setBounds (legend.reduced (8));
    }
}
