#pragma once

#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <memory>

class BIzpisek;
class CalendarButtonPropertyComponent;
class MostrelChoicePropertyComponent;

/**
    The bank window: the imported statements of a period in the statement
    browser, the import of statement files, and the printed statement list.

    The user picks the period in the date section and "PripraviBankaManager"
    lists its statements; "ImportBank" imports the files chosen (several at
    once) behind the modal progress window and then lists the period again,
    with the first imported statement selected. Print prints the list under
    the page header, Export writes it as text. There is one report type; the
    type, the dates and the date section's state are kept in the settings
    ("BankaManager:tip", "BankaManager:startdate", "BankaManager:enddate",
    "BankaManager:usecalendar").

    Owned by the button bar of its window. Message thread only.
*/
class BankaManager : public juce::Button::Listener,
                     public juce::Value::Listener,
                     public MostrelWindowSetup,
                     public MostrelWindowAction,
                     public juce::Component
{
public:
    /** Builds the window with an empty statement browser. */
    BankaManager();
    ~BankaManager() override;

    /** The one report type's caption (translated) and value. */
    static void getReportTypes (juce::StringArray& captions, juce::Array<juce::var>& values);

    //==============================================================================
    void buttonClicked (juce::Button*) override;

    /** Refreshes the hosted browser's table and repaints. */
    virtual void updateTableContent();

    void valueChanged (juce::Value&) override;

    /** The print dialog closed: the list is read again for the period. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** 0 Close, 1 OK, 8 Print, 15 Export; other commands are refused. */
    bool buttonAction (int command) override;
    bool okAction() override;
    bool cancelAction() override;

    /** Opens the print dialog with the statement browser's print options. */
    bool printAction() override;

    /** The print loop over printReport, with the dialog's settings. */
    bool printAction (MostrelPrintSettings& settings) override;

    /** The pages of the list: page header, title with the period, table
        pages, preparer line, a footer on every page. Draws only with a
        target. An element that cannot fit even an empty page is drawn cut,
        so the pages always end. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    /** Stores the type, the dates and the date section's state. */
    void prepareToClose() override;

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** Replaces the hosted browser by a new one of the type (none for an
        unknown type, with a log line). */
    void createReport (int type);

    /** Lists the period's statements; nothing while the date section is closed. */
    void reload();

    /** Enables the pickers of the dates the browser uses. */
    void showFilters();

    /** Asks for statement files and imports them; the list is read again
        after an import that was not cancelled. */
    void importStatements();

    BIzpisek* getReport() const noexcept { return hostedReport.get(); }
    int getType() const noexcept { return tip; }
    MostrelPropertyPanel& getPanel() noexcept { return panel; }
    CalendarButtonPropertyComponent* getStartPicker() const noexcept { return startPicker; }
    CalendarButtonPropertyComponent* getEndPicker() const noexcept { return endPicker; }
    MostrelChoicePropertyComponent* getTypeChoice() const noexcept { return typeChoice; }
    juce::TextButton* getButton (int index) const noexcept { return buttons[index]; }
    juce::Rectangle<int> getPanelArea() const noexcept { return panelArea; }
    juce::Rectangle<int> getReportArea() const noexcept { return reportArea; }

    juce::Value tipValue, useCalendarValue;

private:
    bool isDateSectionOpen() const;
    int titleBandHeight() const { return 2 * lineHeight; }

    std::unique_ptr<BIzpisek> hostedReport;
    MostrelPropertyPanel panel{this};
    CalendarButtonPropertyComponent* startPicker = nullptr;
    CalendarButtonPropertyComponent* endPicker = nullptr;
    MostrelChoicePropertyComponent* typeChoice = nullptr;

    juce::OwnedArray<juce::TextButton> buttons;
    juce::Array<int> buttonIds;

    int lineHeight = 0;
    int tip = 0;
    juce::Rectangle<int> innerArea, panelArea, reportArea, leftArea;

    JUCE_DECLARE_NON_COPYABLE (BankaManager)
};
