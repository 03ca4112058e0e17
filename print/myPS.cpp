/*
 * Writes pages as PostScript and delivers them either as a preview file or, rendered to PDF by
 * Ghostscript, to a CUPS queue. initPS() chooses the stream; the drawing overrides reduce logos
 * and drawables to filled paths, which go to the base class myPostScript. save() ends the last
 * page with showpage, finishes the file or runs printEPSStream() behind a progress window, and
 * then drops the stream. The base class works on a stream that this class owns, so detachStream()
 * has to come before the stream is destroyed, in save() and in the destructor.
 */
#include "myPS.h"

#include "CupsPrinters.h"
#include "DesktopViewer.h"
#include "PreviewFileStream.h"
#include "PreviewFolder.h"
#include "PrintSettingKeys.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/BackgroundTask.h"
#include "ui/printdialog/PrintTargetFactory.h"

#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    // The program logo of the page foot: a bunch of grapes with a leaf.
    const char programLogo[] = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40" width="40" height="40">
  <path fill="#3c7a2e" d="M20 9 C24 2 33 2 37 6 C32 8 27 11 20 11 Z"/>
  <path fill="#5b2a4a" d="M19 4 L21 4 L21 11 L19 11 Z"/>
  <circle fill="#6d1f48" cx="13" cy="15" r="5"/>
  <circle fill="#6d1f48" cx="23" cy="15" r="5"/>
  <circle fill="#7d2957" cx="18" cy="22" r="5"/>
  <circle fill="#7d2957" cx="28" cy="21" r="4"/>
  <circle fill="#6d1f48" cx="13" cy="28" r="4.5"/>
  <circle fill="#6d1f48" cx="23" cy="29" r="4.5"/>
  <circle fill="#7d2957" cx="18" cy="35" r="4"/>
