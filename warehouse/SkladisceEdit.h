#pragma once

#include "SkladisceAdd.h"

/** The form that changes an existing warehouse, loaded with
    SkladisceAdd::setSkladisce. */
class SkladisceEdit : public SkladisceAdd
{
public:
    SkladisceEdit();
};
