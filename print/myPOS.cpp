/*
 * Collects a receipt as ESC/POS printer bytes and delivers them in one go. initPOS() picks the
 * stream behind the target, a preview file or a memory block, and the writing methods add to it
 * through append(). save() tells the two apart by the stream's type: the file is finished and may
 * be opened for viewing, the memory goes through sendToPrinter() to the serial port. Either way
 * save() then drops the stream, and append() ignores whatever is written later, so the receipt
 * must be complete before save() is called.
 */
#include "myPOS.h"

#include "ComPort.h"
#include "DesktopViewer.h"
#include "PreviewFileStream.h"
#include "PreviewFolder.h"
#include "PrintSettingKeys.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"

namespace
{
    const char* const programName = "Mostrel";
    const char* const programVersion = "2.2.0";

    constexpr int fileBufferSize = 32768;
    constexpr size_t memoryInitialSize = 256;
    constexpr int largestBlock = 2000;

    // The bytes may include zeros that belong to the command, as in the normal size command 1d 21
    // 00, so the length is kept beside them instead of being found by a terminator.
    struct Command
    {
        juce::uint8 bytes[3];
        int size;
    };

    // Sent before the receipt, each on its own: initialise, character font B,
    // normal size, line spacing 24 dots, character code table 30.
    const Command printerSetup[] = {
        {{0x1b, 0x40}, 2},       {{0x1b, 0x21, 0x01}, 3}, {{0x1d, 0x21, 0x00}, 3},
        {{0x1b, 0x33, 0x18}, 3}, {{0x1b, 0x74, 0x1e}, 3},
    };

    // Print and feed three lines, after the receipt.
    const Command feedThreeLines{{0x1b, 0x64, 0x03}, 3};

    // A print name comes from a document label; it must stay one file name
    // inside the temporary folder.
    juce::String receiptFileName (const juce::String& name)
    {
        // Both slashes become underscores before the legal-name filter runs, so 12/5 gives 12_5
        // and the number stays readable. A name with nothing left, or with dots alone, becomes
        // "receipt": the caller adds ".txt", and an empty name would give a hidden file.
        const auto legal = juce::File::createLegalFileName (name.replaceCharacters ("/\\", "__"));
        return (legal.isEmpty() || legal.containsOnly (".")) ? juce::String ("receipt") : legal;
    }

} // namespace

myPOS::myPOS (std::unique_ptr<juce::OutputStream> stream, const juce::String& t)
    : myPrint (t, 0, 0), output (std::move (stream))
{
}

myPOS::~myPOS() = default;

std::unique_ptr<myPOS> myPOS::initPOS (const MostrelPrintSettings& settings)
{
    auto options = settings;
    const auto job = settings.getOptions();
    const bool wantsPreview = job.preview.value_or (false);
    const auto title = job.title.value_or (juce::String());
    std::unique_ptr<myPOS> target;

    if (wantsPreview)
    {
        const auto folder = PreviewFolder::get();
        target =
            initFile (folder == juce::File()
                          ? juce::File()
                          : folder.getChildFile (receiptFileName (job.printName.value_or (juce::String())) + ".txt"),
                      title);
    }
    else
        target = initMemory (title);

    if (target != nullptr)
        target->setPrintSettings (options);
    else
        MostrelLog::write ("myPOS::initPOS", "ERROR: failed to init print stream");

    return target;
}

std::unique_ptr<myPOS> myPOS::initFile (const juce::File& previewFile, const juce::String& title)
{
    const auto path = previewFile.getFullPathName();
    if (previewFile == juce::File())
    {
        MostrelLog::write ("myPOS::initFile", "ERROR: no private folder for the preview");
        return nullptr;
    }

    // deleteFile() also returns true when there was nothing to delete, so the log entry does not
    // prove that an older preview existed.
    if (previewFile.deleteFile())
        MostrelLog::write ("myPOS::initFile", "File deleted:" + path);

    auto stream = std::make_unique<PreviewFileStream> (previewFile, fileBufferSize);

    if (!stream->openedOk())
    {
        MostrelLog::write ("myPOS::initFile", "cant open file for POS:" + path);
        MostrelLog::write ("myPOS::initFile", "ERROR: " + stream->getStatus().getErrorMessage());
        return nullptr;
    }

    MostrelLog::write ("myPOS::initFile", "image will be stored to" + path);

    std::unique_ptr<myPOS> target (new myPOS (std::move (stream), title));
    // save() opens this file for viewing, so it is set only on a target whose stream did open.
    target->file = previewFile;
    return target;
}

