/*
 * Asks for a file, beginning at the start location, and passes the answer to takeChoice.
 */
#include "PathButton.h"

#include "ui/windows/Dialogs.h"

void PathButton::buttonClicked()
{
    takeChoice (chooseFileToOpen (TRANS ("Choose a file ..."), getStartLocation(), "*", this));
}
