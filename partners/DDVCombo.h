#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PregledBaze;

/**
    The VAT chooser in one cell of a table browser whose rows carry the VAT id
    in "ddvid" and its shown text in "DDV" (the document line grid). Choosing a
    rate writes both into the bound row, flags it modified and refreshes the
    browser. Items: the translated "Not selected" (VAT id 0), then the active
    rates of DDV; the item id is always the VAT id + 1.

    A row whose rate was deleted since shows that rate as an extra item; a row
    whose id is not among the loaded rates shows no item, and its id stays as
    it is until the user picks a rate. Arrow keys go to the table, so the
    selection moves instead of the rate. Message thread only; the table owns
    the combo.
*/
class DDVCombo : public juce::ComboBox, private juce::ComboBox::Listener
{
public:
    /** An unbound combo for a cell of the browser (not owned). Without the VAT
        table it stays empty and changes nothing. */
    explicit DDVCombo (PregledBaze& owner);
    ~DDVCombo() override;

    /** Binds the combo to a row and column of the browser and shows the row's
        VAT without writing anything back. */
    void setRowAndColumn (int row, int column);

    /** The body of the browser's refreshComponentForCell: reuses the existing
        component when it is a DDVCombo, else deletes it and makes one; then
        binds it. The table owns the result. */
    static DDVCombo* refreshForCell (juce::Component* existing, PregledBaze& owner, int row, int column);

    int getRow() const noexcept { return row; }
    int getColumn() const noexcept { return column; }

    bool keyPressed (const juce::KeyPress&) override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void buildItems (int extraID);

    PregledBaze& owner;
    int row = -1;
    int column = -1;
    int extraItemID = 0; ///< VAT id of the deleted rate shown for the bound row, 0 for none
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DDVCombo)
};
