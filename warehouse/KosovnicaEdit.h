#pragma once

#include "Hramba.h"

#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"

class PregledBazeKosovnica;
class VolumeSliderPropertyComponent;

/**
    Adds one component to the bill of materials of a kit lot: the user picks a
    component lot (slot 1) and a count per kit unit; Insert takes the units
    every kit unit needs out of the component lot, gives the kit lot its
    `kosovnica` row when it has none and adds or increases the component's
    line, under one journal row of operation 36, all in one locked section that
    a refused step gives up whole. The kit lot is the kit browser's (its slot
    1), its kit read again under the lock. Owned by its window's button bar;
    message thread only.
*/
class KosovnicaEdit : public juce::Component, public MostrelWindowAction, public Hramba::Listener
{
public:
    /** kitBrowser: the browser that opened the form (not owned; may be null,
        and then Insert refuses). */
    explicit KosovnicaEdit (PregledBazeKosovnica* kitBrowser);
    ~KosovnicaEdit() override;

    /** The picked component lot: fills the texts and the largest count every
        kit unit can get from it. */
    void setIDN (const Hramba& lot, int which) override;
    using Hramba::Listener::setIDN;

    /** True when the component went in, or the user declined a component that
        is itself a kit; false with the error text set, and nothing stored. */
    bool insertAction() override;
    void resized() override;

    VolumeSliderPropertyComponent* getCountSlider() const noexcept { return countSlider; }

    juce::Value countValue, nameValue, batchValue, warehouseValue;

private:
    /** The posting of Insert; a failure carries the translated reason. */
    juce::Result post (const Hramba& kit, const Hramba& component, int count, double needed);

    PregledBazeKosovnica* kitBrowser;
    MostrelPropertyPanel panel;
    VolumeSliderPropertyComponent* countSlider = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KosovnicaEdit)
};
