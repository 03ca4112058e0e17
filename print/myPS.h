#pragma once

#include "myPostScript.h"

#include <memory>

/**
    The print target for page documents: PostScript pages written either into
    a preview file, which is opened in the desktop's viewer when the document
    is saved, or into memory, which is rendered by Ghostscript and handed to a
    CUPS printer by name.

    It draws the program line at the foot of every page it begins, SVG
    drawings as filled paths and frames. A target owns its stream until save()
    closes it; one that is deleted without save() closes the stream unsaved.
    Message thread only.
*/
class myPS : public myPostScript
{
public:
    ~myPS() override;

    /** The target for the settings: a preview file named after the job's
        printName in the folder of the setting "tempfolder" when its preview
        is set, else a printing target (PrintOptions); the settings are copied
        into it. Null (logged) when the paper size is not 0 or 1 or the file cannot
        be written. */
    static std::unique_ptr<myPS> initPS (const MostrelPrintSettings& settings);

    /** A target writing into the file (an earlier file of that name is
        replaced when the document is saved); paper size 0 is A4 portrait, 1
        A4 landscape. The file is written privately (PreviewFileStream). */
    static std::unique_ptr<myPS> initFile (const juce::File& file, int paperSize, const juce::String& title,
                                           bool preview);

    /** A target collecting its pages in memory for the printer. */
    static std::unique_ptr<myPS> initMemory (int paperSize, const juce::String& title);

    /** Makes this the page target that the window framework prints on. The
        application calls it once at start-up. */
    static void registerAsPageTarget();

    /** Where the preview of a document named printName goes: inside the
        preview folder (PreviewFolder: the setting "tempfolder", else the
        user's own), under the name reduced to letters, digits, '-', '_' and
        '.', followed by ".ps". */
    static juce::File getPreviewFile (const juce::String& printName);

    /** Renders the PostScript with Ghostscript into PDF and hands that to the
        named CUPS printer. Fails with Ghostscript's or the server's reason.
        Any thread; renders never overlap. */
    static juce::Result printEPSStream (const juce::MemoryOutputStream& postScript, const juce::String& printerName,
                                        const juce::String& title);

    //==============================================================================
    void startDocument (int pageTotal) override;
    void newPage (int pageNumber) override;

    /** Ends the last page and closes the stream; then opens the preview, or
        prints on the named printer (the setting "printer" when empty, else the
        default queue), rendering on a worker behind a progress window. A
        failure is logged and shown to the user. */
    void save (const juce::String& printerName) override;

    /** How the last save() ended. */
    const juce::Result& getSaveResult() const noexcept { return saveResult; }

    void printProgramLine() override;

    /** Draws an SVG from the stream or file fitted and centred in the area;
        bitmap images are not drawn. */
    void drawImageStream (juce::InputStream& stream, juce::Rectangle<float> area) override;
    void drawImageFile (const juce::File& file, juce::Rectangle<float> area) override;

    /** Fills the drawing's paths, fitted and centred in the area (strokes,
        texts and images inside it are left out). */
    void drawDrawable (juce::Drawable* drawable, juce::Rectangle<float> area) override;
    void parseDrawableComposite (const juce::DrawableComposite& composite, const juce::AffineTransform& transform);

    /** A 1-point black frame with a white inside. */
    void drawBox (juce::Rectangle<float> area) override;

    /** The preview file; an empty File for a printing target. */
    const juce::File& getFile() const noexcept { return previewFile; }

private:
    myPS (std::unique_ptr<juce::OutputStream> stream, const juce::String& title, int width, int height, bool preview);

    static std::unique_ptr<myPS> make (std::unique_ptr<juce::OutputStream> stream, int paperSize,
                                       const juce::String& title, bool preview);
    void report (const juce::String& what, const juce::Result& result);

    std::unique_ptr<juce::OutputStream> stream;
    juce::File previewFile;
    juce::Result saveResult{juce::Result::ok()};
};
