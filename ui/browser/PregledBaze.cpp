/*
 * Turns the result of a SELECT into a table and back into stored values. sqlQuery fills the row
 * tree, buildTable makes the header from the tree's COLUMN elements and the layout, and the cell
 * text methods format, check and decode values by the layout's display codes. Column names tie the
 * tree to the layout, while column ids tie it to the table header. Row pointers belong to the
 * current result, so a new query drops the cached one; reloadData then refreshes the table before
 * it looks for the pending referenced row.
 */
#include "PregledBaze.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/Dialogs.h"
#include "ui/windows/SQLProgressThread.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/browser/CellInput.h"
#include "ui/browser/CellText.h"
#include "ui/browser/PregledBazeDetail.h"
#include "ui/browser/Statistika.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/TypedRows.h"

using namespace PregledBazeDetail;

namespace
{
    constexpr int shownColumnFlags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                                     | juce::TableHeaderComponent::appearsOnColumnMenu
                                     | juce::TableHeaderComponent::sortable;

    /** The width a header cell needs to show its caption whole beside the sort
        arrow, measured as the look in use draws it. */
    int headerCaptionWidth (const juce::String& caption, int headerHeight)
    {
        float fontHeight = 0.5f * (float) headerHeight;
        int margins = 6;
        if (auto* look = dynamic_cast<LookAndFeel_Mostrel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
        {
            // The font grows with the header up to the look's default size: a header 20 high
            // allows at most 14.
            fontHeight = juce::jmin (look->getDefaultFontSize(), 0.7f * (float) headerHeight);
            margins = 8;
        }
        const juce::Font font (fontHeight, juce::Font::bold);
        // Half the header height is kept for the sort arrow. With a header 28 high and margins of
        // 8, the caption's rounded-up width grows by 8 + 14 + 1 = 23 pixels.
        return (int) std::ceil (font.getStringWidthFloat (caption)) + margins + headerHeight / 2 + 1;
    }
} // namespace

//==============================================================================
PregledBaze::PregledBaze (const juce::String& query, int mode, const ColumnSpec& layout)
    : editMode (mode), columnSpec (layout), sql (query)
{
    MostrelLog::writeFormatted ("PregledBaze::PregledBaze", "inside edit is %s", editState (editMode));

    if (sql.isEmpty())
        MostrelLog::write ("PregledBaze::PregledBaze", "FATAL ERROR - empty SQL query. Cant make table component.");

    progressMode = false;
    // Has to run before buildTable, which reads the columns and rows of this result.
    sqlQuery (sql);

    addAndMakeVisible (table);
    // While this constructor runs, virtual calls made by buildTable, such as
    // getColumnAutoSizeWidth, reach this class's versions and not a subclass's override.
    buildTable();
    tableFont.setHeight (14.0f);
}

PregledBaze::PregledBaze()
{
    MostrelLog::writeFormatted ("PregledBaze::PregledBaze", "inside edit is %s", editState (editMode));
    addAndMakeVisible (table);
    tableFont.setHeight (14.0f);
}

PregledBaze::~PregledBaze()
{
    // The bar was made with a reference to this browser, so it goes first, while the table and the
    // rows still exist.
    statistika.reset();
    // The table is a member and outlives this body, so it is detached from its owner before the
    // members are destroyed.
    table.setOwner (nullptr);
}

void PregledBaze::buildTable()
{
    table.setOwner (this);
    table.setColour (juce::ListBox::outlineColourId, juce::Colour::fromRGB (128, 128, 128));
    table.setOutlineThickness (1);

    addHeaderColumns();

    auto& header = table.getHeader();
    // Column 1 must already be in the header, as JUCE marks a sort column only when it finds one
    // with that id.
    header.setSortColumnId (1, true);
    header.setStretchToFitActive (true);
    table.setMultipleSelectionEnabled (true);

    // A column is as wide as its cells, and as its caption: a header cut to
    // "Davčn…" names nothing.
    for (int i = 0; i < header.getNumColumns (true); ++i)
    {
        // Index and count both refer to visible columns here, so a hidden column keeps the width
        // addHeaderColumns gave it.
        const int id = header.getColumnIdOfIndex (i, true);
        const int width = juce::jmax (getColumnAutoSizeWidth (id),
                                      headerCaptionWidth (header.getColumnName (id), table.getHeaderHeight()));
        if (width > 0)
            header.setColumnWidth (id, width);
    }

    // The null check lets buildTable run again without replacing an existing bar.
    if (statistika == nullptr && columnSpec.hasMeasures())
    {
        statistika = std::make_unique<Statistika> (*this);
        addAndMakeVisible (*statistika);
    }

    // A browser that no screen has sized opens as wide as its columns, with
    // room for a screenful of rows; its window follows (and stays within the
    // display).
    if (getWidth() == 0 && getHeight() == 0)
    {
        const int outline = 2 * table.getOutlineThickness();
        const int scrollbar = getLookAndFeel().getDefaultScrollbarWidth();
        // The row count is held between 10 and 20: 3 rows still get room for 10, and 500 rows get
        // room for 20.
        int height =
            table.getHeaderHeight() + juce::jlimit (10, 20, getNumRows()) * table.getRowHeight() + outline + scrollbar;
        // The statistics bar gets room as high as the header.
        if (statistika != nullptr)
            height += table.getHeaderHeight();
        setSize (header.getTotalWidth() + scrollbar + outline, height);
    }
}

void PregledBaze::addHeaderColumns()
{
    auto* columns = getColumns();
    if (columns == nullptr)
        return;

    auto& header = table.getHeader();
    for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
    {
        const auto name = column->getStringAttribute ("name");
        auto text = name;
        int width = column->getIntAttribute ("width", 0);
        int flags = shownColumnFlags;

        if (columnSpec.valid)
        {
            // A hidden column is still added, without flags, so the header keeps its id and the
            // column can be shown later. Lacking the menu flag, it is not offered in the column
            // menu.
            if (columnSpec.isHidden (name))
                flags = 0;

            // A column that is neither hidden nor listed as shown keeps its raw name as caption
            // and the width stored in the result.
            const int i = columnSpec.indexOfShown (name);
            if (i >= 0)
            {
                text = juce::translate (columnSpec.getHeaderKey (name));
                if (columnSpec.getWidthInChars (i) > 0)
                    width = textWidthInX (columnSpec.getWidthInChars (i));
            }
        }

        // The minimum width is 30 pixels and -1 sets no maximum. A width of 0 from the result is
        // provisional, since buildTable sizes the visible columns afterwards.
        header.addColumn (text, column->getIntAttribute ("columnId", 0), width, 30, -1, flags);
    }
}

int PregledBaze::textWidthInX (int characters) const
{
    // Layout widths count characters, so a width of 10 becomes the width of ten "X" in tableFont
    // and changes with that font.
    return juce::roundToInt (tableFont.getStringWidthFloat (juce::String::repeatedString ("X", characters)));
}

//==============================================================================
juce::XmlElement* PregledBaze::sqlQuery (const juce::String& query)
{
    MostrelLog::write ("PregledBaze::sqlQuery", "here");

    // The direct branch names the base class because this method hides the inherited one; an
    // unqualified call would call itself without end.
    if (progressMode)
        SQLProgressThread::runQuery (*this, query, this);
    else
        MySQLtoXml::sqlQuery (query);

    selectedText = {};
    // The cached pointer refers to a row of the previous result and must not be used with the new
    // one.
    selectedRowElement = nullptr;
    // Remembers the query last run, so reloadData repeats that one and not necessarily the
    // constructor's.
    sql = query;
    return getRoot();
}

void PregledBaze::updateTableContent()
{
    table.updateContent();
    if (statistika != nullptr)
        statistika->recalculate();
}

void PregledBaze::updateStatistikaLayout()
{
    if (statistika != nullptr)
        statistika->repaint();
}

void PregledBaze::reloadData()
{
    sqlQuery (sql);
    // The table must learn the new row count before a row is selected, because a JUCE list ignores
    // a row number beyond the count it knows.
    updateTableContent();
    selectReferencedRow();
}

void PregledBaze::setReferencedRow (const juce::String& column, const juce::String& value)
{
    referenceColumn = column;
    referenceValue = value;
}

void PregledBaze::selectReferencedRow()
{
    // An empty column name means that no reference is pending.
    if (referenceColumn.isEmpty())
        return;

    MostrelLog::write ("PregledBaze::selectReferencedRow",
                       "referenced row:" + referenceColumn + " value:" + referenceValue);

    const auto& rows = getRows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // The values are compared as text, so "7" does not match "07", and a row without the
        // attribute matches an empty reference value.
        if (rows[i]->getStringAttribute (referenceColumn) == referenceValue)
        {
            table.deselectAllRows();
            selectedRowElement = rows[i];
            table.selectRow ((int) i, false, true);
            table.scrollToEnsureRowIsOnscreen ((int) i);
            // The reference is used up once found; otherwise every later reload would pull the
            // selection back to this row.
            referenceColumn = {};
            referenceValue = {};
            return;
        }
    }

