/*
 * Shows one table cell as a label and carries an edit from the typed text back into the row's XML
 * element. setRowAndColumn binds the label to a cell and reads its text from the row;
 * createEditorComponent supplies the editor, and closing it with a changed text leads to
 * textWasEdited, which checks, decodes and stores it. The mouse methods share two flags, so that a
 * press turns into either a selection or a drag. The nested editor decides which keys stay in the
 * text and which go on to the table.
 */
#include "EditableText.h"

#include "data/system/MostrelLog.h"
#include "ui/forms/TypedRows.h"
#include "ui/forms/TypedTextCheck.h"

PregledBaze::EditableText::EditableText (PregledBaze& browser) : juce::Label ({}, {}), owner (browser)
{
    // A single click does not open the editor, a double click does, and losing the focus does not
    // discard the text.
    setEditable (false, true, false);
    setBorderSize ({2, 4, 2, 4});
    setWantsKeyboardFocus (true);
}

PregledBaze::EditableText::~EditableText() = default;

void PregledBaze::EditableText::setRowAndColumn (int newRow, int newColumn)
{
    row = newRow;
    column = newColumn;

    // The new position is kept even when the row does not exist; the label then goes on showing
    // its previous text.
    auto* element = owner.getRow (row);
    if (element == nullptr)
        return;

    const auto name = owner.getAttributeNameForColumnId (column);
    auto justification = getJustificationType();
    const auto text = owner.getTextForCell (element, name, justification);

    if (justification != getJustificationType())
    {
        setJustificationType (justification);
        repaint();
    }
    // Sent without notification, since showing a stored value is no edit. Label::setText also
    // drops an open editor without committing it.
    setText (text, juce::dontSendNotification);
}

void PregledBaze::EditableText::mouseDown (const juce::MouseEvent&)
{
    dragging = false;
    // Selecting waits for the release; selecting here would reduce a selection of several rows
    // before a drag could take them along.
    if (isEnabled() && getParentComponent() != nullptr && getParentComponent()->isEnabled())
        selectOnMouseUp = true;
}

void PregledBaze::EditableText::mouseDrag (const juce::MouseEvent& e)
{
    if (!isEnabled() || !e.mouseWasDraggedSinceMouseDown() || owner.isDragAndDropActive())
        return;

    auto& table = owner.getTable();
    auto rows = table.getSelectedRows();
    // A drag from an unselected row carries that row alone: for row 4 the half-open range is {4,
    // 5}. The table's own selection is untouched, as rows is a copy.
    if (!rows.contains (row))
    {
        rows.clear();
        rows.addRange ({row, row + 1});
    }

    const auto description = owner.getDragSourceDescription (rows);
    // A void or empty description means that the browser offers nothing to drag, and the release
    // still counts as a click.
    if (!description.isVoid() && description.toString().isNotEmpty())
    {
        dragging = true;
        owner.startDragging (description, &table);
    }
}

void PregledBaze::EditableText::mouseUp (const juce::MouseEvent& e)
{
    MostrelLog::write ("PregledBaze::EditableText::mouseUp", "mouse up clicks:" + juce::String (e.getNumberOfClicks()));

    if (isEnabled() && selectOnMouseUp && !dragging)
    {
        owner.getTable().selectRowsBasedOnModifierKeys (row, e.mods, false);
        // A double click reaches the browser twice, once with a count of 1 and once with 2;
        // further quick clicks only select.
        if (e.getNumberOfClicks() == 1 || e.getNumberOfClicks() == 2)
            owner.cellClicked (row, column, e);
    }
    // Cleared after a drag too, so that a later release without its own press selects nothing.
    selectOnMouseUp = false;
    juce::Label::mouseUp (e);
}

void PregledBaze::EditableText::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRect (getWidth() - 1, 0, 1, getHeight());
    getLookAndFeel().drawLabel (g, *this);
}

bool PregledBaze::EditableText::keyPressed (const juce::KeyPress&)
{
    // Left unconsumed, so that the key travels up to the table, which moves the selection.
    return false;
}

void PregledBaze::EditableText::focusGained (juce::Component::FocusChangeType cause)
{
    MostrelLog::write ("PregledBaze::EditableText::focusGained",
                       "gain focus col:" + juce::String (column) + " row:" + juce::String (row));
    juce::Label::focusGained (cause);
}

void PregledBaze::EditableText::focusLost (juce::Component::FocusChangeType cause)
{
    MostrelLog::write ("PregledBaze::EditableText::focusLost",
                       "lost focus col:" + juce::String (column) + " row:" + juce::String (row));
    // Opening the editor moves the focus from this label into it: that is no
    // leaving, and committing then would close the editor as it opens.
    if (isBeingEdited() && !hasKeyboardFocus (true))
        hideEditor (false);
    juce::Label::focusLost (cause);
}

