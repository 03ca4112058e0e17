#pragma once

#include "PregledBazeRacun.h"

/**
    The invoice search through which a bank transaction is linked to the
    invoice it pays: the document browser with every document type and one
    search button. A click on a row hands that document to the opener at
    once (when the window declares Select, 7): the window's exit value becomes
    7 and the opener is told, and reads the row through getSelectedRow. A
    second click on the same row deselects it and hands nothing back. The
    opener gives the search's customer through slot 1 (setStrankaIDN).
    Owned by the button bar of its window. Message thread only.
*/
class SearchRacun : public PregledBazeRacun
{
public:
    /** Builds the search and loads its list. */
    SearchRacun();
    ~SearchRacun() override;

    /** Selects the row and, for a row not selected before, hands it back; no
        busy test, opens no document. */
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchRacun)
};
