#pragma once

#include "cellar/plan/KletListener.h"
#include "cellar/treatments/SerijaListener.h"
#include "partners/StrankaListener.h"
#include "records/SkladisceListener.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"
#include "warehouse/ArtikelListener.h"

#include <memory>

class CalendarButtonPropertyComponent;
class KletChoicePropertyComponent;
class MostrelChoicePropertyComponent;
class PorociloPogoj;
class ArtikelTablePropertyComponent;
class PregledBaze;
class SerijaButtonPropertyComponent;
class SkladisceChoicePropertyComponent;
class StrankaButtonPropertyComponent;

/**
    The report window: the user chooses a report type, its period and the
    filters the report takes (batch, partner, article, warehouse, cellar),
    "PripraviPorocilo" fills the report, Print
    prints it (as a table under the page header, or on the report's own form)
    and Export writes it (one text file, or the report's group of files).

    It hosts one report at a time, made by the type's maker (PorociloTypes),
    owned here and shown right of the filters with its title above it. A new
    report, a picked batch, partner or article and a finished print put the
    report back into its empty state; the warehouse, cellar and dates take
    effect at the next "PripraviPorocilo". The chosen type, the dates and the
    date section's state are kept in the settings ("Porocilo:tip",
    "Porocilo:startdate", "Porocilo:enddate", "Porocilo:usecalendar").

    Owned by the button bar of its window. Message thread only.
*/
class Porocilo : public juce::Button::Listener,
                 public juce::Value::Listener,
                 public MostrelWindowSetup,
                 public MostrelWindowAction,
                 public juce::Component,
                 public SerijaListener,
                 public StrankaListener,
                 public ArtikelListener,
                 public SkladisceListener,
                 public KletListener
{
public:
    /** Builds the window with the stored type's report, empty. */
    Porocilo();
    ~Porocilo() override;

    //==============================================================================
    void buttonClicked (juce::Button*) override;

    /** Logs and repaints the whole window content. */
    virtual void updateTableContent();

    void valueChanged (juce::Value&) override;

    /** Closing print dialog: Print or Preview chosen puts the report into its empty state. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** 0 Close, 1 OK, 8 Print, 15 Export (asks whether to export the group
        when the report has one); other commands are refused. */
    bool buttonAction (int command) override;
    bool okAction() override;
    bool cancelAction() override;

    /** Prints the report with the dialog's settings: through the report's own
        print when it has one, else as a table (see printReport). */
    bool printAction (MostrelPrintSettings& settings) override;

    /** Opens the print dialog for the report's print group. */
    bool printAction() override;

    /** The pages of the report as a table: page header, title, table pages,
        statistics and the place, date and preparer block, a footer on every
        page. Draws only with a target. An element that cannot fit even an
        empty page is drawn cut at the page's foot, so the pages always end. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    /** Stores the type, the dates and the date section's state. */
    void prepareToClose() override;

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    /** The pickers hand their record here; the hosted report gets it in slot 1
        (when it takes that kind) and goes back to its empty state. */
    void setSerijaIDN (const serija& batch, int which) override;
    void setStrankaIDN (const stranka& partner, int which) override;
    using ArtikelListener::setIDN;
    void setIDN (const artikel& article, int which) override;

    //==============================================================================
    /** Replaces the hosted report by a new one of the type (none for a type
        without a report, with a log line). */
    void createReport (int type);

    /** Fills the hosted report for the type, dates and filters; nothing while
        the date section is closed. A cancelled or failed load leaves the
        report empty. */
    void reload();

    /** Puts the hosted report into its empty state (columns without rows). */
    void clearReport();

    /** Enables the pickers the hosted report uses and disables the others. */
    void showFilters();

    PregledBaze* getReport() const noexcept { return hostedReport.get(); }
    PorociloPogoj* getReportCondition() const;
    int getType() const noexcept { return tip; }

    MostrelPropertyPanel& getPanel() noexcept { return panel; }
    CalendarButtonPropertyComponent* getStartPicker() const noexcept { return startPicker; }
    CalendarButtonPropertyComponent* getEndPicker() const noexcept { return endPicker; }
    MostrelChoicePropertyComponent* getTypeChoice() const noexcept { return typeChoice; }
    SerijaButtonPropertyComponent* getBatchPicker() const noexcept { return serijaPicker; }
    StrankaButtonPropertyComponent* getPartnerPicker() const noexcept { return partnerPicker; }
    ArtikelTablePropertyComponent* getArticlePicker() const noexcept { return artikelPicker; }
    SkladisceChoicePropertyComponent* getWarehouseChoice() const noexcept { return skladisceChoice; }
    KletChoicePropertyComponent* getCellarChoice() const noexcept { return kletChoice; }
    juce::TextButton* getPrepareButton() const noexcept { return buttons.getFirst(); }

    juce::Value tipValue, skladisceValue, kletValue, useCalendarValue;

private:
    bool isDateSectionOpen() const;
    int printTitleHeight() const { return 2 * labelFontHeight; }

    std::unique_ptr<PregledBaze> hostedReport;
    MostrelPropertyPanel panel{this};
    CalendarButtonPropertyComponent* startPicker = nullptr;
    CalendarButtonPropertyComponent* endPicker = nullptr;
    MostrelChoicePropertyComponent* typeChoice = nullptr;
    SerijaButtonPropertyComponent* serijaPicker = nullptr;
    StrankaButtonPropertyComponent* partnerPicker = nullptr;
    ArtikelTablePropertyComponent* artikelPicker = nullptr;
    SkladisceChoicePropertyComponent* skladisceChoice = nullptr;
    KletChoicePropertyComponent* kletChoice = nullptr;

    juce::OwnedArray<juce::TextButton> buttons;
    juce::Array<int> commands;
    /** One slot per button for a window the button opened; none does yet. */
    juce::Array<juce::WeakReference<MWindow>> buttonWindows;

    int labelFontHeight = 0;
    int tip = 0;
    juce::Rectangle<int> innerArea, panelArea, reportArea;

    JUCE_DECLARE_NON_COPYABLE (Porocilo)
};
