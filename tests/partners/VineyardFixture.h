#pragma once

#include "PartnerFixture.h"

#include "partners/SortaEdit.h"
#include "partners/SortaListener.h"
#include "records/VinoListener.h"

/** Varieties and plots over a new database (which holds varieties 1 to 3 and
    no plots). */
class VineyardTest : public PartnerTest
{
protected:
    /** Inserts an active variety; returns its id. */
    int addVariety (const std::string& name, int barva, int tip);

    /** Inserts an active plot of that grower in that country (0: none); returns its id. */
    int addPlot (const std::string& name, int grower, int country = 185);

    /** Chooses a colour through the form's colour button and its colour window, as a user would. */
    static void chooseColour (SortaEdit& form, juce::Colour colour);

    /** The ARGB the form's colour row shows. */
    static juce::uint32 shownColour (SortaEdit& form);

    /** The window the browser's form opened (its current child). */
    template <typename Browser> static MWindow* formWindowOf (Browser& browser) { return browser.childWindow.get(); }
};

/** A screen that takes wines and varieties, as the cellar forms do: two wine
    slots and two variety slots, and a count of the wines handed back to it. */
class WineOwner : public juce::Component, public VinoListener, public SortaListener
{
public:
    WineOwner() : SortaListener (2) { setSize (600, 400); }

    void setIDN (const vino& wine, int which) override
    {
        VinoListener::setIDN (wine, which);
        ++winesHandedBack;
    }

    int winesHandedBack = 0;
};
