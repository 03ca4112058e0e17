/*
 * Supplies the default notification: logs it, then calls the listeners synchronously.
 */
#include "MWindow.h"

#include "data/system/MostrelLog.h"

MWindow::~MWindow() = default;

void MWindow::notifyListener()
{
    MostrelLog::write ("MWindow::notifyListener", "in MWindow");
    sendSynchronousChangeMessage();
}
