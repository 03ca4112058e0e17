#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PregledBaze;

/**
    The table of every browser: the framework's table list box with a row
    height that follows the look-and-feel's label font, rows selected when the
    mouse is released, and a link back to its browser (its model), so that the
    statistics bar and the cell editor keep in step with the table.

    Keys: Up and Down move the selection and then travel on to the browser
    (which moves the cell editor along); Delete and Backspace also edit the
    browser's type-ahead text; Return goes to the browser (a picker selects).
    Message thread only.
*/
class MostrelTableListBox : public juce::TableListBox
{
public:
    explicit MostrelTableListBox (const juce::String& name = {});
    ~MostrelTableListBox() override;

    /** Makes the browser the table's model and owner (not owned). */
    void setOwner (PregledBaze* browser);
    PregledBaze* getOwner() const noexcept { return owner; }

    /** Refreshes the rows; an open cell editor is opened again at the browser's
        selected cell; the browser lays itself out again. */
    void updateContent();

    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;
    void parentSizeChanged() override;
    void returnKeyPressed (int row) override;
    void tableColumnsChanged (juce::TableHeaderComponent*) override;
    void tableColumnsResized (juce::TableHeaderComponent*) override;

    /** The row height for the current default look: its label font height / 0.7. */
    static int rowHeightForLookAndFeel();

private:
    PregledBaze* owner = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MostrelTableListBox)
};
