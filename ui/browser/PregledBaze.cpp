#include "PregledBaze.h"

#include "data/Dialogs.h"
#include "data/IconvConverter.h"
#include "data/MostrelLog.h"
#include "ui/MostrelWindowSetup.h"
#include "ui/browser/CellText.h"
#include "ui/browser/EditableText.h"
#include "ui/browser/RowComparator.h"
#include "ui/browser/Statistika.h"

namespace
{
    const char* editState (int mode)
    {
        return (mode & 0xff) != 0 ? "enabled" : "disabled";
    }

    constexpr int shownColumnFlags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                                     | juce::TableHeaderComponent::appearsOnColumnMenu
                                     | juce::TableHeaderComponent::sortable;

    // Rows the sort inserts after each group carry the group's column id; no
    // other row has it, so they are told apart from rows the user coloured,
    // ignored or deleted.
    const char* const partialStatisticsMark = "delnastatistika_cidx";

    bool isPartialStatisticsRow (const juce::XmlElement& row)
    {
        return row.hasAttribute (partialStatisticsMark);
    }

    juce::Font plainLabelFont (juce::LookAndFeel& lookAndFeel)
    {
        juce::Label plain;
        return lookAndFeel.getLabelFont (plain);
    }

    juce::String padded (juce::String text, int length, bool inFront)
    {
        const int missing = length - text.length();
        if (missing <= 0)
            return text;
        const auto blanks = juce::String::repeatedString (" ", missing);
        return inFront ? blanks + text : text + blanks;
    }

    juce::String aligned (const juce::String& text, double width, const juce::String& alignment)
    {
        const int w = (int) width;
        if (alignment.containsIgnoreCase ("L"))
            return padded (text, w, false);
        if (alignment.containsIgnoreCase ("R"))
            return padded (text, w, true);
        return padded (padded (text, (int) (width * 0.5), true), w, false);
    }

    // Starts a new line once the last one is full, else puts a blank between cells.
    void separate (juce::String& text, int lineWidth)
    {
        if (text.isEmpty())
            return;
        const int lastBreak = text.lastIndexOfChar ('\n');
        const int lastLine = text.length() - (lastBreak + 1);
        text << (lastLine < lineWidth ? " " : "\n");
    }

    struct ReceiptColumn
    {
        juce::String name, alignment;
        double width = 0.0;

        explicit ReceiptColumn (const juce::String& spec)
        {
            const int first = spec.indexOfChar (':');
            const int last = spec.lastIndexOfChar (':');
            if (first < 0)
            {
                name = spec;
                return;
            }
            name = spec.substring (0, first);
            width = spec.substring (first + 1, last > first ? last : spec.length()).getDoubleValue();
            alignment = last > first ? spec.substring (last + 1) : juce::String();
        }
    };
} // namespace

//==============================================================================
PregledBaze::PregledBaze (const juce::String& query, int mode, const ColumnSpec& layout)
    : editMode (mode), columnSpec (layout), sql (query)
{
    MostrelLog::writeFormatted ("PregledBaze::PregledBaze", "inside edit is %s", editState (editMode));

    if (sql.isEmpty())
        MostrelLog::write ("PregledBaze::PregledBaze", "FATAL ERROR - empty SQL query. Cant make table component.");

    progressMode = false;
    sqlQuery (sql);

    addAndMakeVisible (table);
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
    statistika.reset();
    table.setOwner (nullptr);
}

void PregledBaze::buildTable()
{
    table.setOwner (this);
    table.setColour (juce::ListBox::outlineColourId, juce::Colour::fromRGB (128, 128, 128));
    table.setOutlineThickness (1);

    addHeaderColumns();

    auto& header = table.getHeader();
    header.setSortColumnId (1, true);
    header.setStretchToFitActive (true);
    table.setMultipleSelectionEnabled (true);

    for (int i = 0; i < header.getNumColumns (true); ++i)
    {
        const int id = header.getColumnIdOfIndex (i, true);
        const int width = getColumnAutoSizeWidth (id);
        if (width > 0)
            header.setColumnWidth (id, width);
    }

    if (statistika == nullptr && columnSpec.hasMeasures())
    {
        statistika = std::make_unique<Statistika> (*this);
        addAndMakeVisible (*statistika);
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
            if (columnSpec.isHidden (name))
                flags = 0;

            const int i = columnSpec.indexOfShown (name);
            if (i >= 0)
            {
                text = juce::translate (columnSpec.getHeaderKey (name));
                if (columnSpec.getWidthInChars (i) > 0)
                    width = textWidthInX (columnSpec.getWidthInChars (i));
            }
        }

        header.addColumn (text, column->getIntAttribute ("columnId", 0), width, 30, -1, flags);
    }
}

int PregledBaze::textWidthInX (int characters) const
{
    return juce::roundToInt (tableFont.getStringWidthFloat (juce::String::repeatedString ("X", characters)));
}

//==============================================================================
juce::XmlElement* PregledBaze::sqlQuery (const juce::String& query)
{
    MostrelLog::write ("PregledBaze::sqlQuery", "here");

    if (progressMode)
        SQLtoXml::sqlQuery (query, this);
    else
        MySQLtoXml::sqlQuery (query);

    selectedText = {};
    selectedRowElement = nullptr;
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
    if (referenceColumn.isEmpty())
        return;

    MostrelLog::write ("PregledBaze::selectReferencedRow",
                       "referenced row:" + referenceColumn + " value:" + referenceValue);

    const auto& rows = getRows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i]->getStringAttribute (referenceColumn) == referenceValue)
        {
            table.deselectAllRows();
            selectedRowElement = rows[i];
            table.selectRow ((int) i, false, true);
            table.scrollToEnsureRowIsOnscreen ((int) i);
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
    if (selectedRow >= 0)
        return;

    selectedRow = -1;
    const auto& rows = getRows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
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
    if (last >= 0 && table.isRowSelected (last))
        selectedRowElement = getRow (last);
    return selectedRowElement;
}

void PregledBaze::clearSelection()
{
    table.deselectAllRows();
    selectedRowElement = nullptr;
}

void PregledBaze::hideAllColumns()
{
    auto& header = table.getHeader();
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
    for (auto* row : getRows())
        if (!SQLtoXml::isDeleted (row) && row->getBoolAttribute ("ign_stats", false))
            return true;
    return false;
}

