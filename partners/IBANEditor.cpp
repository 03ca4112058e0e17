#include "IBANEditor.h"

#include "ColumnWidths.h"

#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/values/PaymentReference.h"
#include "data/session/SQLtoXml.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr const char* saveTag = "IBANEditor::save";

    /** The bank of a SWIFT: the row that has it (never the placeholder 1), or a
        new row of partner 1; 1 for an empty SWIFT, 0 when it can be neither
        found nor stored. */
    int findOrAddBank (SQLtoXml& data, const juce::String& swift)
    {
        if (swift.isEmpty())
            return 1;

        const int found = data.sqlQueryOneInt ("SELECT id FROM banka WHERE swift='" + escapeSQL (swift) + "'");
        if (data.isOk() && found > 1)
            return found;

        if (!data.sqlQueryNA ("INSERT INTO banka(stranka,swift,active) VALUES(1,'" + escapeSQL (swift) + "',1)", true))
            return 0;
        return juce::jmax (0, data.lastInsertedID());
    }
} // namespace

IBANEditor::IBANEditor (const iban& a, bool isNewAccount)
    : StrankaListener (1), account (a), ibanText (formatIBAN (a.IBAN)), swiftText (a.bank.swift), isNew (isNewAccount)
{
    panel.addProperties ({new MostrelTextPropertyComponent (ibanText, TRANS ("iban_iban"), 200, false),
                          new MostrelTextPropertyComponent (swiftText, TRANS ("iban_swift"),
                                                            ColumnWidths::limit ("banka", "swift", 200), false)});
    addAndMakeVisible (panel);
    setSize (600, 300);
}

IBANEditor::~IBANEditor() = default;

void IBANEditor::resized()
{
    panel.setBounds (getLocalBounds());
}

juce::Result IBANEditor::save()
{
    const auto clean = cleanIBAN (ibanText.toString());
    account.IBAN = clean;
    if (clean.isEmpty())
    {
        MostrelLog::write (saveTag, "Empty IBAN!");
        return juce::Result::fail (TRANS ("IBAN nima vnosa"));
    }

    // A mistyped digit would send every payment to a wrong account; the check
    // digits catch every single wrong digit and nearly every turned pair.
    if (!ibanCheckDigitsValid (clean))
    {
        MostrelLog::write (saveTag, "IBAN with wrong check digits: " + clean);
        return juce::Result::fail (TRANS ("IBAN ima napacni kontrolni stevilki") + "\n" + formatIBAN (clean));
    }

    if (account.holder.id < 1)
        account.holder.id = 1;
    const auto swift = swiftText.toString();

    // The bank and the account go in together: a bank added for an account
    // that the database then refuses is not left behind.
    SQLtoXml data;
    TableLocks tables{"iban", "banka"};
    tables.addReadLock ("stranka");
    LockedSection section (data, tables);
    const auto failed = juce::Result::fail (TRANS ("Napaka pri spreminjanju IBAN z imenom ") + clean);
    if (!section.isLocked())
        return failed;

    const int bankId = findOrAddBank (data, swift);
    if (bankId < 1)
    {
        // Stored with bank 1 the account would lose the SWIFT the user typed.
        MostrelLog::write (saveTag, "ERROR: the bank of SWIFT " + swift + " was neither found nor stored");
        return juce::Result::fail (TRANS ("Napaka pri shranjevanju banke s SWIFT ") + swift);
    }

    const auto holderId = juce::String (account.holder.id);
    int newId = account.id;
    bool stored = false;
    if (isNew)
    {
        stored = data.sqlQueryNA ("INSERT INTO iban(iban,stranka,banka,active) VALUES('" + escapeSQL (clean) + "','"
                                      + holderId + "','" + juce::String (bankId) + "','1')",
                                  true);
        if (stored)
            newId = data.lastInsertedID();
        stored = stored && newId > 0;
    }
    else
    {
        stored =
            data.sqlQueryNA ("UPDATE iban SET active=1,iban='" + escapeSQL (clean) + "',stranka=" + holderId
                                 + ",banka='" + juce::String (bankId) + "' WHERE id = " + juce::String (account.id),
                             true);
    }

    if (!stored || !section.commit())
        return failed;

    account.id = newId;
    account.bank.id = bankId;
    account.bank.swift = swift;
    account.active = true;
    return juce::Result::ok();
}

bool IBANEditor::okAction()
{
    return closeWhenSaved (save());
}

void IBANEditor::setStrankaIDN (const stranka& record, int which)
{
    StrankaListener::setStrankaIDN (record, which);
    account.holder = getStranka (1);
}
