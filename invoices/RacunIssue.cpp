#include "Racun.h"

bool Racun::okAction()
{
    setCloseWindow (false);
    return false;
}