std::unique_ptr<PregledBaze> PregledBaze::Clone (const ColumnSpec& layout)
{
    auto copy = std::make_unique<PregledBaze> (sql, editMode, layout.valid ? layout : columnSpec);
    if (copy == nullptr)
    {
        MostrelLog::write ("PregledBaze::Clone", "ERROR: nullptr returned");
        return nullptr;
    }

    copy->reloadData();

    auto& mine = table.getHeader();
    auto& theirs = copy->table.getHeader();
    for (int id = 1; id <= mine.getNumColumns (false); ++id)
        theirs.setColumnVisible (id, mine.isColumnVisible (id));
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

    if (!columnSpec.valid)
    {
        justification = juce::Justification::centred;
        return row->getStringAttribute (attribute);
    }

    const int i = columnSpec.indexOfShown (column);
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
    if (i < 0)
        return {};
    return CellText::decode (columnSpec.getDisplayCode (i), text);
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
        auto& header = const_cast<MostrelTableListBox&> (table).getHeader();
        for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
        {
            const int id = column->getIntAttribute ("columnId", 0);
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

int PregledBaze::getColumnIdForAttributeName (const juce::String& name) const
{
    if (auto* columns = getColumns())
        for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
            if (column->getStringAttribute ("name") == name)
                return column->getIntAttribute ("columnId", 0);
    return -1;
}

//==============================================================================
void PregledBaze::setIgnoredRow (juce::XmlElement* row)
{
    if (row == nullptr)
        return;
    SQLtoXml::setBkgColour (row, juce::Colour::fromRGB (0, 128, 0).withAlpha (0.2f));
    SQLtoXml::setIgnStats (row);
}

void PregledBaze::setDelnaStatistika (juce::XmlElement* row, const juce::String& value, int columnId)
{
    if (row == nullptr)
        return;
    row->setAttribute ("delnastatistika_value", value);
    row->setAttribute (partialStatisticsMark, columnId);
}

juce::String PregledBaze::getDelnaStatistikaValue (const juce::XmlElement* row)
{
    return row != nullptr ? row->getStringAttribute ("delnastatistika_value") : juce::String();
}

int PregledBaze::getDelnaStatistikaColumn (const juce::XmlElement* row)
{
    return row != nullptr ? row->getIntAttribute (partialStatisticsMark, 0) : 0;
}

//==============================================================================
int PregledBaze::getNumRows()
{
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
        if (i >= 0 && columnSpec.getWidthInChars (i) > 0)
            return textWidthInX (columnSpec.getWidthInChars (i));
    }

    int widest = 32;
    for (auto* row : getRows())
        widest = juce::jmax (widest, juce::roundToInt (tableFont.getStringWidthFloat (row->getStringAttribute (name))));
    return widest + 8;
}

juce::var PregledBaze::getDragSourceDescription (const juce::SparseSet<int>& selectedRows)
{
    juce::XmlElement rows ("DATA");
    for (int i = 0; i < selectedRows.size(); ++i)
        if (auto* row = getRow (selectedRows[i]))
            rows.addChildElement (new juce::XmlElement (*row));

    return rows.toString (juce::XmlElement::TextFormat().withoutHeader());
}

//==============================================================================
void PregledBaze::paintRowBackground (juce::Graphics& g, int rowNumber, int, int, bool selected)
{
    if (selected)
        g.fillAll (juce::Colour::fromRGB (173, 216, 230));

    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    if (row->getBoolAttribute ("deleted", false))
        g.fillAll (juce::Colour::fromRGB (255, 0, 0).withAlpha (0.2f));
    if (row->getBoolAttribute ("inserted", false))
        g.fillAll (juce::Colour::fromRGB (0, 128, 0).withAlpha (0.2f));
    if (row->getBoolAttribute ("modified", false))
        g.fillAll (juce::Colour::fromRGB (0, 0, 255).withAlpha (0.2f));
    if (row->hasAttribute ("bkg_colour"))
        g.fillAll (SQLtoXml::getBkgColour (row));
}

void PregledBaze::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool)
{
    g.setColour (juce::Colours::black);
    auto font = tableFont;
    font.setHeight (juce::jmin (font.getHeight(), 0.7f * (float) height));
    g.setFont (font);

    if (auto* row = getRow (rowNumber))
    {
        auto justification = juce::Justification (juce::Justification::centred);
        const auto text = getTextForCell (row, getAttributeNameForColumnId (columnId), justification);
        g.drawText (text, 2, 0, width - 4, height, justification, true);
    }

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRect (width - 1, 0, 1, height);
}

void PregledBaze::paintOverChildren (juce::Graphics& g)
{
    const bool hasRows = getNumRows() > 0;
    if (hasRows && searchText.isEmpty())
        return;

    const auto font = plainLabelFont (getLookAndFeel()).boldened();
    const auto text = hasRows ? searchText : TRANS ("Tabela ni podatkov");
    const float fontHeight = font.getHeight();
    const float width = font.getStringWidthFloat (text) + (hasRows ? 2.0f : 1.5f) * fontHeight;
    const auto centre = (hasRows ? getLocalBounds() : table.getBounds()).getCentre().toFloat();
    const auto bubble = juce::Rectangle<float> (width, 1.5f * fontHeight).withCentre (centre);

    const auto background = findColour (juce::ResizableWindow::backgroundColourId);
    g.setColour (background.withAlpha (0.8f));
    g.fillRoundedRectangle (bubble, 10.0f);
    g.setColour (background.contrasting().withAlpha (0.8f));
    g.drawRoundedRectangle (bubble, 10.0f, 2.0f);
    g.setColour (juce::Colours::black);
    g.setFont (font);
    g.drawText (text, bubble, juce::Justification::centred, false);
}

void PregledBaze::lookAndFeelChanged()
{
    tableFont = plainLabelFont (juce::LookAndFeel::getDefaultLookAndFeel());
    repaint();
}

void PregledBaze::resized()
{
    MostrelLog::write ("PregledBaze::resized", "here");

    auto area = getLocalBounds();
    const int rowHeight = table.getRowHeight();
    const int headerHeight = table.getHeader().getHeight();
    const int outline = table.getOutlineThickness();
    const int bar = table.getHorizontalScrollBar().isVisible() ? table.getHorizontalScrollBar().getHeight() : 0;
    const int content = getNumRows() * rowHeight + bar + 2 * outline + headerHeight;

    if (statistika != nullptr && getNumRows() > 0)
    {
        const auto strip = content > area.getHeight() - headerHeight
                               ? area.removeFromBottom (rowHeight)
                               : area.removeFromBottom (area.getHeight() - content);
        statistika->setBounds (strip.getX(), strip.getY(), strip.getWidth(), headerHeight);
    }

    table.setBounds (area);
}

//==============================================================================
void PregledBaze::sortOrderChanged (int columnId, bool forwards)
{
    if (columnId == 0)
        return;

    removePartialStatistics();

    juce::Array<juce::XmlElement*> selected;
    const auto selection = table.getSelectedRows();
    for (int i = 0; i < selection.size(); ++i)
        if (auto* row = getRow (selection[i]))
            selected.add (row);
    table.deselectAllRows();

    const auto key = getAttributeNameForColumnId (columnId);
    if (auto* data = getData())
    {
        RowComparator comparator (key, forwards ? 1 : -1);
        data->sortChildElements (comparator, true);
        reindexRows();
    }

    if (partialStatistics)
        insertPartialStatistics (key, columnId);

    // The table learns the new row count first, so every row can be selected again.
    updateTableContent();
    for (auto* row : selected)
    {
        const int index = indexOfRow (row);
        if (index >= 0)
            table.selectRow (index, false, false);
    }
}

void PregledBaze::removePartialStatistics()
{
    removeRows ([] (const juce::XmlElement& row) { return isPartialStatisticsRow (row); });
}

