/*
 * Carries changes of the editor's fields into the document head. valueChanged finds out which
 * field changed and copies its value, or hands it to takeType, takeYear, takeDiscount or
 * takeTotals. Type and year also give a document that is not yet stored a new number and new
 * texts. Handlers that write a field themselves put the value into the head first, so the
 * notification that follows finds nothing new.
 */
#include "Racun.h"

#include "NacinPlacila.h"
#include "PregledBazePostavka.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"

namespace
{
    constexpr int lowestYear = 1, highestYear = 2499;

    /** The type whose choice adds the note of a VAT correction. */
    constexpr int correctionType = 2;

    /** Received documents (10 and 12) keep label and delivery-note number when their type changes. */
    constexpr int firstReceivedType = 10;

    // Text that does not start with a number reads as 0, and so does an empty field; " 12 " reads
    // as 12.
    int intOf (const juce::Value& value)
    {
        return value.toString().trim().getIntValue();
    }
} // namespace

void Racun::renumber()
{
    // The head gets the number before the field does. The field's own notification then finds both
    // equal and stops there.
    head.zaporedna = getNextZaporedna (head.tip, nullptr);
    zaporednaValue = head.zaporedna;
}

void Racun::valueChanged (juce::Value& value)
{
    // Value objects are matched by the source they share, not by address, because the listener may
    // be handed a different Value object for the same source.
    if (value.refersToSameSourceAs (dobavnicaValue))
        head.dobavnica = value.toString();
    else if (value.refersToSameSourceAs (narocilnicaValue))
        head.narocilnica = value.toString();
    else if (value.refersToSameSourceAs (tipValue))
        takeType();
    else if (value.refersToSameSourceAs (besedilo))
        head.besedilo = value.toString();
    else if (value.refersToSameSourceAs (nacinplacilaValue))
    {
        // The fiscal flag belongs to the payment method, so it is looked up again whenever the
        // method changes.
        const int method = intOf (value);
        if (method != head.nacinplacila)
        {
            head.nacinplacila = method;
            if (nacinplacilaField != nullptr)
                head.nacinplacilafurs = nacinplacilaField->getFurs (method);
        }
    }
    else if (value.refersToSameSourceAs (nacindostaveValue))
        head.nacindostave = intOf (value);
    else if (value.refersToSameSourceAs (letoValue))
        takeYear();
    else if (value.refersToSameSourceAs (zaporednaValue))
    {
        const int number = intOf (value);
        if (number != head.zaporedna)
        {
            head.zaporedna = number;
            updateTitleFlag = true;
        }
    }
    else if (value.refersToSameSourceAs (popustValue))
        takeDiscount();
    else
        takeTotals (value);
}

void Racun::takeType()
{
    const int type = intOf (tipValue);
    if (type == head.tip)
        return;

    head.tip = type;
    if (type == correctionType && izjava != nullptr)
        izjava->dodajKlavzuloPopravek();

    if (mode != storedDocumentMode)
    {
        // The number depends on the type, so it is fetched after head.tip is set. The label and
        // delivery-note number are built from the head and follow it.
        renumber();
        if (mode < firstReceivedType)
        {
            head.oznaka = getOznaka (head, true);
            oznakaValue = head.oznaka;
            head.dobavnica = getDobavnica (head);
            dobavnicaValue = head.dobavnica;
            if (tableitems != nullptr)
                tableitems->nastaviTipRacuna (type);
        }
    }
    updateTitleFlag = true;
}

void Racun::takeYear()
{
    MostrelLog::write ("Racun::valueChanged", "v leto");
    // An emptied year is refused when the document is saved, not replaced
    // by the year it had.
    if (letoValue.toString().trim().isEmpty())
        return;
    const int year = intOf (letoValue);
    if (year < lowestYear || year > highestYear)
    {
        showMessage (2, TRANS ("Opozorilo"), TRANS ("Vrednost za letnik naj bo med 0 in 2500"), this);
        // Puts the last accepted year back into the field. Entering 2600 shows the message and
        // restores the head's year; the notification this causes finds the year unchanged and
        // renumbers nothing.
        letoValue = head.leto;
        return;
    }

    const bool changed = year != head.leto;
    head.leto = year;
    if (changed && mode != storedDocumentMode)
    {
        renumber();
        head.oznaka = getOznaka (head, true);
        oznakaValue = head.oznaka;
        head.dobavnica = getDobavnica (head);
        dobavnicaValue = head.dobavnica;
    }
}

void Racun::takeDiscount()
{
    // The row holds only a text its check read whole.
    const auto discount = Decimal::fromText (popustValue.toString());
    if (discount == head.popust)
        return;

    head.popust = discount;
    if (tableitems != nullptr)
        tableitems->updateTableContent();
}

void Racun::takeTotals (juce::Value& value)
{
    auto amount = [] (const juce::Value& v) { return Decimal::fromText (v.toString()); };
    // The final amount is the discounted sum plus its VAT, for example 100.00 + 22.00 = 122.00. It
    // is worked out again when either part changes, so it is right once both have arrived.
    auto finalAmount = [&] { return (amount (vsotaPopust) + amount (vsotaPopustDDV)).toDisplayString2(); };

    if (value.refersToSameSourceAs (vsota))
        vsotaText = amount (vsota).toDisplayString2();
    else if (value.refersToSameSourceAs (vsotaDDV))
        vsotaDDVText = amount (vsotaDDV).toDisplayString2();
    else if (value.refersToSameSourceAs (vsotaPopust))
    {
        vsotaPopustText = amount (vsotaPopust).toDisplayString2();
        finalText = finalAmount();
    }
    else if (value.refersToSameSourceAs (vsotaPopustDDV))
    {
        vsotaPopustDDVText = amount (vsotaPopustDDV).toDisplayString2();
        finalText = finalAmount();
    }
}
