#include "DocumentWindowExit.h"

bool DocumentWindowExit::endsTheWindow (int exitValue)
{
    return exitValue == 0 || exitValue == 1 || exitValue == 2 || exitValue == 4 || exitValue == 8;
}
