#pragma once

#include "CreateSerijaAction.h"

/**
    The new-batch form with a row for the number of bottles, which the stored
    batch takes (rounded down; a deleted batch brought back keeps its own).
    Message thread only.
*/
class InsertSerijaAction : public CreateSerijaAction
{
public:
    /** letnik: the vintage the form starts with; below 0 the current year. */
    explicit InsertSerijaAction (int letnik);
};
