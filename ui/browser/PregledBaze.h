#pragma once

#include "data/session/SQLtoXml.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/printdialog/myPrint.h"
#include "ui/windows/SelectedRowSource.h"
#include "ui/browser/ColumnSpec.h"
#include "ui/browser/MostrelTableListBox.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"

#include <map>
#include <memory>

class MWindow;
class PageLoop;
class Statistika;

/**
    The generic table browser: runs one SELECT through its own data object,
    keeps every row in the result tree and shows it in a table with one header
    column per result column, laid out by a ColumnSpec (which columns show,
    under which translated header, how wide, with which display code).

    Rows are addressed by their position in "DATA" (deleted-but-unsaved rows
    stay there until the next reload, so indices count them). Sorting happens
    in memory; edits, inserts and deletes change only the tree, flagged
    inserted / modified / deleted, until Save writes them.

    Screens derive from it, pass their SELECT, edit flag and layout, and
    override what differs. The window's button bar owns the browser. All of it
    runs on the message thread.
*/
class PregledBaze : public juce::Component,
                    public MostrelWindowAction,
                    public juce::DragAndDropContainer,
                    public juce::TableListBoxModel,
                    public SQLtoXml,
                    public SelectedRowSource
{
public:
    class EditableText;

    /** The table print layout (filled by the printing code and the receipt text). */
    struct PrintLayout
    {
        juce::Font printfont;
        int numrows = 0;
        int numpages = 0;
        int rowsperpage = 0;
        int rowsperpage_offset = 0;
        juce::Array<float> colwidths;
        float roww = 0.0f;
        float colh = 0.0f;
        float cellborder = 0.0f;
    };

    /** Runs the query at once and builds the header columns; the rows get
        sorted by column id 1 shortly afterwards, on the message loop (set
        another sort column in the subclass's constructor for another order).
        editMode: lowest byte not 0 means editing on. */
    PregledBaze (const juce::String& sql, int editMode, const ColumnSpec& layout);

    /** A browser without a query, for a subclass that builds its own tree: it
        attaches the tree, sets columnSpec and then calls buildTable(). */
    PregledBaze();

    ~PregledBaze() override;

    //==============================================================================
    // juce::Component
    void lookAndFeelChanged() override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    //==============================================================================
    // The browser's own operations, in the order subclasses know them.

    /** Refreshes the table, then recalculates the statistics bar. Every change
        of rows in memory ends with this call. */
    virtual void updateTableContent();

    /** Repaints the statistics bar (the table calls it when columns are resized). */
    virtual void updateStatistikaLayout();

    /** Runs sql again, then updateTableContent and selectReferencedRow. */
    virtual void reloadData();

    /** Puts a freshly read result on screen: sorted by the header's sort
        column when it has one (sorting brings the table and its totals up to
        date), otherwise with the table and totals updated; then the
        referenced row selected. */
    void showRows();

    /** Selects (alone) and scrolls to the first row whose referenceColumn equals
        referenceValue; the reference stays pending while no row has it. */
    virtual void selectReferencedRow();

    /** Asks for the row with that value to be selected after the next reload. */
    virtual void setReferencedRow (const juce::String& column, const juce::String& value);

    /** selectedRow := the table's last selected row; else kept when set; else the
        first row not flagged deleted (-1 when none). */
    virtual void updateSelectedRow();

    /** A click chose this cell: the next Right or Left starts from it. */
    virtual void selectCell (int row, int column);
    virtual void setSelectedCell (int row, int column);

    virtual void setEditMode (int mode);

    /** Leaves the row out of the statistics and tints it green. */
    virtual void setIgnoredRow (juce::XmlElement* row);

    /** Marks a partial-statistics row with its group's value and column id. */
    virtual void setDelnaStatistika (juce::XmlElement* row, const juce::String& value, int columnId);
    virtual juce::String getDelnaStatistikaValue (const juce::XmlElement* row);
    virtual int getDelnaStatistikaColumn (const juce::XmlElement* row);

    /** Flags the selected rows deleted (Save deletes them); false when none is selected. */
    virtual bool deleteAction();

    /** The same after asking, naming the cached row's value of that column; no
        question with an empty column. False when nothing is selected or the user
        declined. */
    virtual bool deleteActionAsk (const juce::String& column);

    /** Deactivates the rows flagged deleted by their key column in the
        database and shows what is stored: reloaded when any changed, and also
        when the server refused, since the rows would look deleted while the
        database still lists them; then the error text holds why and the result
        is false. tag names the list in the log. */
    bool deactivateDeleted (const juce::String& keyName, const char* tag);

    /** The Export command: asks for a file and writes the ";"-separated
        Windows-1250 text (".txt"); tells the user how it went. Always true. */
    virtual bool exportAction();

    //==============================================================================
    // Printing the table on the pages of a print target. Every operation that
    // takes a target accepts none and then only measures, so a printer counts
    // its pages with exactly the code that draws them.

    /** A rough height of the printed table, for callers that reserve room first. */
    virtual int getPrintTableHeight (juce::Font font);

    /** Lays the table out for the free area of its first page (printLayout);
        returns the number of pages. Every page holds at least one row. */
    virtual int printTableInit (myPrint* target, juce::Rectangle<int> area, juce::Font font,
                                MostrelPrintSettings& settings);

    /** Lays the table out again for a later page whose free area differs,
        keeping the row that page starts at; returns the number of pages, 0
        when the table ended before that page. */
    virtual int printTableResize (myPrint* target, juce::Rectangle<int> area, juce::Font font, int page,
                                  MostrelPrintSettings& settings);

    /** A screen answers false to print no table. */
    virtual bool hasPrintTable() { return true; }

    /** Draws one laid-out page of the table (fixed row height); y receives the
        y below it. 0 when the table is complete, else the first row left out. */
    virtual int printTableFromPage (myPrint* target, juce::Rectangle<int> area, int page, int& y,
                                    MostrelPrintSettings& settings);

    virtual bool hasPrintTableFromRow() { return true; }

    /** Draws the rows from that printable row on, each as high as its wrapped
        text; 0 when complete, else the row to pass on the next page. */
    virtual int printTableFromRow (myPrint* target, juce::Rectangle<int> area, int row, int& y,
                                   MostrelPrintSettings& settings);

    /** A screen answers true to get the statistics block after the table. */
    virtual bool hasPrintStats() { return false; }

    /** The statistics block, one framed line per measured column, from line
        start on; 0 when complete, else the first line left for the next page. */
    virtual int printTableStats (myPrint* target, juce::Rectangle<int> area, int start, int& y);

    /** The table band of a paged layout: the table's page tablePage in the
        font given, clipped to the free area (a row taller than the page is
        cut); tablePage moves on. True on the table's last page. */
    bool printTableBand (PageLoop& pages, juce::Font& font, MostrelPrintSettings& settings, int& tablePage);

    /** What the statistics band does with a line that no page can hold. */
    enum class UnfitLine
    {
        leftOut,
        cut
    };

    /** The statistics band of a paged layout, from line statsRow on (-1 before
        the first call); statsRow receives where the next page goes on. True
        when the block is complete. */
    bool printStatsBand (PageLoop& pages, juce::Font& font, MostrelPrintSettings& settings, int& statsRow,
                         UnfitLine unfit);

    /** What stands around the table when it is printed as a report. */
    struct PageFrame
    {
        const char* tag = "PregledBaze::printReport";
        juce::String title;                ///< none when empty
        bool titleOnFirstPageOnly = false; ///< one that does not fit there is left out
        juce::String preparerLabel;        ///< the closing place, date and preparer; none when empty
    };

    /** The table printed as a report: footer on every page, the company header
        on the first, the title, the table over as many pages as it needs, the
        statistics block when the screen asks for it, the preparer block. */
    int printPages (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                    int pageTotal, const PageFrame& frame);

    /** The rows as fixed-width receipt text of lineWidth characters: a header
        line, a line of dashes, then every row not flagged deleted. specs are
        "name:width:alignment" (alignment L, R or C). */
    virtual juce::String printTablePOS (int lineWidth, const juce::StringArray& specs);

    /** Writes the visible columns' display texts, one line per row not flagged
        deleted, optionally after a header line. codePage 1 is Windows-1250, the
        only one. Returns the number of data lines written; -1 when the file
        cannot be written (or a write failed), -2 for another code page, -3 when the header cannot
        be converted, -4 when a row could not be converted (that row is left
        out, the others are written). An earlier file at the path is replaced
        only by an export that was written whole. */
    virtual int exportToText (const juce::String& path, int codePage, const juce::String& separator,
                              const juce::String& lineEnd, const juce::String& emptyCellText, bool withHeader);

    virtual bool hasGroupExport() { return false; }
    virtual bool groupExport() { return false; }

    //==============================================================================
    // MostrelWindowAction

    /** 0 cancel, 1 OK, 2 cancel with question, 3 edit, 4 save, 5 delete,
        6 insert, 8 print, 9 preview, 15 export; any other command is refused. */
    bool buttonAction (int command) override;
    bool cancelAction() override;
    bool cancelActionAsk() override;
    bool editAction() override;

    /** The options of a print dialog that prints this browser as a report:
        its own group options first (the group defaults would otherwise name
        the preview and title after the group), "report" as title and preview
        name, header style 2, then the user's saved options. */
    void setReportPrintOptions (MostrelPrintSettings& dialogSettings);

    /** printPages without title or preparer block. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    /** Asks for the values of a new row and appends it flagged inserted. */
    bool insertAction() override;

    //==============================================================================
    // juce::TableListBoxModel
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    /** In a list that picks (its window declares Select, editing is off), says
        over every cell that a click picks the row; nothing otherwise. */
    juce::String getCellTooltip (int row, int columnId) override;
    void sortOrderChanged (int columnId, bool forwards) override;
    int getColumnAutoSizeWidth (int columnId) override;
    void returnKeyPressed (int row) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& selectedRows) override;

    /** The same row count, for the data object's side. */
    int getNumRows() const override;

    //==============================================================================
    /** The selected row (owned by the browser), or the last one cached; null
        when there is none. Pickers read the chosen row through it. */
    juce::XmlElement* getSelectedRow() override;

    /** Runs a query into the current result (behind the progress window when
        progressMode is set) and forgets the cached selection; the header stays. */
    juce::XmlElement* sqlQuery (const juce::String& query);

    /** Builds the table from the current result: header columns, sort by id 1,
        widths. The first constructor calls it; subclasses of the second one
        call it once their tree and layout are in place. */
    void buildTable();

    void clearSelection();

    //==============================================================================
    // A browser whose rows are edited in a window of their own.

    /** The click rules: a double click picks the row and opens it (open, else
        editAction), a click on the picked row drops it, a click on another
        row picks that one. */
    void clickToEdit (int rowNumber, int columnId, const juce::MouseEvent& e, const std::function<void()>& open = {});

    /** Remembers the row as the picked one; a browser that follows the pick
        elsewhere (the table's selection, the row it refers to) adds that. */
    virtual void pickRow (int rowNumber, juce::XmlElement* row);

    /** Forgets the picked row and the table's selection. */
    virtual void dropPickedRow();

    /** When source is the child window: forgets it, reloads the rows and
        repaints (after a cancel, exit value 0, only with alsoAfterCancel), and
        answers true; a row the child added is then the selected one. False
        for any other source. */
    bool reloadAfterChild (juce::WeakReference<MWindow>& child, juce::ChangeBroadcaster* source, bool alsoAfterCancel);

    /** After a child form stored a row: the rows load again, and the stored
        one, when id is above 0, is the selected row (column holds its id). */
    void reloadSelectingStored (const juce::String& column, int id);

    /** A picker's answer: the window's exit value becomes Select and the
        opener is told; nothing without a window. */
    void handSelectionToOpener();

    void hideAllColumns();
    void showAllColumns();

    /** With partialStatistics on: whether a row not flagged deleted is left out
        of the statistics. */
    bool hasIgnoredRows() const;

    /** A new browser over the same query with another layout (or this one's),
        with this header's visible columns and sort; not shown. Null after a log
        line when it cannot be made. */
    std::unique_ptr<PregledBaze> Clone (const ColumnSpec& layout);

    /** The shown text of a cell by the column's display code and its
        justification; the value is read from alternativeAttribute when given. */
    juce::String getTextForCell (const juce::XmlElement* row, const juce::String& column,
                                 juce::Justification& justification,
                                 const juce::String& alternativeAttribute = {}) const;

    /** The text of a partial-statistics row: its group value formatted by the
        group column's display code. */
    juce::String getTextForCellZbirnik (const juce::XmlElement* row, const juce::String& column,
                                        juce::Justification& justification) const;

    /** The stored form of a text typed into a cell of that column. */
    juce::String decodeTextForCell (const juce::String& text, const juce::String& column) const;

    /** Whether a cell of that column takes the typed text, or why not (the
        reason quotes the text). A date cell takes what CellInput takes; a
        number cell what a number row of a form takes, with no more decimals
        than the column's display code shows and within the range
        numberRangeFor gives the cell of that row. */
    juce::Result checkTextForCell (const juce::String& text, const juce::String& column,
                                   const juce::XmlElement* row = nullptr) const;

    /** The lowest and highest number a cell of that column takes in row (a
        null row: any row), and whether it may be emptied; the decimals
        follow from the display code. A browser's cells take any number. */
    virtual MostrelNumberPropertyComponent::Limits numberRangeFor (const juce::String& column,
                                                                   const juce::XmlElement* row) const;

    /** A text typed for a date column (CellInput) in an edit dialog or the
        new-row box: true with the text replaced by its stored form, or false
        after refusing it through TypedRows::refuse (the box names the column
        and the text). Other columns: true, the text as typed. Message thread
        only. */
    bool takeTypedDate (const juce::String& column, juce::String& text);

    /** How many characters the table column under a result column holds: the
        n of its `varchar(n)` or `char(n)`, read from the server once per
        column; 0 for any other column (a computed one, a number, a text). A
        cell or new row refuses a longer text, as a strict session would. */
    int textLimitFor (const juce::String& column);

    /** The header text of a result column: the translated layout key, or the raw name. */
    juce::String getHeaderText (const juce::String& column) const;

    /** The "COLUMN" elements of the columns visible in the header, in result order. */
    juce::Array<juce::XmlElement*> getVisibleColumns() const;

    juce::String getAttributeNameForColumnId (int columnId) const;
    int getColumnIdForAttributeName (const juce::String& name) const;

    /** Opens the cell editor of a cell (browsers whose cells are EditableText);
        true when the editor got the keyboard focus. */
    bool showEditor (int row, int columnId);

    /** The same for a row element and a column name; an empty name picks the
        column by the row's "atip". */
    bool showEditor (juce::XmlElement* row, const juce::String& column);

    /** The same for the stored selected cell. */
    bool showEditor();

    /** The body of a refreshComponentForCell override: reuses or makes the
        EditableText of a cell (the table owns it). */
    static juce::Component* getEditableCell (juce::Component* existing, PregledBaze* browser, int row, int columnId);

    /** Whether editing is on (lowest byte of editMode). */
    bool isEditing() const noexcept { return (editMode & 0xff) != 0; }

    MostrelTableListBox& getTable() noexcept { return table; }
    Statistika* getStatistika() const noexcept { return statistika.get(); }
    const ColumnSpec& getColumnSpec() const noexcept { return columnSpec; }

    //==============================================================================
    // The browser's state; subclasses set the flags in their constructors.

    PrintLayout printLayout;
    int editMode = 0;
    juce::String selectedText{"None"};
    juce::XmlElement* selectedRowElement = nullptr;
    bool cellJustSelected = false;
    int selectedRow = -1;
    int selectedColumn = -1;
    juce::String referenceColumn, referenceValue;
    bool progressMode = false;
    bool partialStatistics = false;
    juce::String searchText;
    juce::String searchColumn;
    ColumnSpec columnSpec;
    /** The print options of the browser's document group; a report names the
        group after its class (setDefaults) in its constructor. */
    MostrelPrintSettings printSettings;
    juce::String sql;
    MostrelTableListBox table;
    std::unique_ptr<Statistika> statistika;
    juce::Font tableFont;

