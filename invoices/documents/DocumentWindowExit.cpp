/*
 * Checks an exit value against a fixed list of window commands; a value outside it gives false.
 */
#include "DocumentWindowExit.h"
#include "ui/windows/WindowCommand.h"

bool DocumentWindowExit::endsTheWindow (int exitValue)
{
    return exitValue == WindowCommand::close || exitValue == WindowCommand::ok
           || exitValue == WindowCommand::cancelAsking || exitValue == WindowCommand::save
           || exitValue == WindowCommand::print;
}