</svg>
)svg";

    juce::String programLine()
    {
        juce::String name ("Mostrel"), version ("2.2.0");
        if (auto* app = juce::JUCEApplicationBase::getInstance())
        {
            name = app->getApplicationName();
            version = app->getApplicationVersion();
        }
        return juce::String ("{progname} {version}").replace ("{progname}", name).replace ("{version}", version);
    }

    // Reduces a label to ASCII letters, digits, hyphens, underscores and dots, which suit a file
    // name. Letters such as č, š and ž lose their accents and the rest becomes an underscore:
    // Račun 12/3 gives Racun_12_3. Different labels can therefore share one name, and the later
    // preview then replaces the earlier.
    juce::String printFileName (const juce::String& label)
    {
        juce::String name;
        for (auto c : label)
        {
            if (juce::CharacterFunctions::isLetterOrDigit (c) && c < 0x80)
                name << juce::String::charToString (c);
            else if (c == '-' || c == '_' || c == '.')
                name << juce::String::charToString (c);
            else if (c == 0x10d || c == 0x107)
                name << "c";
            else if (c == 0x10c || c == 0x106)
                name << "C";
            else if (c == 0x161)
                name << "s";
            else if (c == 0x160)
                name << "S";
            else if (c == 0x17e)
                name << "z";
            else if (c == 0x17d)
                name << "Z";
            else if (c == 0x111)
                name << "d";
            else if (c == 0x110)
                name << "D";
            else
                name << "_";
        }

        // No hidden files and no "." or ".." that would name a folder.
        name = name.trimCharactersAtStart (".").substring (0, 120);
        return name.isEmpty() ? juce::String ("printname") : name;
    }

    //==============================================================================
    // Ghostscript keeps one interpreter per process: renders never overlap.
    std::mutex& ghostscriptLock()
    {
        static std::mutex lock;
        return lock;
    }

    struct GhostscriptOutput
    {
        juce::String text;
    };

    // Zero bytes read means end of input, so a PostScript operation that reads standard input ends
    // at once instead of waiting.
    int GSDLLCALL readNothing (void*, char*, int)
    {
        return 0;
    }

    // The handle is the GhostscriptOutput given to gsapi_new_instance(). Returning the full length
    // reports the text as taken; standard output and errors both arrive here, in the order
    // Ghostscript writes them.
    int GSDLLCALL keepOutput (void* handle, const char* text, int length)
    {
        static_cast<GhostscriptOutput*> (handle)->text += juce::String::fromUTF8 (text, length);
        return length;
    }

    // Two negative codes are normal: NeedInput is the usual answer while the document is still
    // being fed in pieces, and Quit reports an ordinary end of the interpreter.
    bool failed (int code)
    {
        return code < 0 && code != gs_error_NeedInput && code != gs_error_Quit;
    }

    juce::Result ghostscriptFailure (const char* step, int code, const GhostscriptOutput& output)
    {
        auto text = "Ghostscript " + juce::String (step) + " failed (" + juce::String (code) + ")";
        if (output.text.trim().isNotEmpty())
            text << ": " << output.text.trim();
        return juce::Result::fail (text);
    }

    // The rendered document for the printer: a file of mode 0600, made under
    // a unique name in the user's private preview folder, removed when done.
    // The shared temporary folder would let others read every invoice.
    class PrivatePdf
    {
    public:
        // Leaves either file set or, on failure, problem set and file empty; the caller tests file
        // before using it.
        PrivatePdf()
        {
            const auto folder = PreviewFolder::getDefault();
            if (const auto made = PreviewFolder::makePrivate (folder); made.failed())
            {
                problem = made.getErrorMessage();
                return;
            }
            auto pattern = folder.getChildFile ("print-XXXXXX.pdf").getFullPathName().toStdString();
            // mkostemps() replaces the six X in the string itself, hence the modifiable copy, and
            // 4 is the length of the .pdf suffix it must leave alone. The file then exists and
            // holds the name; the descriptor is closed because Ghostscript opens the file by path.
            const int fd = ::mkostemps (pattern.data(), 4, O_CLOEXEC);
            if (fd < 0)
            {
                problem =
                    "cannot make a file in " + folder.getFullPathName() + ": " + juce::String (std::strerror (errno));
                return;
            }
            ::close (fd);
            file = juce::File (juce::String::fromUTF8 (pattern.c_str()));
        }

        ~PrivatePdf()
        {
            if (file != juce::File())
                file.deleteFile();
        }

        juce::File file;
        juce::String problem;

        JUCE_DECLARE_NON_COPYABLE (PrivatePdf)
    };
} // namespace

//==============================================================================
myPS::myPS (std::unique_ptr<juce::OutputStream> s, const juce::String& t, int width, int height, bool previewFlag)
    : myPostScript (*s, t, width, height, previewFlag), stream (std::move (s))
{
}

myPS::~myPS()
{
    // Members are destroyed before the base class, so the base has to let go of the stream while
    // it still exists.
    detachStream();
}

std::unique_ptr<myPS> myPS::make (std::unique_ptr<juce::OutputStream> s, int paperSize, const juce::String& t,
                                  bool previewFlag)
{
    // A4 in points of 1/72 inch: 210 x 297 mm is about 595 x 842, portrait for 0 and landscape for
    // 1. Other sizes give null, and the stream passed in is destroyed with the parameter.
    if (paperSize == 0)
        return std::unique_ptr<myPS> (new myPS (std::move (s), t, 595, 842, previewFlag));
    if (paperSize == 1)
        return std::unique_ptr<myPS> (new myPS (std::move (s), t, 842, 595, previewFlag));
    return nullptr;
}

std::unique_ptr<myPS> myPS::initPS (const MostrelPrintSettings& given)
{
    auto settings = given;
    const auto options = settings.getOptions();
    const bool previewOption = options.preview.value_or (false);
    const int paperSize = options.paperSize.value_or (0);
    const auto documentTitle = options.title.value_or (juce::String());

    std::unique_ptr<myPS> target;
    if (previewOption)
        target =
            initFile (getPreviewFile (options.printName.value_or (juce::String())), paperSize, documentTitle, true);
    else
        target = initMemory (paperSize, documentTitle);

    if (target != nullptr)
        target->setPrintSettings (settings);
    else
        MostrelLog::write ("myPS::initPS", "ERROR: failed to init print stream");

    return target;
}

