/*
 * Turns the table into text in two shapes: a file with separated columns, and a fixed-width block
 * for a receipt printer. Both go through getRows(), leave out rows marked deleted and take cell
 * text from getTextForCell, as the painted table does. exportToText builds its result in a
 * temporary file and renames it over the target as its last step on disk, so the order open,
 * write, flush, rename matters. printTablePOS also overwrites colwidths and numrows in
 * printLayout, which page printing uses too.
 */
#include "PregledBaze.h"

#include "ui/windows/Dialogs.h"
#include "data/values/IconvConverter.h"
#include "data/system/MostrelLog.h"
#include "ui/browser/Statistika.h"

#include <cstdio>

namespace
{
    juce::String padded (juce::String text, int length, bool inFront)
    {
        const int missing = length - text.length();
        if (missing <= 0)
            return text;
        const auto blanks = juce::String::repeatedString (" ", missing);
        return inFront ? blanks + text : text + blanks;
    }

    // L is looked for before R. Any other alignment, an empty one included, pads in front up to
    // half the width and then behind up to the full width: "abcd" in 10 gets one blank before it
    // and five after.
    juce::String aligned (const juce::String& text, double width, const juce::String& alignment)
    {
        const int w = (int) width;
        if (alignment.containsIgnoreCase ("L"))
            return padded (text, w, false);
        if (alignment.containsIgnoreCase ("R"))
            return padded (text, w, true);
        return padded (padded (text, (int) (width * 0.5), true), w, false);
    }

    // Starts a new line once the last one is full, else puts a blank between cells.
    void separate (juce::String& text, int lineWidth)
    {
        if (text.isEmpty())
            return;
        const int lastBreak = text.lastIndexOfChar ('\n');
        const int lastLine = text.length() - (lastBreak + 1);
        // Three columns of 10 and two blanks make 32, so with a lineWidth of 32 the break comes
        // after the third. Widths and blanks must add up to lineWidth for a table row to end in a
        // break.
        text << (lastLine < lineWidth ? " " : "\n");
    }

    // One column spec in the form name:width:alignment, such as "naziv:20:R". Without a colon the
    // whole spec is the name and the width stays 0.
    struct ReceiptColumn
    {
        juce::String name, alignment;
        double width = 0.0;

        explicit ReceiptColumn (const juce::String& spec)
        {
            const int first = spec.indexOfChar (':');
            const int last = spec.lastIndexOfChar (':');
            if (first < 0)
            {
                name = spec;
                return;
            }
            name = spec.substring (0, first);
            // With a single colon first and last are equal, so the width runs to the end of the
            // spec and the alignment stays empty.
            width = spec.substring (first + 1, last > first ? last : spec.length()).getDoubleValue();
            alignment = last > first ? spec.substring (last + 1) : juce::String();
        }
    };
} // namespace

//==============================================================================
bool PregledBaze::exportAction()
{
    const auto chosen =
        chooseFileToSave (TRANS ("Choose a file to save..."), juce::File::getCurrentWorkingDirectory(), "*.txt", this);
    if (chosen == juce::File())
        return true;

    const auto file = chosen.withFileExtension (".txt");
    const int result = exportToText (file.getFullPathName(), 1, ";", "\r\n", {}, true);

    if (result < 0)
        showMessage (2, TRANS ("Report export"),
                     TRANS ("Problems occured when exporting report to ") + file.getFullPathName(), this);
    else
        showMessage (3, TRANS ("Report export"), TRANS ("Report exported to ") + file.getFullPathName(), this);
    return true;
}

