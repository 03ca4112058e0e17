#pragma once

#include "StrankaListener.h"

#include "records/iban.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/MostrelWindowSetup.h"

/**
    The form of one bank account: the IBAN and the SWIFT of its bank. Save
    (okAction) refuses an IBAN whose check digits are wrong and stores the IBAN in clean form (upper-case letters and
   digits) with the bank of the SWIFT, found or added, and closes the window with exit value 1; a new account is
   inserted, an edited one updated (which also makes a deleted one active again). The bank and the account are stored
   together or not at all; a refused form stays open with the reason as its error text.

    The holder is the account's, or the partner of slot 1 once one is handed in
    (an account without a holder belongs to partner 1). Message thread only;
    the window's button bar owns the form.
*/
class IBANEditor : public juce::Component, public MostrelWindowAction, public MostrelWindowSetup, public StrankaListener
{
public:
    /** The form preset from the account (the IBAN shown in groups of four);
        isNew: Save inserts a new account. */
    IBANEditor (const iban& account, bool isNew);
    ~IBANEditor() override;

    void resized() override;

    /** Checks and writes the account; a failure carries the translated
        reason. A new account gets its id. */
    virtual juce::Result save();

    /** save, then closes the window (exit value 1) when it succeeded. */
    bool okAction() override;

    /** Stores the partner in its slot and makes slot 1 the account's holder. */
    void setStrankaIDN (const stranka& record, int which) override;

    /** The account as last saved (or as given). */
    const iban& getIBAN() const noexcept { return account; }

    /** Whether Save inserts a new account. */
    bool isNewAccount() const noexcept { return isNew; }

private:
    iban account;
    juce::Value ibanText, swiftText;
    bool isNew;
    MostrelPropertyPanel panel;
};