protected:
    /** The window declares the command (Select for a picker). */
    bool windowHasButton (int command);

private:
    void addHeaderColumns();
    void removePartialStatistics();
    void insertPartialStatistics (const juce::String& key, int columnId);
    bool moveEditor (int step);
    bool searchRows();
    int textWidthInX (int characters) const;

    std::map<juce::String, int> textLimits; // "table.column" -> characters, as read
    int printTableFromRowOrPage (myPrint* target, juce::Rectangle<int> area, int row, int page, int& y,
                                 MostrelPrintSettings& settings);

    /** Where a printed table page stands while its bands are drawn. */
    struct TablePageState
    {
        juce::Array<juce::XmlElement*> visible; ///< the columns printed
        int first = 0;                          ///< the first row of the page
        bool pageMode = true;                   ///< fixed rows of the page layout, else rows as high as their text
        int rowY = 0;                           ///< the top of the next row
        float lastDrawnHeight = 0.0f;           ///< 0 until a row is drawn
    };

    void printTableHeaderRow (myPrint* target, juce::Rectangle<int> area, MostrelPrintSettings& settings,
                              const TablePageState& state);

    /** The rows from the page's first; the first row left out, or -1. */
    int printTableRows (myPrint* target, juce::Rectangle<int> area, bool zbirnik, TablePageState& state);

    /** The statistics bar's results under the last row: -1 when done, else
        the index to pass on to the next call. */
    int printTableSummaryRow (myPrint* target, juce::Rectangle<int> area, TablePageState& state);
    juce::Array<juce::XmlElement*> getPrintableRows (bool zbirnik) const;
    bool hasPrintSummaryRow() const;
    juce::String saveFailureText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledBaze)
};