std::unique_ptr<myPS> myPS::initFile (const juce::File& file, int paperSize, const juce::String& t, bool previewFlag)
{
    const auto path = file.getFullPathName();
    if (file == juce::File())
    {
        MostrelLog::write ("myPS::initFile", "ERROR: no private folder for the preview");
        return nullptr;
    }
    if (file.deleteFile())
        MostrelLog::write ("myPS::initFile", "File deleted:" + path);

    auto fileStream = std::make_unique<PreviewFileStream> (file, 32768);
    if (!fileStream->openedOk())
    {
        MostrelLog::write ("myPS::initFile", "cant open file for postscript:" + path);
        MostrelLog::write ("myPS::initFile", "ERROR: " + fileStream->getStatus().getErrorMessage());
        return nullptr;
    }

    MostrelLog::write ("myPS::initFile", "image will be stored to" + path);

    auto target = make (std::move (fileStream), paperSize, t, previewFlag);
    if (target == nullptr)
    {
        MostrelLog::write ("myPS::initFile", "Other paper type not implemented yet");
        return nullptr;
    }

    target->previewFile = file;
    return target;
}

std::unique_ptr<myPS> myPS::initMemory (int paperSize, const juce::String& t)
{
    auto target = make (std::make_unique<juce::MemoryOutputStream> (256), paperSize, t, false);
    if (target == nullptr)
        MostrelLog::write ("myPS::initMemory", "Other paper type not implemented yet");
    return target;
}

void myPS::registerAsPageTarget()
{
    // The hook may be called long after this method returns; it captures nothing, and its declared
    // return type turns the myPS pointer into one to myPrint.
    PrintTargetFactory::install ([] (const MostrelPrintSettings& settings) -> std::unique_ptr<myPrint>
                                 { return initPS (settings); });
}

juce::File myPS::getPreviewFile (const juce::String& printName)
{
    const auto folder = PreviewFolder::get();
    return folder == juce::File() ? juce::File() : folder.getChildFile (printFileName (printName) + ".ps");
}

//==============================================================================
void myPS::startDocument (int total)
{
    // The base call comes first, here and in newPage(), so that the program line follows whatever
    // the base writes to start the page.
    myPostScript::startDocument (total);
    printProgramLine();
}

void myPS::newPage (int number)
{
    myPostScript::newPage (number);
    printProgramLine();
}

void myPS::save (const juce::String& printerName)
{
    const char* const tag = "myPS::save";
    saveResult = juce::Result::ok();

    if (auto* file = dynamic_cast<PreviewFileStream*> (stream.get()))
    {
        // PostScript puts out a page only at showpage, so the last page needs this before the
        // stream is finished.
        out() << "showpage\n";
        MostrelLog::write (tag, "flushing file");
        const auto written = file->finish();
        detachStream();
        stream.reset();

        if (written.failed())
        {
            saveResult = written;
            report (NEEDS_TRANS ("PrintPreviewNotWritten"), written);
            return;
        }

        if (preview)
        {
            MostrelLog::write (tag, "Starting preview of the file");
            if (previewFile.existsAsFile())
            {
                saveResult = DesktopViewer::open (previewFile);
                if (saveResult.failed())
                    report (NEEDS_TRANS ("PrintPreviewNotOpened"), saveResult);
            }
        }
    }
    else if (auto* memory = dynamic_cast<juce::MemoryOutputStream*> (stream.get()))
    {
        const auto name =
            printerName.isNotEmpty() ? printerName : SettingsStore::current().getValue (PrintSettingKeys::printer);
        MostrelLog::write (tag, "printing memory to printer " + name);
        out() << "showpage\n";

        // Rendering a long document and handing it to the print server take
        // seconds: they run behind a progress window, and cannot be stopped
        // half way inside Ghostscript.
        BackgroundTask::Options options;
        options.title = TRANS ("Print");
        options.status = TRANS ("PrintingRunning");
        // The lambda uses the local name, the memory stream and saveResult by reference, and
        // saveResult is read below: this relies on run() returning only after the work has ended.
        // The stream is therefore dropped after it.
        BackgroundTask::run (options, [&] { saveResult = printEPSStream (*memory, name, title); });
        MostrelLog::write (tag, "printing finished");
        detachStream();
        stream.reset();

        if (saveResult.failed())
            report (NEEDS_TRANS ("PrintingFailed"), saveResult);
    }
}