std::unique_ptr<myPOS> myPOS::initMemory (const juce::String& title)
{
    return std::unique_ptr<myPOS> (new myPOS (std::make_unique<juce::MemoryOutputStream> (memoryInitialSize), title));
}

void myPOS::append (const void* bytes, size_t count)
{
    if (output != nullptr && count > 0)
        output->write (bytes, count);
}

void myPOS::append (std::initializer_list<juce::uint8> bytes)
{
    append (bytes.begin(), bytes.size());
}

void myPOS::writeText (const juce::String& text)
{
    juce::MemoryBlock bytes;

    // The length check guards the column layout: a conversion that yields more or fewer bytes than
    // the text has characters is redone below, one character at a time.
    if (toCodePage.convertToBytes (text, bytes) && bytes.getSize() == (size_t) text.length())
    {
        append (bytes.getData(), bytes.getSize());
        return;
    }

    // Some character has no place in the code page. Keeping one byte per
    // character keeps the columns of the receipt where the receipt code put them.
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        juce::MemoryBlock one;

        if (toCodePage.convertToBytes (juce::String::charToString (c), one) && one.getSize() == 1)
        {
            append (one.getData(), 1);
            continue;
        }

        MostrelLog::write ("myPOS::writeText",
                           "character U+" + juce::String::toHexString ((int) c).paddedLeft ('0', 4).toUpperCase()
                               + " has no CP1250 code, printed as ?");
        append ({(juce::uint8) '?'});
    }
}

void myPOS::writeBoldText (const juce::String& text)
{
    append ({0x1b, 0x45, 0x01});
    writeText (text);
    append ({0x1b, 0x45, 0x00});
}

void myPOS::writeCut()
{
    append ({0x1d, 0x56, 0x42, 0x00});
}

bool myPOS::isDark (const juce::String& symbolText, int column, int row, int width)
{
    const auto characters = symbolText.toUTF32();
    return isDarkModule (characters, (int) characters.length(), column, row, width);
}

bool myPOS::isDarkModule (juce::CharPointer_UTF32 characters, int length, int column, int row, int width)
{
    if (!juce::isPositiveAndBelow (column, width) || !juce::isPositiveAndBelow (row, width))
        return false;

    // A row takes width + 1 characters because of its line feed: with width 25, column 3 of row 2
    // is at index 3 + 2 * 26 = 55.
    const int index = column + row * (width + 1);
    return index >= length || characters[index] != ' ';
}

