/*
 * Keeps the bank accounts of one partner behind a form button. Accounts found elsewhere wait in
 * accounts until a save, while those stored by an opened list are noted in added. A save first
 * calls askAboutAccountsOfOthers(), which fills agreedMoves, then shraniVseIBAN(), which stores
 * the waiting accounts and finally moves the added ones to the holder. getState() and
 * restoreState() let the caller put the row back when the save fails.
 */
#include "IBANButtonPropertyComponent.h"

#include "PregledBazeIBAN.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/session/MySQLtoXml.h"
#include "data/values/PaymentReference.h"
#include "ui/windows/MostrelWindow.h"

#include <algorithm>

namespace
{
    constexpr const char* storeTag = "IBANButtonPropertyComponent::shraniVseIBAN";

    // The text is compared exactly, so it must already have been through cleanIBAN(), the form in
    // which storeAccount() inserts it.
    juce::String findStatement (const juce::String& clean)
    {
        return "SELECT id FROM iban WHERE iban='" + escapeSQL (clean) + "'";
    }

    juce::String holderStatement (int ibanId)
    {
        return "SELECT stranka FROM iban WHERE id=" + juce::String (ibanId);
    }
} // namespace

IBANButtonPropertyComponent::IBANButtonPropertyComponent (const juce::String& text, const juce::String& caption,
                                                          juce::Component* owner)
    : TableButtonPropertyComponent (caption, "iban", owner, 0), buttonText (text)
{
    listStoresEachEdit = true;
    // Marks the partner as not stored yet until fixNosilec() supplies one.
    holder.id = -1;
    refresh();
}

IBANButtonPropertyComponent::~IBANButtonPropertyComponent() = default;

juce::String IBANButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

//==============================================================================
void IBANButtonPropertyComponent::openList (bool editing)
{
    // A partner not stored yet has no accounts of its own: its windows show
    // those of partner 1, and cannot be edited.
    auto partner = holder;
    const bool stored = holder.id > 0;
    if (!stored)
        partner.id = 1;

    auto browser = std::make_unique<PregledBazeIBAN> (partner, editing && stored ? 1 : 0);
    for (auto& account : accounts)
    {
        // Waiting accounts have no database row, so they are added to the list by hand. While
        // editing they are also marked as inserted; appendRow() may return null, hence the check.
        auto* row = browser->appendRow (account.createItem());
        if (editing && row != nullptr)
            MySQLtoXml::setInserted (row);
    }
    // Once after the loop, so that the table shows the appended rows when the window opens.
    browser->updateTableContent();
    childWindow = MostrelWindow::launchNormal ("IBAN", std::move (browser), parentComponent.getComponent(), this);
}

// Each entry of added pairs an account id with the partner the list was showing. An id already
// noted is skipped and keeps its first partner, which takeAddedAccounts() later compares with the
// stored holder.
void IBANButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze& list)
{
    // A list stores what it adds for the partner it shows: partner 1 for a
    // partner not stored yet, the partner copied from for a copy. The
    // accounts are this row's partner's once it is stored.
    if (auto* accountList = dynamic_cast<PregledBazeIBAN*> (&list))
        for (int id : accountList->getAddedAccounts())
            if (std::none_of (added.begin(), added.end(), [id] (const auto& a) { return a.first == id; }))
                added.emplace_back (id, accountList->getHolder().id);

    setIBAN (iban (row));
}

//==============================================================================
void IBANButtonPropertyComponent::setIBAN (const iban& account)
{
    // The chosen account and button text are set before the listener is called, so it meets the
    // new state if it asks this row. A parent that is no Listener is passed over.
    chosen = account;
    buttonText = account.IBAN.isNotEmpty() ? formatIBAN (account.IBAN) : TRANS ("Izberi IBAN");
    if (auto* listener = dynamic_cast<PregledBazeIBAN::Listener*> (parentComponent.getComponent()))
        listener->setIDN (account, slot);
    refresh();
}

// Each account added also becomes the chosen one, so after several calls the last non-empty one is
// chosen.
void IBANButtonPropertyComponent::appendIBAN (const iban& account)
{
    if (account.IBAN.isEmpty())
        return;
    accounts.push_back (account);
    setIBAN (account);
}

void IBANButtonPropertyComponent::dodajIBAN (const juce::StringArray& texts)
{
    constexpr const char* tag = "IBANButtonPropertyComponent::dodajIBAN";
    MostrelLog::write (tag, "stevilo IBAN:" + juce::String (texts.size()));

    for (int i = 0; i < texts.size(); ++i)
    {
        iban account;
        account.IBAN = cleanIBAN (texts[i]);
        MostrelLog::write (tag, juce::String (i) + ". IBAN:" + account.IBAN);
        account.holder = holder;
        // Bank 1 is the fallback bank of storeAccount(); with an id of 1 set, no bank is looked up
        // by SWIFT code.
        account.bank.id = 1;
        account.active = true;
        appendIBAN (account);
    }
}

