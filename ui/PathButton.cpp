/*
 * Opens a file chooser and passes its result to takeChoice().
 */
#include "PathButton.h"

#include "ui/Dialogs.h"

void PathButton::buttonClicked()
{
    takeChoice (chooseFileToOpen (TRANS ("Choose a file ..."), getStartLocation(), "*"));
}
