#pragma once

#include "invoices/Racun.h"
#include "records/skladisce.h"
#include "warehouse/Hramba.h"

#include <functional>

class PregledBazePostavkaPrenos;
class SkladisceChoicePropertyComponent;

/**
    The delivery note (document type 6): an invoice editor window whose lines
    come out of stored lots of one issuing warehouse and go into the receiving
    warehouse chosen in its head. The issuer partner is the owner of the
    issuing warehouse (its consignment partner, or the company), the receiver
    partner the owner of the receiving warehouse; the user never picks them.

    In warehouse transfer (medStrankama off) all lines come from one warehouse
    and none from the receiving one; in partner transfer (on) all lines come
    from warehouses of one owner and the receiving warehouse belongs to
    another. In both no line comes from a warehouse of the receiver partner.

    Owned by its window's button bar; message thread only.
*/
class Prenosnica : public Racun
{
public:
    /** Document id (0 for a new note), the editor's opening mode (14 the
        stored row, else a new document of that type) and the transfer mode. */
    Prenosnica (int id, int mode, bool medStrankama);
    ~Prenosnica() override;

    /** Loads the document; an issued note gets both its warehouses back from
        its stock movements, and its mode from its partners. */
    void reloadRacun (int id) override;

    /** The editor's switch; the receiving-warehouse choice follows it. */
    void setEditInsert (bool edit) override;

    /** Whether a stored lot of that warehouse (its id and consignment partner)
        may become a line. The first line of an empty note starts afresh
        (resetSkladisca) and makes the warehouse's owner the issuer. Refusals
        are only logged; the caller tells the user. */
    bool preveriSkladisce (skladisce warehouse);

    /** Adds a line of the lot picked on the plan of warehouse shown, when
        preveriSkladisce allows it; the first line's warehouse becomes the
        issuing one. False (nothing added) when refused. */
    bool takeLot (const Hramba& lot, const skladisce& shown);

    /** Forgets both warehouses and both partners. */
    void resetSkladisca();

    /** A newly chosen receiving warehouse; other values go to the editor. */
    void valueChanged (juce::Value& value) override;

    /** The plan a line is picked on reports. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void buttonClicked (juce::Button* button) override;

    /** The partners follow from the warehouses: only shows them again. */
    void setStrankaIDN (const stranka& partner, int which) override;

    /** Stores "Prenosnica:nacindostave" and "Prenosnica:zaporedna". */
    void prepareToClose() override;

    //==============================================================================
    /** Save (4) and Print (8) are refused while a correction is open; Save
        otherwise stores the note; the rest goes to the editor. */
    bool buttonAction (int command) override;

    /** Issues the note (or, in correction, posts its lines again under the same
        journal row): the note is saved first, then one locked section numbers
        it, writes its journal row of operation 17 dated with the document date,
        moves every article line into the receiving warehouse and stores label,
        payment reference and status 30. Refused before any lock without a
        receiving warehouse ("prenosnica ni skladisca prejemnika") or with one
        that is the issuing warehouse or that of a line
        ("prenosnica_skladisce_problem3"). A posting that fails at any line
        stores nothing of the section: no journal row, no movement, the status
        as it was. On success the window reports to its opener. */
    bool okAction() override;

    /** In correction: the stored lines are posted again under the note's
        journal row, and the window closes only when that succeeded. Otherwise
        the window closes. */
    bool cancelAction() override;

    /** The question first; in correction the same as cancelAction. */
    bool cancelActionAsk() override;

    /** The printed note on pages of area: company header, the issuer and the
        receiver (under their warehouses in a warehouse transfer), title with
        the label and the date on the first page, the line table, then the
        notes and the two signatures. Draws only on target (the counting pass
        gives none and pageTotal -1); returns the pages. */
    int printReport (juce::Rectangle<int> area, myPrint* print, MostrelPrintSettings& settings, myPrint* target,
                     int pageTotal) override;

    /** Reopens an issued note after "zelis correct racun?": both movements of
        its journal row are reversed and the note becomes editable. A note
        without a journal row, or whose receiving lots no longer hold what it
        moved ("ne morem vrniti zalog"), stays as it was. */
    void correctNote();

    /** Whether a correction is open. */
    bool isCorrecting() const noexcept { return m_correctmode; }

    bool isMedStrankama() const noexcept { return medStrankama; }
    skladisce getSkladiscePrejemnika() const { return skladiscePrejemnika; }
    skladisce getSkladisceIzdajatelja() const { return skladisceIzdajatelja; }
    stranka getIzdajatelj() const { return kupec; }
    stranka getPrejemnik() const { return prejemnik; }
    PregledBazePostavkaPrenos* getGrid() const;
    SkladisceChoicePropertyComponent* getSkladisceChoice() const noexcept;

    /** The id of the chosen receiving warehouse; 0 for none. */
    juce::Value skladisceValue;

private:
    void createNoteFields();
    void createNoteToolbox();
    void addPickedLot (int slot, MWindow& plan);
    stranka ownerOf (int partnerId) const;
    void showPartners();
    MWindow* openWindowOf (int slot) const;
    juce::String receivingProblem() const;
    /** The locked section of the issue, after the note was saved; a failure's
        text is the one the user is shown. */
    juce::Result postNote (bool newJournalRow);

    /** Runs the steps in one locked section over the note's tables, committed
        only when they went through. */
    juce::Result runLocked (const std::function<juce::Result (SQLtoXml&)>& steps);
    static void addNoteLockTables (TableLocks& tables);

    juce::Component::SafePointer<SkladisceChoicePropertyComponent> skladisceChoice;
    skladisce skladiscePrejemnika, skladisceIzdajatelja;
    bool medStrankama = false;

    /** One child-window slot per toolbox command (and the command without a button). */
    juce::Array<juce::WeakReference<MWindow>> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Prenosnica)
};
