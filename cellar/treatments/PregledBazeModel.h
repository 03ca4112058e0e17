#pragma once

#include "records/EnotaCombo.h"
#include "ui/browser/PregledBaze.h"

/**
    The browser of the active bottle models: label, content of one bottle with
    four decimals, and unit, sorted by label. With editing on, models are
    added, changed and deleted in place: the label and the content in the
    browser's cell editor, the unit in a unit chooser; Save writes them all.
    Insert adds a row "model_novaoznaka" of 1 l that reaches the database only
    on Save. Delete takes a model out of use (its row stays with `active` 0),
    so the batches that name it keep their bottle size. With editing off (a
    choosing window) it shows no cell components.

    Message thread only; the window's button bar owns the browser.
*/
class PregledBazeModel : public PregledBaze
{
public:
    /** editFlags 1 for the editing window, 0 for the choosing one. Loads the
        rows at once. */
    explicit PregledBazeModel (int editFlags);
    ~PregledBazeModel() override;

    /** The column layout: header keys "model_" + column. */
    static const ColumnSpec& getLayout();

    /** The unit cell's chooser: the existing component when it is an EnotaCombo
        of this browser, else a new one (the existing component is deleted);
        bound to the row and column either way. The table owns it. */
    static EnotaCombo* refreshEnotaCell (juce::Component* existing, PregledBaze& owner, int row, int columnId);

    /** Appends the new model row flagged inserted. False when the browser has
        no rows to append to (its query failed). */
    bool insertAction() override;

    /** While editing: the cell editor for the content, the unit chooser for the
        unit; nothing for the other columns, nor for any while not editing. */
    juce::Component* refreshComponentForCell (int row, int columnId, bool isRowSelected,
                                              juce::Component* existing) override;

    /** Result column ids of the content and the unit. */
    static constexpr int volumenColumn = 3;
    static constexpr int enotaColumn = 5;
};