void myPOS::printQR (const juce::String& symbolText)
{
    // Centring and a line spacing of 0 hold for the whole symbol; with the normal spacing of 24
    // dots, white gaps would split the bands, which are 8 dots high.
    append ({0x1b, 0x61, 0x01});
    append ({0x1b, 0x33, 0x00});

    const int lineFeed = symbolText.indexOfChar ('\n');
    const int width = lineFeed >= 0 ? lineFeed : symbolText.length();
    MostrelLog::write ("myPOS::printQR", "width:" + juce::String (width));

    // Random access into a UTF-8 String walks it from the start; a symbol is
    // read a few thousand times, so look its characters up in a plain array.
    const auto characters = symbolText.toUTF32();
    const int length = (int) characters.length();

    auto dark = [&] (int c, int r) { return isDarkModule (characters, length, c, r, width); };

    juce::MemoryBlock band;

    // Four rows make one band. With 25 rows r runs from 0 to 24, seven bands, and the last one
    // takes rows 25 to 27 from outside the symbol as light. The r == 0 test gives an empty text
    // one band without columns.
    for (int r = 0; r == 0 || r < width; r += 4)
    {
        band.setSize (0);
        // Bit image command: mode 0 is 8 dots high, followed by the column count, low byte first.
        // A symbol of 25 modules has 75 columns.
        const juce::uint8 header[] = {0x1b, 0x2a, 0x00, (juce::uint8) ((3 * width) % 256), 0x00};
        band.append (header, sizeof (header));

        for (int c = 0; c < width; ++c)
        {
            // Two bits per module, the top row in the highest bits: dark in rows r and r + 2 only
            // gives 0xc0 | 0x0c = 0xcc.
            const auto column = (juce::uint8) ((dark (c, r) ? 0xc0 : 0) | (dark (c, r + 1) ? 0x30 : 0)
                                               | (dark (c, r + 2) ? 0x0c : 0) | (dark (c, r + 3) ? 0x03 : 0));
            const juce::uint8 threeDots[] = {column, column, column};
            band.append (threeDots, sizeof (threeDots));
        }

        band.append ("\n", 1);
        append (band.getData(), band.getSize());
    }

    // Back to left alignment and to the 24 dots of printerSetup, which the text after the symbol
    // relies on; the two spacing values must stay equal.
    append ({0x1b, 0x61, 0x00});
    append ({0x1b, 0x33, 0x18});
}

void myPOS::printProgramLine()
{
    writeText (juce::String ("{progname} {version}")
                   .replace ("{progname}", programName)
                   .replace ("{version}", programVersion));
}

void myPOS::save (const juce::String& printerName)
{
    saveResult = juce::Result::ok();

    // A stream already dropped by an earlier save() is null, so both casts give null and nothing
    // is sent twice.
    if (auto* fileStream = dynamic_cast<PreviewFileStream*> (output.get()))
    {
        MostrelLog::write ("myPOS::save", "flushing file");
        // finish() comes before the stream is dropped and before the viewer starts, so the viewer
        // is given the completed file.
        const auto written = fileStream->finish();
        output.reset();

        if (written.failed())
        {
            saveResult = written;
            report (NEEDS_TRANS ("PrintPreviewNotWritten"));
            return;
        }

        if (preview)
        {
            MostrelLog::write ("myPOS::save", "Starting preview of the file");

            if (file.existsAsFile())
            {
                saveResult = DesktopViewer::open (file);

                if (saveResult.failed())
                    report (NEEDS_TRANS ("PrintPreviewNotOpened"));
            }
        }

        return;
    }

    if (dynamic_cast<juce::MemoryOutputStream*> (output.get()) != nullptr)
    {
        const auto printer =
            printerName.isNotEmpty() ? printerName : SettingsStore::current().getValue (PrintSettingKeys::printer);
        MostrelLog::write ("myPOS::save", "printing memory to printer " + printer);
        saveResult = sendToPrinter (*output);
        MostrelLog::write ("myPOS::save", "printing finished");
        output.reset();

        // A receipt the customer never got must not pass for printed.
        if (saveResult.failed())
            report (NEEDS_TRANS ("ReceiptNotPrinted"));
    }
}

void myPOS::report (const juce::String& what)
{
    // Reads saveResult, so the caller sets it first. The log gets the untranslated key, the user
    // the translated text.
    MostrelLog::write ("myPOS::save", "ERROR: " + what + ": " + saveResult.getErrorMessage());
    showMessage (2, TRANS ("Print"), juce::translate (what) + "\n" + saveResult.getErrorMessage());
}

bool myPOS::writeToPOS (juce::OutputStream& stream)
{
    return sendToPrinter (stream).wasOk();
}