void myPS::report (const juce::String& what, const juce::Result& result)
{
    MostrelLog::write ("myPS::save", "ERROR: " + what + ": " + result.getErrorMessage());
    showMessage (2, TRANS ("Print"), juce::translate (what) + "\n" + result.getErrorMessage());
}

juce::Result myPS::printEPSStream (const juce::MemoryOutputStream& postScript, const juce::String& printerName,
                                   const juce::String& documentTitle)
{
    const char* const tag = "myPrint::printEPSStream";
    MostrelLog::write (tag, "Inside");

    const auto size = postScript.getDataSize();
    MostrelLog::write (tag, "************ datasize=" + juce::String ((juce::int64) size));

    // Ghostscript renders into a PDF of our own, which every CUPS queue takes;
    // the arguments go to the library as they are, no command line is parsed.
    // The sheets stay as the pages set them up: a landscape document arrives
    // turned on portrait sheets, not re-turned by the PDF writer's guess.
    PrivatePdf pdf;
    // pdf lives to the end of the method, so its destructor removes the file on each way out, and
    // not before printFile() has returned.
    if (pdf.file == juce::File())
    {
        MostrelLog::write (tag, "ERROR: " + pdf.problem);
        return juce::Result::fail (pdf.problem);
    }
    // The first entry stands in the place of the program name and is not read as an option.
    // NOPAUSE and BATCH keep Ghostscript from waiting after a page or for further commands, and
    // SAFER restricts the file access of PostScript code.
    const juce::StringArray arguments{"gs",
                                      "-sDEVICE=pdfwrite",
                                      "-sPAPERSIZE=a4",
                                      "-q",
                                      "-dNOPAUSE",
                                      "-dNOPAGEPROMPT",
                                      "-dBATCH",
                                      "-dQUIET",
                                      "-dSAFER",
                                      "-dAutoRotatePages=/None",
                                      "-sOutputFile=" + pdf.file.getFullPathName()};
    for (int i = 0; i < arguments.size(); ++i)
        MostrelLog::write (tag, juce::String (i) + "=" + arguments[i]);

    std::vector<std::string> argumentText;
    for (auto& a : arguments)
        argumentText.push_back (a.toStdString());
    // These pointers lead into argumentText, so that vector has to be complete first: growing it
    // could move the strings and leave earlier pointers dangling.
    std::vector<char*> argv;
    for (auto& a : argumentText)
        argv.push_back (a.data());

    juce::Result rendered = juce::Result::ok();
    {
        const std::lock_guard<std::mutex> guard (ghostscriptLock());
        GhostscriptOutput output;

        void* instance = nullptr;
        // The address of output becomes the handle passed to keepOutput(), so output has to
        // outlive the instance.
        int code = gsapi_new_instance (&instance, &output);
        if (code < 0)
            return ghostscriptFailure ("start", code, output);

        gsapi_set_stdio (instance, readNothing, keepOutput, keepOutput);

        MostrelLog::write (tag, "************ TU 000");
        // Must lie between creating the instance and gsapi_init_with_args(), which reads the
        // arguments. They are UTF-8, which matters for an output path with accented letters.
        code = gsapi_set_arg_encoding (instance, GS_ARG_ENCODING_UTF8);
        MostrelLog::write (tag, "************ TU 00");

        if (code == 0)
        {
            code = gsapi_init_with_args (instance, (int) argv.size(), argv.data());
            MostrelLog::write (tag, "************ TU 0: code=" + juce::String (code));
            if (failed (code))
                rendered = ghostscriptFailure ("initialisation", code, output);
        }

        // A Quit from the initialisation is no failure, yet leaves no interpreter to feed, so only
        // 0 goes on to the document.
        if (code == 0)
        {
            MostrelLog::write (tag, "************ TU 1");
            int exitCode = 0;
            gsapi_run_string_begin (instance, 0, &exitCode);
            MostrelLog::write (tag, "************ TU 2: exit_code=" + juce::String (exitCode));

            // gsapi_run_string_continue() takes at most 65535 bytes a call. For 150000 bytes the
            // loop passes 65535, 65535 and 18930; blocks and leftover are only logged.
            constexpr size_t blockSize = 65535;
            const auto blocks = size / blockSize, leftover = size % blockSize;
            MostrelLog::write (tag, "nBlocks=" + juce::String ((juce::int64) blocks)
                                        + " nLeftover=" + juce::String ((juce::int64) leftover));

            const auto* data = static_cast<const char*> (postScript.getData());
            int result = 0;
            for (size_t offset = 0; offset < size && !failed (result); offset += blockSize)
            {
                const auto length = (unsigned int) juce::jmin (blockSize, size - offset);
                result = gsapi_run_string_continue (instance, data + offset, length, 0, &exitCode);
            }
            MostrelLog::write (tag, "************ TU 3: exit_code=" + juce::String (exitCode));

            if (failed (result))
            {
                rendered = ghostscriptFailure ("rendering", result, output);
            }
            else
            {
                result = gsapi_run_string_end (instance, 0, &exitCode);
                if (failed (result))
                    rendered = ghostscriptFailure ("rendering", result, output);
            }
            MostrelLog::write (tag, "************ TU 4: exit_code=" + juce::String (exitCode));
        }

        // pdfwrite completes its file when the interpreter shuts down, so the exit belongs before
        // the size test and the hand-over below. It also has to precede gsapi_delete_instance().
        int exitResult = gsapi_exit (instance);
        // A code left by the encoding or initialisation step outranks the result of the exit, so a
        // refused encoding, which skipped both blocks above, is still reported.
        if (code != 0 && code != gs_error_Quit)
            exitResult = code;
        gsapi_delete_instance (instance);

        if (exitResult != 0 && exitResult != gs_error_Quit)
        {
            MostrelLog::write (tag, "End");
            // An earlier failure names the step that went wrong, so a bad exit does not overwrite
            // it.
            if (rendered.wasOk())
                rendered = ghostscriptFailure ("exit", exitResult, output);
        }
    }

    if (rendered.failed())
    {
        MostrelLog::write (tag, "ERROR: " + rendered.getErrorMessage());
        return rendered;
    }

    // PrivatePdf made the file empty, so a size of 0 means that Ghostscript put nothing into it.
    if (pdf.file.getSize() == 0)
        return juce::Result::fail ("Ghostscript wrote no pages");

    return CupsPrinters::printFile (printerName, pdf.file, documentTitle);
}

