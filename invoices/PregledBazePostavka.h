#pragma once

#include "ui/browser/PregledBaze.h"

class Racun;

/**
    The line grid of a document: a table browser over the lines (table
    `postavka`) of one document, with its own data object, on which the document
    editor takes its table locks and runs the stock postings of the lines.

    Its result columns, and so its header column ids, are those of the line
    query: 1 "id", 2 "racun", 3 "artikel", 4 "link", 5 "ddvid", 6 "zaloga",
    7 "atip", 8 "Ident", 9 "Naziv", 10 "Kolicina", 11 "EM", 12 "Cena", 13 "R",
    14 "DDV", 15 "Vrednost", 16 "Popust", 17 "VrednostPopust", 18 "rtip",
    19 "skladisce", 20 "kosovnica". "link" is the stored lot (kinds 2 and 3) or
    the vessel (kind 4) a line takes its stock from, "kosovnica" that lot's kit.

    A line flagged "deleted" stays in the grid until saving and is not live.
    Message thread only.
*/
class PregledBazePostavka : public PregledBaze
{
public:
    /** The line query; the document id follows it as a decimal number. It names
        "postavka AS p", "artikel AS a", "ddv AS d", "racun AS r", "hramba AS h1"
        to "hramba AS h4" and "zaloga AS z", which a lock held while it runs must list. */
    static const char* const lineQuery;

    /** Loads the lines of the document. The owner (not owned, may be null) is the
        document the lines belong to; without one the grid keeps to racunId. */
    PregledBazePostavka (Racun* owner, int racunId);
    ~PregledBazePostavka() override;

    /** The number of live lines. */
    int getNumPostavk() const;

    /** Reloads the lines of the document (the owner's id, or the grid's own
        without an owner); the rows and their flags are replaced. */
    virtual void reloadPostavke();

    /** Moves the stock of the lines out under the posting id, on this grid's
        (locked) data object; the grid of each document kind says how. Here: nothing, true. */
    virtual bool razknjiziZaloge (int glavna);

    /** Returns the stock the lines took out under the posting id; here: nothing, true. */
    virtual bool vrniZaloge (int glavna);

    /** The id of the document whose lines the grid shows. */
    int getRacunId() const noexcept;

    /** The owning document, or null. */
    Racun* getOwner() const noexcept { return owner; }

    /** While the grid is editable, column "DDV" holds the VAT chooser of its line. */
    juce::Component* refreshComponentForCell (int row, int columnId, bool isRowSelected,
                                              juce::Component* existing) override;

protected:
    /** The lines not flagged deleted, in grid order. */
    juce::Array<juce::XmlElement*> getLivePostavke() const;

private:
    Racun* owner = nullptr;
    int racunId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledBazePostavka)
};
