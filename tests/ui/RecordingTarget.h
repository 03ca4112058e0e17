#pragma once

#include "ui/printdialog/myPrint.h"

#include <vector>

/** A print target that records its page calls ("start 6", "new 1", "save")
    and what is drawn ("text" for each filled outline, "rect" for each filled
    rectangle), on an A4 page with 15 mm borders. */
class RecordingTarget : public myPrint
{
public:
    explicit RecordingTarget (std::vector<juce::String>& calls);

    void newPage (int pageNumber) override;
    void startDocument (int pageTotal) override;
    juce::Rectangle<int> getPageArea (bool lessBorders) override;
    juce::BorderSize<int> getBorderPTS() override;
    int mmToPTS (double mm) override { return millimetresToPoints (mm); }
    void save (const juce::String& printerName) override;
    void drawImageStream (juce::InputStream&, juce::Rectangle<float>) override {}
    void drawImageFile (const juce::File&, juce::Rectangle<float>) override {}
    void drawDrawable (juce::Drawable*, juce::Rectangle<float>) override {}
    void drawBox (juce::Rectangle<float>) override {}
    void setFill (const juce::FillType&) override {}
    void fillRect (const juce::Rectangle<float>&) override;
    void fillPath (const juce::Path& path, const juce::AffineTransform&) override;

    /** Installs a maker of recording targets; the calls of every target go to calls. */
    static void install (std::vector<juce::String>& calls);

private:
    std::vector<juce::String>& calls;
};
