#include "Racun.h"

bool Racun::davcno_preveri (bool)
{
    return false;
}

bool Racun::davcno_potrdi()
{
    return false;
}