// Returns the number of rows written, or a negative code: -1 when the file cannot be opened,
// written or stored, -2 for a codePage other than 1, -3 when the header cannot be converted, -4
// when rows are missing. With -4 the new file has already replaced the old one.
int PregledBaze::exportToText (const juce::String& path, int codePage, const juce::String& separator,
                               const juce::String& lineEnd, const juce::String& emptyCellText, bool withHeader)
{
    MostrelLog::write ("PregledBaze::exportToText", "filetocreate:" + path);

    // Written beside the file and moved over it only when the export is whole:
    // an export that fails keeps the previous file of that name.
    const juce::File file (path);
    const juce::TemporaryFile partial (file, juce::TemporaryFile::useHiddenFile);

    // Declared after partial, so it is closed before partial's destructor deletes a temporary file
    // that was not renamed.
    juce::FileOutputStream out (partial.getFile(), 32768);
    if (!out.openedOk())
        return -1;

    if (codePage != 1)
    {
        MostrelLog::write ("PregledBaze::exportToText", "ERROR: no codepage specified");
        return -2;
    }

    IconvConverter converter ("CP1250", "UTF-8");
    const auto columns = getVisibleColumns();

    if (withHeader)
    {
        juce::StringArray headers;
        for (auto* column : columns)
            headers.add (getHeaderText (column->getStringAttribute ("name")));

        juce::MemoryBlock bytes;
        if (!converter.convertToBytes (headers.joinIntoString (separator) + lineEnd, bytes))
        {
            MostrelLog::write ("PregledBaze::exportToText", "ERROR:failed to convert header text");
            return -3;
        }
        if (!out.write (bytes.getData(), bytes.getSize()))
        {
            MostrelLog::write ("PregledBaze::exportToText", "ERROR:failed to export encoded header text");
            return -1;
        }
    }

    int written = 0, leftOut = 0;
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row))
            continue;

        juce::StringArray cells;
        for (auto* column : columns)
        {
            auto justification = juce::Justification (juce::Justification::centred);
            const auto text = getTextForCell (row, column->getStringAttribute ("name"), justification);
            cells.add (text.isEmpty() ? emptyCellText : text);
        }

        juce::MemoryBlock bytes;
        // Converting row by row means a text that cannot be converted costs its own row, which is
        // counted in leftOut, while a failed header ends the export.
        if (!converter.convertToBytes (cells.joinIntoString (separator) + lineEnd, bytes))
        {
            MostrelLog::write ("PregledBaze::exportToText", "ERROR:failed to convert row text");
            ++leftOut;
            continue;
        }
        if (!out.write (bytes.getData(), bytes.getSize()))
        {
            MostrelLog::write ("PregledBaze::exportToText", "ERROR:failed to export encoded row");
            return -1;
        }
        ++written;
    }

    // The stream buffers up to 32768 bytes, so a full disk may show only here; the status has to
    // be read after the flush and before the rename.
    out.flush();
    if (out.getStatus().failed()
        || std::rename (partial.getFile().getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        MostrelLog::write ("PregledBaze::exportToText", "ERROR: the export could not be stored as " + path);
        return -1;
    }

    // A row that is missing from the file must not pass for a complete export.
    if (leftOut > 0)
    {
        MostrelLog::writeFormatted ("PregledBaze::exportToText", "ERROR: %d rows left out of the export", leftOut);
        return -4;
    }
    return written;
}

juce::String PregledBaze::printTablePOS (int lineWidth, const juce::StringArray& specs)
{
    juce::Array<ReceiptColumn> columns;
    for (auto& spec : specs)
        columns.add (ReceiptColumn (spec));

    printLayout.colwidths.clearQuick();
    for (auto& c : columns)
        printLayout.colwidths.add ((float) c.width);

    juce::String header;
    for (auto& c : columns)
    {
        auto text = c.name.trim();
        if (columnSpec.valid && columnSpec.indexOfShown (c.name) >= 0)
            text = juce::translate (columnSpec.getHeaderKey (c.name));
        // A header that is too long ends in a dot: 11 letters in a width of 8 become 7 letters and
        // ".".
        if (c.width < text.length())
            text = text.substring (0, (int) (c.width - 1)) + ".";
        header << aligned (text, c.width, c.alignment);
        separate (header, lineWidth);
    }
    header << juce::String::repeatedString ("-", lineWidth) << "\n";

    juce::String rows;
    int printed = 0;
    for (auto* row : getRows())
    {
        if (SQLtoXml::isDeleted (row))
            continue;
        ++printed;

        for (auto& c : columns)
        {
            auto justification = juce::Justification (juce::Justification::centred);
            // Cut to the column width because padded never shortens, and one long cell would shift
            // the cells after it.
            const auto text = getTextForCell (row, c.name, justification).trim().substring (0, (int) c.width);
            rows << aligned (text, c.width, c.alignment);
            separate (rows, lineWidth);
        }
    }

    printLayout.numrows = printed + (columnSpec.hasMeasures() && statistika != nullptr ? 1 : 0);

    const auto result = header + rows;
    MostrelLog::write ("PregledBaze::printTablePOS", "koncal printanje tabele:" + result);
    return result;
}