void PregledBaze::EditableText::textEditorReturnKeyPressed (juce::TextEditor&)
{
    MostrelLog::write ("PregledBaze::EditableText::textEditorReturnKeyPressed", "enter was pressed");
    if (isBeingEdited())
    {
        MostrelLog::write ("PregledBaze::EditableText::textEditorReturnKeyPressed", "is edited");
        // False commits: the label takes over the editor's text, deletes the editor and calls
        // textWasEdited only if the text changed.
        hideEditor (false);
    }
}

juce::TextEditor* PregledBaze::EditableText::createEditorComponent()
{
    MostrelLog::write ("PregledBaze::EditableText::createEditorComponent", "here");

    // The label takes ownership of the returned editor and deletes it when editing ends.
    auto* editor = new TEditor (*this);
    editor->setMultiLine (false);
    editor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));

    // Only colours set on the label itself are handed over; otherwise the editor keeps those of
    // its look-and-feel.
    if (isColourSpecified (juce::Label::textWhenEditingColourId))
        editor->setColour (juce::TextEditor::textColourId, findColour (juce::Label::textWhenEditingColourId));
    if (isColourSpecified (juce::Label::backgroundWhenEditingColourId))
        editor->setColour (juce::TextEditor::backgroundColourId,
                           findColour (juce::Label::backgroundWhenEditingColourId));
    if (isColourSpecified (juce::Label::outlineWhenEditingColourId))
        editor->setColour (juce::TextEditor::focusedOutlineColourId,
                           findColour (juce::Label::outlineWhenEditingColourId));
    return editor;
}

void PregledBaze::EditableText::textWasEdited()
{
    auto* element = owner.getRow (row);
    if (element == nullptr)
        return;

    if (!TypedTextCheck::accept (owner.getTable().getHeader().getColumnName (column), getText(), this,
                                 owner.textLimitFor (owner.getAttributeNameForColumnId (column))))
    {
        // The label already holds the refused text, so the cell is read again from the row, which
        // has not been changed yet.
        setRowAndColumn (row, column);
        return;
    }

    const auto name = owner.getAttributeNameForColumnId (column);
    // The second check is the browser's own, for this column and row; it comes before decoding
    // because decode can turn an unreadable date into an empty text.
    if (const auto checked = owner.checkTextForCell (getText(), name, element); checked.failed())
    {
        // The cell keeps what it had. A window's button that ended the text
        // takes the refusal as its one box and does not act.
        TypedRows::refuse (this, owner.getHeaderText (name) + ": " + checked.getErrorMessage());
        setRowAndColumn (row, column);
        return;
    }
    // The stored form goes into the row before the refresh, because the cells take their shown
    // text from the row.
    element->setAttribute (name, owner.decodeTextForCell (getText(), name));
    MySQLtoXml::setModified (element);
    owner.updateTableContent();
    owner.repaint();
}

//==============================================================================
PregledBaze::EditableText::TEditor::TEditor (EditableText& owner) : juce::TextEditor (owner.getName()), label (owner) {}

PregledBaze::EditableText::TEditor::~TEditor()
{
    MostrelLog::write ("PregledBaze::EditableText::TEditor::~TEditor", "destroying my name:" + getName());
}

bool PregledBaze::EditableText::TEditor::keyPressed (const juce::KeyPress& key)
{
    MostrelLog::write ("PregledBaze::EditableText::TEditor::keyPressed", "tukaj");

    const bool atLeft = key.isKeyCode (juce::KeyPress::leftKey) && getCaretPosition() == 0;
    // With "12,5" Right commits at caret position 4, behind the last character; at 3 it still
    // moves the caret.
    const bool atRight = key.isKeyCode (juce::KeyPress::rightKey) && getCaretPosition() >= getTotalNumChars();

    if (atLeft || atRight)
    {
        MostrelLog::write ("PregledBaze::EditableText::TEditor::keyPressed",
                           atLeft ? "already at the left side" : "already at the right side");

        // Committing deletes this editor, and the framework stops passing a key
        // on once its target is gone; so the key is handed on here, as it would
        // travel: the table first, then the browser.
        juce::Component::SafePointer<PregledBaze> browser (&label.owner);
        // This deletes the editor, so no member may be used afterwards. The browser is reached
        // through the local pointer, which turns null if the commit closes it as well.
        label.textEditorReturnKeyPressed (*this);
        if (browser != nullptr && !browser->getTable().keyPressed (key))
            browser->keyPressed (key);
        return true;
    }

    // The base editor would use these keys to move the caret, so they are turned down before it
    // sees them.
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
        return false;

    return juce::TextEditor::keyPressed (key);
}

void PregledBaze::EditableText::TEditor::focusGained (juce::Component::FocusChangeType cause)
{
    MostrelLog::write ("PregledBaze::EditableText::TEditor::focusGained", "gain focus");
    juce::TextEditor::focusGained (cause);
}

void PregledBaze::EditableText::TEditor::focusLost (juce::Component::FocusChangeType cause)
{
    MostrelLog::write ("PregledBaze::EditableText::TEditor::focusLost", "lost focus");
    juce::TextEditor::focusLost (cause);
}
