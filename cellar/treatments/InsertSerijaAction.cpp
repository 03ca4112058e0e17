/*
 * Adds the bottle-count row to the inherited new-batch form.
 */
#include "InsertSerijaAction.h"

InsertSerijaAction::InsertSerijaAction (int letnik) : CreateSerijaAction (letnik)
{
    addCountSection();
}
