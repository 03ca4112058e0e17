#pragma once

#include "ui/browser/StatCore.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PregledBaze;

/**
    The statistics bar under a browser's table: one line aligned with the
    header's columns that shows, for the columns of the layout's measures,
    their results over the counted rows (formatted as the table formats the
    column), bold captions, and a bold title at the left. It follows the
    header when the table scrolls sideways.

    Made by the browser when its layout lists a measure; the browser owns it.
    Message thread only.
*/
class Statistika : public juce::Component, public StatCore, public juce::ComponentMovementWatcher
{
public:
    explicit Statistika (PregledBaze& owner);
    ~Statistika() override;

    /** Counts every row of the owner again and repaints. */
    void recalculate();

    /** The element holding the current results, one attribute per measure
        (owned by the bar). */
    juce::XmlElement* getStatsItem() const noexcept { return results.get(); }

    /** The title key (prefix + "stats_" + column), empty without an S_title. */
    const juce::String& getTitle() const noexcept { return titleKey; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;
    void parentSizeChanged() override;

    void componentMovedOrResized (bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override {}

private:
    juce::String titleKey;
    std::unique_ptr<juce::XmlElement> results;
    juce::TableListBox& table;
    PregledBaze& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Statistika)
};
