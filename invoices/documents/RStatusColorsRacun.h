#pragma once

#include "RStatusColors.h"

/** The legend of the document browser: eleven entries, two of them for an
    issued document (within its due date and overdue). */
class RStatusColorsRacun : public RStatusColors
{
public:
    RStatusColorsRacun();
};