    MostrelLog::write ("PregledBaze::selectReferencedRow",
                       "WARNING: ref:" + referenceColumn + " ref value:" + referenceValue + " not found");
}

void PregledBaze::updateSelectedRow()
{
    const int last = table.getLastRowSelected();
    if (last >= 0 && table.isRowSelected (last))
    {
        selectedRow = last;
        return;
    }
    // With nothing selected in the table, an index set earlier stays in force, and the search
    // below runs only when there is none.
    if (selectedRow >= 0)
        return;

    selectedRow = -1;
    const auto& rows = getRows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Rows flagged deleted still take up positions: if rows 0 and 1 are deleted, the result is
        // 2.
        if (!SQLtoXml::isDeleted (rows[i]))
        {
            selectedRow = (int) i;
            return;
        }
    }
}

void PregledBaze::selectCell (int row, int column)
{
    cellJustSelected = true;
    setSelectedCell (row, column);
}

void PregledBaze::setSelectedCell (int row, int column)
{
    selectedRow = row;
    selectedColumn = column;
}

void PregledBaze::setEditMode (int mode)
{
    editMode = mode;
}

juce::XmlElement* PregledBaze::getSelectedRow()
{
    const int last = table.getLastRowSelected();
    // The cache is refreshed from the table when a row is selected there; without a selection the
    // last cached row is returned.
    if (last >= 0 && table.isRowSelected (last))
        selectedRowElement = getRow (last);
    return selectedRowElement;
}

