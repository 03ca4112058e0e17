#pragma once

#include "records/iban.h"
#include "ui/browser/TableButtonPropertyComponent.h"

#include <map>
#include <utility>
#include <vector>

class MySQLtoXml;

/**
    The bank-account row of a partner form (and of the bank-transaction
    editor): its button shows the chosen account in groups of four and opens
    the holder's accounts for choosing, and from there for editing. It also
    keeps the accounts found for the partner in the business register until
    the partner's save stores them (shraniVseIBAN).

    Every account the row takes as chosen goes to slot 1 of the owner when the
    owner is a PregledBazeIBAN::Listener. A partner form calls, in this order:
    fixNosilec whenever the partner's id or name changes, dodajIBAN with the
    register's accounts, and at Save askAboutAccountsOfOthers before its locked
    section, then shraniVseIBAN inside it. Message thread only.
*/
class IBANButtonPropertyComponent : public TableButtonPropertyComponent
{
public:
    /** owner: the component over which the windows open (not owned). */
    IBANButtonPropertyComponent (const juce::String& buttonText, const juce::String& caption, juce::Component* owner);
    ~IBANButtonPropertyComponent() override;

    juce::String getButtonText() const override;

    /** Makes the account the chosen one: shown on the button ("Izberi IBAN"
        without an IBAN) and handed to the owner's slot. */
    void setIBAN (const iban& account);

    /** A copy of the chosen account. */
    iban getIBANDetails() const { return chosen; }

    /** Adds an account to store and makes it the chosen one; one without an
        IBAN is ignored. */
    void appendIBAN (const iban& account);

    /** Adds the accounts of these IBAN texts (cleaned) for the holder, with no
        bank; the last one becomes the chosen account. */
    void dodajIBAN (const juce::StringArray& texts);

    /** Makes the partner the holder of the row and of every account to store. */
    void fixNosilec (const stranka& holder);

    /** Before a save, outside any lock: asks about every account to store whose
        IBAN is stored for a partner other than holderId (the id the accounts
        will belong to; 0 for a partner not stored yet), not counting partner 1,
        whether to move it, naming that partner. shraniVseIBAN moves such an
        account only after a Yes about that very partner; any other answer
        leaves it with its holder and unattached. Reads through data. False
        when the row was deleted while a question was up: the save ends then
        without touching it. */
    bool askAboutAccountsOfOthers (MySQLtoXml& data, int holderId);

    /** Stores every account not stored yet through data (the caller's locked
        section): an IBAN already in the database keeps its row, which is made
        active and given this holder when it has none (or, after a Yes, another
        one); otherwise a row is inserted. Each stored account takes its row id,
        and the chosen account too when its IBAN matches. The accounts this
        row's lists added (for partner 1 while the holder was not stored yet,
        or for the partner a copy was made from) are given this holder when
        they still belong to the partner they were added for; so is the
        chosen account when it belongs to nobody (partner 1). False at the first failed statement (logged): the
        caller's section is then to be given up, and restoreState puts back
        what this call changed. */
    bool shraniVseIBAN (MySQLtoXml& data);

    /** What a save may change of the row, to put back when the save fails. */
    struct State
    {
        stranka holder;
        std::vector<iban> accounts;
        iban chosen;
        juce::String buttonText;
    };

    State getState() const;
    void restoreState (const State& state);

    /** The accounts to store, in the order they came. */
    const std::vector<iban>& getAccounts() const noexcept { return accounts; }

private:
    /** The holder's accounts (partner 1's for a holder not stored yet) and the
        accounts to store, for choosing or for editing (switched off for a
        holder not stored yet; the accounts to store show as new rows). */
    void openList (bool editing) override;

    /** Takes the selected account (the window stays when none is selected). */
    void deliverPick (const juce::XmlElement& row, PregledBaze& list) override;

    bool storeAccount (MySQLtoXml& data, iban& account);
    bool takeAddedAccounts (MySQLtoXml& data);

    stranka holder;
    iban chosen;
    juce::String buttonText;
    int slot = 1;
    std::vector<iban> accounts;
    std::vector<std::pair<int, int>> added;  // accounts the lists added: id, the partner they were stored for
    std::map<juce::String, int> agreedMoves; // clean IBAN -> the holder the user agreed to move it from
};
