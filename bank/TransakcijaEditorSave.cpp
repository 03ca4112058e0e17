/*
 * Stores the transaction form in the database. A save copies the form's fields into `edited`, then
 * opens one locked section in which writeRow adds or changes the row and relink moves the payment
 * to the picked invoice, both over the same SQLtoXml connection. The order matters: relink needs
 * the id that writeRow sets for a new row. A failed step puts `edited` back to the form's values
 * and returns a reason; only the commit at the end makes the changes last.
 */
#include "TransakcijaEditor.h"
#include "TransakcijaEditorTVB.h"

#include "BankaText.h"

#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "invoices/RacunPlacaj.h"
#include "partners/IBANButtonPropertyComponent.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"

namespace
{
    constexpr const char* editorSaveTag = "TransakcijaEditor::save";

    /** The widths of the text columns of `transakcija`. */
    constexpr int oznakaWidth = 256, sklicWidth = 128;

    /** A typed amount, in the interface's decimal separator or with a point. */
    Decimal readAmount (const juce::Value& value)
    {
        // Rounded here, so the row and the invoice payment later work with the same amount in
        // cents.
        return Decimal::fromText (value.toString().trim()).roundedToCents();
    }

    /** The account column: the account's row, or row 1, which stands for no account. */
    juce::String accountOf (const transakcija& record)
    {
        // An id of 7 gives "7", while 0 or a negative id gives "1".
        return juce::String (record.account.id >= 1 ? record.account.id : 1);
    }

    juce::String quotedColumn (const juce::String& text, int width)
    {
        // The width is applied to the raw text and escaping comes last, so characters added by
        // escaping do not count against the column.
        return "'" + escapeSQL (BankaText::forColumn (text, width)) + "'";
    }

    // The invoice is not among these columns: linking is left to relink, which first needs the id
    // this insert produces.
    juce::String transactionInsert (const transakcija& record)
    {
        return "INSERT INTO transakcija(oznaka,sklic,breme,dobro,iban,datum,active) VALUES("
               + quotedColumn (record.oznaka, oznakaWidth) + "," + quotedColumn (record.sklic, sklicWidth) + ",'"
               + record.breme.toString2() + "','" + record.dobro.toString2() + "'," + accountOf (record) + ",'"
               + escapeSQL (record.datum) + "',1)";
    }

    juce::String transactionUpdate (const transakcija& record)
    {
        return "UPDATE transakcija SET active=1,oznaka=" + quotedColumn (record.oznaka, oznakaWidth)
               + ",sklic=" + quotedColumn (record.sklic, sklicWidth) + ",dobro='" + record.dobro.toString2()
               + "',breme='" + record.breme.toString2() + "',iban=" + accountOf (record) + ",datum='"
               + escapeSQL (record.datum) + "' WHERE id = " + juce::String (record.id);
    }
} // namespace

void TransakcijaEditor::takeFormValues()
{
    edited.oznaka = oznakaValue.toString();
    edited.sklic = sklicValue.toString();
    edited.dobro = readAmount (dobroValue);
    edited.breme = readAmount (bremeValue);
    edited.datum = datumField->getDateTime().toSqlString();
    edited.account = ibanField->getIBANDetails();
}

juce::Result TransakcijaEditor::save()
{
    takeFormValues();
    // Copied after the form was read, so restoring it keeps what the user typed but drops an id or
    // invoice set by a step that is then rolled back.
    const auto before = edited;
    const auto rowFailure = juce::Result::fail (isNew ? TRANS ("Napaka pri dodajanju transakcije ") + edited.oznaka
                                                      : TRANS ("Napaka pri spreminjanju transakcije oznaka:")
                                                            + edited.oznaka + " id:" + juce::String (edited.id));

    // The row, the taking back of the earlier payment, the new payment and the
    // link are one transaction on one connection: a refusal anywhere leaves
    // the row, both invoices and the link as they were.
    SQLtoXml data;
    TableLocks tables;
    // The tables a payment needs must be in the list before the section is built from it.
    Racun::Placaj::addLocks (tables, true);
    // Declared after `data` and so destroyed before it: on an early return the rollback still has
    // its connection.
    LockedSection section (data, tables);
    const bool locked = section.isLocked();

    bool relinked = false;
    if (!locked || !writeRow (data))
    {
        edited = before;
        return giveUp (rowFailure);
    }
    if (const auto linked = relink (data, relinked); linked.failed())
    {
        edited = before;
        return giveUp (linked);
    }
    if (!section.commit())
    {
        MostrelLog::write (editorSaveTag, "ERROR: the transaction could not be committed");
        edited = before;
        return rowFailure;
    }

    MostrelLog::write (editorSaveTag, "stored id:" + juce::String (edited.id)
                                          + (relinked ? " racun:" + juce::String (edited.invoice.id)
                                                      : juce::String (" without relink")));
    return juce::Result::ok();
}

bool TransakcijaEditor::writeRow (SQLtoXml& data)
{
    if (isNew)
    {
        if (!data.sqlQueryNA (transactionInsert (edited), true))
            return false;
        // Must be read on the same connection, before another statement runs. An id of 0 or less
        // counts as a failure, since the link would have no row to refer to.
        edited.id = data.lastInsertedID();
        return edited.id > 0;
    }
    return data.sqlQueryNA (transactionUpdate (edited), true);
}

juce::Result TransakcijaEditor::relink (SQLtoXml& data, bool& relinked)
{
    // A new transaction has no link of its own yet, whatever row it was filled from.
    const int linkedBefore = isNew ? 0 : loaded.invoice.id;
    const auto chosen = invoiceField != nullptr ? invoiceField->getRacun() : racun();
    // With invoice 12 linked, a choice of 12 or of 0 returns ok and leaves `relinked` false; a
    // choice of 15 goes on. An existing link can therefore be replaced here but not cleared.
    if (invoiceField == nullptr || edited.id <= 0 || chosen.id == linkedBefore || chosen.id <= 0)
        return juce::Result::ok();

    if (!isNew)
    {
        // Taking back uses the loaded invoice, amounts and date, the state before this save, and
        // must come before the new payment.
        const auto undone = Racun::Placaj::unlinkTransaction (loaded.id, loaded.invoice, loaded.dobro, loaded.breme,
                                                              loaded.datum, &data);
        if (undone.failed())
            return undone;
    }

    edited.invoice = chosen;
    const auto paid =
        Racun::Placaj::linkTransaction (edited.id, chosen, edited.dobro, edited.breme, edited.datum, &data);
    if (paid.failed())
        return paid;

    relinked = true;
    return juce::Result::ok();
}

juce::Result TransakcijaEditor::giveUp (const juce::Result& reason)
{
    // The section is left without its commit, which rolls it back.
    MostrelLog::write (editorSaveTag, "nothing stored: " + reason.getErrorMessage());
    return reason;
}
