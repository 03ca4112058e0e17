/*
 * Sends a click to the usual list handling while choosing, to clickToEdit while editing.
 */
#include "FormEditedBrowser.h"

void FormEditedBrowser::cellClicked (int rowNumber, int columnId, const juce::MouseEvent& e)
{
    if (!isEditing())
    {
        PregledBaze::cellClicked (rowNumber, columnId, e);
        return;
    }

    clickToEdit (rowNumber, columnId, e);
}
