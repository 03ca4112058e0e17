/*
 * Loads the vessel and pack pictures from a folder and hands them out by index. Call load before
 * the getters; until then, and for an index out of range, they return null.
 */
#include "ProgramIcons.h"

#include "data/MostrelLog.h"

// The position in the array is the icon's index: 2 is "/cisterna2.svg". Reordering the names
// changes which picture a caller gets.
const char* const ProgramIcons::vesselFiles[numVesselIcons] = {
    "/buck2.svg", "/cisterna.svg", "/cisterna2.svg", "/buck.svg", "/plavnik.svg", "/nomblot.svg", "/jajce.svg"};
const char* const ProgramIcons::packFiles[numPackIcons] = {"/steklenica.svg", "/skatla.svg"};

namespace
{
    std::unique_ptr<juce::Drawable> loadDrawing (const juce::File& folder, const char* name)
    {
        // The names bring their own leading slash.
        const juce::File file (folder.getFullPathName() + name);
        auto drawing = file.existsAsFile() ? juce::Drawable::createFromImageFile (file) : nullptr;
        if (drawing == nullptr)
            MostrelLog::write ("MostrelApplication::initialise",
                               "WARNING: picture not loaded: " + file.getFullPathName());
        return drawing;
    }

    juce::Drawable* at (const std::vector<std::unique_ptr<juce::Drawable>>& list, int index)
    {
        return index >= 0 && index < (int) list.size() ? list[(size_t) index].get() : nullptr;
    }
} // namespace

void ProgramIcons::load (const juce::File& folder)
{
    // Frees the earlier drawings, so pointers handed out before a reload must not be used
    // afterwards.
    vessels.clear();
    packs.clear();
    for (auto* name : vesselFiles)
        vessels.push_back (loadDrawing (folder, name));
    for (auto* name : packFiles)
        packs.push_back (loadDrawing (folder, name));
}

juce::Drawable* ProgramIcons::getVesselIcon (int index) const
{
    return at (vessels, index);
}

juce::Drawable* ProgramIcons::getPackIcon (int index) const
{
    return at (packs, index);
}
