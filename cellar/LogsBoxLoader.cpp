/*
 * Turns the rows of one journal page into display lines and hands them to the text area. loadInit
 * comes first because it empties the lines, and createDB must succeed before buildLine, which
 * refuses to work without a connection. lines and kinds run in parallel, so whatever adds to one
 * must add to the other.
 */
#include "LogsBoxLoader.h"
#include "OpraviloLogDetails.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

LogsBoxLoader::LogsBoxLoader (LogsBox::LogsText* textArea, const juce::XmlElement* pageRows) : launcher (textArea)
{
    // rows stays null, which createDB takes as a failed page statement. A page that merely has no
    // entries gets an empty element instead.
    if (pageRows == nullptr)
        return;

    const auto* data = pageRows->hasTagName ("MYSQL_DATA") ? pageRows->getChildByName ("DATA") : pageRows;
    rows = std::make_unique<juce::XmlElement> ("logsboxthread");
    // Deep copies, so the loader does not depend on the caller's tree staying alive while it
    // works.
    if (data != nullptr)
        for (const auto* row : data->getChildIterator())
            rows->addChildElement (new juce::XmlElement (*row));
}

LogsBoxLoader::~LogsBoxLoader() = default;

void LogsBoxLoader::setPage (int offset, int size)
{
    rowOffset = offset;
    pageSize = size;
}

int LogsBoxLoader::getNumRows() const
{
    return rows != nullptr ? rows->getNumChildElements() : 0;
}

void LogsBoxLoader::loadInit()
{
    lines.clear();
    kinds.clear();
    areas.clear();
    MostrelLog::write ("LogsBoxLoader::loadInit", "got number of rows:" + juce::String (getNumRows()));
    if (rowOffset > 0)
    {
        lines.add (TRANS ("Prev Page"));
        kinds.add (LogsBox::prevPage);
    }
}

bool LogsBoxLoader::createDB()
{
    db.reset();
    if (rows == nullptr)
    {
        lines.clear();
        kinds.clear();
        lines.add (TRANS ("Connection to database failed. Please check username and password."));
        kinds.add (LogsBox::error);
        return false;
    }

    db = std::make_unique<SQLtoXml>();
    MostrelLog::write ("LogsBoxLoader::createDB", "we have database");
    return true;
}

bool LogsBoxLoader::buildLine (int rowIndex, DateTime& lastHeading)
{
    const auto* row = rows != nullptr ? rows->getChildElement (rowIndex) : nullptr;
    if (row == nullptr || db == nullptr)
        return false;

    const DateTime date (row->getStringAttribute ("datum"));
    const auto format = TRANS ("%Y-%m-%d");
    const auto day = date.time.formatted (format);
    // Days are compared as formatted text, so the time of day plays no part. Rows of Monday,
    // Monday and Sunday get headings before the first and the third.
    if (rowIndex == 0 || day != lastHeading.time.formatted (format))
    {
        lastHeading = date;
        lines.add ("  " + day);
        kinds.add (LogsBox::heading);
    }

    // The operation's name is itself a translation key.
    auto line = TRANS ("logbullet") + " " + juce::translate (row->getStringAttribute ("ime")) + " ("
                + row->getStringAttribute ("mostrel") + ") - ";

    Opravilo::LogDetails details (row->getIntAttribute ("id"), row->getIntAttribute ("opraviloid"), db.get());
    details.buildText();
    const auto description = details.getText();
    if (description.isNotEmpty())
        line << description;

    lines.add (line);
    kinds.add (LogsBox::journalRow);
    return true;
}

bool LogsBoxLoader::setText()
{
    if (launcher == nullptr)
    {
        MostrelLog::write ("LogsBoxLoader::setText", "ERROR: ni podan launcher");
        return false;
    }
    // areas goes over empty, since positions are known only once the text area has laid the lines
    // out.
    launcher->setText (lines, areas, kinds);
    return true;
}

void LogsBoxLoader::addNextPage()
{
    lines.add (TRANS ("Next Page"));
    kinds.add (LogsBox::nextPage);
}

void LogsBoxLoader::addNoRowsLine()
{
    lines.add (TRANS ("no journal rows"));
    kinds.add (LogsBox::journalRow);
}

void LogsBoxLoader::deleteDB()
{
    db.reset();
}
