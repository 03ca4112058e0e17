#pragma once

#include "PregledBaze.h"

#include "ui/windows/MostrelWindowSetup.h"

/**
    A list whose rows are edited in a form window of their own, which the list
    opens as its opener. Choosing: a click works as in any list. Editing: a
    click picks the row (a click on the picked row drops it) and a double
    click opens its form through editAction.
*/
class FormEditedBrowser : public PregledBaze, public MostrelWindowSetup
{
public:
    using PregledBaze::PregledBaze;

    void cellClicked (int row, int columnId, const juce::MouseEvent& e) override;
};