void PregledBaze::insertPartialStatistics (const juce::String& key, int columnId)
{
    StatCore core;
    juce::String titleKey;
    if (columnSpec.valid)
        core.initMeasures (columnSpec, titleKey);

    juce::String groupValue;
    for (int i = 0; i < MySQLtoXml::getNumRows(); ++i)
    {
        auto* row = getRow (i);
        const auto value = row->getStringAttribute (key);
        if (i == 0)
            groupValue = value;
        if (value == groupValue)
            core.addRow (row);

        auto* next = getRow (i + 1);
        if (next != nullptr && next->getStringAttribute (key) == value)
            continue;

        auto total = std::make_unique<juce::XmlElement> (*row);
        // A copied row flag would make Save write or delete the sub-total row.
        for (auto* flag : {"inserted", "modified", "deleted"})
            total->removeAttribute (flag);

        setIgnoredRow (total.get());
        setDelnaStatistika (total.get(), value, columnId);
        if (auto* columns = getColumns())
            for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
                if (column->getStringAttribute ("name").isNotEmpty())
                    total->setAttribute (column->getStringAttribute ("name"), juce::String());
        core.storeResults (total.get());

        if (titleKey.isNotEmpty() && columnSpec.valid)
        {
            for (int m = 0; m < columnSpec.measureNames.size(); ++m)
            {
                if (columnSpec.getMeasureKind (m) == StatCore::S_title)
                {
                    total->setAttribute (columnSpec.measureNames[m], juce::translate (titleKey));
                    break;
                }
            }
        }

        insertRow (i + 1, std::move (total));
        ++i;
        if (auto* after = getRow (i + 1))
            groupValue = after->getStringAttribute (key);
        core.resetValues();
    }
}

//==============================================================================
bool PregledBaze::windowHasButton (int command)
{
    return window != nullptr && window->hasButton (command);
}

void PregledBaze::returnKeyPressed (int)
{
    if (isEditing())
        return;

    if (windowHasButton (7))
    {
        window->setExitValue (7);
        notifyMWindowListener();
    }
}

bool PregledBaze::keyPressed (const juce::KeyPress& key)
{
    MostrelLog::write ("PregledBaze::keyPressed", "INFO key pressed:" + juce::String ((int) key.getTextCharacter()));

    if (key.isKeyCode (juce::KeyPress::rightKey))
        return moveEditor (1);
    if (key.isKeyCode (juce::KeyPress::leftKey))
        return moveEditor (-1);

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        MostrelLog::write ("PregledBaze::keyPressed", "up/down key " + juce::String (selectedRow));
        updateSelectedRow();
        MostrelLog::write ("PregledBaze::keyPressed", "updated row " + juce::String (selectedRow));
        return showEditor (selectedRow, selectedColumn);
    }

    if (searchColumn.isEmpty())
        return false;

    const auto mods = key.getModifiers();
    const bool plain = !(mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
    const auto character = key.getTextCharacter();

    if (key.getKeyCode() == 0)
    {
        MostrelLog::write ("PregledBaze::keyPressed", "WARNING: invalid key pressed");
        return false;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey) && plain)
        searchText = {};
    else if (key.isKeyCode (juce::KeyPress::returnKey) && mods.getRawFlags() == 0)
        ; // the search runs again with the same text
    else if ((key.isKeyCode (juce::KeyPress::backspaceKey) || key.isKeyCode (juce::KeyPress::deleteKey))
             && mods.getRawFlags() == 0)
        searchText = searchText.dropLastCharacters (1);
    else if (character > ' ')
        searchText << juce::String::charToString (character);
    else if (key.isKeyCode (juce::KeyPress::spaceKey) && mods.getRawFlags() == 0)
    {
        if (searchText.trim().isEmpty())
            return false;
        searchText << " ";
    }
    else
        return false;

    return searchRows();
}

bool PregledBaze::searchRows()
{
    table.deselectAllRows();

    auto needle = searchText.trim();
    enum class Mode
    {
        none,
        startsWith,
        contains
    } mode = Mode::startsWith;
    if (needle.isEmpty())
        mode = Mode::none;
    else if (needle.containsChar ('%'))
    {
        needle = needle.removeCharacters ("%");
        mode = Mode::contains;
    }

    bool first = true;
    const auto& rows = getRows();
    for (size_t i = 0; i < rows.size() && mode != Mode::none; ++i)
    {
        const auto value = rows[i]->getStringAttribute (searchColumn).trim();
        const bool matches = mode == Mode::startsWith ? value.startsWithIgnoreCase (needle)
                                                      : (needle.isEmpty() || value.containsIgnoreCase (needle));
        if (!matches)
            continue;

        if (first)
        {
            selectedRowElement = rows[i];
            table.selectRow ((int) i, false, true);
            first = false;
        }
        else
        {
            table.selectRow ((int) i, true, false);
        }
    }

    repaint();
    return true;
}

bool PregledBaze::moveEditor (int step)
{
    auto& header = table.getHeader();
    const int n = header.getNumColumns (false);
    const int saved = selectedColumn;

    int id = selectedColumn + step;
    if (cellJustSelected)
    {
        cellJustSelected = false;
        id = selectedColumn;
    }

    for (; step > 0 ? id <= n : id >= 1; id += step)
    {
        if (id < 1 || id > n || header.getIndexOfColumnId (id, false) < 0 || !header.isColumnVisible (id))
            continue;

        updateSelectedRow();
        if (showEditor (selectedRow, id))
        {
            selectedColumn = id;
            return true;
        }
    }

    selectedColumn = saved;
    return false;
}

//==============================================================================
bool PregledBaze::showEditor (int row, int columnId)
{
    auto* columnElement =
        getColumns() != nullptr ? getColumns()->getChildByAttribute ("columnId", juce::String (columnId)) : nullptr;
    MostrelLog::write (
        "PregledBaze::showEditor",
        "vstopam za vrstico:" + juce::String (row) + " stolpec:" + juce::String (columnId) + " tabela:"
            + (columnElement != nullptr ? columnElement->getStringAttribute ("org_table") : juce::String()));

    if (getData() == nullptr)
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: prazna tabela");
        return false;
    }
    if (columnId < 0)
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: indeks stolpca negative:" + juce::String (columnId));
        return false;
    }
    if (row < 0 || row >= getNumRows())
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: nisem najdu vrstice:" + juce::String (row));
        return false;
    }

    table.scrollToEnsureRowIsOnscreen (row);
    table.scrollToEnsureColumnIsOnscreen (columnId);
    auto* cell = table.getCellComponent (columnId, row);
    if (cell == nullptr)
    {
        MostrelLog::write ("PregledBaze::showEditor", "Nisem najdu komponente za vrstico:" + juce::String (row)
                                                          + " stolpec:" + juce::String (columnId));
        return false;
    }

    MostrelLog::write ("PregledBaze::showEditor", "defocusing all");
    lastEditor = nullptr;
    if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
        juce::Component::unfocusAllComponents();
    table.selectRow (row, false, true);

    // Selecting may have refreshed the row's cells.
    cell = table.getCellComponent (columnId, row);
    const auto suffix = juce::String (columnId) + "," + juce::String (row);

    if (auto* label = dynamic_cast<juce::Label*> (cell))
    {
        MostrelLog::write ("PregledBaze::showEditor", "showing Label editor");
        label->showEditor();
        if (auto* editor = label->getCurrentTextEditor())
        {
            editor->setName ("label " + suffix);
            lastEditor = editor;
            editor->grabKeyboardFocus();
            for (int attempt = 0; attempt < 3 && !editor->hasKeyboardFocus (true); ++attempt)
            {
                MostrelLog::write ("PregledBaze::showEditor", "grabbing focus to label editor");
                editor->grabKeyboardFocus();
            }
        }
    }
    else if (cell != nullptr)
    {
        cell->grabKeyboardFocus();
        cell->setName ("celica " + suffix);
        lastEditor = cell;
    }

    MostrelLog::write ("PregledBaze::showEditor",
                       "store col " + juce::String (columnId) + " and row " + juce::String (row));
    setSelectedCell (row, columnId);
    MostrelLog::write ("PregledBaze::showEditor", "done");
    return true;
}

