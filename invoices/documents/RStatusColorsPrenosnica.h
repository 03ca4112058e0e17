#pragma once

#include "RStatusColors.h"

/** The legend of the delivery-note browser: four entries. */
class RStatusColorsPrenosnica : public RStatusColors
{
public:
    RStatusColorsPrenosnica();
};
