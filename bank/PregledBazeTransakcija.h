#pragma once

#include "transakcija.h"

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

/**
    The browser of the transactions of one bank statement.

    The statement browser shows it in a window with Close, Edit and Search,
    editing on: a double click or Edit opens the transaction editor, Search
    (OK) offers the payments the matching proposes for its rows
    (PaymentOffer). With editing off in a window that offers Select it is a
    picker. Message thread only.
*/
class PregledBazeTransakcija : public PregledBaze, public MostrelWindowSetup
{
public:
    /** Loads the transactions of the statement; editMode as PregledBaze's. */
    PregledBazeTransakcija (int bizpisekId, int editMode);
    ~PregledBazeTransakcija() override;

    /** The query of a statement's active transactions. */
    static juce::String getQuery (int bizpisekId);

    static const ColumnSpec& getLayout();

    /** The record of one browser row: "id", "bizpisekid", "bizpisekoznaka",
        "racunid", "racun" (the invoice's label), "oznaka", "datum", "sklic",
        "dobro", "breme", "ibanid", "ibannosilec", "nosilec", "swift", "iban"
        and "active". A column the row lacks leaves that field empty; no row
        gives the empty record. Amounts are read as point texts. */
    static transakcija getTransakcijaDetails (const juce::XmlElement* row);

    /** Editing on: a double click edits the row, a click on the chosen row
        lets it go. Editing off: a click chooses the row, or lets the chosen
        one go, and the window gets the exit value 7 either way. Never edits a
        cell in place. */
    void cellClicked (int row, int columnId, const juce::MouseEvent& e) override;

    /** The picked row is also the table's selected one. */
    void pickRow (int rowNumber, juce::XmlElement* row) override;

    /** Opens the editor for a new transaction filled from the chosen row
        (none open yet); true. */
    bool insertAction() override;

    /** Opens the editor for the chosen transaction (none open yet); true. */
    bool editAction() override;

    /** Offers the payments of every row, in the table's order, and shows
        the box of what was not paid; closes the window and tells the opener;
        true. */
    bool okAction() override;

    /** The editor closed: forgets it, and reloads after Save. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void openEditor (bool isNew);

    const int statementId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PregledBazeTransakcija)
};
