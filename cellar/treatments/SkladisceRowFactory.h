#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/**
    Where a form of this folder gets its warehouse row: the row that opens the
    warehouse plan and hands the chosen warehouse to the form's
    SkladisceListener slot 1. The warehouse screens stand after this folder,
    so they install their row here at start-up; tests install a row of their
    own. Without an installed maker there is no row (the form shows a disabled
    one and refuses what needs a warehouse). Message thread only.
*/
class SkladisceRowFactory
{
public:
    /** buttonText: shown until a warehouse is chosen; caption: the row's
        label; owner: the form that receives the warehouse (not owned). */
    using Maker = std::function<std::unique_ptr<juce::PropertyComponent> (
        const juce::String& buttonText, const juce::String& caption, juce::Component* owner)>;

    /** Installs the maker (an empty function removes it). */
    static void install (Maker maker);

    /** Whether a maker is installed. */
    static bool isInstalled();

    /** A new row, owned by the caller, or null without a maker. */
    static std::unique_ptr<juce::PropertyComponent> create (const juce::String& buttonText, const juce::String& caption,
                                                            juce::Component* owner);

private:
    static Maker& maker();
};
