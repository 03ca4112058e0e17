/*
 * Creates an empty transaction, its invoice id marking no linked invoice.
 */
#include "transakcija.h"

transakcija::transakcija()
{
    invoice.id = 0;
}
