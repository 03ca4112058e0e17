/*
 * Loads the pictures named in two fixed tables and hands them out by index. load fills one vector
 * per table in table order, and the static getters read the set that install put in place, giving
 * null before that. The pointers handed out belong to the set, so they die with it or with its
 * next load.
 */
#include "ProgramIcons.h"

#include "data/system/MostrelLog.h"

const char* const ProgramIcons::vesselFiles[numVesselIcons] = {
    "/buck2.svg", "/cisterna.svg", "/cisterna2.svg", "/buck.svg", "/plavnik.svg", "/nomblot.svg", "/jajce.svg"};
const char* const ProgramIcons::packFiles[numPackIcons] = {"/steklenica.svg", "/skatla.svg"};

namespace
{
    std::unique_ptr<juce::Drawable> loadDrawing (const juce::File& folder, const char* name)
    {
        // The names bring their own leading slash, so they are appended to the folder's path as
        // they are.
        const juce::File file (folder.getFullPathName() + name);
        auto drawing = file.existsAsFile() ? juce::Drawable::createFromImageFile (file) : nullptr;
        if (drawing == nullptr)
            MostrelLog::write ("MostrelApplication::initialise",
                               "WARNING: picture not loaded: " + file.getFullPathName());
        return drawing;
    }

    juce::Drawable* at (const std::vector<std::unique_ptr<juce::Drawable>>& list, int index)
    {
        // The size test also covers a set not yet loaded, whose vectors are empty.
        return index >= 0 && index < (int) list.size() ? list[(size_t) index].get() : nullptr;
    }

    std::unique_ptr<ProgramIcons>& installedIcons()
    {
        static std::unique_ptr<ProgramIcons> icons;
        return icons;
    }
} // namespace

void ProgramIcons::load (const juce::File& folder)
{
    vessels.clear();
    packs.clear();
    // A failed picture is pushed as null, so the ones after it keep their index.
    for (auto* name : vesselFiles)
        vessels.push_back (loadDrawing (folder, name));
    for (auto* name : packFiles)
        packs.push_back (loadDrawing (folder, name));
}

juce::Drawable* ProgramIcons::vesselIcon (int index) const
{
    return at (vessels, index);
}

juce::Drawable* ProgramIcons::packIcon (int index) const
{
    return at (packs, index);
}

void ProgramIcons::install (std::unique_ptr<ProgramIcons> icons)
{
    installedIcons() = std::move (icons);
}

juce::Drawable* ProgramIcons::getPosodaIcon (int index)
{
    auto& icons = installedIcons();
    return icons != nullptr ? icons->vesselIcon (index) : nullptr;
}

juce::Drawable* ProgramIcons::getPackIcon (int index)
{
    auto& icons = installedIcons();
    return icons != nullptr ? icons->packIcon (index) : nullptr;
}
