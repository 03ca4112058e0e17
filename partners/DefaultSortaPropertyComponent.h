#pragma once

#include "SortaButtonPropertyComponent.h"
#include "data/settings/SettingKey.h"

/**
    A row of the general settings page that keeps one of the two varieties
    that stand for wine without a variety of its own: slot 1 the white one
    (settings `belo_brez_oznake_id` and `belo_brez_oznake_sorta`), slot 2 the
    red one (`rdece_brez_oznake_id`, `rdece_brez_oznake_sorta`). It shows the
    stored variety, writes both keys whenever it takes a variety, and writes
    them back once when it is made (as 0 and an empty name when missing).
    Message thread only.
*/
class DefaultSortaPropertyComponent : public SortaButtonPropertyComponent
{
public:
    /** parent: the component over which the variety browser opens (not owned). */
    DefaultSortaPropertyComponent (int slot, juce::Component* parent);

    /** Shows the variety and stores its id and name under the row's keys. */
    void setIDN (const sorta& record) override;

private:
    SettingKey idKey, nameKey;
};
