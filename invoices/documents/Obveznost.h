#pragma once

#include "PRacun.h"

/**
    The liability: a new received invoice (type 10) booked under the journal
    operation of claims and liabilities, opened from the settings page.
    Owned by its window's button bar; message thread only.
*/
class Obveznost : public PRacun
{
public:
    Obveznost();

    /** The OK of claims and liabilities (Terjatev::okAction), then the
        editor's issue. */
    bool okAction() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Obveznost)
};
