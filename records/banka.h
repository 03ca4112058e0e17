#pragma once

#include "stranka.h"

/**
    One bank of table `banka`, known by its SWIFT code. Row 1 is the inactive
    placeholder that stands for "no bank"; a bank without a partner record of
    its own belongs to partner 1. A plain value.
*/
class banka
{
public:
    /** The empty record: id -1, empty partner and SWIFT, inactive. */
    banka() = default;

    int id = -1;
    stranka partner;
    juce::String swift;
    bool active = false;
};