bool PregledBaze::showEditor (juce::XmlElement* row, const juce::String& column)
{
    if (row == nullptr || getData() == nullptr)
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: prazna tabela ali nullptr vrstica za stolpec " + column);
        return false;
    }

    auto name = column;
    if (name.isEmpty())
    {
        const int kind = row->getIntAttribute ("atip", 0);
        if (kind >= 2 && kind <= 4)
            name = "Kolicina";
        else if (kind >= 5 && kind <= 117)
            name = "Ident";
        else
        {
            MostrelLog::write ("PregledBaze::showEditor",
                               "ERROR: stolpec ni podan, in ne najdemo atip polja:" + juce::String (kind));
            return false;
        }
    }

    const int columnId = getColumnIdForAttributeName (name);
    if (columnId < 0)
    {
        MostrelLog::write ("PregledBaze::showEditor", "ERROR: nisem najdu tega stolpca:" + name);
        return false;
    }

    int index = indexOfRow (row);
    if (index < 0)
        index = getNumRows();

    const bool shown = showEditor (index, columnId);
    MostrelLog::write ("PregledBaze::showEditor", "done");
    return shown;
}

bool PregledBaze::showEditor()
{
    MostrelLog::write ("PregledBaze::showEditor", "pokazi editor za vrstico:" + juce::String (selectedRow)
                                                      + " stolpec:" + juce::String (selectedColumn));
    if (selectedRow >= 0 && selectedColumn >= 0)
        return showEditor (selectedRow, selectedColumn);
    return false;
}

juce::Component* PregledBaze::getEditableCell (juce::Component* existing, PregledBaze* browser, int row, int columnId)
{
    auto* label = dynamic_cast<EditableText*> (existing);
    if (label == nullptr)
    {
        delete existing;
        label = new EditableText (*browser);
    }
    label->setRowAndColumn (row, columnId);
    return label;
}

//==============================================================================
void PregledBaze::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    MostrelLog::writeFormatted ("PregledBaze::cellClicked", "row %d clicked %d times", rowNumber,
                                e.getNumberOfClicks());
    selectCell (rowNumber, columnId);

    auto* row = getRow (rowNumber);
    if (row == nullptr)
        return;

    const auto name = getAttributeNameForColumnId (columnId);
    selectedText = row->getStringAttribute (name);
    MostrelLog::writeFormatted ("PregledBaze::cellClicked", "selected text is %s column name is %s, edit is %s",
                                selectedText.toRawUTF8(), name.toRawUTF8(), editState (editMode));

    if (!isEditing())
    {
        if (row == selectedRowElement)
        {
            table.deselectAllRows();
            selectedRowElement = nullptr;
            return;
        }

        selectedRowElement = row;
        if (windowHasButton (7))
        {
            window->setExitValue (7);
            notifyMWindowListener();
        }
        return;
    }

    if (e.getNumberOfClicks() < 2)
    {
        if (row == selectedRowElement)
            clearSelection();
        else
            selectedRowElement = row;
        return;
    }

    selectedRowElement = row;
    const auto old = row->getStringAttribute (name);

    juce::StringArray values{old};
    if (askForTexts (0, TRANS ("Edit"), {}, {name}, {juce::String()}, values, TRANS ("Ok"), TRANS ("Cancel")) != 1
        || values[0].isEmpty())
        return;

    auto text = values[0];
    while (!checkCompliance (name, text))
    {
        juce::StringArray retry{text};
        if (askForTexts (2, TRANS ("Napaka pri urejanju"),
                         TRANS ("Pri spreminjanju je prišlo do napake. stara vrednost je bila ") + old, {name},
                         {juce::String()}, retry, TRANS ("Ok"), TRANS ("Cancel"), this)
            != 1)
            return;
        text = retry[0];
    }

    // A decimal typed with a comma passes the check but would not be written back.
    if (auto* columns = getColumns())
        if (auto* column = columns->getChildByAttribute ("name", name))
            if (column->getIntAttribute ("type", 0) == 2)
                text = text.replaceCharacter (',', '.');

    if (text == old)
        return;

    row->setAttribute (name, text);
    MySQLtoXml::setModified (row);
    updateTableContent();
    repaint();
}

//==============================================================================
bool PregledBaze::buttonAction (int command)
{
    if (auto* opener = dynamic_cast<MostrelWindowSetup*> (this))
    {
        if (opener->childWindow != nullptr)
        {
            MostrelLog::write ("PregledBaze::buttonAction", "one window is still open");
            return true;
        }
    }

    MostrelLog::write ("PregledBaze::buttonAction", "inside PregledBaze");

    switch (command)
    {
        case 0:
            return cancelAction();
        case 1:
            return okAction();
        case 2:
            return cancelActionAsk();
        case 3:
        {
            bool result = true;
            if (isEditing())
            {
                result = editAction();
            }
            else
            {
                MostrelLog::write ("PregledBaze::buttonAction", "tukaj bom sel ven");
                notifyMWindowListener();
            }
            closeWindow = false;
            return result;
        }
        case 4:
        {
            const int inserted = saveInserted ("id", false);
            MostrelLog::writeFormatted ("PregledBaze::buttonAction", "%d rows inserted", inserted);
            const int updated = saveModified (juce::StringArray ("id"));
            MostrelLog::writeFormatted ("PregledBaze::buttonAction", "%d rows updated", updated);
            const int deleted = saveDeleted ("id");
            MostrelLog::writeFormatted ("PregledBaze::buttonAction", "%d rows deleted", deleted);

            updateTableContent();
            closeWindow = false;

            // A row the database refused keeps its flag; the user must know that
            // it was not stored, and the window must not go on as if it was.
            const auto failure = saveFailureText();
            if (failure.isNotEmpty())
            {
                setErrorMessage (failure);
                return false;
            }

            notifyMWindowListener();
            return true;
        }
        case 5:
        {
            const bool result = deleteAction();
            closeWindow = false;
            return result;
        }
        case 6:
        {
            const bool result = insertAction();
            closeWindow = false;
            return result;
        }
        case 8:
        {
            const bool result = printAction();
            closeWindow = false;
            return result;
        }
        case 9:
        {
            const bool result = previewAction();
            closeWindow = false;
            return result;
        }
        case 15:
        {
            const bool result = exportAction();
            closeWindow = false;
            return result;
        }
        default:
            MostrelLog::write (
                "PregledBaze::buttonAction",
                "PAZI ta gumb nima nobene povezave. Preveri ce imas tipkasko napako ali naredi nov buttnAction");
            return false;
    }
}

juce::String PregledBaze::saveFailureText()
{
    int unsaved = 0;
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row) || row->getBoolAttribute ("inserted", false)
            || row->getBoolAttribute ("modified", false))
            ++unsaved;
    }

    if (unsaved == 0)
        return {};

    auto text = TRANS ("Nekaterih vrstic ni bilo mogoce shraniti") + " (" + juce::String (unsaved) + ")";
    if (getLastError().isNotEmpty())
        text << "\n" << getLastError();
    return text;
}

