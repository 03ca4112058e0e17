#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PregledBaze;

/**
    The unit chooser in one cell of a table browser whose rows carry the unit
    id in "enotaid" and its label in "enota" (the bottle-model browser).
    Items: every unit of table `enota`, read once when the combo is made,
    under its label trimmed of blanks; the item id is the unit id + 1.
    Choosing another unit than the row's writes both attributes into the row,
    flags it modified and refreshes the browser; the database changes when the
    browser is saved. Message thread only; the table owns the combo.
*/
class EnotaCombo : public juce::ComboBox, private juce::ComboBox::Listener
{
public:
    /** An unbound combo for a cell of the browser (not owned); 10 x 24. */
    explicit EnotaCombo (PregledBaze& owner);
    ~EnotaCombo() override;

    /** Binds the combo to a row (counted from 0 among the browser's rows) and a
        column, and shows the row's unit without writing anything back. */
    void setRowAndColumn (int row, int column);

    /** The body of a browser's refreshComponentForCell: reuses the existing
        component when it is an EnotaCombo of this browser, else deletes it and
        makes one; then binds it. The table owns the result. */
    static EnotaCombo* refreshForCell (juce::Component* existing, PregledBaze& owner, int row, int column);

    int getRow() const noexcept { return row; }
    int getColumn() const noexcept { return column; }

private:
    void comboBoxChanged (juce::ComboBox*) override;

    PregledBaze& owner;
    int row = -1;
    int column = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnotaCombo)
};
