#pragma once

#include "PosodaListener.h"

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

class PageLoop;

#include <memory>
#include <vector>

/**
    The journal of one or more wines: every journal row of a cellar operation
    that touched one of them (a harvest, a movement, a loss, a stock entry or
    a cellar work names the wine), once each, oldest first, with the
    operation, the user and the row's one-line description. Print lays it out
    on pages: the company header, a title naming the vessel or the wines, the
    table, and the place, date and user.

    Vessel slot 1 holds the vessel when the journal covers all its wines.
    Made by createDnevnikVino; owned by its window's button bar; message
    thread only.
*/
class DnevnikVino : public PregledBaze, public MostrelWindowSetup, public PosodaListener
{
public:
    /** The journal over a query of the journal template (rows read at once). */
    explicit DnevnikVino (const juce::String& sql);
    ~DnevnikVino() override;

    /** The journal query for a list of wine ids (none: no query). */
    static juce::String journalQuery (const std::vector<int>& ids);

    static const ColumnSpec& getLayout();

    /** The wines the journal shows. */
    void setVina (const std::vector<int>& ids) { vina = ids; }
    const std::vector<int>& getVina() const noexcept { return vina; }

    /** Opens the print dialog (options "printdnevnikvino"); only logs while one
        is open. */
    bool printAction() override;
    using PregledBaze::printAction;

    /** Footer on every page, the company header and the title on the first,
        the table over as many pages as it needs, then the closing block with
        place, date and user (on a page of its own when it does not fit). */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    /** The printed title: the vessel and its cellar, or the wines. */
    juce::String getNaslov();

    /** The place of the closing block: the company's, or the translated
        "Print_Racun_Kraj_manjka" when it has none. */
    static juce::String getKraj();

private:
    // The bands of the printed journal: each answers false when the page must
    // break and moves next on when its block is done.
    static bool printJournalHeader (PageLoop& pages, juce::Font& font, int& next);
    bool printJournalTitle (PageLoop& pages, juce::Font& font, int& next);
    bool printJournalTable (PageLoop& pages, juce::Font& font, MostrelPrintSettings& settings, int& next, int& nextRow);
    static bool printJournalClosing (PageLoop& pages, juce::Font& font, int next);

    std::vector<int> vina;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DnevnikVino)
};

/** The journal of the wines in a list such as "(3, 5)", with the description
    of every row composed; null when the list holds no id. The caller owns it. */
std::unique_ptr<DnevnikVino> createDnevnikVino (const juce::String& vinoid);
