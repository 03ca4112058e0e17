#pragma once

#include "PregledBazeRacunFilter.h"

#include "invoices/RacunRecord.h"
#include "partners/StrankaListener.h"
#include "data/settings/SettingKey.h"
#include "records/stranka.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

#include <functional>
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
    /** The list query of every document browser for a WHERE clause (" WHERE
        ..." with its ORDER BY and LIMIT, on r and the list's other tables),
        which selects the documents whose amounts the server computes. */
    static juce::String getListQuery (const juce::String& where);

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

    /** Pays the selected document: the payment window when it opened the
        payment dialog, else null (a question declined, a document opened for
        editing instead, nothing to pay). */
    virtual MWindow* payAction();

    /** Replaces the status legend by a new one and returns it (the browser owns it). */
    virtual RStatusColors* createRStatusColors();

    /** Flags the selected never-issued documents deleted after the question
        and deletes them with their lines; false with the reason otherwise. */
    bool deleteAction() override;

    // MostrelWindowAction
    /** Ignored (true) while a window the browser opened is open. */
    bool buttonAction (int command) override;
    bool okAction() override;
    bool cancelAction() override;

    /** Opens the selected document in its window; "Racun ni izbran" without one. */
    bool editAction() override;

    /** A new document of the filter's type, empty or (after Yes) a copy of the selected one. */
    bool insertAction() override;

    /** Opens the print dialog of the list (language and paper size offered);
        it is the browser's child until it ends. */
    bool printAction() override;
    using MostrelWindowAction::printAction;

    /** The printed list: the company header, the title on the first page, the
        table in the job's fontSizeTable, then the totals block with its sums and the
        prepared-by line, each block moving to the next page when it does not fit. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    void prepareToClose() override;

    // juce::TableListBoxModel
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;

    /** A click remembers the row (a second click on it forgets it); a double click opens it. */
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;

    /** The picked row is also the one the list refers to. */
    void pickRow (int rowNumber, juce::XmlElement* row) override;
    void dropPickedRow() override;
    void returnKeyPressed (int row) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;

    // MostrelWindowSetup
    /** A document window's end reloads the list (closing it after an issue or
        a storno); the end of a button's window acts by the button's command. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // juce::Button::Listener
    /** The browser's own buttons: while a window one of them opened is open,
        every button only brings that window forward; otherwise 1 searches
        again, 2 resends the unconfirmed invoices, 3 pays, 4 opens the bank
        statements, 5 and 6 the cash-register closing (mode 1 or 2, this
        workstation's premises and register), 7 the payment reminder. */
    void buttonClicked (juce::Button*) override;

    /** Sends the issued invoices still waiting for their fiscal confirmation
        once more, each as a subsequent submission, and confirms those whose
        reply gave an EOR. One workstation at a time: the run holds the named
        server lock resendLockPrefix + the database name. */
    void resendUnconfirmed();

    /** The prefix of the resend's named server lock. */
    static constexpr const char* resendLockPrefix = "mostrel_fiscal_resend:";

    // juce::Value::Listener
    void valueChanged (juce::Value&) override;

    // StrankaListener
    void setStrankaIDN (const stranka& record, int which) override;

    /** Fixes the browser to delivery notes (type 6), the type choice disabled. */
    void setTipPrenosnica();

    /** While a window the browser opened is open, its commands and clicks are ignored. */
    bool isBusy() const;

    /** How the delivery-note and received-invoice windows are made, installed by
        the code that builds them: id and mode as for Racun (14 opens a stored
        document, otherwise the type of a new one copied from id when above 0). */
    using DocumentMaker = std::function<std::unique_ptr<MostrelWindowAction> (int id, int mode)>;
    static void setPrenosnicaMaker (DocumentMaker maker);
    static void setPRacunMaker (DocumentMaker maker);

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
    void declareDocumentButtons();
    MWindow* openReminder();
    MWindow* openBankWindow();
    MWindow* openCashFinalize (int mode, const char* title);
    bool resendOne (SQLtoXml& data, int id, const juce::String& label);
    void openDocumentWindow (std::unique_ptr<MostrelWindowAction> window);
    std::unique_ptr<MostrelWindowAction> makeDocument (bool received, int id, int mode) const;
    /** Deletes the documents and their lines in one locked section, unless one
        of them was issued or journalled meanwhile; a failure's text is the
        one the user is shown. */
    juce::Result deleteStored (const juce::Array<int>& ids);
    SettingKey settingKey (const char* name) const;

    MostrelPropertyPanel filterPanel{this};
    MostrelPropertyPanel openPanel, paidPanel, intimePanel;
    bool izdani = true;

    juce::Rectangle<int> freeArea, tableArea, totalsArea, openArea, intimeArea, paidArea, leftColumn;
    std::unique_ptr<RStatusColors> statusColors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledBazeRacun)
};
