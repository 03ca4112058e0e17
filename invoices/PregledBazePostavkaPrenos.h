#pragma once

#include "PregledBazePostavka.h"

/**
    The lines of a transfer note (document type 6): articles that leave their
    stored lots in the issuing warehouse and arrive in the receiving one. The
    money columns (12 "Cena", 13 "R", 14 "DDV", 15 "Vrednost") are hidden.

    Issuing and returning run on the grid's own data object, inside the locks
    the document editor took on it: "hramba", "prenos", "artikel", the journal's
    tables and those of the line query. A note is moved or returned whole or
    not at all: lines are checked before anything moves, and a line that fails
    later makes the editor leave its locked section without the commit, so
    nothing of the note is stored. A wine line (kind 4) cannot go on a transfer
    note: such a note is refused with "Prenosnica vina ne prenasa".
    Message thread only.
*/
class PregledBazePostavkaPrenos : public PregledBazePostavka
{
public:
    /** The grid of the note's lines; the receiving warehouse is not chosen yet. */
    PregledBazePostavkaPrenos (Racun* owner, int racunId);

    /** Moves every live article line's count out of its lot ("link") and into the
        receiving warehouse's lot of the same article and kit (created at the next
        free place when missing), under the note's posting id. Refused, with
        nothing moved, without a receiving warehouse or with a wine line. */
    juce::Result razknjiziZaloge (int glavna) override;

    /** Undoes what razknjiziZaloge moved under that posting id, then reloads the
        lines. Ok at once when no line is live. */
    juce::Result vrniZaloge (int glavna) override;

    /** The receiving warehouse; the note's window sets it whenever it is loaded
        or changed. */
    void setSkladisceprejemnika (int skladisce) noexcept { skladisceprejemnika = skladisce; }
    int getSkladisceprejemnika() const noexcept { return skladisceprejemnika; }

private:
    /** Refuses a note without a receiving warehouse or with a wine line. */
    juce::Result checkLines (const juce::Array<juce::XmlElement*>& lines, const char* tag) const;
    juce::Result failLine (const char* tag) const;

    int skladisceprejemnika = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledBazePostavkaPrenos)
};
