/*
 * Shows what is still to pay on one document and books what the user enters. The constructor reads
 * the payment data into `current` and keeps a copy in `loaded`; the rows edit bound values, and
 * valueChanged recalculates the amount due and the change after each edit. On Save, okAction
 * compares `current` with `loaded` to find a correction of the old payments, then books the new
 * payment separately. Amounts carry the document's sign throughout, so on a type counted negative
 * the payments are negative as well.
 */
#include "RacunPlacaj.h"

#include "ui/windows/WindowCommand.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/forms/RTextPropertyComponent.h"

Racun::Placaj::Placaj (const juce::XmlElement* row)
{
    const char* tag = "Racun::Placaj::Placaj";
    if (row == nullptr)
    {
        MostrelLog::write (tag, "ERROR: row ni podan");
    }
    else
    {
        // A missing id becomes -1 and so fails the same check as an id of 0.
        current.id = row->hasAttribute ("id") ? row->getStringAttribute ("id").getIntValue() : -1;
        if (current.id < 1)
        {
            MostrelLog::write (tag, "ERROR: racun id je manj kot ena");
        }
        else
        {
            // The total and VAT come from the list row, but the payment columns are queried below,
            // since payments may have been booked after the list was read.
            current.skupaj = Decimal::fromText (row->getStringAttribute ("Skupaj"));
            skupajValue = current.skupaj.toDisplayString2();
            documentVat = Decimal::fromText (row->getStringAttribute ("DDV"));
            current.tip = row->getStringAttribute ("tip").getIntValue();
            current.oznakapp = row->getStringAttribute ("oznakapp");
            current.blagajna = row->getStringAttribute ("Blagajna");
            current.zaporedna = row->getStringAttribute ("Zaporedna").getIntValue();
            title = row->getStringAttribute ("oznaka");

            SQLtoXml database;
            database.sqlQuery ("SELECT status,placanavrednost,datumplacila,seznamplacil,opombaplacila FROM racun "
                               "WHERE id="
                               + juce::String (current.id));
            // Without exactly one row the payment fields stay empty, although the id and total are
            // already set.
            if (database.getNumRows() == 1)
            {
                const auto& stored = *database.getRow (0);
                // Has to be known before updateZaplacilo is called below, which also needs the
                // total, the VAT and the paid total in place.
                odbijDDV = getOdbijDDV (current.id, &database);
                current.status = stored.getStringAttribute ("status").getIntValue();
                current.placanavrednost = Decimal::fromText (stored.getStringAttribute ("placanavrednost"));
                staraPlacilaValue = current.placanavrednost.toDisplayString2();
                zaPlaciloValue = updateZaplacilo().toDisplayString2();
                current.datumplacila = stored.getStringAttribute ("datumplacila");
                current.seznamplacil = stored.getStringAttribute ("seznamplacil");
                opombaValue = stored.getStringAttribute ("opombaplacila");
                current.opombaplacila = opombaValue.toString();
                seznamValue = current.seznamplacil;
                firstPaint = true;
            }
            else
            {
                MostrelLog::write (tag, "database error EXITING");
            }
        }
    }

    // The reference for Save: later edits go to `current` only, and the difference between the two
    // is the correction to book.
    loaded = current;
    buildFields();
}

// The values are declared after the panel and would be destroyed before it, so the panel and the
// rows bound to them are dropped here first.
Racun::Placaj::~Placaj()
{
    staraPlacilaValue.removeListener (this);
    placanoValue.removeListener (this);
    panel.reset();
}

MWindow* Racun::Placaj::launch (const juce::XmlElement* row, juce::Component* parent, MostrelWindowSetup& opener)
{
    opener.clearButtons();
    opener.addButton (TRANS ("Close"), WindowCommand::close, true, false);
    opener.addButton (TRANS ("Save"), WindowCommand::ok, true, false);
    auto* window = MostrelWindow::launchNormal (TRANS ("PayRacun"), std::make_unique<Placaj> (row), parent, &opener);
    opener.childWindow = window;
    return window;
}

