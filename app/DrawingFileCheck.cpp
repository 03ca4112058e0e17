/*
 * Checks a chosen drawing file in two stages, existence and then a trial load, each with its own
 * warning box.
 */
#include "DrawingFileCheck.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"

bool DrawingFileCheck::accept (const juce::String& path, const char* tag, const char* kind, juce::Component* over)
{
    const juce::File file (path);
    if (path.isEmpty() || !file.existsAsFile())
    {
        showMessage (2, TRANS ("Napaka"), TRANS ("Izbrana datoteka ne obstaja."), over);
        return false;
    }

    MostrelLog::write (tag, "loading " + juce::String (kind) + " file:" + path);
    // The drawing is loaded only as a test and discarded at once; callers have to load it again.
    if (juce::Drawable::createFromImageFile (file) != nullptr)
        return true;

    showMessage (2, TRANS ("Napaka"), TRANS ("Izbrana datoteka ne ustreza."), over);
    return false;
}