void PregledBaze::clearSelection()
{
    table.deselectAllRows();
    // Needed beside the table's deselection, because getSelectedRow would otherwise go on
    // returning the cached row. The selectedRow and selectedColumn indices stay as they are.
    selectedRowElement = nullptr;
}

void PregledBaze::hideAllColumns()
{
    auto& header = table.getHeader();
    // Relies on ids running from 1 to the number of columns. Passing false counts hidden columns
    // too; a count of visible ones would shrink while the loop hides them and end it early.
    for (int id = 1; id <= header.getNumColumns (false); ++id)
        header.setColumnVisible (id, false);
}

void PregledBaze::showAllColumns()
{
    auto& header = table.getHeader();
    for (int id = 1; id <= header.getNumColumns (false); ++id)
        if (!header.isColumnVisible (id))
            header.setColumnVisible (id, true);
}

bool PregledBaze::hasIgnoredRows() const
{
    if (!partialStatistics)
        return false;
    // One row that is not deleted and carries a true "ign_stats" is enough; a missing attribute
    // counts as false.
    for (auto* row : getRows())
        if (!SQLtoXml::isDeleted (row) && row->getBoolAttribute ("ign_stats", false))
            return true;
    return false;
}

std::unique_ptr<PregledBaze> PregledBaze::Clone (const ColumnSpec& layout)
{
    // The copy is a plain PregledBaze, so the overrides of a subclass do not come along. A layout
    // that is not valid means that this browser's own is used.
    auto copy = std::make_unique<PregledBaze> (sql, editMode, layout.valid ? layout : columnSpec);
    if (copy == nullptr)
    {
        MostrelLog::write ("PregledBaze::Clone", "ERROR: nullptr returned");
        return nullptr;
    }

    copy->reloadData();

    auto& mine = table.getHeader();
    auto& theirs = copy->table.getHeader();
    // Visibility is carried over by column id, which both headers take from a result of the same
    // query.
    for (int id = 1; id <= mine.getNumColumns (false); ++id)
        theirs.setColumnVisible (id, mine.isColumnVisible (id));
    // A sort id of 0 means no sort column; passing it on clears the sort by column 1 that the
    // copy's constructor set.
    theirs.setSortColumnId (mine.getSortColumnId(), mine.getSortColumnId() == 0 || mine.isSortedForwards());
    return copy;
}

