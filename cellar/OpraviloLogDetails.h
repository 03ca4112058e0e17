#pragma once

#include "Opravilo.h"

/**
    The one-line description of one journal row, in the user's language: what
    the operation did (the harvested variety and quantity, the volumes moved and
    the vessels, the treatments with their agents, the document and its partner,
    the bottles filled, ...). The text is composed in the database: one
    statement finds which detail tables hold rows of the journal row, then one
    statement per kind of detail returns its piece. Pieces are joined with "; "
    and the text ends with ".".

    Use: construct for the row, optionally set articleFilter, buildText(),
    getText(). Every statement runs on the borrowed data object; the object is
    used by one thread at a time and never throws. A statement that fails gives
    an empty piece (the data layer logs it).
*/
class Opravilo::LogDetails
{
public:
    /** A description of journal row journalId of operation operationId, read
        through db (borrowed, must outlive this object). The catalogue whose
        detail tables are looked in is the process-wide one unless another is
        given (borrowed as well). */
    LogDetails (int journalId, int operationId, MySQLtoXml* db, const Opravilo* catalogue = nullptr);

    /** Forgets the row: journal row id -1, no article filter, no detail tables found. */
    void reset();

    /** True when the journal row id is not negative. */
    bool isValid() const noexcept { return journalId >= 0; }

    /** Ids of the articles' `link` (the batches, for bottled wine) that the
        document and article-movement pieces are restricted to; empty: no
        restriction. Set it before buildText (parseIdList reads the "(3, 5, 7)"
        form). */
    std::vector<int> articleFilter;

    /** Finds the catalogue ids whose detail table holds a row of this journal
        row. False for a negative id, without a catalogue, or when the journal
        row does not exist (logged). */
    bool reloadOpravila();

    /** Composes the text (runs reloadOpravila itself). False only for a negative
        journal row id, which leaves the text empty. */
    bool buildText();

    /** The texts of many journal rows, (journal id, operation id) each, in the
        order given: each as buildText composes it with the article filter, but
        the detail tables of all the rows are looked in by one statement per
        thousand rows instead of one per row. Runs on db like buildText; the
        text of a negative id is empty. */
    static juce::StringArray buildTexts (const std::vector<std::pair<int, int>>& rows,
                                         const std::vector<int>& articleFilter, MySQLtoXml* db,
                                         const Opravilo* catalogue = nullptr);

    /** The composed text. */
    juce::String getText() const { return text; }

    /** The catalogue ids found by the last reloadOpravila, in catalogue order. */
    const std::vector<int>& getFoundIds() const noexcept { return found; }

private:
    bool has (int id) const;
    void compose();
    juce::String piece (const juce::String& sql, bool logIt = false);
    const Opravilo* getCatalogue() const;

    int journalId = -1, operationId = 0;
    std::vector<int> found;
    juce::String text;
    MySQLtoXml* db;
    const Opravilo* catalogue;

    JUCE_DECLARE_NON_COPYABLE (LogDetails)
};