bool PregledBaze::insertAction()
{
    auto* columns = getColumns();
    if (columns == nullptr || getData() == nullptr)
    {
        MostrelLog::write ("PregledBaze::insertAction", "ERROR: no result to add a row to");
        setErrorMessage (TRANS ("Tabela ni podatkov"));
        return false;
    }

    juce::StringArray names, labels, values;
    for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
    {
        const auto name = column->getStringAttribute ("name");
        if (name == "id" || name == "active")
            continue;
        names.add (name);
        labels.add (name + ":");
        values.add (TRANS ("enter some text here"));
    }

    if (askForTexts (0, TRANS ("Insert"), TRANS ("Dodajanje"), names, labels, values, TRANS ("Save"), TRANS ("Cancel"),
                     this)
        != 1)
        return true;

    auto row = MySQLtoXml::createRow();
    for (auto* column : columns->getChildWithTagNameIterator ("COLUMN"))
    {
        const auto name = column->getStringAttribute ("name");
        if (name == "id")
            row->setAttribute (name, "auto");
        else if (name == "active")
            row->setAttribute (name, "1");
        else
            row->setAttribute (name, values[names.indexOf (name)]);
    }

    auto* added = appendRow (std::move (row));
    MySQLtoXml::setInserted (added);
    updateTableContent();
    repaint();
    return true;
}

bool PregledBaze::editAction()
{
    if (selectedRowElement == nullptr)
        return false;

    MostrelLog::write ("PregledBaze::editAction", "WARNING not implemented for this class, try doubleclicking");
    MySQLtoXml::setModified (selectedRowElement);
    updateTableContent();
    return true;
}

bool PregledBaze::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

bool PregledBaze::cancelActionAsk()
{
    if (!isEditing())
        return cancelAction();

    if (askYesNoCancel (1, TRANS ("Cancel"), TRANS ("cancel edit question"), this) == 1)
    {
        closeWindow = true;
        notifyMWindowListener();
    }
    else
    {
        closeWindow = false;
    }
    return true;
}

bool PregledBaze::deleteAction()
{
    const auto selection = table.getSelectedRows();
    if (selection.isEmpty())
        return false;

    for (int i = selection.size(); --i >= 0;)
        if (auto* row = getRow (selection[i]))
            if (!isPartialStatisticsRow (*row))
                row->setAttribute ("deleted", "1");

    table.deselectAllRows();
    selectedRowElement = nullptr;
    updateTableContent();
    repaint();
    return true;
}

bool PregledBaze::deleteActionAsk (const juce::String& column)
{
    const auto selection = table.getSelectedRows();
    if (selection.isEmpty())
        return false;

    if (column.isNotEmpty())
    {
        auto* named = getSelectedRow();
        const auto question = TRANS ("Want to delete") + " '"
                              + (named != nullptr ? named->getStringAttribute (column) : juce::String()) + "' "
                              + (selection.size() > 1 ? TRANS ("and others...") : juce::String()) + "?";
        if (!askOkCancel (TRANS ("Delete"), question, this))
            return false;
    }

    for (int i = selection.size(); --i >= 0;)
        if (auto* row = getRow (selection[i]))
            if (!isPartialStatisticsRow (*row))
                SQLtoXml::setDeleted (row, true);

    table.deselectAllRows();
    selectedRowElement = nullptr;
    updateTableContent();
    repaint();
    return true;
}

//==============================================================================
bool PregledBaze::exportAction()
{
    const auto chosen =
        chooseFileToSave (TRANS ("Choose a file to save..."), juce::File::getCurrentWorkingDirectory(), "*.txt");
    if (chosen == juce::File())
        return true;

    const auto file = chosen.withFileExtension (".txt");
    const int result = exportToText (file.getFullPathName(), 1, ";", "\r\n", {}, true);

    if (result < 0)
        showMessage (2, TRANS ("Report export"),
                     TRANS ("Problems occured when exporting report to ") + file.getFullPathName(), this);
    else
        showMessage (3, TRANS ("Report export"), TRANS ("Report exported to ") + file.getFullPathName(), this);
    return true;
}

int PregledBaze::exportToText (const juce::String& path, int codePage, const juce::String& separator,
                               const juce::String& lineEnd, const juce::String& emptyCellText, bool withHeader)
{
    MostrelLog::write ("PregledBaze::exportToText", "filetocreate:" + path);

    const juce::File file (path);
    if (file.exists())
        file.deleteFile();

    juce::FileOutputStream out (file, 32768);
    if (!out.openedOk())
        return -1;

    if (codePage != 1)
    {
        MostrelLog::write ("PregledBaze::exportToText", "ERROR: no codepage specified");
        return -2;
    }

    IconvConverter converter ("CP1250", "UTF-8");
    const auto columns = getVisibleColumns();

    if (withHeader)
    {
        juce::StringArray headers;
        for (auto* column : columns)
            headers.add (getHeaderText (column->getStringAttribute ("name")));

        juce::MemoryBlock bytes;
        if (!converter.convertToBytes (headers.joinIntoString (separator) + lineEnd, bytes))
        {
            MostrelLog::write ("PregledBaze::exportToText", "ERROR:failed to convert header text");
            return -3;
        }
        if (!out.write (bytes.getData(), bytes.getSize()))
            MostrelLog::write ("PregledBaze::exportToText", "ERROR:failed to export encoded header text");
    }

    int written = 0, leftOut = 0;
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row))
            continue;

        juce::StringArray cells;
        for (auto* column : columns)
        {
            auto justification = juce::Justification (juce::Justification::centred);
            const auto text = getTextForCell (row, column->getStringAttribute ("name"), justification);
            cells.add (text.isEmpty() ? emptyCellText : text);
        }

        juce::MemoryBlock bytes;
        if (!converter.convertToBytes (cells.joinIntoString (separator) + lineEnd, bytes))
        {
            MostrelLog::write ("PregledBaze::exportToText", "ERROR:failed to convert row text");
            ++leftOut;
            continue;
        }
        if (!out.write (bytes.getData(), bytes.getSize()))
        {
            MostrelLog::write ("PregledBaze::exportToText", "ERROR:failed to export encoded row");
            ++leftOut;
            continue;
        }
        ++written;
    }

    out.flush();

    // A row that is missing from the file must not pass for a complete export.
    if (leftOut > 0)
    {
        MostrelLog::writeFormatted ("PregledBaze::exportToText", "ERROR: %d rows left out of the export", leftOut);
        return -4;
    }
    return written;
}

juce::String PregledBaze::printTablePOS (int lineWidth, const juce::StringArray& specs)
{
    juce::Array<ReceiptColumn> columns;
    for (auto& spec : specs)
        columns.add (ReceiptColumn (spec));

    printLayout.colwidths.clearQuick();
    for (auto& c : columns)
        printLayout.colwidths.add ((float) c.width);

    juce::String header;
    for (auto& c : columns)
    {
        auto text = c.name.trim();
        if (columnSpec.valid && columnSpec.indexOfShown (c.name) >= 0)
            text = juce::translate (columnSpec.getHeaderKey (c.name));
        if (c.width < text.length())
            text = text.substring (0, (int) (c.width - 1)) + ".";
        header << aligned (text, c.width, c.alignment);
        separate (header, lineWidth);
    }
    header << juce::String::repeatedString ("-", lineWidth) << "\n";

    juce::String rows;
    int printed = 0;
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row))
            continue;
        ++printed;

        for (auto& c : columns)
        {
            auto justification = juce::Justification (juce::Justification::centred);
            const auto text = getTextForCell (row, c.name, justification).trim().substring (0, (int) c.width);
            rows << aligned (text, c.width, c.alignment);
            separate (rows, lineWidth);
        }
    }

    printLayout.numrows = printed + (columnSpec.hasMeasures() && statistika != nullptr ? 1 : 0);

    const auto result = header + rows;
    MostrelLog::write ("PregledBaze::printTablePOS", "koncal printanje tabele:" + result);
    return result;
}