void Racun::Placaj::buildFields()
{
    panel = std::make_unique<MostrelPropertyPanel> (this);

    juce::Array<juce::PropertyComponent*> amounts;
    auto shown = [&amounts] (juce::Value& value, const juce::String& label)
    {
        MostrelPropertyPanel::addRow (amounts, std::make_unique<RTextPropertyComponent> (value, label))
            ->setEnabled (false);
    };
    // Amounts are typed in cents and in the document's sign: on an invoice a
    // minus is refused, as is any text the row cannot read whole.
    auto typed = [&amounts, this] (juce::Value& value, const juce::String& label, bool required)
    {
        MostrelNumberPropertyComponent::Limits limits;
        limits.decimals = 2;
        limits.required = required;
        // On an invoice both typed rows start at 0. On a credit note only the old payments are
        // limited, to 0 or less; the new payment accepts either sign because paidNow turns it. Old
        // payments of -50 are therefore accepted on a credit note and 50 is refused.
        if (getSign (current.tip) > 0)
            limits.lowest = 0.0;
        else if (required)
            limits.highest = 0.0;
        MostrelPropertyPanel::addRow (
            amounts, std::make_unique<RTextPropertyComponent> (value, label,
                                                               MostrelNumberPropertyComponent::Kind::decimal, limits));
    };
    shown (skupajValue, TRANS ("Skupna vrednost racuna"));
    // The old payments always hold a number; an emptied row would reverse them all.
    typed (staraPlacilaValue, TRANS ("Stara placila"), true);
    shown (zaPlaciloValue, TRANS ("Za placilo"));

    auto* date = MostrelPropertyPanel::addRow (
        amounts, std::make_unique<CalendarButtonPropertyComponent> (TRANS ("Placano dne"), this, 1));
    setCalendarDate (*date, current.datumplacila);
    datumField = date;

    // An empty payment row is no payment; a number without a sign takes the document's.
    typed (placanoValue, TRANS ("Placana vrednost"), false);
    shown (zaVraciloValue, TRANS ("Za vracilo"));

    // Only the two typed rows are listened to; the calculated ones are written by valueChanged
    // itself.
    staraPlacilaValue.addListener (this);
    placanoValue.addListener (this);

    panel->addProperties (amounts);

    juce::Array<juce::PropertyComponent*> more;
    MostrelPropertyPanel::addRow (
        more, std::make_unique<MostrelTextPropertyComponent> (opombaValue, TRANS ("Opombe placila"), 1000, true));
    MostrelPropertyPanel::addRow (
        more, std::make_unique<MostrelTextPropertyComponent> (seznamValue, TRANS ("Seznam placil"), 200, true));
    panel->addSection (TRANS ("Dodatno"), more, false);
    addAndMakeVisible (*panel);
}

//==============================================================================
Decimal Racun::Placaj::readAmount (const juce::String& text)
{
    // The typed rows hold only what their check read whole, the others what
    // this dialog wrote: the digits go to the amount as they stand.
    return Decimal::fromText (text);
}

Decimal Racun::Placaj::readAmount (const juce::Value& value)
{
    return readAmount (value.toString());
}

// Flips the amount when its sign disagrees with the document's. On type 0, -20 becomes 20; on type
// 2, 20 becomes -20, while -20 stays. Zero is left out because it is not negative and would
// otherwise count as a wrong sign on a credit note.
Decimal Racun::Placaj::paidNow() const
{
    auto amount = readAmount (placanoValue);
    if ((getSign (current.tip) > 0) == amount.isNegative() && !amount.isZero())
        amount = -amount;
    return amount;
}

// With a total of 122, 50 already paid and 22 VAT deducted on payment, 122 - 50 - 22 leaves 50.
// Without the deduction it is 72.
Decimal Racun::Placaj::updateZaplacilo()
{
    const char* tag = "Racun::Placaj::updateZaplacilo";
    auto due = current.skupaj - current.placanavrednost;
    if (odbijDDV)
    {
        const auto before = due;
        due -= documentVat;
        MostrelLog::write (tag, "odbijemo ddv pri placilu. Zaplacilo prej:" + before.toDisplayString2() + " potem:"
                                    + due.toDisplayString2() + " znesek DDV:" + documentVat.toDisplayString2());
    }

    // An overpaid document has nothing left to pay: a total of 100 with 120 paid gives -20, which
    // becomes 0. The mirrored case applies to negative documents.
    if (getSign (current.tip) > 0 && due < Decimal())
    {
        MostrelLog::write (tag, "zaplacilo negativni:" + due.toDisplayString2() + " Bom dal na nic");
        due = {};
    }
    else if (getSign (current.tip) < 0 && due > Decimal())
    {
        MostrelLog::write (tag, "zaplacilo pozitivni:" + due.toDisplayString2() + " Bom dal na nic");
        due = {};
    }
    return due;
}

