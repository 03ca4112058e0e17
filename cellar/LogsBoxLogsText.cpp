/*
 * Shows one journal page and moves between pages. reload reads the rows for the current offset,
 * replaces the loader thread and returns; the loader then calls setText, which lays the lines out,
 * resizes the component and notes where the page lines lie. mouseUp compares clicks with those
 * areas, changes the offset and calls reload again. areas, lines and kinds are replaced together,
 * because an area refers to its line by index.
 */
#include "LogsBoxLogsText.h"
#include "LogsBoxThread.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

namespace
{
    // Rows with the same date come in the order the server returns them.
    juce::String pageSql (int offset, int size)
    {
        // The left joins keep entries whose operation or user is missing. The limit is offset,
        // then size: the third page of 15 rows is LIMIT 30,15.
        return "SELECT g.id,g.datum as datum,opravilo.ime AS ime,stranka.ime AS mostrel,g.opravilo AS opraviloid"
               " FROM glavna AS g LEFT JOIN opravilo ON g.opravilo = opravilo.id"
               " LEFT JOIN stranka ON stranka.id = g.stranka ORDER BY g.datum DESC LIMIT "
               + juce::String (offset) + "," + juce::String (size);
    }

    bool isShown (int kind)
    {
        return kind == LogsBox::heading || kind == LogsBox::error || kind == LogsBox::journalRow
               || kind == LogsBox::nextPage || kind == LogsBox::prevPage;
    }

    juce::Font labelFont()
    {
        juce::Label plain;
        return juce::LookAndFeel::getDefaultLookAndFeel().getLabelFont (plain);
    }
} // namespace

LogsBox::LogsText::LogsText (LogsBox& box) : owner (box)
{
    setSize (owner.getWidth(), owner.getHeight());
    MostrelLog::writeFormatted ("LogsBox::LogsText::LogsText", "wx %d wy:%d", getWidth(), getHeight());
}

LogsBox::LogsText::~LogsText()
{
    // The thread works with this object, so it has to be stopped before the members are destroyed.
    if (loader != nullptr)
        loader->stop();
    loader.reset();
}

bool LogsBox::LogsText::isLoading() const
{
    return loader != nullptr && loader->isThreadRunning();
}

void LogsBox::LogsText::reload()
{
    const auto started = juce::Time::getMillisecondCounterHiRes();

    SQLtoXml db;
    const auto* page = db.sqlQuery (pageSql (rowOffset, pageSize));

    if (loader != nullptr)
    {
        loader->stop();
        loader.reset();
    }

    // The constructor copies the rows, so page is not needed once db goes out of scope at the end
    // of this method.
    loader = std::make_unique<LogsBoxThread> (this, page);
    // After a failed statement the loader keeps its offset of 0 and starts the page without a
    // "Prev Page" line.
    if (page != nullptr)
        loader->setPage (rowOffset, pageSize);

    // Linux runs the background priority as SCHED_IDLE, which a busy machine
    // starves; a loader that never gets to see its exit flag would hold up the
    // next reload on the message thread.
    loader->startThread (juce::Thread::Priority::low);

    MostrelLog::write ("LogsBox::LogsText::reload",
                       "Elapsed time: " + juce::String ((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0)
                           + " s");
}

void LogsBox::LogsText::setText (const juce::StringArray& newLines, const std::vector<PageLineArea>& newAreas,
                                 const juce::Array<int>& newKinds)
{
    linesShown = !newLines.isEmpty();
    areas = newAreas;
    lines = newLines;
    kinds = newKinds;

    const auto plain = labelFont();
    const auto bold = plain.boldened();

    // A line is laid out as one line of text: line breaks inside a description
    // (a note typed on several lines) are shown as blanks, so that the page
    // lines stay where their index says.
    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::none);

    std::vector<int> shownIndex;
    for (int i = 0; i < lines.size(); ++i)
    {
        // An index past the end of kinds gives 0 in a JUCE array, so a line without a kind is
        // skipped.
        const int kind = kinds[i];
        if (!isShown (kind))
            continue;

        // The break goes before each shown line except the first, so no empty line follows the
        // last one and line n of the layout belongs to shownIndex[n].
        if (!shownIndex.empty())
            text.append ("\n", plain, juce::Colours::black);
        shownIndex.push_back (i);

        const auto line = lines[i].replaceCharacters ("\r\n", "  ");
        switch (kind)
        {
            case heading:
                text.append (line, bold, juce::Colours::black);
                break;
            case error:
                text.append (line, bold, juce::Colours::white);
                break;
            case journalRow:
                text.append (line, plain, juce::Colours::black);
                break;
            default:
                text.append (line, plain, juce::Colour (0x7fff0000));
                break;
        }
    }

    const auto width = (float) (getWidth() - 2 * margin + 5000);
    layout.createLayout (text, width, 1.0e7f);

    // The component takes the size of the text plus the margin on both sides, so the viewport can
    // scroll over the whole page: text 400 wide gives 406.
    setSize (juce::roundToInt (std::ceil (layout.getWidth())) + 2 * margin,
             juce::roundToInt (std::ceil (layout.getHeight())) + 2 * margin);

    for (size_t n = 0; n < shownIndex.size() && (int) n < layout.getNumLines(); ++n)
    {
        const int i = shownIndex[n];
        if (kinds[i] <= 4)
            continue;
        // paint draws the layout inside the margin, so the line's bounds are moved by the same
        // amount to match mouse positions.
        const auto bounds = layout.getLine ((int) n).getLineBounds().translated ((float) margin, (float) margin);
        areas.push_back ({i, bounds.getSmallestIntegerContainer(), kinds[i]});
    }

    repaint();
}

void LogsBox::LogsText::paint (juce::Graphics& g)
{
    layout.draw (g, getLocalBounds().reduced (margin).toFloat());
}

void LogsBox::LogsText::mouseUp (const juce::MouseEvent& e)
{
    // In mouseUp JUCE still reports the button that is being released as down.
    if (!e.mods.isLeftButtonDown())
        return;

    const auto at = e.getPosition();
    for (size_t n = 0; n < areas.size(); ++n)
    {
        if (!areas[n].area.contains (at))
            continue;

        MostrelLog::write ("LogsBox::LogsText::mouseUp", "TBUTTON " + juce::String ((int) n) + " was clicked");
        // Offsets run 0, 15, 30 and so on; the lower bound of 0 keeps the offset in the LIMIT
        // clause from going negative.
        if (areas[n].kind == nextPage)
            rowOffset += pageSize;
        else if (areas[n].kind == prevPage)
            rowOffset = juce::jmax (0, rowOffset - pageSize);
        reload();
        return;
    }
}

void LogsBox::LogsText::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() > 1)
        reload();
}

void LogsBox::LogsText::lookAndFeelChanged()
{
    // The font is fixed in the layout when setText runs, so a new look needs the page built again.
    // Before any lines are shown there is nothing to rebuild, and no query is made.
    if (linesShown)
        reload();
}
