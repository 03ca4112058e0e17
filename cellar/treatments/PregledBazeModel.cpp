/*
 * Lists the active bottle models and lets them be edited in place. insertAction adds a row only to
 * the loaded result, marked as inserted for a later Save. While editing is on,
 * refreshComponentForCell puts an editor on the content and a chooser on the unit; the other cells
 * are drawn as plain text.
 */
#include "PregledBazeModel.h"

#include "data/system/MostrelLog.h"

namespace
{
    // `active` is read (hidden) so that Delete deactivates a model instead of
    // removing its row: batches name it, and their bottles keep their litres.
    const char* const browserQuery =
        "SELECT model.id AS id,model.oznaka AS oznaka,model.volumen AS volumen,model.enota AS enotaid,"
        "enota.oznaka AS enota,model.active AS active FROM model LEFT JOIN enota ON enota.id=model.enota "
        "WHERE model.active=1";

    // Place of oznaka in the select list of browserQuery, counted from 1.
    constexpr int modelOznakaColumn = 2;

    // The litre: a new model is one litre until the user changes it.
    constexpr int newModelUnit = 7;
} // namespace

const ColumnSpec& PregledBazeModel::getLayout()
{
    static const ColumnSpec layout ("model_", {"id", "enotaid", "active"}, {"oznaka", "volumen", "enota"}, {6, 18, 2},
                                    {15, 10, 5});
    return layout;
}

PregledBazeModel::PregledBazeModel (int editFlags) : PregledBaze (browserQuery, editFlags, getLayout())
{
    table.getHeader().setSortColumnId (modelOznakaColumn, true);
}

PregledBazeModel::~PregledBazeModel() = default;

bool PregledBazeModel::insertAction()
{
    constexpr const char* tag = "PregledBazeModel::insertAction";
    if (getData() == nullptr)
    {
        MostrelLog::write (tag, "ERROR: no result to add a row to");
        setErrorMessage (TRANS ("Tabela ni podatkov"));
        return false;
    }

    // The attributes carry the aliases of browserQuery, so the new row reads like a loaded one.
    // enotaid and enota have to agree: the first is the stored reference, the second the text
    // shown.
    auto row = MySQLtoXml::createRow();
    row->setAttribute ("id", "auto");
    row->setAttribute ("oznaka", TRANS ("model_novaoznaka"));
    row->setAttribute ("volumen", 1);
    row->setAttribute ("enotaid", newModelUnit);
    row->setAttribute ("enota", "l");
    row->setAttribute ("active", 1);

    auto* added = appendRow (std::move (row));
    if (added == nullptr)
    {
        setErrorMessage (TRANS ("Tabela ni podatkov"));
        return false;
    }
    MostrelLog::writeFormatted (tag, "%d rows in table now", getNumRows());

    // The flag goes on the pointer that appendRow returned, since row gave up its element in the
    // move.
    MySQLtoXml::setInserted (added);
    updateTableContent();
    repaint();
    MostrelLog::write (tag, "done");
    return true;
}

EnotaCombo* PregledBazeModel::refreshEnotaCell (juce::Component* existing, PregledBaze& owner, int row, int columnId)
{
    return EnotaCombo::refreshForCell (existing, owner, row, columnId);
}

juce::Component* PregledBazeModel::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    if (isEditing())
    {
        // Both helpers take over the existing component, so it must not be deleted on these paths.
        if (columnId == volumenColumn)
            return getEditableCell (existing, this, row, columnId);
        if (columnId == enotaColumn)
            return refreshEnotaCell (existing, *this, row, columnId);
    }

    // The table leaves the old component to this method, which must return it or delete it. This
    // also clears the editors left in the cells once editing is switched off.
    delete existing;
    return nullptr;
}
