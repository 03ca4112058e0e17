#pragma once

#include "CodeListBrowser.h"

#include "records/iban.h"

#include <vector>

/**
    The browser of one partner's active bank accounts (holder, IBAN in groups
    of four, SWIFT), IBANs ascending. Insert opens IBANEditor for a new account
    preset from the selected row, Edit (or a double click, with editing on)
    for the selected one. After the editor saved, the list loads again with the
    saved account selected and reports Select (7), so a picker that opened it
    takes that account at once. Editing off (a picker's window): a click selects
    a row, or deselects the selected one, and reports Select either way.

    Message thread only; the window's button bar owns it.
*/
class PregledBazeIBAN : public CodeListBrowser
{
public:
    /**
        How a form takes a chosen account: numbered slots from 1, each holding
        an account (empty at first).
    */
    class Listener
    {
    public:
        /** One empty slot. */
        Listener();
        virtual ~Listener();

        /** Stores the account in slot which (from 1); a slot outside the slots
            stores nothing and logs "ERROR idn is wrong". */
        virtual void setIDN (const iban& account, int which);

        /** A copy of slot 1. */
        iban getIBAN() const;

    protected:
        std::vector<iban> slots;
    };

    /** The accounts of the partner; editFlags 0 for choosing, 1 for editing. */
    PregledBazeIBAN (const stranka& holder, int editFlags);

    /** The partner whose accounts are listed. */
    const stranka& getHolder() const noexcept { return holder; }

    /** Flags the selected rows deleted; they are written by a Save, which the
        pickers' windows do not offer. */
    bool deleteAction() override;

    /** The editor window reports: after a save the rows load again with the
        saved account selected, which is then reported as chosen. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The column layout: header keys "iban_" + column. */
    static const ColumnSpec& getLayout();

    /** The ids of the accounts that Insert stored from this list, in order. */
    const std::vector<int>& getAddedAccounts() const noexcept { return added; }

protected:
    std::unique_ptr<MostrelWindowAction> createEditor (const juce::XmlElement* row, bool isNew) override;
    juce::String getEditorTitle (bool isNew) const override;

private:
    stranka holder;
    std::vector<int> added;
};
