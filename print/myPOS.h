#pragma once

#include "data/values/IconvConverter.h"
#include "ui/printdialog/myPrint.h"

#include <memory>

/**
    The print target of receipts on a serial ESC/POS receipt printer.

    Receipts are not laid out on pages: the receipt code writes text, bold text
    and QR symbols straight into the target, which collects them as printer
    bytes (text in Windows-1250, one byte per character). save() then sends
    them to the printer on the port of the setting "posprinterport", framed by
    the printer's initialisation and a paper feed, or finishes the text preview
    file. Every page and drawing operation of myPrint does nothing here and all
    geometry is zero, so page layouts given this target print nothing.

    The caller owns the target; one that is destroyed without save() sends and
    opens nothing. Message thread only (the serial port is held only inside
    save()).
*/
class myPOS : public myPrint
{
public:
    /** The target the options ask for: with the job's preview the text file
        named by its printName + ".txt" in the preview folder (PreviewFolder), otherwise
        bytes for the receipt printer. Null (logged) when the file cannot be
        opened. The options are copied into the target. */
    static std::unique_ptr<myPOS> initPOS (const MostrelPrintSettings& settings);

    /** A preview target writing into the file privately (PreviewFileStream),
        which replaces the file when the receipt is saved; null when it cannot
        be opened. */
    static std::unique_ptr<myPOS> initFile (const juce::File& file, const juce::String& title);

    /** A target collecting the bytes for the receipt printer. */
    static std::unique_ptr<myPOS> initMemory (const juce::String& title);

    ~myPOS() override;

    /** Appends the text in Windows-1250, one byte per character. A character
        the code page lacks is printed as "?" and logged. */
    void writeText (const juce::String& text);

    /** Appends the text between emphasis on and off. */
    void writeBoldText (const juce::String& text);

    /** Appends a QR symbol, centred, as bit images of four module rows each:
        the symbol text is rows of equal length separated by line feeds, a
        space for a light module and any other character for a dark one. Each
        module prints 3 dots wide and 2 dots high. */
    void printQR (const juce::String& symbolText);

    /** Appends a partial cut, after feeding the paper to the cutter: the
        receipt code ends each copy of a receipt with it. */
    void writeCut();

    /** Whether module (column, row) of a symbol text of that width is dark;
        false outside the symbol, true past the end of a short text. */
    static bool isDark (const juce::String& symbolText, int column, int row, int width);

    /** The preview file, or an empty File for a printer target. */
    const juce::File& getFile() const noexcept { return file; }

    /** Sends the bytes a printer target collected (a MemoryOutputStream) to the
        receipt printer: initialisation, the bytes in blocks of at most 2000,
        the feed. False (logged) when the port cannot be opened or did not take
        every byte of the receipt; a port that stops taking bytes ends the
        sending after its time-out. */
    static bool writeToPOS (juce::OutputStream& stream);

    /** The same, failing with a text for the user that names the port and
        how much of the receipt it took. */
    static juce::Result sendToPrinter (juce::OutputStream& stream);

    //==============================================================================
    void newPage (int pageNumber) override;
    void startDocument (int pageTotal) override;
    juce::Rectangle<int> getPageArea (bool lessBorders) override;
    juce::BorderSize<int> getBorderPTS() override;
    int mmToPTS (double mm) override;

    /** Finishes the receipt once: flushes the preview file (and opens it when
        the options ask for a preview) or sends the bytes to the receipt
        printer. The printer name is only logged. Later writes are ignored. A
        receipt that did not reach the printer, or a preview that could not be
        written or opened, is logged and shown to the user. */
    void save (const juce::String& printerName) override;

    /** How the last save() ended. */
    const juce::Result& getSaveResult() const noexcept { return saveResult; }

    void drawImageStream (juce::InputStream& stream, juce::Rectangle<float> area) override;
    void drawImageFile (const juce::File& file, juce::Rectangle<float> area) override;
    void drawDrawable (juce::Drawable* drawable, juce::Rectangle<float> area) override;
    void drawBox (juce::Rectangle<float> area) override;
    void setFill (const juce::FillType& fill) override;
    void fillRect (const juce::Rectangle<float>& area) override;
    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override;

    /** Appends "Mostrel 2.2.0" as text, without a line feed. */
    void printProgramLine() override;

private:
    myPOS (std::unique_ptr<juce::OutputStream> stream, const juce::String& title);

    static bool isDarkModule (juce::CharPointer_UTF32 characters, int length, int column, int row, int width);

    void append (const void* bytes, size_t count);
    void append (std::initializer_list<juce::uint8> bytes);
    void report (const juce::String& what);

    juce::File file;
    std::unique_ptr<juce::OutputStream> output;
    IconvConverter toCodePage{"CP1250", "UTF-8"};
    juce::Result saveResult{juce::Result::ok()};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (myPOS)
};