// Must run once the partner's id is known and before shraniVseIBAN(): storeAccount() takes the
// holder from each account, and takeAddedAccounts() takes it from holder.
void IBANButtonPropertyComponent::fixNosilec (const stranka& partner)
{
    MostrelLog::write ("IBANButtonPropertyComponent::fixNosilec", "Nosilec id:" + juce::String (partner.id));
    holder = partner;
    for (auto& account : accounts)
        account.holder = partner;
}

//==============================================================================
bool IBANButtonPropertyComponent::askAboutAccountsOfOthers (MySQLtoXml& data, int holderId)
{
    // A question can let other events run, and one of them may delete this row. After each answer
    // the pointer is tested before a member is touched.
    juce::Component::SafePointer<IBANButtonPropertyComponent> alive (this);
    // Answers given for an earlier save must not count for this one.
    agreedMoves.clear();
    for (auto& account : accounts)
    {
        const auto clean = cleanIBAN (account.IBAN);
        if (account.id >= 1 || clean.isEmpty())
            continue;

        const int found = data.sqlQueryOneInt (findStatement (clean));
        // A failed query or an unknown IBAN leaves nothing to ask about here; storing deals with
        // it later.
        if (!data.isOk() || found < 1)
            continue;

        // Partner 1 stands for nobody: its accounts are taken without a word.
        const int storedFor = data.sqlQueryOneInt (holderStatement (found));
        if (!data.isOk() || storedFor <= 1 || storedFor == holderId)
            continue;

        const auto name = data.sqlQueryOneString ("SELECT ime FROM stranka WHERE id=" + juce::String (storedFor));
        const auto question = TRANS ("IBAN pripada drugi stranki") + "\n\n" + formatIBAN (clean) + "\n" + name;
        const int answer = askYesNoCancel (1, "IBAN", question, parentComponent.getComponent());
        if (alive == nullptr)
            return false;
        // The partner named in the question is kept with the IBAN. Agreement to take it from
        // partner 12 does not hold if storeAccount() then finds it with partner 15. No and Cancel
        // both leave the account where it is, and the save goes on.
        if (answer == 1)
            agreedMoves[clean] = storedFor;
    }
    return true;
}

// Finds or inserts one account and gives it its id. True also covers an account that was skipped,
// being empty or staying with another partner, whose id is then left unchanged; false means a
// needed write failed and the caller must give up the save.
bool IBANButtonPropertyComponent::storeAccount (MySQLtoXml& data, iban& account)
{
    const auto clean = cleanIBAN (account.IBAN);
    if (clean.isEmpty())
        return true;
    account.IBAN = clean;

    const int found = data.sqlQueryOneInt (findStatement (clean));
    if (data.isOk() && found >= 1)
    {
        const int storedFor = data.sqlQueryOneInt (holderStatement (found));
        // Partner 1 and lower ids count as nobody. With holder 7, an account stored for 1 is moved
        // at once, while one stored for 12 needs an agreed move from 12.
        const bool ownHolder = data.isOk() && storedFor > 1;
        if (ownHolder && account.holder.id >= 1 && storedFor != account.holder.id)
        {
            auto agreed = agreedMoves.find (clean);
            if (agreed == agreedMoves.end() || agreed->second != storedFor)
            {
                // Outside data must not decide who owns an account.
                MostrelLog::write (storeTag,
                                   "WARNING: iban " + clean + " ostane pri stranki " + juce::String (storedFor));
                return true;
            }
        }

        // Without a holder id the stored row keeps its partner, and the account merely takes over
        // the row's id.
        if (account.holder.id >= 1 && storedFor != account.holder.id
            && !data.sqlQueryNA ("UPDATE iban SET stranka=" + juce::String (account.holder.id)
                                     + " WHERE id=" + juce::String (found),
                                 true))
        {
            MostrelLog::write (storeTag, "ERROR: ni posodobilo stranka v iban");
            return false;
        }

        // A softly deleted row taken again must be listed again.
        const int active = data.sqlQueryOneInt ("SELECT active FROM iban WHERE id=" + juce::String (found));
        if (data.isOk() && active == 0
            && !data.sqlQueryNA ("UPDATE iban SET active=1 WHERE id=" + juce::String (found), true))
        {
            MostrelLog::write (storeTag, "ERROR: ni posodobilo stranka v iban");
            return false;
        }

        account.id = found;
        return true;
    }

    int bankId = account.bank.id;
    // An account with a bank id keeps it. Otherwise the SWIFT code decides: none gives bank 1, a
    // known one gives its bank, and an unknown one creates a bank under partner 1.
    if (bankId < 1)
    {
        bankId = 1;
        if (account.bank.swift.isNotEmpty())
        {
            const auto swift = escapeSQL (account.bank.swift);
            bankId = data.sqlQueryOneInt ("SELECT id FROM banka WHERE swift='" + swift + "'");
            if (!data.isOk() || bankId < 1)
            {
                // The order inside the condition matters: the new id is read after a successful
                // INSERT, and an id below 1 counts as a failure too.
                if (!data.sqlQueryNA ("INSERT INTO banka(stranka,swift,active) VALUES(1,'" + swift + "',1)", true)
                    || (bankId = data.lastInsertedID()) < 1)
                {
                    MostrelLog::write (storeTag, "ERROR: ni naredilo banke");
                    return false;
                }
            }
        }
    }

    // An account without a holder of its own belongs to partner 1.
    const int holderId = juce::jmax (1, account.holder.id);
    if (!data.sqlQueryNA ("INSERT INTO iban(iban,stranka,banka,active) VALUES('" + escapeSQL (clean) + "',"
                              + juce::String (holderId) + "," + juce::String (bankId) + ",1)",
                          true))
    {
        MostrelLog::write (storeTag, "ERROR: ni shranilo iban v bazo");
        return false;
    }

    // Must be read before data runs another statement. An id below 1 is refused, since such an
    // account would pass for one not stored yet.
    const int id = data.lastInsertedID();
    if (id < 1)
    {
        MostrelLog::write (storeTag, "ERROR: ni shranilo iban v bazo");
        return false;
    }
    account.id = id;
    return true;
}