// Compares with the amount due as displayed, so `zaPlaciloValue` must be up to date. Due 80 and
// paid 100 give -20; on a credit note, due -80 and paid -100 give 20.
Decimal Racun::Placaj::getZaVracilo()
{
    const auto paid = paidNow();
    const auto due = readAmount (zaPlaciloValue);
    if (getSign (current.tip) > 0)
        return paid > due ? due - paid : Decimal();
    return paid < due ? due - paid : Decimal();
}

void Racun::Placaj::valueChanged (juce::Value& value)
{
    // The callback may receive a different Value object than the member, so the two are matched by
    // their shared source.
    if (value.refersToSameSourceAs (staraPlacilaValue))
    {
        current.placanavrednost = readAmount (staraPlacilaValue);
    }
    else if (value.refersToSameSourceAs (placanoValue))
    {
        const auto amount = paidNow();

        // An empty field stays empty: it reads as no payment.
        const auto typed = placanoValue.toString().trim();
        // Writing the value triggers this callback again. The comparison ends that, because the
        // second time the text already has its final form.
        if (typed.isNotEmpty() && typed != amount.toDisplayString2())
            placanoValue = amount.toDisplayString2();
    }
    else
    {
        return;
    }

    // The amount due comes first, since the change is calculated from it.
    zaPlaciloValue = updateZaplacilo().toDisplayString2();
    zaVraciloValue = getZaVracilo().toDisplayString2();
}

//==============================================================================
bool Racun::Placaj::okAction()
{
    const char* tag = "Racun::Placaj::okAction";
    if (current.id < 1)
    {
        setCloseWindow (true);
        notifyMWindowListener();
        setErrorMessage (TRANS ("Racun ni izbran"));
        return false;
    }

    // The change has the opposite sign, so adding it books only what is due: 100 handed over for
    // 80 gives 100 + (-20) = 80.
    const auto payment = paidNow() + getZaVracilo();
    const bool hasPayment = !payment.isZero();

    if (datumField != nullptr)
        current.datumplacila = datumField->getDateTime().toSqlString();
    current.opombaplacila = opombaValue.toString();

    auto result = juce::Result::ok();
    const auto edited = current.placanavrednost;
    // Compared as displayed text, so a difference that the display does not show books nothing.
    if (edited.toDisplayString2() != loaded.placanavrednost.toDisplayString2())
    {
        // Only the difference is booked: on an invoice, old payments lowered from 100 to 70
        // reverse 30, and raised to 120 they record 20. The result box is held back when a new
        // payment follows, so the user sees one box for the whole Save.
        if (edited < loaded.placanavrednost)
            result = reversePayment (current, loaded.placanavrednost - edited, !hasPayment, this);
        else
            result = recordPayment (current, edited - loaded.placanavrednost, !hasPayment, this);

        if (result.failed())
            MostrelLog::write (tag, "ERROR pri spremembi placane vrednosti");
        else
        {
            // The correction is stored: a second Save retries only the new payment.
            loaded.placanavrednost = edited;
            // The operation reads the stored paid total into the record, so the corrected amount
            // is put back before the next payment uses it.
            current.placanavrednost = edited;
            if (hasPayment)
                result = recordPayment (current, payment, true, this);
        }
    }
    else if (hasPayment)
    {
        result = recordPayment (current, payment, true, this);
    }

    // The window closes and its listener is told only after a success; a failure keeps the entries
    // on screen for another try.
    const bool saved = showResult (result);
    setCloseWindow (saved);
    if (saved)
        notifyMWindowListener();
    return saved;
}

bool Racun::Placaj::cancelAction()
{
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

//==============================================================================
void Racun::Placaj::paint (juce::Graphics&)
{
    // The title is set once, at the first painting, because the surrounding window does not exist
    // yet while the constructor runs.
    if (!firstPaint)
        return;
    firstPaint = false;
    if (auto* documentWindow = dynamic_cast<MostrelWindow*> (window))
        documentWindow->setName (title);
}

void Racun::Placaj::resized()
{
    if (panel != nullptr)
        panel->setBounds (getLocalBounds());
}