//==============================================================================
void myPS::printProgramLine()
{
    // Moving the area down by 8 before cutting off its bottom 10 lets the strip reach below the
    // page area: with an area ending at 800 it covers 798 to 808. The left 30 units are for the
    // logo, the rest for the text.
    auto area = getPageArea (true).translated (0, 8);
    auto strip = area.removeFromBottom (juce::jmin (10, area.getHeight()));
    const auto logoBox = strip.removeFromLeft (juce::jmin (30, strip.getWidth()));

    // The array ends in a zero byte that is no part of the SVG, hence the - 1. It is static data,
    // so the stream reads it in place without a copy.
    juce::MemoryInputStream logo (programLogo, sizeof (programLogo) - 1, false);
    drawImageStream (logo, logoBox.toFloat());

    setFill (juce::FillType (juce::Colours::black));
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (juce::Font (7.0f, juce::Font::plain), programLine(), (float) strip.getX(),
                          (float) strip.getY(), (float) strip.getWidth(), (float) strip.getHeight(),
                          juce::Justification::bottomLeft, 1, 1.0f);
    // The text goes out as filled glyph outlines, so the PostScript needs no font for it.
    juce::Path path;
    glyphs.createPath (path);
    fillPath (path, {});
}

void myPS::drawImageStream (juce::InputStream& input, juce::Rectangle<float> area)
{
    auto drawable = juce::Drawable::createFromImageDataStream (input);
    // An SVG loads as a DrawableComposite. A bitmap loads as a DrawableImage and unreadable data
    // as null, and both are left out here.
    if (dynamic_cast<juce::DrawableComposite*> (drawable.get()) != nullptr)
        drawDrawable (drawable.get(), area);
}

