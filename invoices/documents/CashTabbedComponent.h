#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class PregledBaze;

/**
    The tabs of a cash-register closing, tab bar at the top: for the cash
    register (mode 1) the documents paid in cash, by card and by cheque and
    their VAT by rate; for the other invoices (mode 2) those paid by bank
    transfer, e-invoice and compensation and their VAT by rate. Any other mode
    has no tabs. The tables come from ClosingTabFactory; a kind without an
    installed maker gives no tab.

    Owns the tables. Message thread only.
*/
class CashTabbedComponent : public juce::TabbedComponent
{
public:
    /** Makes the tables of the mode for the premises and the register (their
        ids go to every table). */
    CashTabbedComponent (int mode, int premisesId, int registerId);

    /** Deletes the tables from the last to the first. */
    ~CashTabbedComponent() override;

    /** Hands the change to every table, shown or not, recolours the tabs and
        makes the tab bar twice as deep as a label's font. */
    void lookAndFeelChanged() override;

    int getNumContents() const noexcept { return (int) contents.size(); }

    /** The table of a tab in tab order (owned here), or null. */
    PregledBaze* getContent (int index) const noexcept;

private:
    void addTable (std::unique_ptr<PregledBaze> table, const juce::String& caption);

    std::vector<std::unique_ptr<PregledBaze>> contents;
    int tabDepth = 30;

    JUCE_DECLARE_NON_COPYABLE (CashTabbedComponent)
};
