/*
 * Gives the grid of document lines its cell behaviour: which cells carry an editor, what clicks
 * and Return do, how a line's value is worked out, and how lines are marked deleted. Everything
 * works on the row's XML attributes, so an edit, a recalculation and the painting meet there. The
 * stock check leaves its "nizaloge" mark on the same rows, and painting turns it into a tint.
 * Clicks share selectedRow, which holds the remembered row or -1.
 */
#include "PregledBazePostavka.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "partners/DDVCombo.h"

juce::Component* PregledBazePostavka::refreshComponentForCell (int rowNumber, int columnId, bool,
                                                               juce::Component* existing)
{
    const auto column = getAttributeNameForColumnId (columnId);
    const auto* row = getRow (rowNumber);
    // "Vrednost" stays closed to typing because izracunajVrednost derives it from price, quantity
    // and R.
    const bool editable = isEditing() && row != nullptr && !SQLtoXml::isDeleted (row) && column != "Vrednost";

    if (editable && column == "DDV")
        return DDVCombo::refreshForCell (existing, *this, rowNumber, columnId);

    // Ident, Naziv and EM open only on article 1, the one insertAction gives its lines; other
    // articles keep the texts they were inserted with.
    const bool textCell = column == "Kolicina" || column == "Cena" || column == "R"
                          || ((column == "Ident" || column == "Naziv" || column == "EM") && row != nullptr
                              && row->getIntAttribute ("artikel") == 1);
    if (editable && textCell)
        return getEditableCell (existing, this, rowNumber, columnId);

    // JUCE hands over ownership of the existing component, so a cell that no longer needs an
    // editor must delete it before returning null.
    delete existing;
    return nullptr;
}

MostrelNumberPropertyComponent::Limits PregledBazePostavka::numberRangeFor (const juce::String& column,
                                                                            const juce::XmlElement*) const
{
    MostrelNumberPropertyComponent::Limits limits;
    if (column == "R")
    {
        limits.lowest = 0.0;
        limits.highest = 100.0;
    }
    return limits;
}

void PregledBazePostavka::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    MostrelLog::writeFormatted ("PregledBazePostavka::cellClicked", "row %d clicked %d times", rowNumber,
                                e.getNumberOfClicks());
    // Selecting the cell remembers its row, so the row remembered before
    // decides whether this click is the second one on it.
    const int remembered = selectedRow;
    selectCell (rowNumber, columnId);
    if (getRow (rowNumber) == nullptr)
        return;

    if (e.getNumberOfClicks() < 2)
    {
        // With row 3 remembered, a single click on row 3 clears the selection and stores -1, while
        // one on row 5 stores 5.
        if (rowNumber == remembered)
        {
            getTable().deselectAllRows();
            selectedRow = -1;
        }
        else
        {
            selectedRow = rowNumber;
        }
        return;
    }

    if (!isEditing())
        return;

    // The first click of a double click has already run the branch above and may have cleared the
    // row, so it is remembered again before the editor opens.
    selectedRow = rowNumber;
    MostrelLog::write ("PregledBazePostavka::cellClicked",
                       "multiple click on filed " + getAttributeNameForColumnId (columnId));
    showEditor (rowNumber, columnId);
}

void PregledBazePostavka::returnKeyPressed (int rowNumber)
{
    MostrelLog::write ("PregledBazePostavka::returnKeyPressed", "return key pressed");
    if (auto* row = getRow (rowNumber))
        row->setAttribute ("Vrednost", izracunajVrednost (*row).toSqlText());
}

Decimal PregledBazePostavka::izracunajVrednost (const juce::XmlElement& row)
{
    // Rounding to cents comes last, after all three factors: price 2.50, quantity 3 and R 10 give
    // 6.75. A missing attribute counts as 0.
    return Decimal::Product (Decimal::fromText (row.getStringAttribute ("Cena", "0")))
        .times (Decimal::fromText (row.getStringAttribute ("Kolicina", "0")))
        .timesRemainderOfPercent (Decimal::fromText (row.getStringAttribute ("R", "0")))
        .roundedToCents();
}

void PregledBazePostavka::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height,
                                     bool selected)
{
    const auto* row = getRow (rowNumber);
    if (isEditing() && row != nullptr && row->hasAttribute ("nizaloge"))
    {
        // The tint goes down before the base class paints, so the cell's content stays readable on
        // top.
        g.setColour (juce::Colours::red.withAlpha (0.5f));
        g.fillRect (0, 0, width, height);
    }
    PregledBaze::paintCell (g, rowNumber, columnId, width, height, selected);
}

//==============================================================================
bool PregledBazePostavka::deleteAction()
{
    auto* row = getRow (getTable().getSelectedRow());
    if (row == nullptr)
    {
        showMessage (2, TRANS ("Opozorilo"), TRANS ("Nobena postavka ni izbrana"), this);
        return false;
    }

    const bool deleted = SQLtoXml::isDeleted (row);
    // Only marking asks first; a line already marked is restored without a question.
    if (!deleted && askYesNoCancel (1, TRANS ("DeletePostavko"), TRANS ("vprasanje brisi postavko"), this) != 1)
        return false;

    SQLtoXml::setDeleted (row, !deleted);
    MostrelLog::write ("PregledBazePostavka::deleteAction", deleted ? "marked as non-deleted" : "marked as deleted");
    updateTableContent();
    repaint();
    return true;
}

bool PregledBazePostavka::deleteAllAction()
{
    if (getNumRows() == 0)
    {
        showMessage (2, TRANS ("Opozorilo"), TRANS ("Racun ni postavk"), this);
        return false;
    }

    if (askYesNoCancel (1, TRANS ("DeletePostavkoVse"), TRANS ("vprasanje brisi postavko vse"), this) != 1)
        return false;

    // Sets the mark instead of toggling it, so lines deleted earlier stay deleted.
    for (auto* row : getRows())
        SQLtoXml::setDeleted (row, true);
    updateTableContent();
    repaint();
    return true;
}
