#pragma once

#include "cellar/plan/PosodaListener.h"
#include "cellar/plan/TipizacijaOdlocitev.h"
#include "cellar/treatments/SredstvoListener.h"
#include "cellar/treatments/TreatmentKind.h"
#include "cellar/treatments/analiza.h"
#include "data/settings/SettingKey.h"
#include "partners/SortaListener.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

#include <array>
#include <memory>

class CalendarButtonPropertyComponent;
class LockedSection;
class SQLtoXml;
class TableLocks;
class SortaButtonPropertyComponent;

/**
    What the three cellar-operation editors (harvest intake, wine transfer and
    cellar work) share: the sections "Tipizacija", "Dodatno", "Opravilo" and
    "Analize" below the editor's own, the prefill from the vessel that gets the
    typing, the typing decision, the lock list of a posting, the treatments and
    the analysis written inside it, OK and Cancel, and the units remembered
    when the window closes.

    A posting is one locked section on one data object: every row of the
    operation, its treatments and its analysis are stored together or not at
    all, so a failed OK leaves nothing behind and the next OK posts the
    operation once.

    Owned by its window's button bar; message thread only.
*/
class KletnaOperacija : public juce::Component,
                        public juce::Value::Listener,
                        public MostrelWindowAction,
                        public PosodaListener,
                        public SortaListener,
                        public SredstvoListener
{
public:
    ~KletnaOperacija() override;

    /** Posts the operation; a failure carries the translated reason. */
    virtual juce::Result post() = 0;

    /** Posts: success closes the window and tells the opener; failure keeps
        it open with every value as entered. */
    bool okAction() override;

    /** Adds to the lock list every table the posting writes or reads: the
        wine movements, the journal, the vessel's change record, the nine
        treatment tables and the analysis. */
    static void addLockTables (TableLocks& tables);

    /** Closes without posting or storing anything. */
    bool cancelAction() override;

    /** Remembers the units of the treatments and of the analysis. */
    void prepareToClose() override;

    void resized() override;

    MostrelPropertyPanel& getPanel() noexcept { return *panel; }

    /** Whether the section "Tipizacija" is open. */
    bool isTypingOpen() const;

    /** The values behind the shared rows. */
    juce::Value typingLetnik, kvaliteta, ddv, cena, opombe;

    /** The values of treatment kind slot k (from 1), and of the analysis. */
    TreatmentKind::Values& getTreatment (int slot) { return treatments[(size_t) slot - 1]; }
    analiza::Values analysis;

    SortaButtonPropertyComponent* getTypingPicker() const noexcept { return typingPicker; }
    CalendarButtonPropertyComponent* getDatePicker() const noexcept { return datePicker; }

protected:
    /** vessels, varieties: the slots of the editor; typingSlot: the variety
        slot of "Tipizacija"; priceKey and its default: where the price of the
        vessel's wine is remembered. */
    KletnaOperacija (int vessels, int varieties, int typingSlot, const SettingKey& priceKey, double defaultPrice);

    /** Adds the shared sections below the editor's own (call it once, after
        them), the typing vintage starting as given. */
    void addSharedSections (const juce::String& startLetnik);

    /** The prefill from the vessel that gets the typing: its typed variety,
        its vintage and quality, "Tipizacija" open exactly for a typed vessel
        holding wine, its VAT rate and its price. */
    void prefill (const posoda& vessel);

    /** What the typing decision needs from the form, for vessel T as first read. */
    TipizacijaOdlocitev::Vhod typingInput (const posoda& vessel) const;

    /** The price as typed (cut to two decimals). */
    double readPrice() const;

    /** Remembers price and VAT rate as where the next operation of this kind
        starts; a rate below 1 (none) keeps the remembered one. Call it after
        the posting's commit only: a refused posting must not change them. */
    void rememberPriceAndVat (double price, int vat) const;

    /** Writes the treatments of every kind with an agent, then the analysis,
        on the posting's data object. Empty on success, otherwise the
        translation key of what failed (the analysis: failureKey). */
    juce::String writeTreatments (SQLtoXml& data, double volumen, int glavna, const juce::String& failureKey);

    /** Gives up a posting with the translated reason; a locked section the
        posting made is rolled back when it goes out of scope. */
    static juce::Result refuse (const juce::String& reason);

    /** Gives up a posting because vessel slot which was changed meanwhile:
        ends the section (rolled back), and only then shows the fresh vessel,
        so that the slot's reaction never runs while the tables are locked. */
    juce::Result refuseChanged (LockedSection& section, const posoda& fresh, int which);

    std::unique_ptr<MostrelPropertyPanel> panel;
    SortaButtonPropertyComponent* typingPicker = nullptr;
    CalendarButtonPropertyComponent* datePicker = nullptr;
    const int typingSlot;
    const SettingKey priceKey;

private:
    std::array<TreatmentKind::Values, 9> treatments;
    int typingSection = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KletnaOperacija)
};
