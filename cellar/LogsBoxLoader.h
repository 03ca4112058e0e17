#pragma once

#include "LogsBoxLogsText.h"

#include "data/values/DateTime.h"

class SQLtoXml;

/**
    One journal page under construction: a copy of the page's rows, the lines
    built from them so far and their kinds, and a connection of its own on
    which the descriptions are read. LogsBoxThread runs it; the lines go to the
    text area only through setText, under the message-manager lock.
*/
class LogsBoxLoader
{
public:
    /** A loader for the text area (borrowed; it outlives the loader) with a copy
        of the page's rows ("MYSQL_DATA" or its "DATA"). Null rows: the page
        statement failed. */
    LogsBoxLoader (LogsBox::LogsText* launcher, const juce::XmlElement* pageRows);
    virtual ~LogsBoxLoader();

    /** The page the rows are of, taken over from the text area when the page
        statement succeeded. */
    void setPage (int rowOffset, int pageSize);

    /** Empties the lines; starts the page with "Prev Page" past the first page. */
    void loadInit();

    /** Makes a fresh connection object for the descriptions. Without rows (the
        page statement failed) it makes none and leaves the connection-failure
        line alone on the page; false then. */
    bool createDB();

    /** Adds the line of row i (with the day's heading when the day changes, and
        always before the first row); false when there is no such row or no
        connection. lastHeading is the day of the last heading. */
    bool buildLine (int rowIndex, DateTime& lastHeading);

    /** Hands the lines to the text area; false (logged) without one. */
    bool setText();

    /** Ends the page with "Next Page". */
    void addNextPage();

    /** Ends a page that has no journal rows with a line that says so. */
    void addNoRowsLine();

    /** Closes the connection object. */
    void deleteDB();

    /** The number of page rows held (0 when the page statement failed). */
    int getNumRows() const;

    /** Whether the connection object for the descriptions exists. */
    bool hasDB() const noexcept { return db != nullptr; }

    /** Rows a full page has. */
    int getPageSize() const noexcept { return pageSize; }

    /** The lines built so far. */
    const juce::StringArray& getLines() const noexcept { return lines; }

private:
    int pageSize = 15;
    int rowOffset = 0;
    LogsBox::LogsText* launcher;
    std::unique_ptr<SQLtoXml> db;
    std::unique_ptr<juce::XmlElement> rows;
    juce::StringArray lines;
    juce::Array<int> kinds;
    std::vector<LogsBox::PageLineArea> areas;

    JUCE_DECLARE_NON_COPYABLE (LogsBoxLoader)
};