//==============================================================================
// Printing the table
namespace
{
    double printOption (MostrelPrintSettings& settings, const char* name, double standard)
    {
        const auto value = settings.getValue (juce::Identifier (name)).getValue();
        return value.isVoid() ? standard : (double) value;
    }

    bool printFlag (MostrelPrintSettings& settings, const char* name)
    {
        const auto value = settings.getValue (juce::Identifier (name)).getValue();
        return value.isVoid() ? false : (bool) value;
    }

    const juce::Colour printGrey{(juce::uint8) 170, (juce::uint8) 170, (juce::uint8) 170};

    /** Frames are filled, not stroked: black, then the inside in the background. */
    void fillFrame (myPrint* target, juce::Rectangle<float> cell, float top, float left, float bottom, float right,
                    juce::Colour inside)
    {
        if (target == nullptr)
            return;
        target->setFill (juce::Colours::black);
        target->fillRect (cell);
        target->setFill (inside);
        target->fillRect (
            {cell.getX() + left, cell.getY() + top, cell.getWidth() - left - right, cell.getHeight() - top - bottom});
        target->setFill (juce::Colours::black);
    }

    void fillGlyphs (myPrint* target, const juce::GlyphArrangement& glyphs)
    {
        if (target == nullptr)
            return;
        juce::Path path;
        glyphs.createPath (path);
        target->fillPath (path, juce::AffineTransform());
    }
} // namespace

juce::Array<juce::XmlElement*> PregledBaze::getPrintableRows (bool zbirnik) const
{
    juce::Array<juce::XmlElement*> printable;
    if (zbirnik && !partialStatistics)
        return printable;
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row))
            continue;
        if (zbirnik && !row->getBoolAttribute ("ign_stats", false))
            continue;
        printable.add (row);
    }
    return printable;
}

bool PregledBaze::hasPrintSummaryRow() const
{
    return columnSpec.hasMeasures() && statistika != nullptr;
}

int PregledBaze::getPrintTableHeight (juce::Font font)
{
    return (int) (((float) (int) font.getHeight() + 4.0f) * (float) (getNumRows() + 1));
}

int PregledBaze::printTableInit (myPrint*, juce::Rectangle<int> area, juce::Font font, MostrelPrintSettings& settings)
{
    auto& layout = printLayout;
    const bool zbirnik = printFlag (settings, "zbirnik");
    layout.cellborder = (float) printOption (settings, "tablecellborder", 0.2) * font.getHeight();

    const auto printable = getPrintableRows (zbirnik);
    layout.numrows = printable.size();
    if (hasPrintSummaryRow())
    {
        ++layout.numrows;
        MostrelLog::write ("PregledBaze::printTableInit", "Stejem tudi zadnjo summary vrstico");
    }

    const auto visible = getVisibleColumns();
    layout.colwidths.clearQuick();
    for (auto* column : visible)
    {
        const auto name = column->getStringAttribute ("name");
        float width = 0.0f;
        if (columnSpec.valid)
        {
            width = 10.0f;
            const int i = columnSpec.indexOfShown (name);
            const int chars = i >= 0 ? columnSpec.getWidthInChars (i) : 0;
            if (chars >= 1)
                width = tableFont.getStringWidthFloat (juce::String::repeatedString ("X", chars));
        }
        else
        {
            for (auto* row : printable)
                width = juce::jmax (width, (float) row->getStringAttribute (name).length());
        }
        layout.colwidths.add (width);
    }

    float total = 0.0f;
    for (auto w : layout.colwidths)
        total += w;
    for (auto& w : layout.colwidths)
        // Columns with nothing to measure share the width evenly.
        w = total > 0.0f ? w / total * (float) area.getWidth()
                         : (float) area.getWidth() / (float) layout.colwidths.size();

    layout.printfont = font;
    layout.roww = 2.0f * layout.cellborder + font.getHeight();
    layout.colh = (layout.roww - 2.0f * layout.cellborder) * (float) (int) printOption (settings, "headerlines", 1)
                  + 2.0f * layout.cellborder;

    // A page always takes at least one row, so a low area can neither divide by
    // zero nor leave the page count growing without end.
    layout.rowsperpage = juce::jmax (1, (int) (((float) area.getHeight() - layout.colh) / layout.roww));
    layout.numpages = layout.numrows / layout.rowsperpage;
    if (layout.numpages * layout.rowsperpage < layout.numrows)
        ++layout.numpages;
    layout.rowsperpage_offset = 0;

    MostrelLog::writeFormatted ("PregledBaze::printTableInit",
                                "font: roww:%.2f font pixels:%.2f font points:%.2f numrows: %d", (double) layout.roww,
                                (double) font.getHeight(), (double) font.getHeightInPoints(), layout.numrows);
    MostrelLog::writeFormatted ("PregledBaze::printTableInit",
                                "Printing setup total %d rows - %d rows per page x %d pages available %d",
                                layout.numrows, layout.rowsperpage, layout.numpages, area.getHeight());
    return layout.numpages;
}

int PregledBaze::printTableResize (myPrint* target, juce::Rectangle<int> area, juce::Font font, int page,
                                   MostrelPrintSettings& settings)
{
    auto& layout = printLayout;
    const int previousRows = layout.rowsperpage;
    const int previousOffset = layout.rowsperpage_offset;
    const int previousPages = layout.numpages;

    printTableInit (target, area, font, settings);
    MostrelLog::writeFormatted ("PregledBaze::printTableResize", "page:%d prej je %d strani, offset je %d", page,
                                previousPages, previousOffset);

    const int first = previousRows * page + previousOffset;
    layout.rowsperpage_offset = first - layout.rowsperpage * page;
    if (first >= layout.numrows)
        return 0;

    layout.numpages = (layout.numrows - layout.rowsperpage_offset) / layout.rowsperpage;
    if (layout.numpages * layout.rowsperpage + layout.rowsperpage_offset < layout.numrows)
        ++layout.numpages;
    MostrelLog::writeFormatted ("PregledBaze::printTableResize", "page:%d sedaj je %d strani, offset %d", page,
                                layout.numpages, layout.rowsperpage_offset);
    return layout.numpages;
}

int PregledBaze::printTableFromPage (myPrint* target, juce::Rectangle<int> area, int page, int& y,
                                     MostrelPrintSettings& settings)
{
    return printTableFromRowOrPage (target, area, -1, page, y, settings);
}

int PregledBaze::printTableFromRow (myPrint* target, juce::Rectangle<int> area, int row, int& y,
                                    MostrelPrintSettings& settings)
{
    return printTableFromRowOrPage (target, area, row, -1, y, settings);
}