void myPS::drawImageFile (const juce::File& file, juce::Rectangle<float> area)
{
    auto drawable = juce::Drawable::createFromImageFile (file);
    if (dynamic_cast<juce::DrawableComposite*> (drawable.get()) != nullptr)
        drawDrawable (drawable.get(), area);
}

void myPS::drawDrawable (juce::Drawable* drawable, juce::Rectangle<float> area)
{
    if (drawable == nullptr)
        return;

    // Scales evenly and centres: a 40 x 40 drawable in an area of 30 x 10 becomes 10 x 10 with 10
    // units free on either side.
    const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::xMid | juce::RectanglePlacement::yMid)
                               .getTransformToFit (drawable->getDrawableBounds(), area);

    if (auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable))
    {
        parseDrawableComposite (*composite, transform);
    }
    else if (auto* path = dynamic_cast<juce::DrawablePath*> (drawable))
    {
        setFill (path->getFill());
        fillPath (path->getPath(), transform);
    }
}

void myPS::parseDrawableComposite (const juce::DrawableComposite& composite, const juce::AffineTransform& transform)
{
    const char* const tag = "myPS::parseDrawableComposite";

    // Children are drawn in their stored order, so later ones cover earlier ones. Nested groups
    // reuse the transform of the outermost drawable, and a path contributes its fill.
    for (auto* child : composite.getChildren())
    {
        if (auto* group = dynamic_cast<juce::DrawableComposite*> (child))
        {
            parseDrawableComposite (*group, transform);
        }
        else if (auto* path = dynamic_cast<juce::DrawablePath*> (child))
        {
            setFill (path->getFill());
            fillPath (path->getPath(), transform);
        }
        else if (dynamic_cast<juce::DrawableRectangle*> (child) != nullptr)
        {
            MostrelLog::write (tag, "WARNING child is rectangle DrawableRectangle has bug in getBounds");
        }
        else if (dynamic_cast<juce::DrawableText*> (child) != nullptr)
        {
            MostrelLog::write (tag, "ERROR: child is text TODO");
        }
        else if (dynamic_cast<juce::DrawableImage*> (child) != nullptr)
        {
            MostrelLog::write (tag, "ERROR: child is image TODO");
        }
        else if (dynamic_cast<juce::DrawableShape*> (child) != nullptr)
        {
            // Paths and rectangles are shapes as well, so this test has to stay behind theirs.
            MostrelLog::write (tag, "ERROR: child is shape TODO");
        }
    }
}

// The frame is the 1 unit left between the two fills: 100 x 20 in black, then 98 x 18 in white.
// The white covers whatever lay under the box, so its contents have to be drawn afterwards; the
// fill is black again on return.
void myPS::drawBox (juce::Rectangle<float> area)
{
    setFill (juce::FillType (juce::Colours::black));
    fillRect (area);
    setFill (juce::FillType (juce::Colours::white));
    fillRect (area.reduced (1.0f));
    setFill (juce::FillType (juce::Colours::black));
}
