#include "PathButton.h"

#include "data/Dialogs.h"

void PathButton::buttonClicked()
{
    takeChoice (chooseFileToOpen (TRANS ("Choose a file ..."), getStartLocation(), "*"));
}