int PregledBaze::printTableFromRowOrPage (myPrint* target, juce::Rectangle<int> area, int row, int page, int& y,
                                          MostrelPrintSettings& settings)
{
    auto& layout = printLayout;
    auto& font = layout.printfont;
    const bool zbirnik = printFlag (settings, "zbirnik");
    const bool pageMode = row < 0;
    const float cb = layout.cellborder;
    const int bottom = area.getY() + area.getHeight();
    if (target != nullptr)
        target->setFill (juce::Colours::black);

    const auto visible = getVisibleColumns();
    const int numVisible = visible.size();
    auto widthOf = [&] (int i) { return i < layout.colwidths.size() ? layout.colwidths[i] : 0.0f; };
    auto leftEdge = [&] (int i) { return i == 0 ? 0.4f : 0.2f; };
    auto rightEdge = [&] (int i) { return i == numVisible - 1 ? 0.4f : 0.2f; };

    // Header row
    {
        const int style = (int) printOption (settings, "headerstyle", 0);
        const int hlines = (int) ((layout.colh - 2.0f * cb) / juce::jmax (0.001f, layout.roww - 2.0f * cb));
        float x = (float) area.getX();
        for (int i = 0; i < numVisible; ++i)
        {
            const float w = widthOf (i);
            const juce::Rectangle<float> cell (x, (float) area.getY(), w, layout.colh);
            if (style == 0)
            {
                if (target != nullptr)
                {
                    target->setFill (printGrey);
                    target->fillRect (cell);
                    target->setFill (juce::Colours::white);
                }
                font.setBold (true);
            }
            else
            {
                if (target != nullptr)
                {
                    target->setFill (juce::Colours::black);
                    target->fillRect (cell);
                    target->setFill (juce::Colours::white);
                    target->fillRect (
                        {x + leftEdge (i), cell.getY() + 0.2f, w - leftEdge (i) - rightEdge (i), layout.colh - 0.4f});
                    target->setFill (juce::Colours::black);
                }
                font.setBold (style == 1);
            }

            const auto text = getHeaderText (visible[i]->getStringAttribute ("name"));
            juce::GlyphArrangement glyphs;
            if (hlines < 2)
                glyphs.addFittedText (font, text, x + cb, cell.getY() + cb, w - 2.0f * cb, layout.colh - 2.0f * cb,
                                      juce::Justification::centred, juce::jmax (1, hlines));
            else
                glyphs.addJustifiedText (font, text, x + cb, (float) area.getY() + font.getHeight(), w - 2.0f * cb,
                                         juce::Justification::horizontallyCentred);
            fillGlyphs (target, glyphs);
            x += (float) (int) w;
        }
    }

    font.setBold (false);
    int rowY = area.getY() + (int) layout.colh;
    const int first = pageMode ? layout.rowsperpage * page + layout.rowsperpage_offset : row;
    if (target != nullptr)
        target->setFill (juce::Colours::black);

    float lastDrawnHeight = 0.0f;
    const auto printable = getPrintableRows (zbirnik);
    for (int index = juce::jmax (0, first); index < printable.size(); ++index)
    {
        auto* item = printable[index];
        const bool firstOfCall = lastDrawnHeight == 0.0f;

        juce::GlyphArrangement glyphs;
        float x = (float) area.getX();
        for (int i = 0; i < numVisible; ++i)
        {
            const float w = widthOf (i);
            const auto name = visible[i]->getStringAttribute ("name");
            juce::Justification justification (juce::Justification::left);
            juce::String text;
            if (zbirnik && visible[i]->getIntAttribute ("columnId", 0) == getDelnaStatistikaColumn (item))
                text = getTextForCellZbirnik (item, name, justification);
            else
                text = getTextForCell (item, name, justification);
            text = text.trim();
            if (pageMode)
                glyphs.addFittedText (font, text, x + cb, (float) rowY + cb, w - 2.0f * cb, layout.roww - 2.0f * cb,
                                      justification, 2);
            else
                glyphs.addJustifiedText (font, text, x + cb, (float) rowY + font.getHeight(), w - 2.0f * cb,
                                         justification);
            x += (float) (int) w;
        }

        const float h = pageMode ? layout.roww : glyphs.getBoundingBox (0, -1, true).getHeight() + cb;
        // Page mode keeps to the page arithmetic, so a row height that is not a
        // whole number cannot put a row on two pages. The first row of a call is
        // always placed: a row taller than the area would otherwise be passed
        // from page to page for ever.
        const bool beyondPage = pageMode && index >= first + layout.rowsperpage;
        const bool tooLow = rowY + (int) h > bottom && !firstOfCall;
        const bool leftOut = beyondPage || tooLow;

        x = (float) area.getX();
        for (int i = 0; i < numVisible; ++i)
        {
            const float w = widthOf (i);
            if (leftOut)
            {
                if (target != nullptr && lastDrawnHeight > 0.0f)
                    target->fillRect ({x, (float) rowY, w, juce::jmin (0.4f, lastDrawnHeight)});
            }
            else
            {
                const auto inside = item->hasAttribute ("bkg_colour") && !zbirnik ? SQLtoXml::getBkgColour (item)
                                                                                  : juce::Colours::white;
                fillFrame (target, {x, (float) rowY, w, h}, 0.2f, leftEdge (i), 0.2f, rightEdge (i), inside);
            }
            x += (float) (int) w;
        }

        if (leftOut)
        {
            MostrelLog::writeFormatted ("PregledBaze::printTableFromRowOrPage",
                                        "prevelika vrstica %d, damo na drugo stran", index);
            y = rowY;
            return index;
        }
        if (rowY + (int) h > bottom)
            MostrelLog::writeFormatted ("PregledBaze::printTableFromRowOrPage",
                                        "row %d is higher than the free area, printed past its foot", index);

        fillGlyphs (target, glyphs);
        rowY += (int) h;
        lastDrawnHeight = h;
    }

    // The summary row carries the statistics bar's results under the last row.
    if (hasPrintSummaryRow())
    {
        const int summaryIndex = layout.numrows - 1;
        const bool onThisPage = !pageMode || summaryIndex < first + layout.rowsperpage;
        const bool fits = rowY + (int) layout.roww <= bottom || lastDrawnHeight == 0.0f;
        if (onThisPage && fits)
        {
            auto* bar = dynamic_cast<Statistika*> (statistika.get());
            if (bar == nullptr)
            {
                MostrelLog::write ("PregledBaze::printTableFromRowOrPage", "ERROR: ni statistike");
                y = rowY;
                return 0;
            }

            const float ry = (float) rowY;
            int labelEnd = area.getX();
            juce::GlyphArrangement caption;
            if (bar->getTitle().isNotEmpty())
            {
                font.setBold (true);
                const auto title = juce::translate (bar->getTitle());
                const float cw = font.getStringWidthFloat (title);
                caption.addFittedText (font, title, (float) area.getX() + cb, ry + cb, cw, layout.roww - 2.0f * cb,
                                       juce::Justification::centred, 1);
                font.setBold (false);
                labelEnd = area.getX() + (int) (2.0f * cb + cw);

                float x = (float) area.getX();
                float captionWidth = 0.0f;
                for (int i = 0; i < numVisible; ++i)
                {
                    const bool measured = bar->hasStats (visible[i]->getStringAttribute ("name"));
                    if (measured && x >= (float) labelEnd)
                        break;
                    captionWidth += (float) (int) widthOf (i);
                    x += (float) (int) widthOf (i);
                }
                fillFrame (target, {(float) area.getX(), ry, captionWidth, layout.roww}, 0.3f, 0.5f, 0.5f, 0.2f,
                           juce::Colours::white);
                fillGlyphs (target, caption);
            }

            float x = (float) area.getX();
            bool cellsStarted = false;
            for (int i = 0; i < numVisible; ++i)
            {
                const float w = widthOf (i);
                const auto name = visible[i]->getStringAttribute ("name");
                const bool measured = bar->hasStats (name);
                if (!cellsStarted && measured && x >= (float) labelEnd)
                    cellsStarted = true;
                if (cellsStarted)
                {
                    fillFrame (target, {x, ry, w, layout.roww}, 0.3f, 0.2f, 0.5f, i == numVisible - 1 ? 0.5f : 0.2f,
                               juce::Colours::white);
                    if (measured)
                    {
                        juce::Justification justification (juce::Justification::centred);
                        juce::String text;
                        if (bar->getStats (name).kind == StatCore::S_label)
                            text = juce::translate (columnSpec.prefix + "stats_" + name);
                        else
                            text = getTextForCell (bar->getStatsItem(), name, justification);
                        juce::GlyphArrangement value;
                        value.addFittedText (font, text, x + cb, ry + cb, w - 2.0f * cb, layout.roww - 2.0f * cb,
                                             justification, 2);
                        fillGlyphs (target, value);
                    }
                }
                x += (float) (int) w;
            }
            rowY += (int) layout.roww;
            lastDrawnHeight = layout.roww;
        }
        else if (onThisPage && !pageMode)
        {
            // Row mode has no page count to bring the summary row back: pass it on.
            y = rowY;
            return summaryIndex;
        }
    }

    if (target != nullptr && lastDrawnHeight > 0.0f)
    {
        float x = (float) area.getX();
        for (int i = 0; i < numVisible; ++i)
        {
            const float w = widthOf (i);
            target->fillRect ({x, (float) rowY, w, juce::jmin (0.4f, lastDrawnHeight)});
            x += (float) (int) w;
        }
    }

    y = rowY;
    return 0;
}

