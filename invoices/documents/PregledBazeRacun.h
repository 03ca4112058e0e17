#pragma once

#include "PregledBazeRacunFilter.h"

#include "invoices/racun.h"
#include "partners/StrankaListener.h"
#include "records/stranka.h"
#include "ui/MostrelPropertyPanel.h"
#include "ui/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

#include <memory>

class CalendarButtonPropertyComponent;
class MostrelChoicePropertyComponent;
class RStatusColors;
class StrankaButtonPropertyComponent;

/**
    The browser of the issued or the received documents: filters and command
    buttons in the left column, the list on the right, under it the open,
    in-time and paid totals of the listed issued documents; the rows are
    coloured by status, with a legend of the colours below the buttons.

    The filters live in five sections: type, year and number (always applied),
    then dates, country and sales area, partner and days overdue, each applied
    only while its section is open. Every listened filter change reloads at
    once; opening or closing a section waits for the next reload. The filters
    and the section states are remembered under the component's name.

    The browser is also the base of the other document browsers, which take
    the constructor without arguments and load the list themselves. Owned by
    the button bar of its window. Message thread only.
*/
class PregledBazeRacun : public PregledBaze,
                         public juce::Button::Listener,
                         public juce::Value::Listener,
                         public MostrelWindowSetup,
                         public StrankaListener
{
public:
    /** The whole screen, loaded: issued documents (true) or received ones. */
    explicit PregledBazeRacun (bool issued);

    /** For the other document browsers: issued mode with every document type,
        no command buttons, not loaded. */
    PregledBazeRacun();

    ~PregledBazeRacun() override;

    //==============================================================================
    /** The list query without WHERE, shared by every document browser. */
    static const juce::String& getListQuery();

    /** The column layout: header keys "izdaniracuni_" or "prejetiracuni_" + column. */
    static const ColumnSpec& getLayout (bool issued);

    /** The filters as the next reload applies them. */
    PregledBazeRacunFilter getFilterSnapshot() const;

    /** Rebuilds the WHERE part from the filters and loads the list; without a
        usable premises and register, or without any condition, the list keeps
        its rows. */
    virtual void reload();

    //==============================================================================
    // juce::Component
    void resized() override;

    // PregledBaze
    void updateTableContent() override;

    /** Pays the selected document; the list's actions bring it. */
    virtual bool payAction();

    /** Replaces the status legend by a new one and returns it (the browser owns it). */
    virtual RStatusColors* createRStatusColors();

    // MostrelWindowAction
    void prepareToClose() override;

    // juce::TableListBoxModel
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;

    // juce::Button::Listener
    void buttonClicked (juce::Button*) override;

    // juce::Value::Listener
    void valueChanged (juce::Value&) override;

    // StrankaListener
    void setStrankaIDN (const stranka& record, int which) override;

    //==============================================================================
    /** Recomputes the six totals from the listed rows. */
    void recalculateTotal();

    /** The colour of a row of that status and due date at that moment. */
    static juce::Colour getStatusColour (int status, const juce::String& rok, juce::Time now);

    /** Whether a due date (date or date-time text) lies before that moment; a
        date-only text stands for noon, an unreadable one for the moment itself. */
    static bool isOverdue (const juce::String& rok, juce::Time now);

    //==============================================================================
    MostrelPropertyPanel& getFilterPanel() noexcept { return filterPanel; }
    MostrelPropertyPanel& getOpenPanel() noexcept { return openPanel; }
    MostrelPropertyPanel& getPaidPanel() noexcept { return paidPanel; }
    MostrelPropertyPanel& getIntimePanel() noexcept { return intimePanel; }
    RStatusColors* getStatusColors() const noexcept { return statusColors.get(); }
    bool isIssuedMode() const noexcept { return izdani; }

    /** Sections of the filter panel, by their position among the named sections. */
    enum Section
    {
        sectionSearch = 0,
        sectionDates,
        sectionCountry,
        sectionPartner,
        sectionDue
    };

    CalendarButtonPropertyComponent* startCalendar = nullptr;
    CalendarButtonPropertyComponent* endCalendar = nullptr;
    MostrelChoicePropertyComponent* tipChoice = nullptr;
    StrankaButtonPropertyComponent* partnerPicker = nullptr;

    juce::OwnedArray<juce::TextButton> buttons;
    juce::Array<int> buttonCommands;
    juce::Array<juce::WeakReference<MWindow>> buttonWindows;

    racun filter;
    stranka partner;

    juce::Value tipValue, letoValue, oznakaValue, useDatesValue, drzavaValue, trgValue, useCountryValue, dniZamudeValue,
        useDueValue, usePartnerValue, startDateValue, endDateValue;

    juce::Value openTotal, openVat, paidTotal, paidVat, intimeTotal, intimeVat;

protected:
    /** Makes the legend the browser's own, deleting the one before; returns it. */
    RStatusColors* installStatusColors (std::unique_ptr<RStatusColors> legend);

    /** The print-options prefix and the component name of every document browser. */
    static constexpr const char* settingsName = "PregledBazeRacun";

private:
    PregledBazeRacun (bool issued, bool forSubclass);

    void buildFilterPanel (bool forSubclass);
    void buildTotalsPanels();
    void createButtons();
    void listenToFilters();
    void setUseFlagsFromSections();
    juce::String settingKey (const char* suffix) const;

    MostrelPropertyPanel filterPanel{this};
    MostrelPropertyPanel openPanel, paidPanel, intimePanel;
    bool izdani = true;

    juce::Rectangle<int> freeArea, tableArea, totalsArea, openArea, intimeArea, paidArea, leftColumn;
    std::unique_ptr<RStatusColors> statusColors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledBazeRacun)
};