//==============================================================================
juce::String PregledBaze::getTextForCell (const juce::XmlElement* row, const juce::String& column,
                                          juce::Justification& justification,
                                          const juce::String& alternativeAttribute) const
{
    if (row == nullptr)
        return {};

    const auto attribute = alternativeAttribute.isNotEmpty() ? alternativeAttribute : column;

    // Without a layout there is no display code, so the stored value is shown unformatted and
    // centred.
    if (!columnSpec.valid)
    {
        justification = juce::Justification::centred;
        return row->getStringAttribute (attribute);
    }

    const int i = columnSpec.indexOfShown (column);
    // A column the layout does not show gives an empty text and leaves the caller's justification
    // untouched.
    if (i < 0)
        return {};

    return CellText::format (columnSpec.getDisplayCode (i), row->getStringAttribute (attribute),
                             columnSpec.getWidthInChars (i), justification);
}

juce::String PregledBaze::getTextForCellZbirnik (const juce::XmlElement* row, const juce::String& column,
                                                 juce::Justification& justification) const
{
    MostrelLog::write ("PregledBaze::getTextForCellZbirnik",
                       "delnastatistika_value:"
                           + (row != nullptr ? row->getStringAttribute ("delnastatistika_value") : juce::String()));
    return getTextForCell (row, column, justification, "delnastatistika_value");
}

juce::String PregledBaze::decodeTextForCell (const juce::String& text, const juce::String& column) const
{
    if (!columnSpec.valid)
        return text;
    const int i = columnSpec.indexOfShown (column);
    // Differs from a browser without a layout: there the typed text is returned unchanged, here a
    // column that is not shown gives an empty text.
    if (i < 0)
        return {};
    return CellText::decode (columnSpec.getDisplayCode (i), text);
}

juce::Result PregledBaze::checkTextForCell (const juce::String& text, const juce::String& column,
                                            const juce::XmlElement* row) const
{
    if (!columnSpec.valid)
        return juce::Result::ok();
    const int i = columnSpec.indexOfShown (column);
    // With no display code to check against, the text is accepted, as it is without a layout.
    if (i < 0)
        return juce::Result::ok();
    const int code = columnSpec.getDisplayCode (i);
    // The trimmed text serves the message of a refused date; the checks themselves receive the
    // text as typed.
    const auto quoted = "\"" + text.trim() + "\"";
    if (CellInput::isDate (code))
    {
        const auto checked = CellInput::check (code, text);
        return checked.failed() ? juce::Result::fail (checked.getErrorMessage() + " " + quoted) : checked;
    }

    // Code 13 shows nought as "-".
    const int decimals = CellText::decimalsKept (code);
    // A negative count of decimals means that the code has no number check, so the text passes.
    if (decimals < 0 || (code == 13 && text.trim() == "-"))
        return juce::Result::ok();

    // A digit past what the cell shows would be rounded away when the text is
    // decoded: the cell refuses it as a number row of a form does, and a
    // number its column cannot hold (a discount of 150 %) with it.
    auto limits = numberRangeFor (column, row);
    // Set after numberRangeFor, so an override can narrow the range but not change how many
    // decimals the display code allows.
    limits.decimals = decimals;
    const auto refused =
        MostrelNumberPropertyComponent::refusal (text, MostrelNumberPropertyComponent::Kind::decimal, limits);
    // An empty refusal text means the number was accepted.
    return refused.isEmpty() ? juce::Result::ok() : juce::Result::fail (refused);
}

MostrelNumberPropertyComponent::Limits PregledBaze::numberRangeFor (const juce::String&, const juce::XmlElement*) const
{
    return {};
}

bool PregledBaze::takeTypedDate (const juce::String& column, juce::String& text)
{
    // Without a layout the index stays -1, and the text passes as one of no date column.
    const int i = columnSpec.valid ? columnSpec.indexOfShown (column) : -1;
    if (i < 0 || !CellInput::isDate (columnSpec.getDisplayCode (i)))
        return true;

    // Checked before decoding, so after a refusal the caller still holds the text as the user
    // typed it.
    if (const auto checked = CellInput::check (columnSpec.getDisplayCode (i), text); checked.failed())
    {
        TypedRows::refuse (this,
                           getHeaderText (column) + ": " + checked.getErrorMessage() + " \"" + text.trim() + "\"");
        return false;
    }
    text = decodeTextForCell (text, column);
    return true;
}