int PregledBaze::printTableStats (myPrint* target, juce::Rectangle<int> area, int start, int& y)
{
    auto& layout = printLayout;
    auto& font = layout.printfont;
    const float cb = layout.cellborder;
    font.setBold (false);
    y = area.getY();
    const int bottom = area.getY() + area.getHeight();
    if (target != nullptr)
        target->setFill (juce::Colours::black);

    if (!hasPrintSummaryRow())
        return 0;
    auto* bar = dynamic_cast<Statistika*> (statistika.get());
    if (bar == nullptr)
    {
        MostrelLog::write ("PregledBaze::printTableStats", "ERROR: ni statistike");
        return 0;
    }

    juce::Array<juce::XmlElement*> measured;
    for (auto* column : getVisibleColumns())
        if (bar->hasStats (column->getStringAttribute ("name")))
            measured.add (column);

    auto isLabel = [bar] (juce::XmlElement* column)
    { return bar->getStats (column->getStringAttribute ("name")).kind == StatCore::S_label; };

    juce::StringArray values;
    int count = 0;
    float w = 0.0f;
    for (auto* column : measured)
    {
        juce::String text;
        if (!isLabel (column))
        {
            juce::Justification justification (juce::Justification::right);
            text = getTextForCell (bar->getStatsItem(), column->getStringAttribute ("name"), justification);
            juce::GlyphArrangement glyphs;
            glyphs.addJustifiedText (font, text, (float) area.getX() + cb, (float) area.getY() + font.getHeight(),
                                     (float) area.getWidth() - 2.0f * cb, juce::Justification::right);
            w = juce::jmax (w, glyphs.getBoundingBox (0, -1, true).getWidth() + 2.5f * cb);
            ++count;
        }
        values.add (text);
    }
    if (count < 1)
        return 0;

    auto captionArea = area;
    const auto valueArea = captionArea.removeFromRight ((int) (w + cb));
    const int total = measured.size();

    int lineY = area.getY();
    for (int i = juce::jmax (0, start); i < total; ++i)
    {
        auto* column = measured[i];
        juce::String caption, value;
        if (!isLabel (column))
        {
            caption = juce::translate (columnSpec.prefix + "stats_" + column->getStringAttribute ("name"));
            value = values[i];
        }

        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText (font, caption, (float) captionArea.getX() + cb, (float) lineY + font.getHeight(),
                                 (float) captionArea.getWidth() - 2.0f * cb, juce::Justification::left);
        glyphs.addJustifiedText (font, value, (float) valueArea.getX() + cb, (float) lineY + font.getHeight(),
                                 (float) valueArea.getWidth() - 2.0f * cb, juce::Justification::right);
        const float h = glyphs.getBoundingBox (0, -1, true).getHeight() + 2.0f * cb;

        if ((float) lineY + h > (float) bottom)
        {
            y = lineY;
            // 0 would read as a finished block: the caller must come back for line 0.
            return i == 0 ? -1 : i;
        }

        fillFrame (
            target,
            {(float) captionArea.getX(), (float) lineY, (float) (captionArea.getWidth() + valueArea.getWidth()), h},
            i == 0 ? 0.5f : 0.3f, 0.2f, i == total - 1 ? 0.5f : 0.2f, 0.2f, juce::Colours::white);
        fillGlyphs (target, glyphs);
        lineY += (int) h;
    }

    y = lineY;
    return 0;
}

int PregledBaze::printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& printSettings,
                              myPrint* target, int pageTotal)
{
    MostrelPrintSettings settings;
    settings = printSettings;
    juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
    bool tableDone = !hasPrintTable();
    bool statsDone = !hasPrintStats();
    int statsStart = -1;
    bool headerDue = true;

    for (int page = 0;; ++page)
    {
        if (page > 0 && target != nullptr)
        {
            MostrelLog::writeFormatted ("PregledBaze::printReport", "starting a new page %d", page);
            target->newPage (page);
        }

        auto free = area;
        auto footer = free.removeFromBottom ((int) (free.getHeight() * 0.05));
        myPrint::printFooter (target, font, footer, print, page + 1, pageTotal);

        if (headerDue)
        {
            if (myPrint::printHeader (print, target, font, free, print))
            {
                headerDue = false;
            }
            else if (page == 0)
            {
                continue;
            }
            else
            {
                // Every page offers the same room: one retry shows the header
                // can never fit, so the document goes on without it.
                MostrelLog::write ("PregledBaze::printReport", "ERROR: the page header does not fit an empty page");
                headerDue = false;
            }
        }

        if (!tableDone)
        {
            font.setHeight ((float) printOption (settings, "fontsizetable", 10.0));
            const int n = page == 0 ? printTableInit (target, free, font, settings)
                                    : printTableResize (target, free, font, page, settings);
            if (page < n || n == 0)
            {
                int y = free.getY();
                printTableFromPage (target, free, page, y, settings);
                free.setTop (juce::jmin (free.getBottom(), y));
            }
            tableDone = getNumRows() < 1 || n == 0 || page + 1 >= n;
            if (!tableDone)
                continue;
        }

        if (!statsDone)
        {
            font.setHeight (11.0f);
            if (statsStart < 0)
                printTableInit (target, free, font, settings);
            const bool wholePage = free.getY() == area.getY();
            const int before = juce::jmax (0, statsStart);
            int y = free.getY();
            statsStart = printTableStats (target, free, statsStart, y);
            free.setTop (juce::jmin (free.getBottom(), y));
            const bool progress = statsStart == 0 || juce::jmax (0, statsStart) > before;
            if (!progress && wholePage)
            {
                statsStart = before;
                // A line higher than a whole page would come back on every page.
                MostrelLog::writeFormatted ("PregledBaze::printReport",
                                            "ERROR: statistics line %d does not fit an empty page, left out",
                                            statsStart);
                ++statsStart;
            }
            if (statsStart != 0)
                continue;
        }

        return page + 1;
    }
}