bool IBANButtonPropertyComponent::shraniVseIBAN (MySQLtoXml& data)
{
    for (size_t i = 0; i < accounts.size(); ++i)
    {
        // Works on a copy that is written back after success, so a failing account keeps its old
        // entry. Accounts stored earlier in the loop already carry their new ids, which is why
        // EditStranka takes getState() beforehand.
        auto account = accounts[i];
        if (account.id >= 1)
        {
            MostrelLog::write (storeTag,
                               "WARNING: iban id:" + juce::String (account.id) + " je vecji od nic. Preskocim");
            continue;
        }

        if (!storeAccount (data, account))
            return false;

        accounts[i] = account;
        // The chosen account is matched by its cleaned text, as it has no id yet. Setting it again
        // passes the new id to the listener and to EditStranka, which writes it into the partner
        // row.
        if (account.IBAN == chosen.IBAN)
            setIBAN (account);
    }
    return takeAddedAccounts (data);
}

bool IBANButtonPropertyComponent::takeAddedAccounts (MySQLtoXml& data)
{
    // Partner 1 and a partner not stored yet take over nothing.
    if (holder.id < 2)
        return true;

    // Each account where the list left it (moved elsewhere meanwhile, it
    // stays); the chosen one also when it belongs to nobody.
    auto moves = added;
    if (chosen.id > 1)
        moves.emplace_back (chosen.id, 1);

    for (auto [id, addedFor] : moves)
    {
        // For holder 9 and the pair (40, 1), a stored holder of 0 or 1 counts as nobody and
        // account 40 moves to 9; a stored holder of 5 leaves it alone. If the chosen account is
        // also in added, the second pass finds it with holder 9 already and skips it.
        const int storedFor = data.sqlQueryOneInt (holderStatement (id));
        if (!data.isOk() || storedFor == holder.id || juce::jmax (1, storedFor) != juce::jmax (1, addedFor))
            continue;

        if (!data.sqlQueryNA ("UPDATE iban SET stranka=" + juce::String (holder.id) + " WHERE id=" + juce::String (id),
                              true))
        {
            MostrelLog::write (storeTag, "ERROR: ni posodobilo stranka v iban");
            return false;
        }
        // The chosen copy still names the old holder, so it is corrected and announced again.
        if (chosen.id == id)
        {
            chosen.holder = holder;
            setIBAN (chosen);
        }
    }
    return true;
}

// Covers the four fields that storing can change or that the button shows; added and agreedMoves
// are not part of it.
IBANButtonPropertyComponent::State IBANButtonPropertyComponent::getState() const
{
    return {holder, accounts, chosen, buttonText};
}

// Sets the fields directly instead of calling setIBAN(), which would work out the button text anew
// and lose a text given to the constructor. The listener is told again because it may have
// received an id during the failed save.
void IBANButtonPropertyComponent::restoreState (const State& state)
{
    holder = state.holder;
    accounts = state.accounts;
    chosen = state.chosen;
    buttonText = state.buttonText;
    if (auto* listener = dynamic_cast<PregledBazeIBAN::Listener*> (parentComponent.getComponent()))
        listener->setIDN (chosen, slot);
    refresh();
}