int PregledBaze::textLimitFor (const juce::String& column)
{
    auto* columns = getColumns();
    auto* c = columns != nullptr ? columns->getChildByAttribute ("name", column) : nullptr;
    if (c == nullptr)
        return 0;
    // These names come from the result's column description and not from the shown name, so an
    // aliased column can still be traced to its table. From here on the local variable table hides
    // the member of the same name.
    const auto table = c->getStringAttribute ("org_table"), name = c->getStringAttribute ("org_name");
    if (table.isEmpty() || name.isEmpty())
        return 0;

    const auto key = table + "." + name;
    // A stored 0 counts as known too, so a column without a limit is not asked for again.
    if (const auto known = textLimits.find (key); known != textLimits.end())
        return known->second;
    // A data object of its own: the browser's keeps its result and flags.
    SQLtoXml lookup;
    // The type filter restricts the answer to varchar and char columns: a varchar(40) gives 40,
    // while a text column finds no row although the server lists a length for it.
    const int limit = lookup.sqlQueryOneInt ("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS"
                                             " WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='"
                                             + escapeString (table) + "' AND COLUMN_NAME='" + escapeString (name)
                                             + "' AND DATA_TYPE IN ('varchar','char')");
    textLimits[key] = limit;
    return limit;
}

juce::String PregledBaze::getHeaderText (const juce::String& column) const
{
    if (columnSpec.valid && columnSpec.indexOfShown (column) >= 0)
        return juce::translate (columnSpec.getHeaderKey (column));
    return column;
}

juce::Array<juce::XmlElement*> PregledBaze::getVisibleColumns() const
{
    juce::Array<juce::XmlElement*> visible;
    if (auto* columns = getColumns())
    {
        // The cast is needed because getHeader is not const; the header is only read here.
        auto& header = const_cast<MostrelTableListBox&> (table).getHeader();
        for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
        {
            const int id = column->getIntAttribute ("columnId", 0);
            // A query run after the header was built leaves the header as it is, so a column of
            // the current result may have no counterpart in it and is skipped.
            if (header.getIndexOfColumnId (id, false) >= 0 && header.isColumnVisible (id))
                visible.add (column);
        }
    }
    return visible;
}

juce::String PregledBaze::getAttributeNameForColumnId (int columnId) const
{
    auto* columns = getColumns();
    if (columns == nullptr)
    {
        MostrelLog::write ("PregledBaze::getAttributeNameForColumnId", "ERROR:no columns");
        return {};
    }
    for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
        if (column->getIntAttribute ("columnId", 0) == columnId)
            return column->getStringAttribute ("name");
    return {};
}

// When two result columns share a name, the first one's id is returned; an unknown name or a
// missing result gives -1.
int PregledBaze::getColumnIdForAttributeName (const juce::String& name) const
{
    if (auto* columns = getColumns())
        for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
            if (column->getStringAttribute ("name") == name)
                return column->getIntAttribute ("columnId", 0);
    return -1;
}

//==============================================================================
int PregledBaze::getNumRows()
{
    // The base class is named because the overloads here hide its version; an unqualified call
    // would recurse.
    return MySQLtoXml::getNumRows();
}

int PregledBaze::getNumRows() const
{
    return MySQLtoXml::getNumRows();
}

int PregledBaze::getColumnAutoSizeWidth (int columnId)
{
    const auto name = getAttributeNameForColumnId (columnId);

    if (columnSpec.valid)
    {
        const int i = columnSpec.indexOfShown (name);
        // A layout width of 0 falls through to measuring the rows, as does a column the layout
        // does not show.
        if (i >= 0 && columnSpec.getWidthInChars (i) > 0)
            return textWidthInX (columnSpec.getWidthInChars (i));
    }

    // The starting value and the 8 pixels added at the end make 40 the smallest measured width; a
    // widest text of 100 pixels gives 108. The stored values are measured, not their formatted
    // display texts.
    int widest = 32;
    for (auto* row : getRows())
        widest = juce::jmax (widest, juce::roundToInt (tableFont.getStringWidthFloat (row->getStringAttribute (name))));
    return widest + 8;
}

juce::var PregledBaze::getDragSourceDescription (const juce::SparseSet<int>& selectedRows)
{
    juce::XmlElement rows ("DATA");
    // The loop counts positions in the selection, and selectedRows[i] turns a position into a row
    // number: with rows 2 and 5 selected, i runs over 0 and 1.
    for (int i = 0; i < selectedRows.size(); ++i)
        if (auto* row = getRow (selectedRows[i]))
            rows.addChildElement (new juce::XmlElement (*row));

    // The rows were added as copies, since an XML element owns its children and the originals must
    // stay in the result tree. The description is text and therefore does not depend on the
    // browser's rows after the drag has begun.
    return rows.toString (juce::XmlElement::TextFormat().withoutHeader());
}
