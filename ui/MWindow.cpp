/*
 * Logs, then calls the change listeners synchronously, before notifyListener returns.
 */
#include "MWindow.h"

#include "data/MostrelLog.h"

MWindow::~MWindow() = default;

void MWindow::notifyListener()
{
    MostrelLog::write ("MWindow::notifyListener", "in MWindow");
    sendSynchronousChangeMessage();
}
