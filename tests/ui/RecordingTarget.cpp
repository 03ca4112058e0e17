/*
 * Stands in for a real print target: page, document and fill calls become short words in a list
 * the caller owns, so a test can compare a whole print run.
 */
#include "RecordingTarget.h"

#include "ui/printdialog/PrintTargetFactory.h"

RecordingTarget::RecordingTarget (std::vector<juce::String>& c) : myPrint ("recording", 595, 842), calls (c) {}

void RecordingTarget::newPage (int pageNumber)
{
    calls.push_back ("new " + juce::String (pageNumber));
}
void RecordingTarget::startDocument (int pageTotal)
{
    calls.push_back ("start " + juce::String (pageTotal));
}
void RecordingTarget::save (const juce::String& name)
{
    calls.push_back ("save" + (name.isEmpty() ? "" : " " + name));
}

// A path that is not empty is noted as "text", whatever its shape; an empty one leaves no entry.
void RecordingTarget::fillPath (const juce::Path& path, const juce::AffineTransform&)
{
    if (!path.isEmpty())
        calls.push_back ("text");
}

void RecordingTarget::fillRect (const juce::Rectangle<float>& r)
{
    if (!r.isEmpty())
        calls.push_back ("rect");
}

juce::Rectangle<int> RecordingTarget::getPageArea (bool lessBorders)
{
    const juce::Rectangle<int> page (0, 0, pageWidth, pageHeight);
    return lessBorders ? getBorderPTS().subtractedFrom (page) : page;
}

juce::BorderSize<int> RecordingTarget::getBorderPTS()
{
    const int b = mmToPTS (15.0);
    return {b, b, b, b};
}

// The factory keeps a reference to `calls`, and the targets it makes append to that one list,
// which must therefore live until another factory is installed.
void RecordingTarget::install (std::vector<juce::String>& calls)
{
    PrintTargetFactory::install ([&calls] (const MostrelPrintSettings&) -> std::unique_ptr<myPrint>
                                 { return std::make_unique<RecordingTarget> (calls); });
}
