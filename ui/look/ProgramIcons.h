#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The vessel and pack drawings of the resources folder, loaded once at
    start-up. Vessel pictures in their fixed order: 0 "/buck2.svg",
    1 "/cisterna.svg", 2 "/cisterna2.svg", 3 "/buck.svg", 4 "/plavnik.svg",
    5 "/nomblot.svg", 6 "/jajce.svg"; pack pictures 0 "/steklenica.svg" (bottle),
    1 "/skatla.svg" (box). A file that cannot be read leaves its place empty.

    The drawings stay owned here; callers draw them and never delete them.
    Reading is safe from any thread once loading is done. Start-up loads the
    program's set and installs it, so that the vessel and article widgets find
    their drawings without knowing the application.
*/
class ProgramIcons
{
public:
    static constexpr int numVesselIcons = 7;
    static constexpr int numPackIcons = 2;

    /** Loads every picture from the folder (message thread). */
    void load (const juce::File& resourcesFolder);

    /** The drawing at the index, or null when out of range or not loaded. */
    juce::Drawable* vesselIcon (int index) const;
    juce::Drawable* packIcon (int index) const;

    /** Makes a loaded set the program's (null drops it, at shutdown, while
        the windows are gone and the message loop's objects still exist).
        Message thread. */
    static void install (std::unique_ptr<ProgramIcons> icons);

    /** The program's vessel drawing of an index (0..6) or pack drawing (0
        bottle, 1 box); null out of range, when the file did not load or when
        no set is installed. */
    static juce::Drawable* getPosodaIcon (int index);
    static juce::Drawable* getPackIcon (int index);

    static const char* const vesselFiles[numVesselIcons];
    static const char* const packFiles[numPackIcons];

private:
    std::vector<std::unique_ptr<juce::Drawable>> vessels, packs;
};
