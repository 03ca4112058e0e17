#pragma once

#include "ui/browser/PregledBaze.h"

/**
    The cell component of browsers that edit cells in place: a label that shows
    the cell's display text, behaves like the table row under the mouse (click
    selects on release, drag drags the selected rows) and opens a single-line
    editor on a double click or from PregledBaze::showEditor. A committed text
    that the cell takes (PregledBaze::checkTextForCell) is decoded to its
    stored form, written into the row, and the row is flagged modified; one it
    refuses is named through TypedRows::refuse (so a window's button that ended
    the text does not act) and the cell shows what it had. The table owns it.
    Message thread only.
*/
class PregledBaze::EditableText : public juce::Label
{
public:
    class TEditor;

    explicit EditableText (PregledBaze& owner);
    ~EditableText() override;

    /** Points the label at a cell and shows its display text. */
    void setRowAndColumn (int row, int column);

    int getRow() const noexcept { return row; }
    int getColumn() const noexcept { return column; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (juce::Component::FocusChangeType) override;
    void focusLost (juce::Component::FocusChangeType) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

protected:
    juce::TextEditor* createEditorComponent() override;
    void textWasEdited() override;

private:
    PregledBaze& owner;
    int row = -1;
    int column = -1;
    bool dragging = false;
    bool selectOnMouseUp = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableText)
};

/** The single-line editor of a cell: Left at the start or Right at the end
    commits and lets the key travel on to the table (the next cell); Up and
    Down go to the table at once. */
class PregledBaze::EditableText::TEditor : public juce::TextEditor
{
public:
    explicit TEditor (EditableText& label);
    ~TEditor() override;

    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (juce::Component::FocusChangeType) override;
    void focusLost (juce::Component::FocusChangeType) override;

private:
    EditableText& label;
};
