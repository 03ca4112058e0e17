#pragma once

#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <memory>

class CalendarButtonPropertyComponent;
class CashTabbedComponent;
class SQLtoXml;
class racun;

/**
    The cash-register closing of one business premises and one register: the
    issued documents of the period, by payment method and with their VAT by
    rate, each in a tab; OK writes the closing (a `zakljucek` row with the
    totals and the period's end) and opens the print dialog of the closing
    report.

    Mode 1 closes the cash register (cash, card, cheque), mode 2 the other
    invoices (bank transfer, e-invoice, compensation). The period starts at
    the last closing of the mode, premises and register (shown, never
    changed) and ends now or at an earlier picked end; it includes its start
    and excludes its end, so every document falls into exactly one closing.

    The totals written are those of the documents the tables list at the
    moment of the closing: the tables are read again, added up and the row
    inserted inside one locked section, which an issue (that write-locks
    `zakljucek`) waits for, or which waits for the issue.

    Owned by the button bar of its window (Cancel 0, Print 8, OK 1). Message
    thread only.
*/
class CashFinalize : public juce::Button::Listener,
                     public juce::Value::Listener,
                     public MostrelWindowSetup,
                     public MostrelWindowAction,
                     public juce::Component
{
public:
    /** Builds the window for the mode, the premises and the register and loads
        the tabs from the last closing up to now. */
    CashFinalize (int mode, int premisesId, int registerId);
    ~CashFinalize() override;

    /** ClosingPeriod::isOpen: whether the document lies after the last closing
        that governs it. */
    static bool isOpen (const racun& document, SQLtoXml* data = nullptr);

    /** ClosingPeriod::zadnjiDatumZakljucka: the end of the last closing. */
    static juce::String zadnjiDatumZakljucka (int tip, int poslovni = -1, int blagajna = -1);

    //==============================================================================
    /** Own buttons (there are none): the common screen pattern. */
    void buttonClicked (juce::Button*) override;

    /** Tells every tab's table that its rows changed, and repaints. */
    virtual void updateTableContent();

    /** A picked end date: an end later than now is refused with a warning (the
        calendar keeps the picked date) and the period ends now; the tabs are
        loaded again. */
    void valueChanged (juce::Value&) override;

    /** The closing print dialog: after OK the opener hears of the closing. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** 1 OK, 0 Cancel, 8 Print; other commands are refused. */
    bool buttonAction (int command) override;

    /** Closes the period: with no document in any tab, or without Yes to the
        question, the window closes and nothing is written; otherwise the row is
        written and the print dialog opens, the window staying open. False when
        the row could not be written (nothing is stored, nothing printed), with
        "Zakljucka ni mogoce zapisati" and the server's text as the error text. */
    bool okAction() override;
    bool cancelAction() override;

    /** The closing report on pages of area: the company header, the title of
        the mode on the first page, every tab with rows as its report title
        (bold) over its table, one after another, and the signature block of
        place and date and who prepared it (setting "uporabnik"). Draws only on
        target; returns the pages. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    /** Opens the print dialog of the closing report. */
    bool printAction() override;
    using MostrelWindowAction::printAction;

    /** Stores the dates the two calendars show. */
    void prepareToClose() override;

    void paintOverChildren (juce::Graphics&) override {}
    void resized() override;

    //==============================================================================
    /** Hands every tab the period and loads it again. */
    void reload();

    int getMode() const noexcept { return tip; }
    CashTabbedComponent* getTabs() const noexcept { return tabs.get(); }
    CalendarButtonPropertyComponent* getStartPicker() const noexcept { return startPicker; }
    CalendarButtonPropertyComponent* getEndPicker() const noexcept { return endPicker; }

    /** The period as the tabs get it ("%Y-%m-%d %H:%M:%S", the start as the
        server wrote the last closing). */
    juce::String getPeriodStart() const { return startValue.toString(); }
    juce::String getPeriodEnd() const { return endValue.toString(); }

    /** The value the end calendar edits. */
    juce::Value pickedEndValue;

private:
    /** Writes the closing row in one locked section over the tabs' tables; a
        failure's text is the screen's message and the server's reason. */
    juce::Result writeClosing();

    const int tip, poslovni, blagajna;
    MostrelPropertyPanel panel{this};
    CalendarButtonPropertyComponent* startPicker = nullptr;
    CalendarButtonPropertyComponent* endPicker = nullptr;
    juce::Value startValue, endValue;
    juce::Rectangle<int> innerArea, panelArea, tabArea;

    juce::OwnedArray<juce::Button> buttons;
    juce::Array<int> commands;
    juce::Array<juce::WeakReference<MWindow>> buttonWindows;

    /** Declared last, so it goes first: its tables must not outlive the rest. */
    std::unique_ptr<CashTabbedComponent> tabs;

    JUCE_DECLARE_NON_COPYABLE (CashFinalize)
};