juce::Result myPOS::sendToPrinter (juce::OutputStream& stream)
{
    auto* memory = dynamic_cast<juce::MemoryOutputStream*> (&stream);

    if (memory == nullptr)
    {
        MostrelLog::write ("myPOS::writeToPOS", "ERROR: stream ni memory stream. Ignoring");
        return juce::Result::fail (TRANS ("ReceiptNothingToSend"));
    }

    const auto* data = static_cast<const char*> (memory->getData());
    const auto size = memory->getDataSize();

    // What the user is told: the port, and how many of the receipt's bytes
    // (framing included) the printer took.
    size_t planned = size + (size_t) feedThreeLines.size, taken = 0;
    // The framing adds 14 bytes of setup and 3 of feed, so a receipt of 100 bytes is complete at
    // 117.
    for (const auto& command : printerSetup)
        planned += (size_t) command.size;

    const int portNumber = SettingsStore::current().getIntValue (PrintSettingKeys::receiptPort, 0);
    const auto portName = getComPortName (portNumber);
    auto failure = [&] (const juce::String& reason)
    {
        return juce::Result::fail (reason + "\n" + TRANS ("ReceiptBytesTaken") + " "
                                   + juce::String ((juce::int64) taken) + " / " + juce::String ((juce::int64) planned));
    };

    if (initComPort (portNumber) < 0)
    {
        MostrelLog::write ("myPOS::writeToPOS", "ERROR: ne morem inicializirat POS vrat");
        return failure (portName.isEmpty() ? TRANS ("ReceiptNoSuchPort") + " " + juce::String (portNumber)
                                           : TRANS ("ReceiptPortNotOpened") + " " + portName);
    }

    // Once the port has let a write time out it takes nothing more; every
    // further write would only wait out its own time-out on the message thread.
    bool stalled = false;

    auto send = [&] (const void* bytes, int count)
    {
        if (stalled)
            return 0;

        // A negative result from the port counts as nothing taken, which keeps the total and the
        // byte offset from running backwards.
        const int took = juce::jmax (0, writeToComPort (bytes, count));
        taken += (size_t) took;

        if (took < count)
            stalled = true;

        return took;
    };

    for (const auto& command : printerSetup)
        send (command.bytes, command.size);

    size_t sent = 0;

    // A receipt of 4500 bytes goes out as 2000, 2000 and 500. If the second block stops at 1200,
    // sent ends at 3200 and the user reads 3214 / 4517.
    while (sent < size && !stalled)
        sent += (size_t) send (data + sent, (int) juce::jmin (size - sent, (size_t) largestBlock));

    send (feedThreeLines.bytes, feedThreeLines.size);
    // No path between opening the port and this line returns early, so the port is released after
    // a stalled transfer too.
    closeComPort();

    if (taken == planned)
        return juce::Result::ok();

    MostrelLog::write ("myPOS::writeToPOS",
                       "ERROR: ni poslalo vseh znakov na POS vrata. Za poslat:" + juce::String ((juce::int64) size)
                           + " poslalo:" + juce::String ((juce::int64) sent));
    return failure (TRANS ("ReceiptPortStopped") + " " + portName);
}

//==============================================================================
void myPOS::newPage (int) {}
void myPOS::startDocument (int) {}
juce::Rectangle<int> myPOS::getPageArea (bool)
{
    return {};
}
juce::BorderSize<int> myPOS::getBorderPTS()
{
    return {};
}
int myPOS::mmToPTS (double)
{
    return 0;
}
void myPOS::drawImageStream (juce::InputStream&, juce::Rectangle<float>) {}
void myPOS::drawImageFile (const juce::File&, juce::Rectangle<float>) {}
void myPOS::drawDrawable (juce::Drawable*, juce::Rectangle<float>) {}
void myPOS::drawBox (juce::Rectangle<float>) {}
void myPOS::setFill (const juce::FillType&) {}
void myPOS::fillRect (const juce::Rectangle<float>&) {}
// QrSymbol::draw() ends up here and leaves no trace on a receipt; printQR() with
// QrSymbol::toReceiptText() is the way to print a symbol on this target.
void myPOS::fillPath (const juce::Path&, const juce::AffineTransform&) {}
